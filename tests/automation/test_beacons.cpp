// The beacons on the virtual card and clock: the period, the secondary cycle, the hour window,
// the busy station, the mute, the inactivity stop, and the two panels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>

#include "platform/SerialLines.h"
#include "platform/Shell.h"
#include "tests/core/OverFixture.h"

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kPort = QStringLiteral("/dev/ttyUSB0");

class Beacons : public OverFixture {
protected:
    QString mainFile, secondFile, bisFile;
    platform::ScopedFakeSerialLines serial;  // the mute input

    void SetUp() override
    {
        serial->add(kPort);
        serialPorts = &*serial;
        OverFixture::SetUp();
        mainFile = waveFile("main.wav");
        secondFile = waveFile("second.wav");
        bisFile = waveFile("bis.wav");
        form->EditBaliseFichier->setText(mainFile);
        form->ButtonB->setToolTip(mainFile);
        form->EditBalise2Fichier->setText(secondFile);
        form->ButtonB2->setToolTip(secondFile);
    }
    // The main beacon on, every `seconds`.
    void beaconEvery(int seconds)
    {
        form->CheckBoxBalise->setChecked(true);
        form->ComboBoxPeriodeBalise->setCurrentIndex(1);
        form->UpDownPeriodeBalise->setPosition(seconds);
    }
    void secondaryEvery(int n)
    {
        form->CheckBoxBalise2->setChecked(true);
        form->SpinEditRecurrenceBalise2->setValue(n);
    }
    // Runs the station `ms` on the given channels; the files that started playing, by base name.
    std::vector<QString> run(std::int64_t ms, std::uint8_t channels = 0)
    {
        std::vector<QString> started;
        squelch(channels);
        bool wasPlaying = form->FilePlaying;
        // Waits inside handlers move the clock too: run to the deadline, not by a count of steps.
        const std::int64_t end = clock->monotonicMs() + ms;
        while (clock->monotonicMs() < end) {
            clock->advance(std::min<std::int64_t>(100, end - clock->monotonicMs()));
            if (form->FilePlaying && !wasPlaying)
                started.push_back(QFileInfo(form->LoadedWavePath).baseName());
            wasPlaying = form->FilePlaying;
        }
        return started;
    }
    QString caption() const { return form->LabelEtatBalise->text(); }
    QColor captionColour() const { return form->LabelEtatBalise->palette().color(QPalette::Active, QPalette::WindowText); }
    static void rightRelease(QWidget* w)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

using Names = std::vector<QString>;

} // namespace

TEST_F(Beacons, EveryNthBeaconIsTheSecondaryOneInManualModeAndInAuto)
{
    struct Case {
        int n;
        bool autoOn;
        Names beacons;
        std::vector<const char*> captions;  // after each beacon
    };
    const Case cases[] = {
        {3, false, {"main", "main", "second", "main", "main", "second"},
         {"BTEXT=ON..10\"", "B2TEXT=ON..10\"", "BTEXT=ON..10\"", "BTEXT=ON..10\"", "B2TEXT=ON..10\"", "BTEXT=ON..10\""}},
        {1, false, {"second", "second", "second"}, {"B2TEXT=ON..10\"", "B2TEXT=ON..10\"", "B2TEXT=ON..10\""}},
        {0, false, {"main", "main"}, {"BTEXT=ON..10\"", "BTEXT=ON..10\""}},
        {3, true, {"main", "main", "second", "main"}, {"BTEXT=ON..10\"", "B2TEXT=ON..10\"", "BTEXT=ON..10\"", "BTEXT=ON..10\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "N=" << c.n << (c.autoOn ? " AUTO" : " manual"));
        if (c.autoOn && !form->SpeedButtonAuto->isChecked())
            setAutoOn();
        form->CheckBoxBalise->setChecked(false);
        form->CheckBoxBalise2->setChecked(false);
        beaconEvery(10);
        secondaryEvery(c.n);
        EXPECT_EQ(caption(), QString::fromLatin1(c.n == 1 ? "B2TEXT=ON..10\"" : "BTEXT=ON..10\""));
        run(9800);
        for (std::size_t i = 0; i < c.beacons.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(run(10000), Names{c.beacons[i]});
            EXPECT_EQ(caption(), QString::fromLatin1(c.captions[i]));
            EXPECT_EQ(form->AudioMode, AudioCapturing) << "capture is back after each beacon";
            EXPECT_EQ(form->MonitorOnly, !c.autoOn);
        }
    }
}

TEST_F(Beacons, PeriodInMinutesOrSecondsSetsTheTimerAndCaptionAndRestartsTheCount)
{
    form->CheckBoxBalise->setChecked(true);
    EXPECT_EQ(form->TimerBalise.interval(), 600000);
    EXPECT_TRUE(form->TimerBalise.running());
    EXPECT_EQ(caption(), QStringLiteral("BTEXT=ON..10'"));
    EXPECT_TRUE(form->LabelEtatBalise->isEnabled());

    form->ComboBoxPeriodeBalise->setCurrentIndex(1);
    EXPECT_EQ(form->TimerBalise.interval(), 10000);
    EXPECT_EQ(caption(), QStringLiteral("BTEXT=ON..10\""));

    // A new period 7 s into the count starts a whole period again.
    EXPECT_EQ(run(7000), Names{});
    form->UpDownPeriodeBalise->setPosition(8);
    EXPECT_EQ(caption(), QStringLiteral("BTEXT=ON..8\""));
    EXPECT_EQ(run(7800), Names{});
    EXPECT_EQ(run(400), Names{"main"});

    // Off: no timer, the caption greyed, a pending beacon forgotten.
    form->BeaconPending = true;
    form->CheckBoxBalise->setChecked(false);
    EXPECT_FALSE(form->TimerBalise.enabled());
    EXPECT_FALSE(form->LabelEtatBalise->isEnabled());
    EXPECT_FALSE(form->BeaconPending);
    EXPECT_EQ(run(20000), Names{});
}

TEST_F(Beacons, TheSecondFilePlaysInsideItsHours)
{
    form->EditBaliseBisFichier->setText(bisFile);
    struct Case {
        int start, end;
        bool withSecond;
        int hour, minute;
        bool second;
    };
    const Case cases[] = {
        {22, 6, true, 21, 59, false}, {22, 6, true, 22, 0, true}, {22, 6, true, 5, 59, true}, {22, 6, true, 6, 0, false},
        {7, 7, true, 7, 0, false},    {22, 6, false, 23, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "-" << c.end << " at " << c.hour << ":" << c.minute);
        form->SpinEditDebutBaliseBis->setValue(c.start);
        form->SpinEditFinBaliseBis->setValue(c.end);
        form->EditBaliseBisFichier->setText(c.withSecond ? bisFile : QString());
        clock->setLocalNow(QDateTime(QDate(2026, 1, 6), QTime(c.hour, c.minute)));
        EXPECT_EQ(form->BaliseAJouer(), c.second ? bisFile : mainFile);
    }
    // The timer plays what the window says.
    form->EditBaliseBisFichier->setText(bisFile);
    clock->setLocalNow(QDateTime(QDate(2026, 1, 6), QTime(23, 0)));
    beaconEvery(5);
    EXPECT_EQ(run(5200), Names{"bis"});
}

TEST_F(Beacons, ABeaconDueDuringAnOverPlaysOnceAtItsEnd)
{
    form->CheckBoxPTTLPTleft->setChecked(true);
    setAutoOn();
    beaconEvery(5);
    const std::int64_t periodStart = clock->monotonicMs();
    card->feed(speech(60));
    // A 12 s over: two periods pass while it is recorded, more while it is replayed.
    EXPECT_EQ(run(12000, 1), Names{});
    EXPECT_TRUE(form->BeaconPending);
    std::vector<QString> started;
    bool replayed = false;
    squelch(0);
    for (int t = 0; t < 16000 && !form->FilePlaying; t += 100) {
        clock->advance(100);
        replayed = replayed || (form->AudioMode == AudioPlaying && !form->FilePlaying);
    }
    ASSERT_TRUE(replayed) << "the over is replayed first";
    ASSERT_TRUE(form->FilePlaying) << "then the beacon";
    EXPECT_EQ(form->LoadedWavePath, mainFile);
    EXPECT_FALSE(form->BeaconPending);
    // Once: the next one comes at its own period, not from the periods that passed.
    const std::int64_t sincePeriods = (clock->monotonicMs() - periodStart) % 5000;
    ASSERT_GT(5000 - sincePeriods, 1000);
    EXPECT_EQ(run(5000 - sincePeriods - 100), Names{});
    EXPECT_EQ(run(400), Names{"main"});
}

TEST_F(Beacons, NothingPlaysOrWaitsWhileMutedAndTheNextPeriodAfterPlays)
{
    ASSERT_TRUE(form->ApplyComSetting(kPort));
    form->CheckBoxMute->setChecked(true);
    beaconEvery(5);
    serial->at(kPort).dcd = true;
    EXPECT_EQ(run(16000), Names{});
    EXPECT_TRUE(form->Muted);
    EXPECT_FALSE(form->BeaconPending);
    EXPECT_TRUE(form->TimerBalise.running()) << "the timer runs on while muted";
    serial->at(kPort).dcd = false;
    EXPECT_EQ(run(5000), Names{"main"});
}

TEST_F(Beacons, APeriodChangedWhileMutedStartsItsCountWhenTheMuteEnds)
{
    ASSERT_TRUE(form->ApplyComSetting(kPort));
    form->CheckBoxMute->setChecked(true);
    beaconEvery(6);
    struct Case {
        int unmuteDelaySeconds, period;
    };
    for (const Case c : {Case{0, 8}, Case{2, 7}}) {
        SCOPED_TRACE(testing::Message() << "unmute delay " << c.unmuteDelaySeconds);
        form->SpinEditDelaiUnmute->setValue(c.unmuteDelaySeconds);
        serial->at(kPort).dcd = true;
        run(1000);
        ASSERT_TRUE(form->Muted);
        form->UpDownPeriodeBalise->setPosition(c.period);
        EXPECT_EQ(run(20000), Names{});
        serial->at(kPort).dcd = false;
        run(c.unmuteDelaySeconds * 1000 + 400);
        ASSERT_FALSE(form->Muted);
        EXPECT_TRUE(form->TimerBalise.running());
        EXPECT_EQ(caption(), QStringLiteral("BTEXT=ON..%1\"").arg(c.period));
        // A whole period from the end of the mute.
        EXPECT_EQ(run(c.period * 1000 - 600), Names{});
        EXPECT_EQ(run(1000), Names{"main"});
    }
}

TEST_F(Beacons, ABeaconPendingAfterAnOverTakesItsTurnOfTheSecondaryCycle)
{
    platform::ScopedRecordingShell shell;  // the speaking clock's program
    TForm1& f = *form;
    setAutoOn();
    const QString outside = QStringLiteral("outside");  // the hour announcement or the speaking clock
    struct Case {
        QRadioButton* source;
        int n;
        Names beacons;  // one after each over
    };
    const Case cases[] = {
        {f.RadioButtonB2Wave, 3, {"main", "main", "second", "main"}},
        {f.RadioButtonB2Bh, 3, {"main", "main", outside, "main"}},
        {f.RadioButtonHORAK, 3, {"main", "main", outside, "main"}},
        {f.RadioButtonB2Bh, 0, {"main", "main", "main"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source->objectName().toStdString() << " N=" << c.n);
        c.source->setChecked(true);
        f.CheckBoxBalise->setChecked(false);
        f.CheckBoxBalise2->setChecked(false);
        beaconEvery(600);  // falls due only when the test says so
        secondaryEvery(c.n);
        for (std::size_t i = 0; i < c.beacons.size(); ++i) {
            SCOPED_TRACE(i);
            card->feed(speech(10));
            run(1000, 1);
            ASSERT_FALSE(f.ImageRecordOn->isHidden());
            f.TimerBaliseTimer();  // its period ends during the over
            ASSERT_TRUE(f.BeaconPending);
            run(1000, 1);
            const std::size_t launches = shell->started.size();
            const Names played = run(6000);
            // An outside source shows as playing too, under the last wave file's name.
            const bool outsideStarted = f.HourAnnouncementAwaited || shell->started.size() > launches;
            EXPECT_EQ(outsideStarted ? Names{outside} : played, Names{c.beacons[i]});
            EXPECT_FALSE(f.BeaconPending);
            // The peer or the program is done.
            if (f.HourAnnouncementAwaited)
                f.FinishHourBeacon();
            shell->live.clear();
            run(3000);
            ASSERT_EQ(f.AudioMode, AudioCapturing);
        }
    }
}

TEST_F(Beacons, InactivityStopTurnsTheCaptionRedUntilActivityReturns)
{
    setAutoOn();
    form->SpinEditInactivityStop->setValue(5);
    beaconEvery(60);
    form->CheckBoxInactivityStop->setChecked(true);
    EXPECT_EQ(captionColour(), QColor(Qt::black));

    EXPECT_EQ(run(5 * 60000 + 1000).size(), 5u) << "beacons play until the stop";
    EXPECT_TRUE(form->BeaconStoppedByInactivity);
    EXPECT_EQ(captionColour(), QColor(Qt::red));
    EXPECT_TRUE(form->LabelEtatBalise->styleSheet().isEmpty()) << "no style sheet hides the red";
    EXPECT_EQ(run(3 * 60000), Names{}) << "held: no beacon";

    // One active block turns it black; the next period, quiet again, plays.
    run(400, 1);
    EXPECT_FALSE(form->BeaconStoppedByInactivity);
    EXPECT_EQ(captionColour(), QColor(Qt::black));
    EXPECT_EQ(run(60000), Names{"main"});

    // Unticking the option lets go of a held beacon at once.
    form->TimerInactivityStopTimer();
    EXPECT_EQ(captionColour(), QColor(Qt::red));
    form->CheckBoxInactivityStop->setChecked(false);
    EXPECT_FALSE(form->BeaconStoppedByInactivity);
    EXPECT_EQ(captionColour(), QColor(Qt::black));
}

TEST_F(Beacons, InManualModeTheInactivityStopFollowsWhatIsHeardNotTheLastPlaysChannels)
{
    form->SpinEditInactivityStop->setValue(5);
    beaconEvery(60);
    form->CheckBoxInactivityStop->setChecked(true);
    // The beacons that play set the channels of their play; a quiet station still stops them.
    EXPECT_EQ(run(5 * 60000 + 1000).size(), 5u);
    EXPECT_TRUE(form->BeaconStoppedByInactivity);
    EXPECT_EQ(run(2 * 60000), Names{}) << "held: no beacon";

    card->feed(leftTone(2, 1000));
    run(600);
    EXPECT_FALSE(form->BeaconStoppedByInactivity) << "a block heard while listening is activity";
    EXPECT_EQ(captionColour(), QColor(Qt::black));
}

TEST_F(Beacons, ABusyChannelInManualModeSkipsTheBeaconUnlessAllowed)
{
    beaconEvery(5);
    card->feed(leftTone(26, 1000));
    EXPECT_EQ(run(5200), Names{});
    EXPECT_FALSE(form->BeaconPending) << "skipped, not kept for later";
    card->inputStream.clear();
    EXPECT_EQ(run(2000), Names{}) << "nothing is played late";
    form->CheckBoxBaliseCanal->setChecked(true);
    card->feed(leftTone(30, 1000));
    EXPECT_EQ(run(3500), Names{"main"});
}

TEST_F(Beacons, SkipConditionsKeepTheTimerForTheNextPeriod)
{
    beaconEvery(5);
    TForm1& f = *form;
    struct Case {
        const char* what;
        std::function<void()> set, clear;
    };
    const Case cases[] = {
        {"held by inactivity", [&] { f.CheckBoxInactivityStop->setChecked(true); f.BeaconStoppedByInactivity = true; },
         [&] { f.CheckBoxInactivityStop->setChecked(false); }},
        {"loop message", [&] { f.MessageLoop[3] = true; f.ActiveLoopMessage = 3; }, [&] { f.ActiveLoopMessage = 0; }},
        {"time-out lockout", [&] { f.TimerWaitOut.setInterval(600000); f.TimerWaitOut.start(); }, [&] { f.TimerWaitOut.stop(); }},
        {"open repeater waiting for its tone", [&] { f.RepeaterOpen = true; f.CheckBoxTone->setChecked(true); },
         [&] { f.RepeaterOpen = false; f.CheckBoxTone->setChecked(false); }},
        {"open repeater keyed", [&] { f.RepeaterOpen = true; f.ImageTXOnRight->show(); },
         [&] { f.RepeaterOpen = false; f.ImageTXOnRight->hide(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_EQ(run(5000), Names{});
        EXPECT_TRUE(f.TimerBalise.running());
        EXPECT_FALSE(f.BeaconPending);
        c.clear();
        EXPECT_EQ(run(5000), Names{"main"});
    }
    // A loop message the courtesy button merely captioned "LOOP=NO" does not hold the beacon.
    f.LabelEtatLoop->setText(QStringLiteral("LOOP=NO"));
    EXPECT_EQ(run(5000), Names{"main"});
}

TEST_F(Beacons, AStoppedStationPlaysTheBeaconOnItsChannelsUnlessAPlayIsKeying)
{
    TForm1& f = *form;
    beaconEvery(5);
    struct Case {
        bool repeaterOnly;
        QAction* repeaterSide;
        std::uint8_t channels;
    };
    const Case cases[] = {{false, f.MenuPrioriteGauche, 3}, {true, f.MenuPrioriteGauche, 2}, {true, f.MenuprioriteDroit, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.repeaterOnly << " " << c.repeaterSide->objectName().toStdString());
        f.CheckBoxBaliseRepeteur->setChecked(c.repeaterOnly);
        c.repeaterSide->setChecked(true);
        f.ButtonStopRecordClick();
        ASSERT_EQ(f.AudioMode, AudioIdle);
        f.EditPeriodeBaliseChange();  // a whole period from now
        run(4900);
        EXPECT_FALSE(f.FilePlaying);
        clock->advance(200);
        ASSERT_TRUE(f.FilePlaying);
        EXPECT_EQ(f.LoadedWavePath, mainFile);
        EXPECT_EQ(f.ChannelSelector, c.channels);
        run(1000);
        EXPECT_FALSE(f.FilePlaying);
    }
    // A play keying its transmitter: the beacon waits for its end.
    f.ButtonStopRecordClick();
    f.KeyingForPlay = true;
    EXPECT_EQ(run(5000), Names{});
    EXPECT_TRUE(f.BeaconPending);
    f.KeyingForPlay = false;
    f.BeaconPending = false;
}

TEST_F(Beacons, AnOutsideSecondarySourceAdvancesTheCycleAndGivesCaptureBack)
{
    TForm1& f = *form;
    for (QRadioButton* source : {f.RadioButtonB2Bh, f.RadioButtonHORAK}) {
        SCOPED_TRACE(source->objectName().toStdString());
        source->setChecked(true);
        f.EditBaliseHORAK->setText(files.filePath(QStringLiteral("no-such-clock")));
        f.CheckBoxBalise2->setChecked(false);
        beaconEvery(5);
        secondaryEvery(2);
        EXPECT_EQ(run(5000), Names{"main"});
        // Its turn: no wave file plays, and whatever the outside program does, the station listens again.
        EXPECT_EQ(run(5000), Names{});
        EXPECT_EQ(f.Beacon2Counter, 1);
        run(4000);
        EXPECT_EQ(f.AudioMode, AudioCapturing);
        EXPECT_TRUE(f.MonitorOnly);
        EXPECT_EQ(keyedBits(), 0);
    }
}

TEST_F(Beacons, WaveFilesNamedLikeTheOutsideSourcesPlayAsFiles)
{
    // Relative names, as an operator may type them, that equal the names the peers use.
    struct RestoreFolder {
        QString was = QDir::currentPath();
        ~RestoreFolder() { QDir::setCurrent(was); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(files.path()));
    waveFile("tamrick");
    waveFile("HORAK");
    form->EditBaliseFichier->setText(QStringLiteral("tamrick"));
    form->EditBalise2Fichier->setText(QStringLiteral("HORAK"));
    beaconEvery(5);
    secondaryEvery(2);
    EXPECT_EQ(run(5000), Names{"tamrick"});
    EXPECT_EQ(run(5000), Names{"HORAK"});
    EXPECT_FALSE(form->HelloOutstanding);
    EXPECT_FALSE(form->TimerHORAK.running());
}

TEST_F(Beacons, ABeaconFileThePlayerRefusesGivesCaptureBack)
{
    const QString bad = files.filePath(QStringLiteral("bad.wav"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF\x04\0\0\0WAVE");
    f.close();
    form->EditBaliseFichier->setText(bad);
    beaconEvery(5);
    for (bool autoOn : {false, true}) {
        SCOPED_TRACE(autoOn ? "AUTO" : "manual");
        if (autoOn)
            setAutoOn();
        form->PanelLastError->clear();
        EXPECT_EQ(run(5000), Names{});
        EXPECT_FALSE(form->PanelLastError->text().isEmpty()) << "the player says why";
        EXPECT_EQ(form->AudioMode, AudioCapturing);
        EXPECT_EQ(form->MonitorOnly, !autoOn);
        EXPECT_EQ(keyedBits(), 0);
        EXPECT_TRUE(form->TimerBalise.running()) << "the next period tries again";
    }
}

TEST_F(Beacons, OptionBoxesEnableWhatDependsOnThem)
{
    TForm1& f = *form;
    for (QWidget* w : std::initializer_list<QWidget*>{f.CheckBoxBaliseRepeteur, f.CheckBoxBaliseCanal, f.CheckBoxBaliseRelais,
                                                      f.CheckBoxBalise2, f.CheckBoxInactivityStop, f.SpinEditRecurrenceBalise2,
                                                      f.CheckBoxB2Forcer})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The forcing box needs the main beacon, the busy-repeater option and the secondary beacon.
    struct Case {
        bool main, relais, second, forcer;
    };
    const Case cases[] = {
        {true, true, true, true}, {true, false, true, false}, {true, true, false, false}, {false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.main << c.relais << c.second);
        f.CheckBoxBalise2->setChecked(c.second);
        f.CheckBoxBalise->setChecked(!c.main);
        f.CheckBoxBalise->setChecked(c.main);
        f.CheckBoxBaliseRelais->setChecked(!c.relais);
        f.CheckBoxBaliseRelais->setChecked(c.relais);
        EXPECT_EQ(f.CheckBoxB2Forcer->isEnabled(), c.forcer);
        EXPECT_EQ(f.SpinEditRecurrenceBalise2->isEnabled(), c.main && c.second);
        EXPECT_EQ(f.CheckBoxBaliseRepeteur->isEnabled(), c.main);
        EXPECT_EQ(f.CheckBoxInactivityStop->isEnabled(), c.main);
    }
    // The secondary box alone moves the cycle and the caption, the main beacon off or on.
    f.SpinEditRecurrenceBalise2->setValue(1);
    f.CheckBoxBalise2->setChecked(true);
    EXPECT_EQ(f.Beacon2Counter, 1);
    EXPECT_EQ(caption(), QStringLiteral("B2TEXT=ON..10'"));
    f.CheckBoxBalise2->setChecked(false);
    EXPECT_EQ(f.Beacon2Counter, 0);
    EXPECT_EQ(caption(), QStringLiteral("BTEXT=ON..10'"));
}

TEST_F(Beacons, PanelsShowFromTheirMenusAndButtonsAndCheckTheirFiles)
{
    TForm1& f = *form;
    for (auto [menu, buttons, panel] : {std::tuple{f.MenuBalise, std::vector<QWidget*>{f.ButtonB, f.ButtonBis}, f.PanelBalise},
                                        std::tuple{f.MenuBalise2, std::vector<QWidget*>{f.ButtonB2}, f.PanelBalise2}}) {
        f.ShowConfigPanel(f.PanelDTMF);
        menu->trigger();
        EXPECT_FALSE(panel->isHidden());
        EXPECT_TRUE(f.PanelDTMF->isHidden());
        for (QWidget* b : buttons) {
            f.ShowConfigPanel(f.PanelDTMF);
            rightRelease(b);
            EXPECT_FALSE(panel->isHidden()) << b->objectName().toStdString();
        }
    }
    EXPECT_EQ(f.MenuBalise->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));

    // Browse: a file that cannot be read is a " File Error ", and both the edit and the hint go.
    const QString missing = files.filePath(QStringLiteral("none.wav"));
    dialogs->fileNames.push_back(missing);
    f.ButtonParcourirBaliseBis->click();
    EXPECT_EQ(f.PanelLastError->text(), QStringLiteral("Err 2 :  File Error "));
    EXPECT_EQ(f.EditBaliseBisFichier->text(), QString());
    dialogs->fileNames.push_back(bisFile);
    f.ButtonParcourirBaliseBis->click();
    EXPECT_EQ(f.EditBaliseBisFichier->text(), bisFile);
    EXPECT_EQ(f.ButtonBis->toolTip(), bisFile);

    // OK checks the main file, then the second one.
    f.MenuBalise->trigger();
    f.EditBaliseBisFichier->setText(missing);
    f.BitBtnOKbalise->click();
    EXPECT_FALSE(f.PanelBalise->isHidden());
    EXPECT_EQ(f.ButtonBis->toolTip(), QString());
    EXPECT_EQ(f.EditBaliseFichier->text(), mainFile);
    f.BitBtnOKbalise->click();
    EXPECT_TRUE(f.PanelBalise->isHidden());

    // The secondary OK checks its file only for the wave source; the clock source gives ButtonBck its hint.
    f.MenuBalise2->trigger();
    f.EditBalise2Fichier->setText(missing);
    f.RadioButtonHORAK->setChecked(true);
    f.EditBaliseHORAK->setText(QStringLiteral("/opt/clock/speak"));
    f.BitBtnOKbalise2->click();
    EXPECT_TRUE(f.PanelBalise2->isHidden());
    EXPECT_EQ(f.ButtonBck->toolTip(), QStringLiteral("/opt/clock/speak"));
    EXPECT_EQ(f.EditBalise2Fichier->text(), missing);
    f.MenuBalise2->trigger();
    f.RadioButtonB2Wave->setChecked(true);
    f.BitBtnOKbalise2->click();
    EXPECT_FALSE(f.PanelBalise2->isHidden());
    EXPECT_EQ(f.EditBalise2Fichier->text(), QString());
    EXPECT_EQ(f.ButtonB2->toolTip(), QString());
}

TEST_F(Beacons, TestAndPlayNowButtonsPlayOnlyWhileListeningAndClearThePendingBeacon)
{
    TForm1& f = *form;
    f.EditBaliseBisFichier->setText(bisFile);
    struct Case {
        QPushButton* button;
        const char* played;
        bool clearsPending;
    };
    const Case cases[] = {
        {f.BitBtnTestBalise, "main", true},  {f.BitBtnTestBaliseBis, "bis", true}, {f.BitBtnTestBalise2, "second", true},
        {f.ButtonBis, "bis", true},          {f.ButtonB2, "second", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        f.BeaconPending = true;
        f.ActiveLoopMessage = 2;
        f.BeaconPending = true;
        const bool playNow = c.button == f.ButtonBis || c.button == f.ButtonB2;
        c.button->click();
        EXPECT_TRUE(f.FilePlaying);
        EXPECT_EQ(QFileInfo(f.LoadedWavePath).baseName(), QString::fromLatin1(c.played));
        EXPECT_EQ(f.BeaconPending, !c.clearsPending);
        if (playNow) {
            EXPECT_EQ(f.ActiveLoopMessage, 0);
            EXPECT_EQ(f.LabelEtatLoop->text(), QStringLiteral("MSG=NO"));
            EXPECT_EQ(f.ChannelSelector, 0);
        }
        run(2000);
        EXPECT_TRUE(f.MonitorOnly);
    }
    f.ButtonB->click();
    EXPECT_EQ(f.LoadedWavePath, mainFile);
    run(2000);

    // Refusals: not listening, then an empty field; the second file's test writes "Err :" with no blank.
    f.EditBaliseBisFichier->clear();
    f.BitBtnTestBaliseBis->click();
    EXPECT_EQ(f.PanelLastError->text(), QStringLiteral("Err :Nothing to play !"));
    f.RadioButtonHORAK->setChecked(true);
    f.EditBaliseHORAK->clear();
    f.BitBtnTestBalise2->click();
    EXPECT_EQ(f.PanelLastError->text(), QStringLiteral("Err : Nothing to play !"));
    setAutoOn();
    // In AUTO the play-now buttons are disabled; a DTMF code still runs their handlers.
    using Handler = void (TForm1::*)();
    for (Handler h : {&TForm1::BitBtnTestBaliseClick, &TForm1::BitBtnTestBaliseBisClick, &TForm1::BitBtnTestBalise2Click,
                      &TForm1::ButtonBClick, &TForm1::ButtonB2Click}) {
        f.PanelLastError->clear();
        f.BeaconPending = true;
        (f.*h)();
        EXPECT_FALSE(f.FilePlaying);
        EXPECT_TRUE(f.BeaconPending);
        EXPECT_EQ(f.PanelLastError->text(), QLatin1String(h == &TForm1::BitBtnTestBaliseBisClick ? "Err :" : "Err : ")
                                                + QStringLiteral("Stop Record/Replay or return to Manual to play"));
    }
    f.BeaconPending = false;
}
