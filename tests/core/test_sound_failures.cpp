// The station on a simulated card that fails (unplugged) or hangs in the middle of a replay or
// of capture: the transmitter is released, the operator is told, nothing spins, quitting takes
// well under a second, and capture comes back with the card.
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>

#include <cerrno>

#include "platform/Shell.h"
#include "platform/SimulatedCard.h"
#include "tests/automation/ReadoutFiles.h"
#include "tests/core/OverFixture.h"

namespace {

class SimulatedStation : public OverFixture {
protected:
    platform::ScopedSimulatedCard sim;  // installed over the base's virtual card

    explicit SimulatedStation(bool threads = false)
    {
        sim->threads = threads;
        playback = stationidle::PlaybackOf(*sim);
    }
    void SetUp() override
    {
        OverFixture::SetUp();
        form->CheckBoxPTTLPTleft->setChecked(true);
        setAutoOn();
    }
    // An over of 1 s, then silence: the replay starts and keys the left transmitter.
    void startReplay()
    {
        blocks(5, 2);
        blocks(6, 0);
        clock->advance(form->TxDelayMs + 300);
        ASSERT_EQ(form->AudioMode, AudioPlaying);
        ASSERT_NE(keyedBits(), 0);
    }
    bool logHas(const QString& text) const { return form->MemoLog->toPlainText().contains(text); }
};

// Each stream on a thread of its own, the card on the system clock: the station listens in
// manual mode, and a replay is started by hand.
class HangingStation : public SimulatedStation {
protected:
    HangingStation() : SimulatedStation(true) {}
    void SetUp() override
    {
        OverFixture::SetUp();
        form->CheckBoxPTTLPTleft->setChecked(true);
    }
    void startReplayByHand()
    {
        form->ReplayLength = 3 * 88200;
        form->ButtonStartRelectureClick();
        QTest::qWait(100);
        clock->runDue();
        ASSERT_EQ(form->AudioMode, AudioPlaying);
        ASSERT_NE(keyedBits(), 0);
    }
};

// What brought capture to a restart, whose open fails.
enum class Restart { Replay, Beacon, HourAnnouncement, Readout, ClockProgram, SoundCardPanel, AutoOn, AutoOff, ToneOption };
struct RestartCase {
    const char* name;
    Restart restart;
};

// The capture device goes away just as capture is about to restart (a USB card's glitch, a
// sound server restarting, another program taking it while the station played), and comes
// back 3 s after the restart failed.
class CaptureLostAtRestart : public SimulatedStation, public ::testing::WithParamInterface<RestartCase> {
protected:
    platform::ScopedRecordingShell shell;  // the speaking clock's program

    void SetUp() override
    {
        OverFixture::SetUp();
        form->CheckBoxPTTLPTleft->setChecked(true);
    }
    // Advances in 100 ms steps until `done`, for at most `limitMs`; false on the limit.
    bool advanceUntil(const std::function<bool()>& done, std::int64_t limitMs)
    {
        for (std::int64_t t = 0; t < limitMs; t += 100) {
            if (done())
                return true;
            clock->advance(100);
        }
        return done();
    }
    // Runs the case up to the moment capture is taken; what follows leads to its restart.
    void provoke(Restart r)
    {
        switch (r) {
        case Restart::Replay:
            setAutoOn();
            blocks(5, 2);
            squelch(0);
            ASSERT_TRUE(advanceUntil([&] { return keyedBits() != 0; }, 5000)) << "the replay keys";
            sim->takeCapture();
            break;
        case Restart::Beacon:
            form->EditBaliseFichier->setText(waveFile("beacon.wav", 500));
            form->ButtonB->setToolTip(form->EditBaliseFichier->text());
            form->UpDownPeriodeBalise->setPosition(1);  // minutes: the next one is far off
            form->CheckBoxBalise->setChecked(true);
            setAutoOn();
            sim->takeCapture();
            ASSERT_TRUE(advanceUntil([&] { return form->FilePlaying; }, 70000)) << "the beacon plays";
            break;
        case Restart::HourAnnouncement:
            sim->takeCapture();
            form->ButtonBH->click();  // no peer: it fails after its wait
            break;
        case Restart::Readout:
            readoutfiles::writeAll(programFolder.path());
            form->TimerIPReadFreq.setInterval(1000);
            form->TimerIPReadFreq.stop();
            form->FrequencyReply = QStringLiteral("145.500000");
            sim->takeCapture();
            form->TimerIPReadFreqTimer();
            break;
        case Restart::ClockProgram:
            form->EditBaliseHORAK->setText(waveFile("horacle"));  // any file: the recorder runs nothing
            sim->takeCapture();
            form->ButtonBck->click();
            ASSERT_TRUE(form->FilePlaying);
            shell->live.clear();  // it has spoken
            break;
        case Restart::SoundCardPanel:
            form->MenuCarteSonClick();
            form->RadioButtonCarteMoi->setChecked(true);
            form->ComboBoxChoixIn->setCurrentIndex(0);
            form->ComboBoxChoixOut->setCurrentIndex(0);
            sim->takeCapture();
            form->BitBtnOKCarteSonClick();
            break;
        case Restart::AutoOn:
            sim->takeCapture();
            setAutoOn();
            break;
        case Restart::AutoOff:
            setAutoOn();
            sim->takeCapture();
            form->SpeedButtonAuto->click();
            break;
        case Restart::ToneOption:
            setAutoOn();
            sim->takeCapture();
            form->CheckBoxTone->setChecked(true);
            break;
        }
    }
    // The log's lines, in order.
    QStringList logLines() const { return form->MemoLog->toPlainText().split(QLatin1Char('\n')); }
    int logLine(const QString& text) const
    {
        const QStringList lines = logLines();
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return -1;
    }
};

const RestartCase kRestarts[] = {
    {"AfterAReplay", Restart::Replay},
    {"AfterABeacon", Restart::Beacon},
    {"AfterAnHourAnnouncement", Restart::HourAnnouncement},
    {"AfterAReadout", Restart::Readout},
    {"AfterTheClockProgram", Restart::ClockProgram},
    {"AfterTheSoundCardPanel", Restart::SoundCardPanel},
    {"AtAutoOn", Restart::AutoOn},
    {"AtAutoOff", Restart::AutoOff},
    {"AtTheToneOption", Restart::ToneOption},
};

} // namespace

TEST_P(CaptureLostAtRestart, TheStationTriesAgainByItselfAndHearsOnceTheDeviceIsBack)
{
    ASSERT_NO_FATAL_FAILURE(provoke(GetParam().restart));
    ASSERT_TRUE(advanceUntil([&] { return sim->captureRefusals() > 0; }, 15000)) << "capture restarts";
    const bool autoOn = form->SpeedButtonAuto->isChecked();
    // Deaf for 3 s: said so, shown so, nothing keyed.
    for (int t = 0; t < 3000; t += 100) {
        clock->advance(100);
        if (form->FilePlaying || form->HourAnnouncementAwaited)
            continue;  // a play that goes on keys as it should
        ASSERT_EQ(keyedBits(), 0) << "keyed while deaf, at " << t << " ms";
    }
    EXPECT_NE(form->AudioMode, AudioCapturing);
    EXPECT_GE(logLine(QStringLiteral("Sound card failed (Err 2)")), 0) << logLines().join('\n').toStdString();
    EXPECT_EQ(form->PanelActionEnCours->text().toStdString(), form->Text("SoundCardFailed").trimmed().toStdString());

    sim->giveCaptureBack();
    EXPECT_TRUE(advanceUntil([&] { return form->AudioMode == AudioCapturing; }, form->TimerSoundRetry.interval()))
        << "capture runs again within the retry period";
    EXPECT_GT(logLine(QStringLiteral("Sound card back")), logLine(QStringLiteral("Sound card failed (Err 2)")));
    EXPECT_EQ(form->MonitorOnly, !autoOn) << "AUTO records, manual listens";
    EXPECT_EQ(form->PanelActionEnCours->text().toStdString(),
              form->StateTexts[static_cast<std::size_t>(form->ActivityState)].toStdString());
    if (autoOn && form->RepeaterOpen) {  // else it waits for its opening tone
        blocks(5, 2);
        EXPECT_FALSE(form->ImageRecordOn->isHidden()) << "the station hears overs again";
    }
}

INSTANTIATE_TEST_SUITE_P(EachRestart, CaptureLostAtRestart, ::testing::ValuesIn(kRestarts),
                         [](const ::testing::TestParamInfo<RestartCase>& i) { return std::string(i.param.name); });

TEST_F(SimulatedStation, ACardUnpluggedMidReplayReleasesTheTransmitterAndComesBackWithTheCard)
{
    startReplay();
    sim->fail(ENODEV);
    clock->advance(200);
    EXPECT_EQ(keyedBits(), 0) << "no dead carrier";
    EXPECT_TRUE(logHas(QStringLiteral("Sound card failed (Err 6)")));
    EXPECT_EQ(form->PanelLastError->text(), QStringLiteral("Err 2 : ") + form->Text("CannotOpenSoundCard"))
        << "the card is still gone when capture tries again";
    EXPECT_EQ(form->AudioMode, AudioIdle);
    EXPECT_FALSE(form->FilePlaying);
    EXPECT_EQ(sim->openStreams(), 0);
    const auto calls = sim->calls();
    clock->advance(20000);
    EXPECT_EQ(sim->calls(), calls) << "nothing spins on a dead card";
    EXPECT_EQ(form->MemoLog->toPlainText().count(QStringLiteral("Sound card failed")), 1) << "one loss, one entry";

    sim->replug();
    clock->advance(5000);
    EXPECT_EQ(form->AudioMode, AudioCapturing);
    EXPECT_FALSE(form->MonitorOnly) << "AUTO records again";
    EXPECT_TRUE(logHas(QStringLiteral("Sound card back")));
    blocks(5, 2);
    EXPECT_FALSE(form->ImageRecordOn->isHidden()) << "the station hears overs again";
}

TEST_F(SimulatedStation, ACardUnpluggedDuringCaptureIsReportedAndCaptureResumesOnceItIsBack)
{
    blocks(2, 0);
    sim->fail(ENODEV);
    clock->advance(100);
    EXPECT_TRUE(logHas(QStringLiteral("Sound card failed (Err 6)")));
    EXPECT_EQ(form->AudioMode, AudioIdle);
    EXPECT_EQ(keyedBits(), 0);
    // Another language tells the same loss, not the state from before it.
    form->MenuFrancaisClick();
    EXPECT_EQ(form->PanelActionEnCours->text().toStdString(), form->Text("SoundCardFailed").trimmed().toStdString());
    form->MenuEnglishClick();
    const auto calls = sim->calls();
    clock->advance(12000);
    EXPECT_EQ(sim->calls(), calls);
    sim->replug();
    clock->advance(5000);
    EXPECT_EQ(form->AudioMode, AudioCapturing);
    EXPECT_FALSE(form->MonitorOnly);
}

TEST_F(HangingStation, ACardUnpluggedMidReplayOnItsOwnThreadLeavesNothingSpinningAndQuitsAtOnce)
{
    startReplayByHand();
    sim->fail(ENODEV);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyedBits() == 0; }, 2000)) << "no dead carrier";
    EXPECT_TRUE(logHas(QStringLiteral("Sound card failed (Err 6)")));
    EXPECT_EQ(sim->openStreams(), 0);
    const auto calls = sim->calls();
    QTest::qWait(300);
    EXPECT_EQ(sim->calls(), calls) << "no thread spins on the dead card";
    QElapsedTimer t;
    t.start();
    form->MenuQuitterClick();
    EXPECT_LT(t.elapsed(), 1000);
}

TEST_F(HangingStation, QuitTakesUnderASecondWhenTheCardHangsInAReplay)
{
    startReplayByHand();
    sim->hang();
    QThread::msleep(100);  // the stream's thread is caught in its next write
    QElapsedTimer t;
    t.start();
    form->MenuQuitterClick();
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(keyedBits(), 0);
    // The stream left behind closes its device once the card lets go of it.
    sim->release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim->playbackOpen() == 0; }, 2000));
}

TEST_F(HangingStation, QuitTakesUnderASecondWhenTheCardHangsInCapture)
{
    QTest::qWait(300);
    clock->runDue();
    ASSERT_EQ(form->AudioMode, AudioCapturing);
    sim->hang();
    QThread::msleep(150);
    QElapsedTimer t;
    t.start();
    form->MenuQuitterClick();
    EXPECT_LT(t.elapsed(), 1000);
}
