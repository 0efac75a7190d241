// The speaking-clock program and the programs of the code list: started, watched and closed.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <unistd.h>

#include "platform/Shell.h"
#include "tests/core/OverFixture.h"
#include "tests/platform/HourPeer.h"

namespace {

class ClockStation : public OverFixture {
protected:
    platform::ScopedRecordingShell shell;
    QString program;

    void SetUp() override
    {
        OverFixture::SetUp();
        program = waveFile("horacle");  // any file: the recorder runs nothing
        form->EditBaliseHORAK->setText(program);
        form->CheckBoxPTTLPTleft->setChecked(true);
    }
    QString error() const { return form->PanelLastError->text(); }
    bool capturing()
    {
        clock->runDue();
        return form->AudioMode == AudioCapturing;
    }
};

// A script in the test's folder, runnable.
QString script(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST_F(ClockStation, SpeaksKeyedAfterTheDelayAndIsReleasedOnePollAfterItEnds)
{
    int keyedAtStart = -1;
    std::int64_t startedAt = -1;
    shell->answer = [&](const QString&, const QStringList&) {
        keyedAtStart = keyedBits();
        startedAt = clock->monotonicMs();
        return platform::StartResult{true, 4242, 0};
    };
    const auto before = clock->monotonicMs();
    form->ButtonBck->click();
    ASSERT_EQ(shell->started.size(), 1u);
    EXPECT_EQ(shell->started[0].program, program);
    EXPECT_EQ(shell->started[0].args, (QStringList{QStringLiteral("-speak"), QStringLiteral("-close")}));
    EXPECT_EQ(keyedAtStart, 1) << "its first words are on the air";
    EXPECT_GE(startedAt - before, form->TxDelayMs);
    EXPECT_EQ(error(), QStringLiteral("Opening Horacle"));
    EXPECT_TRUE(form->FilePlaying);
    EXPECT_TRUE(form->PanelActionEnCours->text().endsWith(QStringLiteral(" Horacle")));

    clock->advance(1000);
    EXPECT_EQ(error(), QStringLiteral("Horacle running"));
    EXPECT_EQ(keyedBits(), 1);
    shell->live.erase(4242);
    clock->advance(1000);
    EXPECT_EQ(error(), QStringLiteral("Horacle over"));
    EXPECT_EQ(keyedBits(), 0);
    EXPECT_FALSE(form->FilePlaying);
    EXPECT_TRUE(capturing());
}

// The first clock of a run may be one that waited for the end of an over: no click of the button
// came before it, yet it speaks with the panel's program.
TEST_F(ClockStation, TheFirstClockOfARunPendingAfterAnOverStartsThePanelsProgram)
{
    int keyedAtStart = -1;
    shell->answer = [&](const QString&, const QStringList&) {
        keyedAtStart = keyedBits();
        return platform::StartResult{true, 4242, 0};
    };
    setAutoOn();
    form->RadioButtonHORAK->setChecked(true);
    form->CheckBoxBalise2->setChecked(true);
    form->SpinEditRecurrenceBalise2->setValue(1);  // every beacon is the clock
    form->CheckBoxBalise->setChecked(true);
    form->ComboBoxPeriodeBalise->setCurrentIndex(1);
    form->UpDownPeriodeBalise->setPosition(600);  // falls due only when the test says so
    card->feed(speech(10));
    blocks(5, 1);
    ASSERT_FALSE(form->ImageRecordOn->isHidden());
    form->TimerBaliseTimer();
    ASSERT_TRUE(form->BeaconPending);
    blocks(5, 1);
    blocks(30, 0);
    EXPECT_FALSE(form->BeaconPending);
    ASSERT_EQ(shell->started.size(), 1u) << error().toStdString();
    EXPECT_EQ(shell->started[0].program, program);
    EXPECT_EQ(shell->started[0].args, (QStringList{QStringLiteral("-speak"), QStringLiteral("-close")}));
    EXPECT_NE(keyedAtStart, 0) << "its first words are on the air";
    EXPECT_TRUE(form->FilePlaying);

    shell->live.clear();
    clock->advance(1000);
    EXPECT_EQ(error(), QStringLiteral("Horacle over"));
    EXPECT_FALSE(form->FilePlaying);
    ExpectReleasedOnceIdle();
}

TEST_F(ClockStation, StillRunningAfterTenPollsItIsLeftRunningAndClosedBeforeTheNextLaunch)
{
    form->ButtonBck->click();
    clock->advance(9000);
    EXPECT_TRUE(form->FilePlaying);
    clock->advance(1000);
    EXPECT_FALSE(form->FilePlaying);
    EXPECT_EQ(keyedBits(), 0);
    EXPECT_TRUE(shell->terminated.empty());

    shell->table = {{77, QStringLiteral("/usr/bin/dash"), {QStringLiteral("/bin/sh"), program}, program}};
    form->ButtonBck->click();
    EXPECT_EQ(shell->terminated, (std::vector<qint64>{77}));
    EXPECT_EQ(shell->started.size(), 2u);
    EXPECT_EQ(error(), QStringLiteral("Opening Horacle"));
    shell->live.clear();
    clock->advance(1000);
    EXPECT_FALSE(form->FilePlaying);
}

TEST_F(ClockStation, WhatLaunchesNothingLeavesTheStationListening)
{
    struct Case {
        const char* name;
        QString path;
        platform::StartResult answer;
        QString shown;
        std::size_t starts;
    };
    const QString missing = files.filePath(QStringLiteral("nowhere"));
    const Case cases[] = {
        {"empty path", QString(), {true, 1, 0}, QString(), 0},
        {"no such file", missing, {true, 1, 0}, QStringLiteral("Err: Horacle not found"), 0},
        {"start fails", program, {false, 0, 13}, QStringLiteral("error #13"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell->started.clear();
        shell->startAnswer = c.answer;
        form->PanelLastError->clear();
        form->EditBaliseHORAK->setText(c.path);
        // Started by a DTMF code, after a beacon stopped capture for it.
        form->HourBeaconByDtmf = true;
        form->ButtonStopRecordClick();
        form->ButtonBck->click();
        EXPECT_EQ(shell->started.size(), c.starts);
        EXPECT_EQ(error(), c.shown);
        EXPECT_EQ(keyedBits(), 0);
        EXPECT_FALSE(form->FilePlaying);
        EXPECT_FALSE(form->HourBeaconByDtmf);
        EXPECT_TRUE(capturing());
    }
}

// The real layer: a script runs as its interpreter, yet it is watched until it ends.
TEST_F(ClockStation, AScriptIsWatchedByItsProcessUntilItEnds)
{
    platform::installShell(nullptr);
    const QString args = files.filePath(QStringLiteral("args"));
    const QString path = script(files, QStringLiteral("speaking clock with a long name.sh"),
                                "echo \"$@\" > '" + args.toUtf8() + "'\nsleep 2\n");
    form->EditBaliseHORAK->setText(path);
    form->ButtonBck->click();
    ASSERT_TRUE(form->FilePlaying) << error().toStdString();
    clock->advance(1000);
    EXPECT_EQ(error(), QStringLiteral("Horacle running"));
    EXPECT_EQ(keyedBits(), 1);
    ASSERT_TRUE(pumpUntil([&] { return !platform::shell().running(form->ClockProcessId); }));
    clock->advance(1000);
    EXPECT_EQ(error(), QStringLiteral("Horacle over"));
    EXPECT_EQ(keyedBits(), 0);
    QFile a(args);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "-speak -close\n");
    platform::installShell(&*shell);
}

// The real layer: a program that cannot run is refused before anything is keyed for it.
TEST_F(ClockStation, AProgramThatCannotRunKeysNothing)
{
    platform::installShell(nullptr);
    QFile plain(files.filePath(QStringLiteral("not-a-script")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    struct Case {
        const char* name;
        QString path;
        const char* shown;
    };
    const Case cases[] = {
        {"not executable", program, "error #13"},
        {"no such interpreter", script(files, QStringLiteral("lost.sh"), ""), "error #8"},
        {"an interpreter that cannot run", script(files, QStringLiteral("bad.sh"), ""), "error #8"},
        {"an empty interpreter line", script(files, QStringLiteral("empty.sh"), ""), "error #8"},
    };
    auto rewrite = [](const QString& path, const QByteArray& head) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(head + "echo spoken\n");
    };
    rewrite(cases[1].path, "#!/nowhere/at/all/sh\n");
    rewrite(cases[2].path, "#! " + QFile::encodeName(plain.fileName()) + " -e\n");
    rewrite(cases[3].path, "#!   \n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->EditBaliseHORAK->setText(c.path);
        const int keyings = form->Tx.TxKeyCount();
        const auto before = clock->monotonicMs();
        form->ButtonBck->click();
        EXPECT_EQ(error(), QString::fromLatin1(c.shown));
        EXPECT_EQ(form->Tx.TxKeyCount(), keyings) << "keyed for a program that never ran";
        EXPECT_LT(clock->monotonicMs() - before, form->TxDelayMs);
        EXPECT_EQ(keyedBits(), 0);
        EXPECT_FALSE(form->FilePlaying);
        EXPECT_TRUE(capturing());
    }
    platform::installShell(&*shell);
}

TEST(ProcessNames, APathOrANameMatchesTheExecutableOrTheScriptNeverTheFirstArgument)
{
    const platform::ProcessInfo script{1, QStringLiteral("/usr/bin/bash"),
                                       {QStringLiteral("/bin/sh"), QStringLiteral("/opt/clock/Horacle.sh"), QStringLiteral("-speak")},
                                       QStringLiteral("/opt/clock/Horacle.sh")};
    const platform::ProcessInfo program{2, QStringLiteral("/usr/lib/firefox/firefox-bin"), {QStringLiteral("firefox")}, QString()};
    struct Case {
        const platform::ProcessInfo* p;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {&script, "horacle.SH", true},         {&script, "/OPT/CLOCK/HORACLE.SH", true}, {&script, "bash", true},
        {&script, "sh", false},                {&script, "clock", false},                {&script, "/opt/clock", false},
        {&script, "-speak", false},            {&program, "firefox-bin", true},          {&program, "FIREFOX", false},
        {&program, "/usr/bin/firefox", false}, {&program, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ProcessMatches(*c.p, QString::fromUtf8(c.name)), c.matches) << c.name << " / " << c.p->pid;
    const platform::ProcessInfo accented{3, QStringLiteral("/opt/Éclair"), {}, QString()};
    EXPECT_FALSE(platform::ProcessMatches(accented, QStringLiteral("éclair"))) << "only ASCII letters fold";
}

// Closing by name ends the first copy only, never the controller, never another user's process.
TEST(ProcessNames, ClosingByNameEndsOneCopyOfThisUsersProcesses)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("close-me-%1.sh").arg(::getpid());
    const QString path = script(dir, name, "trap 'kill $!; exit' TERM\nsleep 60 &\nwait\n");
    platform::DesktopShell real;
    const auto first = real.start(path, {});
    const auto second = real.start(path, {});
    ASSERT_TRUE(first.ok && second.ok);
    ASSERT_TRUE(pumpUntil([&] { return platform::IsProcessRunning(name); }));

    TForm1 form;
    form.EditAppliClose->setText(path);
    form.ButtonTestAppliClose->click();
    ASSERT_TRUE(pumpUntil([&] { return !real.running(std::min(first.pid, second.pid)); }));
    EXPECT_TRUE(real.running(std::max(first.pid, second.pid)));
    EXPECT_TRUE(platform::KillProcessByName(name));
    ASSERT_TRUE(pumpUntil([&] { return !platform::IsProcessRunning(name); }));

    // Processes that only bear the name in their arguments are left alone: one started under
    // that first argument, one that reads the script.
    const QString bash = real.findProgram(QStringLiteral("bash"));
    ASSERT_FALSE(bash.isEmpty());
    QProcess impostor, reader;
    impostor.start(bash, {QStringLiteral("-c"), QStringLiteral("exec -a %1 sleep 30").arg(name)});
    reader.start(QStringLiteral("/usr/bin/tail"), {QStringLiteral("-f"), path});
    ASSERT_TRUE(impostor.waitForStarted(20000) && reader.waitForStarted(20000));
    ASSERT_TRUE(pumpUntil([&] {
        const auto all = real.processes();
        return std::any_of(all.begin(), all.end(), [&](const platform::ProcessInfo& p) {
            return p.pid == impostor.processId() && p.argv.value(0) == name;
        });
    }));
    EXPECT_FALSE(platform::IsProcessRunning(name));
    EXPECT_FALSE(platform::KillProcessByName(name));
    EXPECT_FALSE(platform::KillProcessByName(path));
    QTest::qWait(100);
    EXPECT_EQ(impostor.state(), QProcess::Running);
    EXPECT_EQ(reader.state(), QProcess::Running);
    impostor.kill();
    reader.kill();
    impostor.waitForFinished(20000);
    reader.waitForFinished(20000);

    // One that ignores the request to end is ended after a grace.
    const QString stubborn = QStringLiteral("stubborn-%1.sh").arg(::getpid());
    const auto kept = real.start(script(dir, stubborn, "trap '' TERM\nwhile :; do sleep 0.1; done\n"), {});
    ASSERT_TRUE(kept.ok);
    ASSERT_TRUE(pumpUntil([&] { return platform::IsProcessRunning(stubborn); }));
    EXPECT_TRUE(platform::KillProcessByName(stubborn));
    QTest::qWait(platform::Shell::kKillGraceMs / 2);
    EXPECT_TRUE(real.running(kept.pid)) << "given its grace";
    EXPECT_TRUE(pumpUntil([&] { return !real.running(kept.pid); }));

    EXPECT_FALSE(real.terminate(::getpid()));
    for (const auto& p : real.processes())
        EXPECT_NE(p.pid, ::getpid());
    if (::geteuid() != 0)
        return;
    QProcess other;
    other.setProgram(QStringLiteral("/bin/sleep"));
    other.setArguments({QStringLiteral("30")});
    other.setChildProcessModifier([] { [[maybe_unused]] const int r = ::setuid(65534); });
    other.start();
    ASSERT_TRUE(other.waitForStarted(20000));
    EXPECT_FALSE(real.terminate(other.processId()));
    for (const auto& p : real.processes())
        EXPECT_NE(p.pid, other.processId());
    other.kill();
    other.waitForFinished(20000);
}

namespace {

class OutsidePrograms : public ::testing::Test {
protected:
    platform::ScopedVirtualClock clock;
    platform::ScopedVirtualWaveAudio card;
    platform::ScopedStubDialogs dialogs;
    QTemporaryDir dir;
    TForm1 form;
};

} // namespace

// A path from the code list is one file's name, whatever characters it holds: no shell reads it.
TEST_F(OutsidePrograms, TheProgramToRunIsTheFileOfThatLiteralName)
{
    // A shell would make X in the current folder.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QString marker = dir.filePath(QStringLiteral("X"));
    const QString literal = dir.filePath(QStringLiteral("my tool;touch X"));
    form.EditAppli->setText(literal);
    form.TestAppli->click();
    EXPECT_EQ(dialogs->beeps, 1) << "no such program";
    EXPECT_FALSE(QFile::exists(marker));

    const QString ran = dir.filePath(QStringLiteral("ran"));
    ASSERT_TRUE(QFile::rename(script(dir, QStringLiteral("tool"), "touch '" + ran.toUtf8() + "'\n"), literal));
    form.TestAppli->click();
    ASSERT_TRUE(pumpUntil([&] { return QFile::exists(ran); }));
    EXPECT_EQ(dialogs->beeps, 1);
    EXPECT_FALSE(QFile::exists(marker));
    QDir::setCurrent(before);
}

TEST_F(OutsidePrograms, ADocumentGoesToTheDesktopAndCancelEmptiesThePanel)
{
    platform::ScopedRecordingShell shell;
    const QString document = dir.filePath(QStringLiteral("notes.txt"));
    QFile(document).open(QIODevice::WriteOnly);
    form.EditAppli->setText(document);
    form.TestAppli->click();
    EXPECT_EQ(shell->opened, QStringList{document});
    EXPECT_TRUE(shell->started.empty());
    EXPECT_EQ(dialogs->beeps, 0);

    dialogs->fileNames.push_back(QStringLiteral("/usr/bin/xterm"));
    form.ButtonParcourirFileOpen->click();
    EXPECT_EQ(form.EditAppli->text(), QStringLiteral("/usr/bin/xterm"));
    form.ButtonCancelAppli->click();
    EXPECT_TRUE(form.EditAppli->text().isEmpty());
    EXPECT_TRUE(form.GroupBoxAppli->isHidden());
}

TEST_F(OutsidePrograms, TheCompanionsAreSinefontElseKeyburstFromTheProgramsFolder)
{
    struct Case {
        const char* name;
        int sinefont, keyburst;  // the start's error, 0 when it starts
        int starts;
        bool box;
    };
    const Case cases[] = {
        {"Sinefont there", 0, 0, 1, false},
        {"only Keyburst", ENOENT, 0, 2, false},
        {"neither", ENOENT, ENOENT, 2, true},
        {"Sinefont there but not runnable", EACCES, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedRecordingShell shell;
        dialogs->boxes.clear();
        shell->answer = [&](const QString& p, const QStringList&) {
            const int e = p.endsWith(QLatin1String("/Sinefont")) ? c.sinefont : c.keyburst;
            return platform::StartResult{e == 0, e == 0 ? 99 : 0, e};
        };
        form.ButtonTestDTMF->click();
        ASSERT_EQ(static_cast<int>(shell->started.size()), c.starts);
        EXPECT_EQ(shell->started[0].program, ProgramFile("Sinefont"));
        if (c.starts == 2) {
            EXPECT_EQ(shell->started[1].program, ProgramFile("Keyburst"));
        }
        ASSERT_EQ(dialogs->boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(dialogs->boxes[0].text, form.Text("CompanionsNotFound"));
        }
    }
}

TEST_F(OutsidePrograms, TheVolumeControlIsTheDesktopsMixerOrAClearError)
{
    platform::ScopedRecordingShell shell;
    shell->installed = {QStringLiteral("gnome-control-center"), QStringLiteral("alsamixer")};
    form.SpeedButtonHP->click();
    ASSERT_EQ(shell->started.size(), 1u);
    EXPECT_EQ(shell->started[0].program, QStringLiteral("/usr/bin/gnome-control-center"));
    EXPECT_EQ(shell->started[0].args, QStringList{QStringLiteral("sound")});

    shell->installed.clear();
    form.SpeedButtonHP->click();
    EXPECT_EQ(shell->started.size(), 1u);
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, form.Text("NoVolumeControl"));
}
