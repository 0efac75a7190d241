// The program itself, in a folder of its own, ended by the session's signal.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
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

// The built program copied into a folder of its own with the settings it is given, started
// without a screen; ALSA's default device is the null device there.
struct ProgramRun {
    QTemporaryDir dir;
    QProcess process;

    void start(const QByteArrayList& settingsLines)
    {
        const QString built = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Unifreq"));
        ASSERT_TRUE(QFile::exists(built));
        ASSERT_TRUE(dir.isValid());
        const QString program = dir.filePath(QStringLiteral("Unifreq"));
        ASSERT_TRUE(QFile::copy(built, program));
        QFile ini(dir.filePath(QString::fromLatin1(settings::kSettingsFile)));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray::fromStdString(settings::headerLine()) + "\r\n" + settingsLines.join("\r\n") + "\r\n");
        ini.close();
        const QString home = dir.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home));
        QFile rc(home + QStringLiteral("/.asoundrc"));
        ASSERT_TRUE(rc.open(QIODevice::WriteOnly));
        rc.write("pcm.!default { type asym playback.pcm \"null\" capture.pcm \"null\" }\n");
        rc.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Signals the end of the session and waits for the program to end by itself.
    bool terminate()
    {
        process.terminate();
        const bool ended = process.waitForFinished(20000);
        if (!ended)
            process.kill();
        return ended;
    }
    ~ProgramRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

QByteArray settingLine(const char* key, quint16 value) { return QByteArray(key) + QByteArray::number(value); }

} // namespace

TEST(SessionEnd, ASignalDuringAStartUpMessageBoxEndsTheProgram)
{
    // The port is taken, so the start-up shows "Error starting server" and waits in its box.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    ProgramRun run;
    ASSERT_NO_FATAL_FAILURE(run.start({"RECORD_LENGTH=70", "WARNING=Y", settingLine("TCPIP_PORT=", taken.serverPort()), "IP_CHECKED=127.0.0.1"}));
    const QString log = run.path(settings::kLogFile);
    // "Start" is logged after the signals are taken over and before the box.
    EXPECT_TRUE(QTest::qWaitFor([&] { return readFile(log).contains(" Start\r\n"); }, 30000));
    QTest::qWait(200);
    ASSERT_TRUE(run.terminate()) << "the program stayed in its message box";
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);
    EXPECT_TRUE(readFile(log).endsWith(" Quit\r\n"));
    EXPECT_TRUE(readFile(run.path(settings::kSettingsFile)).contains("\r\nRECORD_LENGTH=70\r\n"));
}

// A duplex repeater keyed by the radio-control program's squelch line is told to receive before
// its connection closes, so that the radio-control program lets the transmitter go.
TEST(SessionEnd, ASignalWhileKeyedThroughTheLineServerEndsWithTheRelease)
{
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    ProgramRun run;
    ASSERT_NO_FATAL_FAILURE(run.start({"AUTO=ON", "MODE=DUP/RPT", "DETECT=TCPIP", "PTTS=LEFT", "TXDELAY=100", "RXDELAY=100",
                                       "WARNING=Y", settingLine("TCPIP_PORT=", port), "IP_CHECKED=127.0.0.1"}));
    QTcpSocket client;
    const bool connected = QTest::qWaitFor([&] {
        if (client.state() == QAbstractSocket::UnconnectedState)
            client.connectToHost(QHostAddress::LocalHost, port);
        return client.waitForConnected(200);
    }, 30000);
    ASSERT_TRUE(connected);
    auto nextLine = [&] { return QTest::qWaitFor([&] { return client.canReadLine(); }, 30000) ? client.readLine() : QByteArray("(nothing)"); };
    ASSERT_EQ(nextLine(), "Connected to UNIFREQ V2.5.4\r\n");
    client.write("SQUELCH_LON\n");
    ASSERT_EQ(nextLine(), "TRANSMIT_L\r\n");

    run.process.terminate();
    QByteArray heard;
    const bool closed = QTest::qWaitFor([&] {
        heard += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    }, 20000);
    heard += client.readAll();
    EXPECT_TRUE(closed);
    EXPECT_EQ(heard.toStdString(), "RECEIVE_L\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.process.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);
}
