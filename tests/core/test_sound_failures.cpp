// The station on a simulated card that fails (unplugged) or hangs in the middle of a replay or
// of capture: the transmitter is released, the operator is told, nothing spins, quitting takes
// well under a second, and capture comes back with the card.
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>

#include <cerrno>

#include "platform/SimulatedCard.h"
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

} // namespace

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
