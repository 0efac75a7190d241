// The program itself, in a folder of its own, ended by the session's signal.
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>
#include <sys/stat.h>

#include "tests/ui/ProgramRun.h"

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
