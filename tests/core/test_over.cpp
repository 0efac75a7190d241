// Whole overs on the virtual card and clock: record, end, replay, and back to capture.
#include "tests/core/OverFixture.h"

#include <QListWidget>
#include <functional>

using Handler = void (TForm1::*)();

namespace {

std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::uint32_t> blockSizes(const platform::VirtualWaveAudio& card)
{
    std::vector<std::uint32_t> sizes;
    for (const auto& w : card.played)
        sizes.push_back(static_cast<std::uint32_t>(w.bytes.size()));
    return sizes;
}

} // namespace

TEST_F(OverFixture, SingleFrequencyRoadFromToneToReplayAndClosing)
{
    form->CheckBoxTone->setChecked(true);
    form->CheckBoxPTTLPTleft->setChecked(true);  // the left transmitter is keyed by bit D0
    form->UpDownNiveauSonore->setPosition(-6);
    ASSERT_EQ(form->ReplayLevel, 2);
    setAutoOn();
    EXPECT_FALSE(form->RepeaterOpen);
    EXPECT_EQ(form->ActivityState, 6);
    EXPECT_FALSE(form->ImageRPTOff->isHidden());

    blocks(3, 0);
    EXPECT_FALSE(form->RepeaterOpen);
    EXPECT_EQ(form->RecordedBytes, 0);
    // A 0.6 s burst of 1750 Hz on the left; it is accepted when it ends.
    card->feed(leftTone(3, 1750));
    blocks(3, 0);
    EXPECT_FALSE(form->RepeaterOpen);
    const int ticks = form->KeepAliveTicks;
    blocks(1, 2);
    EXPECT_TRUE(form->RepeaterOpen);
    EXPECT_EQ(form->LabelCountRpt->text(), QStringLiteral("#1"));
    EXPECT_EQ(form->ActivityState, 2);
    EXPECT_EQ(form->KeepAliveTicks, ticks) << "the opening block skips the tail";
    EXPECT_EQ(form->RecordedBytes, kCaptureBlockBytes) << "the opening block is kept for the over that follows";

    const auto voice = speech(15);
    card->feed(voice);
    blocks(15, 2);
    EXPECT_FALSE(form->ImageRecordOn->isHidden());
    EXPECT_EQ(form->ActivityState, 3);
    EXPECT_TRUE(form->TimerRecord.running());
    EXPECT_EQ(form->TimerRecord.interval(), 30000);
    EXPECT_EQ(form->RecordedBytes, 16 * kCaptureBlockBytes);
    EXPECT_TRUE(card->played.empty()) << "a single-frequency over is not relayed while it runs";

    // Silence: the squelch timer (1 s) ends the over after five more blocks.
    blocks(5, 0);
    EXPECT_TRUE(card->played.empty());
    const std::int64_t end = clock->monotonicMs() + 200;
    blocks(1, 0);
    EXPECT_EQ(form->RecordingLength, 21 * kCaptureBlockBytes);
    // The tail cut is the silence delay less 100 ms: 0.9 s.
    const int expectedLength = 21 * kCaptureBlockBytes - 79380;
    EXPECT_EQ(form->ReplayLength, expectedLength);
    EXPECT_EQ(form->EditDureeRelecture->text(), QStringLiteral("3"));
    EXPECT_EQ(form->ActivityState, 4);
    EXPECT_FALSE(card->inputOpen()) << "capture never runs while the replay plays";
    EXPECT_TRUE(form->LptDataBits[0]) << "keyed while the replay plays";
    EXPECT_EQ(lpt->registers[kLpt] & 1, 1);

    clock->advance(4000);
    ASSERT_EQ(blockSizes(*card), (std::vector<std::uint32_t>{88200, 88200, 88200, 26460}));
    EXPECT_EQ(card->played[0].atMs, end + 300) << "the replay starts after the transmitter delay";
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(card->played[static_cast<std::size_t>(i)].atMs, end + 300 + 1000 * i);
    auto expected = concat(silence(1), voice);
    expected.resize(static_cast<std::size_t>(expectedLength), 128);
    EXPECT_EQ(card->playedBytes(), scaled(expected, 2));
    EXPECT_EQ(card->lastOutputFormat.avgBytesPerSec, 88200u);

    // Back to capture, ready to record, with the closing delay running, the transmitter released.
    EXPECT_FALSE(form->LptDataBits[0]);
    EXPECT_EQ(lpt->registers[kLpt] & 1, 0);
    EXPECT_FALSE(card->outputOpen());
    EXPECT_TRUE(card->inputOpen());
    EXPECT_EQ(form->AudioMode, AudioCapturing);
    EXPECT_FALSE(form->MonitorOnly);
    EXPECT_EQ(form->ActivityState, 2);
    EXPECT_EQ(form->RecordedBytes, 0);
    EXPECT_TRUE(form->TimerRPT.running());

    // No over for the closing delay (10 s): the repeater closes and waits for its tone.
    clock->advance(9000);
    EXPECT_TRUE(form->RepeaterOpen);
    clock->advance(2000);
    EXPECT_FALSE(form->RepeaterOpen);
    EXPECT_FALSE(form->ImageRPTOff->isHidden());
    EXPECT_EQ(form->ActivityState, 6);
    blocks(3, 0);
    EXPECT_EQ(form->RecordedBytes, 0);
}

TEST_F(OverFixture, OverEndedByItsLengthReplaysTheWholeRecordLessTruncation)
{
    setAutoOn();
    form->UpDownDureeRecord->setPosition(10);
    ASSERT_EQ(form->TimerRecord.interval(), 10000);
    form->MenuTroncatureClick(3);
    ASSERT_TRUE(form->MenuTroncature[3]->isChecked());

    const auto voice = speech(60);
    card->feed(voice);
    blocks(51, 2);  // the over starts at 200 ms; its record length ends it at 10200 ms
    EXPECT_EQ(form->RecordingLength, 10 * kBytesPerSecond);
    EXPECT_DOUBLE_EQ(form->ReplayRate, 1.0);
    EXPECT_EQ(form->ReplayLength, 10 * kBytesPerSecond - 26460);
    EXPECT_EQ(form->EditDureeRelecture->text(), QStringLiteral("10"));

    clock->advance(11000);
    ASSERT_EQ(card->played.size(), 10u);
    EXPECT_EQ(card->played[0].atMs, 10200) << "no keying path: no transmitter delay";
    EXPECT_EQ(card->playedBytes(), std::vector<std::uint8_t>(voice.begin(), voice.begin() + 10 * kBytesPerSecond - 26460));
    EXPECT_EQ(form->AudioMode, AudioCapturing);
}

TEST_F(OverFixture, WaitingForAFreeChannelReplaysOnlyAfterSilenceAndCutsNoSpeech)
{
    form->MenuUnifreqReplay->setChecked(false);
    form->MenuUnifreqWait->setChecked(true);
    setAutoOn();
    form->UpDownDureeRecord->setPosition(10);

    const auto voice = speech(70);
    card->feed(voice);
    blocks(51, 2);  // the record length ends at 10200 ms while the channel is still active
    EXPECT_TRUE(form->WaitingFreeChannel);
    EXPECT_EQ(form->ActivityState, 9);
    EXPECT_TRUE(card->played.empty());
    EXPECT_EQ(form->AudioMode, AudioCapturing);

    blocks(19, 2);  // the channel stays busy
    EXPECT_EQ(form->RecordedBytes, 10 * kBytesPerSecond) << "nothing is appended while waiting";
    EXPECT_TRUE(card->played.empty());

    blocks(5, 0);
    EXPECT_TRUE(card->played.empty()) << "the channel must be quiet for the whole silence delay";
    blocks(1, 0);
    EXPECT_FALSE(form->WaitingFreeChannel);
    EXPECT_EQ(form->ReplayLength, 10 * kBytesPerSecond) << "the silence was not recorded: nothing to cut";
    clock->advance(11000);
    EXPECT_EQ(card->playedBytes(), std::vector<std::uint8_t>(voice.begin(), voice.begin() + 10 * kBytesPerSecond));
    EXPECT_EQ(form->AudioMode, AudioCapturing);
    EXPECT_EQ(form->ActivityState, 2);
}

TEST_F(OverFixture, DuplexOverRecordsNothingAndEndsWithTheCourtesyMessageOncePerLoop)
{
    const QString k = setDuplexWithCourtesyMessage();

    card->feed(speech(5));
    blocks(5, 1);
    EXPECT_FALSE(form->ImageRecordOn->isHidden());
    EXPECT_EQ(form->ActivityState, 3);
    EXPECT_EQ(form->RecordedBytes, 0) << "a duplex over is relayed by the radios, not recorded";
    EXPECT_FALSE(form->TimerRecord.running()) << "no time-out option: no record timer";
    EXPECT_FALSE(form->LabelDureeRecord->isEnabled());
    EXPECT_EQ(form->SavedChannelSelector, 1);

    blocks(6, 0);  // squelch after 1 s: the courtesy message stops capture to play
    EXPECT_TRUE(form->ImageRecordOn->isHidden());
    EXPECT_EQ(form->FileToPlay, k);
    EXPECT_FALSE(card->inputOpen());
    EXPECT_EQ(form->ChannelSelector, 1) << "K goes out on the over's side";

    // The play's end restarts capture; a second over 3 s later gets no K.
    clock->advance(1000);
    ASSERT_EQ(card->playedBytes().size(), 8820u);
    ASSERT_TRUE(card->inputOpen());
    form->FileToPlay.clear();
    blocks(3, 1);
    blocks(6, 0);
    EXPECT_TRUE(form->FileToPlay.isEmpty());
    EXPECT_TRUE(card->inputOpen()) << "without K the over ends with capture going on";
    EXPECT_EQ(form->ActivityState, 2);

    // More than K_LOOP seconds after the last attempt, K plays again.
    blocks(55, 0);
    blocks(2, 2);
    blocks(6, 0);
    EXPECT_EQ(form->FileToPlay, k);
    EXPECT_EQ(form->ChannelSelector, 2);
}

TEST_F(OverFixture, CourtesyMessageGuardCountsTheTimeThatPassedWhateverTheClockIsSetTo)
{
    const QString k = setDuplexWithCourtesyMessage();
    // A 0.6 s over and its 1.2 s end, then the courtesy message's play, if any, ends.
    auto over = [&] {
        form->FileToPlay.clear();
        blocks(3, 1);
        blocks(6, 0);
        const bool played = form->FileToPlay == k;
        clock->advance(1000);
        return played;
    };
    ASSERT_TRUE(over());
    struct Case {
        const char* what;
        qint64 clockSetBySeconds;
        int quietBlocks;  // before the next over
        bool k;
    } cases[] = {
        {"back an hour, 14 s later", -3600, 55, true},
        {"back a day, 14 s later", -86400, 55, true},
        {"forward an hour, 4 s later", 3600, 5, false},
        {"back an hour, 4 s later", -3600, 5, false},
    };
    for (const auto& c : cases) {
        clock->setLocalNow(clock->localNow().addSecs(c.clockSetBySeconds));
        blocks(c.quietBlocks, 0);
        EXPECT_EQ(over(), c.k) << c.what;
    }
}

TEST_F(OverFixture, ReplayThatCannotStartReleasesAndRestartsCapture)
{
    struct Case {
        const char* call;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"openOutput", 2, "Err 2 : " " UNIFREQ cannot open the Sound card "},
        {"prepareOut", 11, "Err 11 : " " Header Out Preparation "},
        {"write", 5, "Err 5 : " " Wave Out Write "},
    };
    form->CheckBoxPTTLPTleft->setChecked(true);
    setAutoOn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        card->failOnce[c.call] = c.code;
        card->feed(speech(5));
        blocks(5, 2);
        blocks(6, 0);
        clock->advance(1000);
        EXPECT_EQ(form->PanelLastError->text(), QString::fromLatin1(c.text));
        EXPECT_FALSE(card->outputOpen());
        EXPECT_EQ(form->AudioMode, AudioCapturing);
        EXPECT_FALSE(form->MonitorOnly);
        EXPECT_FALSE(form->KeyingForReplay);
        EXPECT_EQ(keyedBits(), 0) << "no dead carrier";
        EXPECT_FALSE(form->ImageTXOff->isHidden());
        EXPECT_FALSE(form->ImageLectureOff->isHidden());
    }
    EXPECT_TRUE(card->played.empty());
}

TEST_F(OverFixture, ManualReplayStopsListeningPlaysInBlocksAndListensAgain)
{
    for (int i = 0; i < 100000; ++i)
        form->RecordBuffer[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 251);
    form->ReplayLength = 100000;

    // While capture is ready to record, RELIRE does nothing.
    form->ButtonEnregistrerClick();
    clock->runDue();
    form->ButtonStartRelecture->click();
    clock->advance(200);
    EXPECT_TRUE(card->played.empty());

    form->ButtonMonitorClick();
    clock->runDue();
    ASSERT_TRUE(form->MonitorOnly);
    form->KeepAliveTicks = 298;
    form->ButtonStartRelecture->click();
    EXPECT_FALSE(card->inputOpen());
    clock->advance(1150);  // both blocks back, no capture block yet
    EXPECT_EQ(blockSizes(*card), (std::vector<std::uint32_t>{88200, 11800}));
    EXPECT_EQ(card->playedBytes(), recording(0, 100000));
    EXPECT_EQ(form->KeepAliveTicks, 5) << "each returned block counts five capture blocks, wrapping past 300";
    clock->runDue();
    EXPECT_TRUE(form->MonitorOnly);
    EXPECT_EQ(form->ActivityState, 1);
    EXPECT_TRUE(card->inputOpen());
}

TEST_F(OverFixture, StopDuringAReplayReturnsToListeningWithoutEndOfOver)
{
    for (int i = 0; i < 5 * kBytesPerSecond; ++i)
        form->RecordBuffer[static_cast<std::size_t>(i)] = 200;
    form->ReplayLength = 5 * kBytesPerSecond;
    form->ButtonStartRelecture->click();
    clock->advance(1500);
    ASSERT_EQ(form->AudioMode, AudioPlaying);
    form->ButtonStopRelecture->click();
    clock->advance(100);
    EXPECT_FALSE(card->outputOpen());
    EXPECT_TRUE(card->inputOpen());
    EXPECT_TRUE(form->MonitorOnly);
    EXPECT_EQ(form->GaugeLecture->value(), 0);
    EXPECT_EQ(card->played.size(), 2u);
}

TEST_F(OverFixture, ContinuousRecordingKeepsTheHeldRecordingAcrossQuietBlocks)
{
    form->RepeaterOpen = true;
    form->MenuFullRecordClick();
    ASSERT_TRUE(form->MenuFullRecord->isChecked());
    form->ButtonStartRecord->click();
    clock->runDue();

    const auto first = speech(5, 1);
    card->feed(first);
    blocks(5, 2);
    blocks(12, 0);  // the over ends, listening resumes, and recording restarts behind it
    ASSERT_TRUE(form->ContinuousResume);
    const int held = 10 * kCaptureBlockBytes;  // five blocks of speech and the silence delay
    EXPECT_EQ(form->RecordingLength, held);
    EXPECT_FALSE(form->MonitorOnly);
    EXPECT_EQ(recording(0, static_cast<int>(first.size())), first) << "quiet blocks never overwrite the recording held";

    const auto second = speech(5, 2);
    card->feed(second);
    blocks(5, 2);
    blocks(6, 0);
    EXPECT_EQ(recording(0, static_cast<int>(first.size())), first);
    EXPECT_EQ(recording(held, static_cast<int>(second.size())), second) << "the second over follows the first";
    EXPECT_EQ(form->RecordingLength, 2 * held);

    // One STOP keeps the recording for the next over; a second one starts afresh.
    form->ButtonStopRecord->click();
    EXPECT_TRUE(form->ContinuousResume);
    form->ButtonStopRecord->click();
    EXPECT_FALSE(form->ContinuousResume);
}

TEST_F(OverFixture, AMinuteOfCaptureSendsOneKeepAliveTick)
{
    blocks(300, 0);
    EXPECT_EQ(form->KeepAliveTicks, 300);
    blocks(1, 0);
    EXPECT_EQ(form->KeepAliveTicks, 0);
    EXPECT_EQ(form->ProgressBarLeft->value(), 0);
}

// The player queues a file's blocks on its own device; the output handler ends that play too.
TEST_F(OverFixture, FilePlayEndsThroughTheOutputHandlerAndCaptureResumes)
{
    setAutoOn();
    form->StopForAnnouncement = true;
    form->ButtonStopRecordClick();
    form->StopForAnnouncement = false;
    form->FilePlaying = true;
    ASSERT_EQ(platform::waveAudio().openOutput(-1, form->AudioFormat, form.get(), form->FileWaveOut), 0);
    form->PlayPosition = form->WaveDataLength = 2000;
    form->BlocksQueued = form->BlocksDone = 0;
    for (int i = 0; i < 2; ++i) {
        auto& h = form->PlayHeaders[static_cast<std::size_t>(i)];
        h = platform::WaveBuffer{};
        h.data = form->PlayBlocks[static_cast<std::size_t>(i)].data();
        h.bufferLength = 1000;
        ASSERT_EQ(form->FileWaveOut->prepare(&h), 0);
        ASSERT_EQ(form->FileWaveOut->write(&h), 0);
        ++form->BlocksQueued;
    }
    clock->runDue();
    EXPECT_EQ(form->AudioMode, AudioPlaying) << "the output's opened message";
    clock->advance(200);
    EXPECT_FALSE(form->FilePlaying);
    EXPECT_FALSE(card->outputOpen());
    EXPECT_EQ(form->AudioMode, AudioCapturing) << "in AUTO the end of a play restarts capture, ready to record";
    EXPECT_FALSE(form->MonitorOnly);
    EXPECT_EQ(card->played.size(), 2u);
}

TEST_F(OverFixture, MixedModeRoutesTheSignalToTheTransmittersToKey)
{
    struct Case {
        Handler mode;
        std::uint8_t heard;
        std::uint8_t keyed;
    };
    const Case cases[] = {
        {&TForm1::MenuPrioriteGaucheClick, 1, 2},  // repeater on the left: the transponder side keys the other
        {&TForm1::MenuPrioriteGaucheClick, 2, 3},  // the repeater side keys both
        {&TForm1::MenuprioriteDroitClick, 1, 3},
        {&TForm1::MenuprioriteDroitClick, 2, 1},
        {&TForm1::MenuDuplexRepeaterClick, 2, 2},
    };
    form->RepeaterOpen = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.heard));
        (form.get()->*c.mode)();
        form->ButtonEnregistrerClick();
        clock->runDue();
        blocks(1, c.heard);
        EXPECT_FALSE(form->ImageRecordOn->isHidden());
        EXPECT_EQ(form->SavedChannelSelector, c.keyed);
        form->ButtonStopRecordClick();
    }
}

TEST_F(OverFixture, RecordTimerCountsOnlyTheTimeLeftByAnIdentification)
{
    setAutoOn();
    struct Case {
        int usedMs;
        int interval;
        int gauge;  // the record gauge empties with the time used
    };
    for (const Case c : {Case{29700, 1000, 1}, Case{45000, 1000, 0}, Case{12000, 18000, 60}, Case{0, 30000, 100}}) {
        SCOPED_TRACE(c.usedMs);
        form->RecordTimeUsedMs = c.usedMs;
        blocks(1, 2);
        EXPECT_EQ(form->TimerRecord.interval(), c.interval);
        EXPECT_EQ(form->RecordTimeUsedMs, 0);
        EXPECT_EQ(form->ProgressTicks, c.usedMs / 100);
        EXPECT_EQ(form->GaugeRecord->value(), c.gauge);
        form->ButtonEnregistrerClick();  // a fresh capture: the next block starts a new over
        clock->runDue();
    }
}

TEST_F(OverFixture, DuplexOverKeysTheTransmittersWhileTheChannelIsActive)
{
    struct Case {
        Handler mode;
        std::uint8_t heard;
        int keyed;  // D0 the left transmitter, D1 the right one
        int after;  // a repeater keeps its own transmitter through the closing delay
    };
    const Case cases[] = {
        {&TForm1::MenuDuplexTransponderClick, 1, 2, 0},
        {&TForm1::MenuDuplexTransponderClick, 2, 1, 0},
        {&TForm1::MenuPrioriteGaucheClick, 1, 1, 1},  // the transponder side keys the repeater's transmitter
        {&TForm1::MenuPrioriteGaucheClick, 2, 3, 1},  // the repeater side keys both
        {&TForm1::MenuprioriteDroitClick, 2, 2, 2},
    };
    form->CheckBoxPTTLPTleft->setChecked(true);
    form->CheckBoxPTTLPTright->setChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.heard));
        if (form->SpeedButtonAuto->isChecked()) {
            form->SpeedButtonAuto->click();  // the family of modes changes only in manual
            clock->runDue();
        }
        (form.get()->*c.mode)();
        form->ButtonTXOFFClick();
        setAutoOn();
        ASSERT_EQ(keyedBits(), 0);
        ASSERT_TRUE(form->RepeaterOpen);

        card->feed(speech(8));
        blocks(1, c.heard);
        EXPECT_EQ(form->ActivityState, 3);
        EXPECT_EQ(keyedBits(), c.keyed) << "keyed in the block that starts the over";
        blocks(7, c.heard);
        EXPECT_EQ(keyedBits(), c.keyed);
        EXPECT_TRUE(card->inputOpen()) << "a duplex over is relayed by the radios while capture runs";
        EXPECT_TRUE(card->played.empty());
        EXPECT_EQ(form->RecordedBytes, 0);

        blocks(5, 0);
        EXPECT_EQ(keyedBits(), c.keyed) << "the silence delay has not passed yet";
        blocks(1, 0);
        EXPECT_TRUE(form->ImageRecordOn->isHidden());
        EXPECT_EQ(keyedBits(), c.after);
        EXPECT_EQ(form->LptDataBits[0], (c.after & 1) != 0);
        EXPECT_EQ(form->LptDataBits[1], (c.after & 2) != 0);
        clock->advance(400);
        EXPECT_EQ(form->AudioMode, AudioCapturing);
        EXPECT_FALSE(form->MonitorOnly);
    }
}

TEST_F(OverFixture, HeaderPlaysBeforeTheReplayAndStopOrAutoOffEndsItsWait)
{
    enum class During { Nothing, Stop, AutoOff };
    form->CheckBoxPTTLPTleft->setChecked(true);
    form->CheckBoxEnTete->setChecked(true);
    const QString header = waveFile("header.wav", 1500);
    form->MessagePath[6] = header;
    for (const During d : {During::Nothing, During::Stop, During::AutoOff}) {
        SCOPED_TRACE(static_cast<int>(d));
        if (form->SpeedButtonAuto->isChecked())
            form->SpeedButtonAuto->click();
        setAutoOn();
        card->played.clear();
        const auto voice = speech(5);
        card->feed(voice);
        blocks(5, 2);
        // The header is watched from the clock, since the whole road runs inside the block
        // that ends the over; half a second into it the operator acts.
        int keyedDuringHeader = -1;
        int polls = 0;
        std::function<void()> watch = [&] {
            if (!(form->HeaderPlaying && form->FilePlaying)) {
                if (++polls < 100)
                    clock->callAfter(50, watch);
                return;
            }
            keyedDuringHeader = keyedBits();
            clock->callAfter(500, [&] {
                if (d == During::Stop)
                    form->ButtonStopRelectureClick();  // as a DTMF action or quit does: the button is off in AUTO
                else if (d == During::AutoOff)
                    form->SpeedButtonAuto->click();
            });
        };
        clock->callAfter(50, watch);
        blocks(6, 0);  // the over ends by squelch
        clock->advance(8000);
        EXPECT_EQ(keyedDuringHeader, 1) << "the header goes out keyed";
        EXPECT_FALSE(form->HeaderPlaying);
        EXPECT_FALSE(form->KeyingForReplay);
        EXPECT_EQ(keyedBits(), 0);
        EXPECT_FALSE(card->outputOpen());
        EXPECT_EQ(form->AudioMode, AudioCapturing);
        const auto played = card->playedBytes();
        if (d == During::Nothing) {
            // The header's end releases, the replay keys again: header then the recording.
            const int length = form->ReplayLength;
            ASSERT_EQ(played.size(), 66150u + static_cast<std::size_t>(length));
            auto expected = concat(voice, silence(6));
            expected.resize(static_cast<std::size_t>(length));
            EXPECT_EQ(std::vector<std::uint8_t>(played.end() - length, played.end()), expected);
            EXPECT_FALSE(form->MonitorOnly);
            EXPECT_EQ(form->ActivityState, 2);
        } else {
            EXPECT_LE(played.size(), 66150u) << "no replay after the header was stopped";
            EXPECT_TRUE(form->MonitorOnly);
        }
    }
}

TEST_F(OverFixture, AKeyCountsOnlyFromAChannelWhoseDtmfBoxIsTicked)
{
    struct Case {
        bool repeaterOpen;
        bool onLeft;
        const char* key;
    };
    const Case cases[] = {
        {false, true, ""},  // the closed repeater analyses both channels for its tone
        {false, false, "5"},
        {true, true, ""},
        {true, false, "5"},
    };
    form->CheckBoxDTMFDroit->setChecked(true);
    form->CheckBoxTone->setChecked(true);
    setAutoOn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeaterOpen * 2 + c.onLeft);
        form->RepeaterOpen = c.repeaterOpen;
        card->feed(dtmfKey(1, 770, 1336, c.onLeft));
        blocks(1, 0);
        EXPECT_EQ(form->DtmfKeyInBlock, QString::fromLatin1(c.key));
        blocks(1, 0);
    }
}

TEST_F(OverFixture, CourtesyMessageThePlayerCannotUseAfterAReplayReleasesTheTransmitter)
{
    form->CheckBoxPTTLPTleft->setChecked(true);
    form->CheckBoxTransmettre->setChecked(true);
    form->EditFichierTransmettre->setText(files.filePath(QStringLiteral("missing.wav")));
    setAutoOn();
    card->feed(speech(5));
    blocks(5, 2);
    blocks(6, 0);
    clock->advance(4000);
    EXPECT_EQ(card->played.size(), 2u) << "the replay went out";
    EXPECT_FALSE(form->FilePlaying);
    EXPECT_EQ(keyedBits(), 0) << "no dead carrier after a courtesy message that could not play";
    EXPECT_EQ(form->AudioMode, AudioCapturing);
    EXPECT_FALSE(form->MonitorOnly);
}

TEST_F(OverFixture, AnOverLongerThanTheRecordBufferStopsGrowingAtItsEnd)
{
    setAutoOn();
    const int size = 6 * kCaptureBlockBytes + 100;  // smaller than any menu size, to reach its end quickly
    form->RecordBufferSize = size;
    std::fill(form->RecordBuffer.begin() + size, form->RecordBuffer.begin() + size + kCaptureBlockBytes, 7);
    const auto voice = speech(10);
    card->feed(voice);
    blocks(10, 2);
    EXPECT_EQ(form->RecordedBytes, size);
    blocks(6, 0);
    EXPECT_EQ(form->RecordingLength, size);
    EXPECT_EQ(form->ReplayLength, size - 79380);
    EXPECT_EQ(recording(size, kCaptureBlockBytes), std::vector<std::uint8_t>(kCaptureBlockBytes, 7)) << "nothing written past the end";
    clock->advance(2000);
    EXPECT_EQ(card->playedBytes(), std::vector<std::uint8_t>(voice.begin(), voice.begin() + size - 79380));
    EXPECT_EQ(form->AudioMode, AudioCapturing);
}

TEST_F(OverFixture, ListeningInManualModeTellsTheBeaconWhetherTheChannelsAreFreeWhateverTheDtmfBoxes)
{
    ASSERT_TRUE(form->MonitorOnly);
    form->CheckBoxDTMF->setChecked(true);
    card->feed(leftTone(2, 1000));
    blocks(2, 0);
    EXPECT_FALSE(form->ChannelsFreeWhileListening) << "a loud left channel is busy";
    form->CheckBoxDTMF->setChecked(false);
    blocks(2, 0);
    EXPECT_TRUE(form->ChannelsFreeWhileListening) << "quiet again, with no DTMF box ticked";
    card->feed(leftTone(2, 1000));
    blocks(2, 0);
    EXPECT_FALSE(form->ChannelsFreeWhileListening);

    // In AUTO the value stays as the last listening block left it.
    setAutoOn();
    blocks(3, 0);
    EXPECT_FALSE(form->ChannelsFreeWhileListening);
}

TEST_F(OverFixture, AReplayLongerThanTheClosingDelayStaysOnTheAirAfterItsHeader)
{
    form->CheckBoxPTTLPTleft->setChecked(true);
    form->CheckBoxTone->setChecked(true);
    form->UpDownDelaiFermeture->setPosition(10);
    form->CheckBoxEnTete->setChecked(true);
    form->MessagePath[6] = waveFile("header.wav");
    setAutoOn();
    form->ImageRPTOffClick();
    ASSERT_TRUE(form->RepeaterOpen);
    card->feed(speech(75));
    blocks(75, 2);  // 15 s over
    blocks(6, 0);   // its silence delay: the header, then the replay
    ASSERT_TRUE(form->ReplayWaveOut != nullptr) << "the replay is on the air";
    const auto start = clock->monotonicMs();
    while (clock->monotonicMs() - start < 20000) {
        clock->advance(200);
        if (!form->ReplayWaveOut)
            break;
        ASSERT_TRUE(form->RepeaterOpen) << "closed " << clock->monotonicMs() - start << " ms into the replay";
        ASSERT_EQ(keyedBits(), 1) << "released " << clock->monotonicMs() - start << " ms into the replay";
    }
    EXPECT_GE(clock->monotonicMs() - start, 15000);
    EXPECT_FALSE(form->ReplayWaveOut) << "the replay ran out";
    EXPECT_GE(card->playedBytes().size(), static_cast<std::size_t>(form->ReplayLength));
}

TEST_F(OverFixture, InTheMixedModesAKeptTransmitterIsTheRepeatersAfterTheCourtesyMessage)
{
    form->MenuPrioriteGaucheClick();  // repeater on the left, transponder on the right
    form->CheckBoxPTTLPTleft->setChecked(true);
    form->CheckBoxPTTLPTright->setChecked(true);
    form->CheckBoxTransmettre->setChecked(true);
    form->EditFichierTransmettre->setText(waveFile("k.wav", 400));
    setAutoOn();
    blocks(5, 1);   // an over on the transponder's side
    blocks(6, 0);   // its silence delay: the courtesy message plays
    ASSERT_TRUE(form->FilePlaying);
    for (int i = 0; i < 20 && form->FilePlaying; ++i)
        clock->advance(200);
    ASSERT_FALSE(form->FilePlaying);
    EXPECT_EQ(keyedBits(), 1) << "the repeater's (left) transmitter holds the carrier, not the right one";
    EXPECT_FALSE(form->ImageTXOnLeft->isHidden());
}
