#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <numeric>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/VirtualWaveAudio.h"
#include "ui/ProgramFiles.h"
#include "ui/TForm1.h"

using namespace platform;

namespace {

std::vector<std::uint8_t> pattern(std::size_t n, unsigned seed)
{
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>((i * 7 + seed) % 251);
    return v;
}

// Handler-level tests, not station scenarios: they key, release or read by hand without a
// running station, so the end-of-scenario idle check (tests/core/StationIdle.h) is not theirs.
struct CaptureStation : ::testing::Test {
    ScopedVirtualClock clock;
    ScopedVirtualWaveAudio card;
    ScopedStubDialogs dialogs;
    QTemporaryDir programFolder;  // a change of card saves the settings there
    TForm1 form;

    void SetUp() override
    {
        ASSERT_TRUE(programFolder.isValid());
        SetProgramFolder(programFolder.path());
        ASSERT_TRUE(form.Alloc_Mem());
    }
    void TearDown() override { SetProgramFolder(QString()); }
};

// What a device hands back, in order.
struct Recorder : WaveEvents {
    std::vector<std::string> log;
    std::vector<WaveBuffer*> data;
    void waveInOpened(WaveInDevice*) override { log.push_back("open"); }
    void waveInData(WaveInDevice*, WaveBuffer* b) override
    {
        log.push_back("data" + std::to_string(b->bytesRecorded));
        data.push_back(b);
    }
    void waveInClosed(WaveInDevice*) override { log.push_back("close"); }
};

} // namespace

TEST(VirtualCard, FillsQueuedBuffersInOrderAndResetReturnsThePendingOnes)
{
    ScopedVirtualClock clock;
    VirtualWaveAudio card;
    Recorder rec;
    std::unique_ptr<WaveInDevice> dev;
    ASSERT_EQ(card.openInput(-1, WaveFormat{}, &rec, dev), AudioOk);
    card.feed(pattern(3 * 17640, 1));
    std::array<std::vector<std::uint8_t>, 3> mem;
    std::array<WaveBuffer, 3> h{};
    for (int i = 0; i < 3; ++i) {
        mem[i].assign(17640, 0);
        h[i].data = mem[i].data();
        h[i].bufferLength = 17640;
        EXPECT_EQ(dev->addBuffer(&h[i]), AudioUnprepared);
        ASSERT_EQ(dev->prepare(&h[i]), AudioOk);
        ASSERT_EQ(dev->addBuffer(&h[i]), AudioOk);
    }
    ASSERT_EQ(dev->start(), AudioOk);
    clock->advance(199);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"open"}));
    clock->advance(1);
    ASSERT_EQ(rec.data.size(), 1u);
    EXPECT_EQ(rec.data[0], &h[0]);
    const auto fed = pattern(3 * 17640, 1);
    EXPECT_TRUE(std::equal(mem[0].begin(), mem[0].end(), fed.begin()));
    EXPECT_EQ(dev->unprepare(&h[1]), AudioStillPlaying);
    EXPECT_EQ(dev->close(), AudioStillPlaying);

    clock->advance(100);  // half of block 2 heard
    ASSERT_EQ(dev->reset(), AudioOk);
    clock->runDue();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"open", "data17640", "data8820", "data0"}));
    EXPECT_EQ(rec.data[1], &h[1]);
    EXPECT_EQ(rec.data[2], &h[2]);
    EXPECT_TRUE(h[2].flags & BufferDone);
    EXPECT_EQ(dev->close(), AudioOk);
    clock->runDue();
    EXPECT_EQ(rec.log.back(), "close");
}

TEST_F(CaptureStation, CapturesBlocksOfTheFormatIntoTheRecordingInOrder)
{
    // Open, the repeater records what it hears; the pattern is loud enough to be an over.
    form.RepeaterOpen = true;
    const auto sound = pattern(5 * 17640, 3);
    card->feed(sound);
    form.ButtonEnregistrerClick();
    EXPECT_EQ(form.AudioMode, AudioIdle);  // capturing only once the device says it is open
    clock->runDue();
    EXPECT_EQ(form.AudioMode, AudioCapturing);
    EXPECT_EQ(card->lastInputFormat.samplesPerSec, 44100u);
    EXPECT_EQ(card->lastInputFormat.channels, 2);
    EXPECT_EQ(card->lastInputFormat.bitsPerSample, 8);
    EXPECT_EQ(card->lastInputFormat.avgBytesPerSec, 88200u);
    EXPECT_EQ(card->lastInputFormat.blockAlign, 2);
    EXPECT_FALSE(form.SpeedButtonAuto->isEnabled());

    clock->advance(1000);
    ASSERT_EQ(form.RecordedBytes, 5 * 17640);
    EXPECT_TRUE(std::equal(sound.begin(), sound.end(), form.RecordBuffer.begin()));
    EXPECT_EQ(form.PanelLastError->text(), "");

    // Starting again while capturing changes nothing.
    form.ButtonStartRecordClick();
    EXPECT_EQ(card->stats.inputOpens, 1);
}

TEST_F(CaptureStation, AMinuteOfListeningRunsOnTheVirtualClock)
{
    form.ButtonMonitorClick();
    card->feed(std::vector<std::uint8_t>(17640, 200));
    clock->advance(60000);
    EXPECT_EQ(form.AudioMode, AudioCapturing);
    EXPECT_EQ(form.ActivityState, 1);
    EXPECT_EQ(form.RecordedBytes, 0);  // listening records nothing
    EXPECT_EQ(form.PeakLeft, 0);       // the last block was silence
    EXPECT_TRUE(card->inputStream.empty());
    form.ButtonStopRecordClick();
    EXPECT_EQ(form.AudioMode, AudioIdle);
    EXPECT_FALSE(card->inputOpen());
}

TEST_F(CaptureStation, OpenAndStartFailuresAreShownAndLeaveNoDeviceOpen)
{
    struct Case {
        const char* call;
        int device;
        const char* shown;
    };
    const Case cases[] = {
        {"", 4, "Err 2 :  UNIFREQ cannot open the Sound card "},
        {"prepare", -1, "Err 11 :  Header 1 preparation "},
        {"addBuffer", -1, "Err 11 : Add Buffer 1 "},
        {"start", -1, "Err 11 : Start reading "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        if (*c.call)
            card->failOnce[c.call] = 11;
        form.WaveInDevice = c.device;
        form.ButtonMonitorClick();
        clock->runDue();
        EXPECT_EQ(form.PanelLastError->text(), c.shown);
        EXPECT_EQ(form.AudioMode, AudioIdle);
        EXPECT_FALSE(card->inputOpen());
        // The next start works.
        form.WaveInDevice = -1;
        form.ButtonMonitorClick();
        clock->advance(200);
        EXPECT_EQ(form.AudioMode, AudioCapturing);
        form.ButtonStopRecordClick();
    }
}

TEST_F(CaptureStation, AFailedRequeueStopsCaptureSoTheNextStartWorks)
{
    form.ButtonMonitorClick();
    clock->advance(10);
    card->failOnce["addBuffer"] = 7;
    clock->advance(200);
    EXPECT_EQ(form.PanelLastError->text(), "Err 7 :  Add Buffer 1 ");
    EXPECT_EQ(form.AudioMode, AudioIdle);
    EXPECT_FALSE(card->inputOpen());
    clock->advance(1000);
    form.ButtonMonitorClick();
    clock->advance(400);
    EXPECT_EQ(form.AudioMode, AudioCapturing);
    EXPECT_EQ(dialogs->beeps, 0);
}

TEST_F(CaptureStation, RecordBufferFollowsTheMaximumRecordLength)
{
    EXPECT_EQ(form.RecordBufferSize, 11000000);
    EXPECT_EQ(form.RecordBuffer.size(), 11000000u);
    struct Case {
        void (TForm1::*click)();
        int size;
        int max;
        const char* label;
    };
    const Case cases[] = {
        {&TForm1::MenuMaxRecord180sClick, 16317000, 180, "Maximum 180 s."},
        {&TForm1::MenuMaxRecord300sClick, 26901000, 300, "Maximum 300 s."},
        {&TForm1::MenuMaxRecord240sClick, 21609000, 240, "Maximum 240 s."},
        {&TForm1::MenumaxRecord900sClick, 21609000, 900, "Maximum 900 s."},  // memory unchanged
        {&TForm1::MenuMaxRecord120sClick, 11025000, 120, "Maximum 120 s."},
    };
    for (const auto& c : cases) {
        (form.*c.click)();
        EXPECT_EQ(form.RecordBufferSize, c.size);
        EXPECT_EQ(form.RecordBuffer.size(), static_cast<std::size_t>(c.size));
        EXPECT_EQ(form.UpDownDureeRecord->max(), c.max);
        EXPECT_EQ(form.LabelDureeMaxRecord->text(), c.label);
    }
}

TEST_F(CaptureStation, ASmallerMaximumClampsTheRecordLengthAndWhatIsKept)
{
    form.MenuMaxRecord300sClick();
    form.EditDureeRecord->setText("150");
    form.MenuMaxRecord180sClick();
    EXPECT_EQ(form.EditDureeRecord->text(), "150");
    form.EditDureeRecord->setText("200");
    form.RecordingLength = 20000000;
    form.MenuMaxRecord180sClick();
    EXPECT_EQ(form.EditDureeRecord->text(), "180");
    EXPECT_EQ(form.RecordingLength, 16317000);
}

TEST_F(CaptureStation, SoundCardPanelIsRefusedInAuto)
{
    form.SpeedButtonAuto->setChecked(true);
    form.MenuCarteSonClick();
    EXPECT_EQ(dialogs->beeps, 1);
    EXPECT_EQ(form.PanelLastError->text(), "Err : Return to Manual before changing mode");
    EXPECT_TRUE(form.PanelCarteSon->isHidden());

    form.SpeedButtonAuto->setChecked(false);
    card->inputs = {"In A", "In B"};
    form.MenuCarteSonClick();
    EXPECT_FALSE(form.PanelCarteSon->isHidden());
    EXPECT_EQ(form.ComboBoxChoixIn->count(), 2);
    EXPECT_EQ(form.ComboBoxChoixIn->itemText(1), "In B");
    EXPECT_EQ(form.ComboBoxChoixIn->currentIndex(), -1);
    // "Let the system choose" with both devices at the default only hides the panel.
    form.BitBtnOKCarteSonClick();
    EXPECT_TRUE(form.PanelCarteSon->isHidden());
}

TEST_F(CaptureStation, ChoosingAnotherCardRestartsCaptureOnIt)
{
    card->inputs = {"In A", "In B"};
    card->outputs = {"Out A", "Out B"};
    form.ActivationDone = true;
    form.ButtonEnregistrerClick();
    clock->advance(300);
    ASSERT_EQ(form.AudioMode, AudioCapturing);

    // Nothing changes while an announcement plays.
    form.FilePlaying = true;
    form.RestartAudio();
    EXPECT_EQ(card->stats.inputOpens, 1);
    form.FilePlaying = false;

    form.MenuCarteSonClick();
    form.RadioButtonCarteMoi->setChecked(true);
    form.ComboBoxChoixIn->setCurrentIndex(1);
    form.ComboBoxChoixOut->setCurrentIndex(0);
    form.BitBtnOKCarteSonClick();
    clock->advance(300);
    EXPECT_EQ(form.WaveInDevice, 1);
    EXPECT_EQ(form.WaveOutDevice, 0);
    EXPECT_EQ(card->stats.inputOpens, 2);
    EXPECT_EQ(card->stats.inputCloses, 1);
    EXPECT_EQ(form.AudioMode, AudioCapturing);
    EXPECT_FALSE(form.ShuttingDown);
    EXPECT_TRUE(form.PanelCarteSon->isHidden());
    EXPECT_EQ(form.RecordBuffer.size(), static_cast<std::size_t>(form.RecordBufferSize));
}
