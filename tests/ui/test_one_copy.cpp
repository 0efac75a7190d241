// One copy of the program per folder, with real processes: a second start there is refused and
// leaves the first one's files alone.
#include <QDateTime>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>

#include "tests/ui/ProgramRun.h"

namespace {

// Every entry of a folder with its size and time: a file written, made or removed shows.
std::string folderState(const QString& folder)
{
    QStringList out;
    for (const QFileInfo& i : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        out << QStringLiteral("%1 %2 %3").arg(i.fileName()).arg(i.size()).arg(i.lastModified().toMSecsSinceEpoch());
    return out.join(QLatin1Char('\n')).toStdString();
}

// A second copy, started in the first one's folder; it ends by itself or is ended here.
struct SecondCopy {
    QProcess process;
    ~SecondCopy()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

} // namespace

TEST(OneCopyPerFolder, ASecondStartInTheFolderIsRefusedAndLeavesTheFirstOnesFilesAlone)
{
    ProgramRun first, elsewhere;
    first.writeSettings("RECORD_LENGTH=70\r\nWARNING=Y\r\n");
    ASSERT_NO_FATAL_FAILURE(first.start());
    ASSERT_TRUE(first.started());
    // A copy in another folder is not held back.
    ASSERT_NO_FATAL_FAILURE(elsewhere.start());
    EXPECT_TRUE(elsewhere.started());
    QTest::qWait(500);  // the first is past its start-up
    const std::string before = folderState(first.dir.path());
    const QByteArray log = first.log();

    SecondCopy second;
    ASSERT_NO_FATAL_FAILURE(first.start(second.process));
    EXPECT_TRUE(second.process.waitForFinished(10000)) << "the second copy runs";
    second.process.terminate();  // if it runs, it ends as a copy that was let start would
    second.process.waitForFinished(10000);
    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(second.process.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("Unifreq is already running in this folder:\n") + first.dir.path() + "\n")) << said.toStdString();
    EXPECT_EQ(folderState(first.dir.path()), before) << "the refused copy wrote nothing";

    ASSERT_TRUE(first.terminated());
    const QList<QByteArray> lines = first.log().split('\n');
    ASSERT_EQ(lines.size(), 4) << first.log().toStdString();  // with the empty piece after the last CR LF
    EXPECT_TRUE(first.log().startsWith(log));
    EXPECT_EQ(lines[0], "Log\r");
    EXPECT_TRUE(lines[1].endsWith(" Start\r"));
    EXPECT_TRUE(lines[2].endsWith(" Quit\r"));
    EXPECT_TRUE(readFile(first.path(settings::kSettingsFile)).contains("\r\nRECORD_LENGTH=70\r\n"));
    EXPECT_TRUE(elsewhere.terminated());
}

TEST(OneCopyPerFolder, ACopyThatWasKilledDoesNotHoldTheFolder)
{
    ProgramRun run;
    ASSERT_NO_FATAL_FAILURE(run.start());
    ASSERT_TRUE(run.started());
    run.process.kill();
    ASSERT_TRUE(run.process.waitForFinished(10000));
    ASSERT_NO_FATAL_FAILURE(run.start());
    EXPECT_TRUE(run.started(2));
    EXPECT_TRUE(run.terminated());
    EXPECT_TRUE(run.log().endsWith(" Quit\r\n"));
}

// Under a display the refused copy says why in a box and waits there; a signal ends it at once.
TEST(OneCopyPerFolder, UnderADisplayTheRefusalWaitsInItsBoxAndASignalEndsItAtOnce)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QProcess server;
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24")});
    ASSERT_TRUE(server.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.canReadLine(); }, 20000)) << "Xvfb gave no display";
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());

    ProgramRun first;
    ASSERT_NO_FATAL_FAILURE(first.start());
    ASSERT_TRUE(first.started());
    QTest::qWait(500);
    const std::string before = folderState(first.dir.path());
    SecondCopy second;
    QProcessEnvironment onDisplay;
    onDisplay.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    onDisplay.insert(QStringLiteral("DISPLAY"), display);
    ASSERT_NO_FATAL_FAILURE(first.start(second.process, {}, onDisplay));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.process.readAllStandardError().contains("already running"); }, 20000));
    QTest::qWait(1000);
    EXPECT_EQ(second.process.state(), QProcess::Running) << "the box is shown until it is closed";
    second.process.terminate();
    EXPECT_TRUE(second.process.waitForFinished(2000));
    EXPECT_EQ(folderState(first.dir.path()), before);
    EXPECT_TRUE(first.terminated());
    server.terminate();
    server.waitForFinished(5000);
}
