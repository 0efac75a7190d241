// The program itself, in a folder of its own, ended by the session's signal.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/SettingsCodec.h"

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SessionEnd, ASignalDuringAStartUpMessageBoxEndsTheProgram)
{
    const QString built = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Unifreq"));
    ASSERT_TRUE(QFile::exists(built));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("Unifreq"));
    ASSERT_TRUE(QFile::copy(built, program));
    // The port is taken, so the start-up shows "Error starting server" and waits in its box.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    {
        QFile ini(dir.filePath(QString::fromLatin1(settings::kSettingsFile)));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray::fromStdString(settings::headerLine()) + "\r\nRECORD_LENGTH=70\r\nWARNING=Y\r\nTCPIP_PORT="
                  + QByteArray::number(taken.serverPort()) + "\r\nIP_CHECKED=127.0.0.1\r\n");
    }
    const QString log = dir.filePath(QString::fromLatin1(settings::kLogFile));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // "Start" is logged after the signals are taken over and before the box.
    EXPECT_TRUE(QTest::qWaitFor([&] { return readFile(log).contains(" Start\r\n"); }, 30000));
    QTest::qWait(200);
    p.terminate();
    const bool ended = p.waitForFinished(20000);
    if (!ended)
        p.kill();
    ASSERT_TRUE(ended) << "the program stayed in its message box";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(readFile(log).endsWith(" Quit\r\n"));
    EXPECT_TRUE(readFile(dir.filePath(QString::fromLatin1(settings::kSettingsFile))).contains("\r\nRECORD_LENGTH=70\r\n"));
    p.waitForFinished(5000);
}
