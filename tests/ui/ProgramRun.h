#pragma once
// The built program run as users run it: a copy in a folder of its own, a real process.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "platform/RegularFile.h"
#include "ui/SettingsCodec.h"

// Never waits on a pipe that the program has not replaced yet.
inline QByteArray readFile(const QString& path)
{
    QByteArray bytes;
    platform::readRegularFile(path, bytes, qint64(1) << 20);
    return bytes;
}

// A copy of the built program in a folder of its own, started without a display; ALSA's
// default device is the null device there.
struct ProgramRun {
    QTemporaryDir dir;
    QProcess process;

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QByteArray log() const { return readFile(path(settings::kLogFile)); }

    void writeSettings(const QByteArray& lines) const
    {
        QFile ini(path(settings::kSettingsFile));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray::fromStdString(settings::headerLine()) + "\r\n" + lines);
    }

    // The program and its home are put in the folder by the first start. setup runs in the
    // child before the program (signals it is started with ignored, say); display variables
    // given replace the offscreen platform.
    void start(const std::function<void()>& setup = {}) { start(process, setup); }
    void start(QProcess& p, const std::function<void()>& setup = {}, const QProcessEnvironment& display = {})
    {
        const QString program = dir.filePath(QStringLiteral("Unifreq"));
        const QString home = dir.filePath(QStringLiteral("home"));
        if (!QFile::exists(program)) {
            const QString built = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Unifreq"));
            ASSERT_TRUE(QFile::exists(built));
            ASSERT_TRUE(dir.isValid());
            ASSERT_TRUE(QFile::copy(built, program));
            ASSERT_TRUE(QDir().mkpath(home));
            QFile rc(home + QStringLiteral("/.asoundrc"));
            ASSERT_TRUE(rc.open(QIODevice::WriteOnly));
            rc.write("pcm.!default { type asym playback.pcm \"null\" capture.pcm \"null\" }\n");
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(display);
        env.insert(QStringLiteral("HOME"), home);
        p.setProcessEnvironment(env);
        if (&p == &process)
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (setup)
            p.setChildProcessModifier(setup);
        p.start(program, {});
        ASSERT_TRUE(p.waitForStarted(10000));
    }

    // "Start" is logged after the signals are taken over.
    bool started(int times = 1)
    {
        return QTest::qWaitFor([&] { return log().count(" Start\r\n") >= times; }, 30000);
    }

    // True when the program ends by itself, cleanly; it is killed when it does not.
    bool ended()
    {
        const bool done = process.waitForFinished(20000);
        if (!done) {
            process.kill();
            process.waitForFinished(5000);
        }
        return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // SIGTERM; true when the program ended by it, cleanly.
    bool terminated()
    {
        process.terminate();
        return ended();
    }
};
