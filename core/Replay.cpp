// The replay of a recording, and the output block handler that serves the replay and every
// wave-file play alike.
#include "ui/TForm1.h"

#include "automation/MessageRules.h"

#include <QCoreApplication>
#include <QListWidget>
#include <cmath>
#include <utility>

#include "core/ReplayMath.h"
#include "platform/Clock.h"

void TForm1::CloseOutputDevice(std::unique_ptr<platform::WaveOutDevice>& dev)
{
    if (!dev)
        return;
    dev->reset();
    for (auto& h : PlayHeaders)
        dev->unprepare(&h);
    dev->close();
    dev.reset();
}

bool TForm1::KeyingPathNotKeyed() const
{
    return (ListBoxPort->currentRow() >= 1 && !ComPttOn)
           || ((CheckBoxPTTSleft->isChecked() || CheckBoxPTTSright->isChecked()) && !ServerPttOn)
           || ((CheckBoxPTTLPTleft->isChecked() || CheckBoxPTTLPTright->isChecked()) && !LptDataBits[0] && !LptDataBits[1]);
}

void TForm1::ReplayStartFailed()
{
    // A replay that cannot go on the air must not hold the transmitter nor leave the station deaf.
    KeyingForReplay = false;
    ButtonTXOFFClick();
    CloseOutputDevice(ReplayWaveOut);
    AudioMode = AudioIdle;
    TimerProgress.stop();
    GaugeLecture->setValue(0);
    ImageLectureOff->show();
    ImageLectureOn->hide();
    if (SpeedButtonAuto->isChecked()) {
        MonitorOnly = false;
        ButtonStartRecordClick();
    } else {
        SpeedButtonAuto->setEnabled(true);
        ButtonMonitorClick();
    }
}

void TForm1::ButtonStartRelectureClick()
{
    if (Muted || AudioMode == AudioPlaying || ReplayLength == 0 || (AudioMode == AudioCapturing && !MonitorOnly))
        return;
    if (AudioMode == AudioCapturing)
        ButtonStopRecordClick();
    MonitorOnly = false;
    ImageLectureOn->show();
    ImageLectureOff->hide();
    ShowActivityState(4);
    const int stops = ReplayStops;

    if (CheckBoxEnTete->isChecked() && !MessagePath[6].isEmpty()) {
        FileToPlay = MessagePath[6];
        HeaderPlaying = true;
        ButtonPlayWaveClick();
        // The end of the header's play clears the mark; a stop or a player gone idle ends the wait.
        while (HeaderPlaying && FilePlaying)
            platform::DelayWithMessages(10);
        HeaderPlaying = false;
        if (stops != ReplayStops)
            return;
        if (AudioMode == AudioCapturing) {
            // The header's end restarted capture: the card serves one direction at a time.
            StopForAnnouncement = true;
            ButtonStopRecordClick();
            StopForAnnouncement = false;
        }
        if (AudioMode != AudioIdle)
            return;
        MonitorOnly = false;
        ImageLectureOn->show();
        ImageLectureOff->hide();
        ShowActivityState(4);
    }

    ReplaySeconds = ReplaySecondsFor(ReplayLength, ReplayRate);
    EditDureeRelecture->setText(QString::number(ReplaySeconds));
    ProgressTicks = 0;

    LastMmResult = platform::waveAudio().openOutput(WaveOutDevice, AudioFormat, this, ReplayWaveOut);
    if (LastMmResult != platform::AudioOk) {
        ReplayWaveOut.reset();
        const QString err = QStringLiteral("Err %1 : ").arg(LastMmResult) + Text("CannotOpenSoundCard");
        ReplayStartFailed();
        PanelLastError->setText(err);
        return;
    }

    if (KeyingPathNotKeyed()) {
        KeyingForReplay = true;
        ButtonTXONClick();
        QCoreApplication::processEvents();
        platform::DelayWithMessages(TxDelayMs);
        if (stops != ReplayStops || !ReplayWaveOut) {
            KeyingForReplay = false;
            return;
        }
    }

    PlayPosition = 0;
    BlocksQueued = 0;
    BlocksDone = 0;
    for (int i = 0; i < kPlayBlockCount; ++i) {
        auto& block = PlayBlocks[static_cast<std::size_t>(i)];
        auto& h = PlayHeaders[static_cast<std::size_t>(i)];
        const int n = block.size() >= kPlayBlockBytes ? FillReplayBlock(block.data()) : 0;
        if (i > 0 && n == 0)
            break;
        h = platform::WaveBuffer{};
        h.data = block.data();
        h.bufferLength = static_cast<std::uint32_t>(n);
        LastMmResult = ReplayWaveOut->prepare(&h);
        const char* step = "HeaderOutPreparation";
        if (LastMmResult == platform::AudioOk) {
            LastMmResult = ReplayWaveOut->write(&h);
            step = "WaveOutWrite";
        }
        if (LastMmResult != platform::AudioOk) {
            const QString err = QStringLiteral("Err %1 : ").arg(LastMmResult) + Text(step);
            ReplayStartFailed();
            PanelLastError->setText(err);
            return;
        }
        BlocksQueued = i + 1;
    }
    TimerProgress.start();
    GaugeLecture->setValue(100);
    AudioMode = AudioPlaying;
    KeyingForReplay = false;
}

int TForm1::FillReplayBlock(std::uint8_t* block)
{
    // The recording never reaches past the memory that holds it.
    const int end = std::min({ReplayLength, RecordBufferSize, static_cast<int>(RecordBuffer.size())});
    if (PlayPosition >= end)
        return 0;
    const int n = std::min(kPlayBlockBytes, end - PlayPosition);
    const std::uint8_t* src = RecordBuffer.data() + PlayPosition;
    for (int i = 0; i < n; ++i)
        block[i] = AttenuateSample(src[i], ReplayLevel);
    PlayPosition += n;
    return n;
}

void TForm1::MMWomOpen()
{
    AudioMode = AudioPlaying;
    MonitorOnly = false;
    if (!SpeedButtonAuto->isChecked())
        SpeedButtonAuto->setEnabled(false);
}

void TForm1::ReleaseAndListen()
{
    ButtonTXOFFClick();
    ImageSquelchOff->hide();
    if (!ImageRecordOn->isHidden() && CheckBoxReInit->isChecked())
        TimerReInit.start();
    ImageRecordOn->hide();
    ImageRecordOff->show();
    SpeedButtonAuto->setEnabled(true);
    ButtonMonitorClick();
}

void TForm1::MMWomDone(platform::WaveOutDevice* dev, platform::WaveBuffer* header)
{
    const bool file = dev == FileWaveOut.get();
    dev->unprepare(header);
    ++BlocksDone;
    CountKeepAlive(5, false);
    if (AudioMode != AudioPlaying)
        return;

    if (BlocksDone < BlocksQueued) {
        if (file) {
            RefillPlayBlock(header);
            return;
        }
        const bool remain = PlayPosition < ReplayLength;
        if (remain) {
            const int n = FillReplayBlock(header->data);
            if (n <= 0)
                return;  // nothing came: the play runs out with the other block
            header->bufferLength = static_cast<std::uint32_t>(n);
            header->flags = 0;
            header->loops = 0;
            LastMmResult = dev->prepare(header);
            const char* step = "HeaderOutPreparation";
            if (LastMmResult == platform::AudioOk) {
                LastMmResult = dev->write(header);
                step = "WaveOutWrite";
            }
            if (LastMmResult != platform::AudioOk)
                PanelLastError->setText(QStringLiteral("Err %1 : ").arg(LastMmResult) + Text(step));
            else
                ++BlocksQueued;
        }
        return;
    }

    AudioMode = AudioIdle;
    ImageLectureOff->show();
    ImageLectureOn->hide();
    TimerProgress.stop();
    GaugeLecture->setValue(0);
    if (file) {
        CloseFilePlay();
        HeaderPlaying = false;
        EndOfPlaySteps();
    } else {
        CloseOutputDevice(ReplayWaveOut);
        EndOfOverStep(OverEndSite::AfterReplay);
    }
}

void TForm1::EndOfPlaySteps(const EndOfPlayOptions& options)
{
    // The mark belongs to the play that ends here, whichever way it ends.
    const bool testPlay = std::exchange(MessageTestPlay, false);
    if (WaitingFreeChannel) {
        ButtonTXOFFClick();
        ButtonStartRecordClick();
        if (!TimerWaitOut.running())
            ShowActivityState(9);
        return;
    }
    if (ReadoutKeepsTransmitter())
        return;
    if (!KeepTxAfterPlay) {
        ButtonTXOFFClick();
    } else {
        ChannelSelector = KeptTxSelector();
        if (options.ackUnkeys && (UnkeyAfterAckClose || UnkeyAfterAckTone)) {
            UnkeyAfterAckClose = false;
            UnkeyAfterAckTone = false;
            ButtonTXOFFClick();
        } else {
            ButtonTXONClick();
        }
        ChannelSelector = SavedChannelSelector;
        const bool beaconFile = !FileToPlay.isEmpty()
                                && (FileToPlay == EditBaliseFichier->text() || FileToPlay == EditBalise2Fichier->text()
                                    || FileToPlay == EditBaliseBisFichier->text());
        if (RepeaterOpen && (beaconFile || options.restartDelayAnyway))
            RestartClosingDelay(options.pingAllowed);
    }
    if (SpeedButtonAuto->isChecked() || ResumeCaptureAfterPlay) {
        ResumeCaptureAfterPlay = false;
        MonitorOnly = false;
        if (SpeedButtonAuto->isChecked())
            ButtonStartRecordClick();
        else
            ReleaseAndListen();
        return;
    }
    ReleaseAndListen();
    if (!testPlay && ActiveLoopMessage >= 1 && ActiveLoopMessage <= 6 && MessageLoop[static_cast<std::size_t>(ActiveLoopMessage)]) {
        TimerLoopMessage.stop();
        TimerLoopMessage.setInterval(messagerules::periodIntervalMs(MessagePeriod[static_cast<std::size_t>(ActiveLoopMessage)]));
        TimerLoopMessage.start();
    }
}

void TForm1::ButtonStopRelectureClick()
{
    TimerLoopMessage.stop();
    ActiveLoopMessage = 0;
    LabelEtatLoop->setEnabled(false);
    LabelEtatLoop->setText(QStringLiteral("MSG=NO"));
    // Ends a wait for the header, and tells a replay start that waits that it was stopped.
    ++ReplayStops;
    HeaderPlaying = false;
    MessageTestPlay = false;
    if (AudioMode != AudioPlaying)
        return;
    ImageLectureOff->show();
    ImageLectureOn->hide();
    TimerProgress.stop();
    GaugeLecture->setValue(0);
    ButtonTXOFFClick();
    CloseOutputDevice(FileWaveOut);
    CloseOutputDevice(ReplayWaveOut);
    platform::DelayWithMessages(50);
    AudioMode = AudioIdle;
    FilePlaying = false;
    KeyingForReplay = false;
    if (!SpeedButtonAuto->isChecked())
        SpeedButtonAuto->setEnabled(true);
    ButtonMonitorClick();
}

void TForm1::TimerProgressTimer()
{
    TimerProgress.stop();
    TimerProgress.start();
    ++ProgressTicks;
    const double tick = TimerProgress.interval() / 1000.0;
    if (AudioMode == AudioCapturing) {
        const int length = UpDownDureeRecord->position() == 0 ? 10 : UpDownDureeRecord->position();
        GaugeRecord->setValue(std::clamp(100 - static_cast<int>(std::nearbyint(ProgressTicks * 100 * tick / length)), 0, 100));
    } else {
        const int seconds = ReplaySeconds == 0 ? 1 : ReplaySeconds;
        GaugeLecture->setValue(std::clamp(100 - static_cast<int>(std::nearbyint(ProgressTicks * 100 * tick / seconds)), 0, 100));
    }
}

void TForm1::EditNiveauSonoreChange()
{
    ReplayLevel = std::clamp(static_cast<int>(std::nearbyint(-UpDownNiveauSonore->position() / 3.0)), 0, 4);
}

void TForm1::waveOutOpened(platform::WaveOutDevice* dev)
{
    if (dev && (dev == ReplayWaveOut.get() || dev == FileWaveOut.get()))
        MMWomOpen();
}

void TForm1::waveOutDone(platform::WaveOutDevice* dev, platform::WaveBuffer* buffer)
{
    if (dev && (dev == ReplayWaveOut.get() || dev == FileWaveOut.get()))
        MMWomDone(dev, buffer);
}
