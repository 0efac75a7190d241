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

#include <csignal>
#include <functional>
#include <sys/stat.h>

#include "platform/RegularFile.h"
#include "ui/SettingsCodec.h"

namespace {

// Never waits on a pipe that the program has not replaced yet.
QByteArray readFile(const QString& path)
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
    bool started() { return QTest::qWaitFor([&] { return log().contains(" Start\r\n"); }, 30000); }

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

} // namespace

TEST(SessionEnd, ASignalDuringAStartUpMessageBoxEndsTheProgram)
{
    ProgramRun run;
    // The port is taken, so the start-up shows "Error starting server" and waits in its box.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    run.writeSettings("RECORD_LENGTH=70\r\nWARNING=Y\r\nTCPIP_PORT=" + QByteArray::number(taken.serverPort())
                      + "\r\nIP_CHECKED=127.0.0.1\r\n");
    run.start();
    EXPECT_TRUE(run.started());
    QTest::qWait(200);
    ASSERT_TRUE(run.terminated()) << "the program stayed in its message box";
    EXPECT_TRUE(run.log().endsWith(" Quit\r\n"));
    EXPECT_TRUE(readFile(run.path(settings::kSettingsFile)).contains("\r\nRECORD_LENGTH=70\r\n"));
}

TEST(SessionEnd, NamedPipesAtTheProgramsFileNamesHoldNeitherTheStartNorTheSignal)
{
    auto pipe = [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
    {
        SCOPED_TRACE("at two message paths, the log and the settings' temporary name");
        ProgramRun run;
        const QString hello = run.dir.filePath(QStringLiteral("hello.wav")), k = run.dir.filePath(QStringLiteral("k.wav"));
        for (const QString& p : {hello, k, run.path(settings::kLogFile), run.path(settings::kSettingsTemp)})
            ASSERT_TRUE(pipe(p)) << p.toStdString();
        run.writeSettings("HELLO_PATH=" + QFile::encodeName(hello) + "\r\nK_PATH=" + QFile::encodeName(k)
                          + "\r\nRECORD_LENGTH=70\r\nWARNING=Y\r\n");
        run.start();
        EXPECT_TRUE(run.started());
        ASSERT_TRUE(run.terminated());
        EXPECT_TRUE(run.log().startsWith("Log\r\n"));
        EXPECT_TRUE(run.log().endsWith(" Quit\r\n"));
        const QByteArray saved = readFile(run.path(settings::kSettingsFile));
        EXPECT_TRUE(saved.contains("\r\nRECORD_LENGTH=70\r\n"));
        EXPECT_TRUE(saved.contains("\r\nHELLO_PATH=" + QFile::encodeName(hello) + "\r\n"));
    }
    {
        SCOPED_TRACE("at the settings file");
        ProgramRun run;
        ASSERT_TRUE(pipe(run.path(settings::kSettingsFile)));
        run.start();
        EXPECT_TRUE(run.started());
        ASSERT_TRUE(run.terminated());
        EXPECT_TRUE(run.log().endsWith(" Quit\r\n"));
    }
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
    run.writeSettings("AUTO=ON\r\nMODE=DUP/RPT\r\nDETECT=TCPIP\r\nPTTS=LEFT\r\nTXDELAY=100\r\nRXDELAY=100\r\nWARNING=Y\r\n"
                      "TCPIP_PORT=" + QByteArray::number(port) + "\r\nIP_CHECKED=127.0.0.1\r\n");
    ASSERT_NO_FATAL_FAILURE(run.start());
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

// Started with a signal ignored (SIGHUP under nohup, SIGINT in a script's background job), the
// station keeps it ignored; otherwise that signal ends the session cleanly.
TEST(SessionEnd, ASignalTheProgramWasStartedWithIgnoredLeavesTheStationRunning)
{
    struct Case {
        const char* name;
        int signal;
        bool ignored;
    };
    const Case cases[] = {
        {"SIGHUP under nohup", SIGHUP, true},
        {"SIGINT ignored", SIGINT, true},
        {"SIGHUP", SIGHUP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run;
        const int sig = c.signal;
        if (c.ignored)
            ASSERT_NO_FATAL_FAILURE(run.start([sig] { ::signal(sig, SIG_IGN); }));
        else
            ASSERT_NO_FATAL_FAILURE(run.start());
        ASSERT_TRUE(run.started());
        const QByteArray log = run.log();
        ASSERT_EQ(::kill(static_cast<pid_t>(run.process.processId()), c.signal), 0);
        if (c.ignored) {
            QTest::qWait(1500);
            EXPECT_EQ(run.process.state(), QProcess::Running);
            EXPECT_EQ(run.log(), log) << "nothing is logged";
            EXPECT_TRUE(run.terminated());
        } else {
            EXPECT_TRUE(run.ended());
        }
        EXPECT_TRUE(run.log().endsWith(" Quit\r\n"));
    }
}
