// The capture block handler: levels, the recording, the block's return to the device, and the
// branch that follows (listening, waiting for the opening tone, or the open repeater).
#include "ui/TForm1.h"

#include <cstdlib>

#include "platform/Dialogs.h"

void TForm1::MMWimData(platform::WaveBuffer* block)
{
    if (AudioMode != AudioCapturing)
        return;
    if (CaptureBusy) {
        platform::dialogs().beep();
        return;
    }
    CaptureBusy = true;

    PeakLeft = 0;
    PeakRight = 0;
    const bool record = MenuUnifreq->isChecked() && !MonitorOnly && !WaitingFreeChannel;
    const std::uint8_t* data = block->data;
    const int frames = static_cast<int>(std::min<std::uint32_t>(block->bytesRecorded, kCaptureBlockBytes) / 2);
    for (int i = 0; i < frames; ++i) {
        const int l = data[2 * i] - 128;
        const int r = data[2 * i + 1] - 128;
        // Decimation by two: the second frame of each pair is the one kept.
        AnalysisLeft[static_cast<std::size_t>(i / 2)] = static_cast<std::int8_t>(std::max(-128, std::min(127, l)));
        AnalysisRight[static_cast<std::size_t>(i / 2)] = static_cast<std::int8_t>(std::max(-128, std::min(127, r)));
        PeakLeft = static_cast<std::uint8_t>(std::max<int>(PeakLeft, std::abs(l)));
        PeakRight = static_cast<std::uint8_t>(std::max<int>(PeakRight, std::abs(r)));
    }
    if (record) {
        const int size = std::min<int>(RecordBufferSize, static_cast<int>(RecordBuffer.size()));
        int pos = std::max(0, RecordedBytes);
        // Between the parts of a continuous recording the quiet blocks go behind the recording
        // held, never over it; the block that resumes the over is then already in place.
        if (ContinuousRecordingHeld() && ImageRecordOn->isHidden())
            pos = std::max(pos, std::min(RecordingLength, size));
        // The recording stops growing at the end of its buffer; nothing is written past it.
        const int n = std::max(0, std::min(size - pos, frames * 2));
        if (n > 0)
            std::copy(data, data + n, RecordBuffer.begin() + pos);
        RecordedBytes = pos + n;
    }

    CaptureDevice->unprepare(block);
    CaptureDevice->prepare(block);
    LastMmResult = CaptureDevice->addBuffer(block);
    if (LastMmResult != platform::AudioOk) {
        int index = 1;
        for (int i = 0; i < kCaptureBlockCount; ++i)
            if (block == &CaptureHeaders[static_cast<std::size_t>(i)])
                index = i + 1;
        const char* ids[] = {"AddBuffer1", "AddBuffer2", "AddBuffer3"};
        const QString err = QStringLiteral("Err %1 : ").arg(LastMmResult) + Text(ids[index - 1]);
        // Capture cannot go on with a block missing: stop it so that the next start works.
        CloseCaptureDevice();
        AudioMode = AudioIdle;
        CaptureBusy = false;
        PanelLastError->setText(err);
        return;
    }
    CaptureBusy = false;
    CaptureBlockSteps();
}

void TForm1::CaptureBlockSteps()
{
    RadioSourceChannels = 0;
    MuteInputStep();

    auto dtmfOn = [this] { return CheckBoxDTMF->isChecked() || CheckBoxDTMFDroit->isChecked(); };
    bool heardWhileListening = false;

    if (MonitorOnly) {
        if (dtmfOn()) {
            DtmfKeyInBlock.clear();
            if (LevelReachesSlider(true) && CheckBoxDTMF->isChecked())
                AnalyseBlock(AnalysisLeft);
            QString left = DtmfKeyInBlock;
            if (LevelReachesSlider(false) && CheckBoxDTMFDroit->isChecked())
                AnalyseBlock(AnalysisRight);
            DropConflictingDtmfKeys(left);
            CollectBlockDtmfKey(left);
        }
        heardWhileListening = LevelReachesSlider(true) || LevelReachesSlider(false);
        // Whatever the DTMF boxes: a value kept from when they were ticked would hold the
        // beacon off for good.
        if (!SpeedButtonAuto->isChecked())
            ChannelsFreeWhileListening = !heardWhileListening;
    } else if (!RepeaterOpen) {
        ToneDetected = false;
        DtmfKeyInBlock.clear();
        // Both channels are searched for the tone whatever the DTMF boxes.
        if (LevelReachesSlider(true))
            AnalyseChannelForTone(true);
        OpeningToneRule(true, LevelReachesSlider(true));
        QString left = DtmfKeyInBlock;
        ToneDetected = false;
        if (LevelReachesSlider(false))
            AnalyseChannelForTone(false);
        DropConflictingDtmfKeys(left);
        if (dtmfOn()) {
            CollectBlockDtmfKey(left);
            if (RepeaterOpen)
                return;  // a DTMF command opened the repeater
        }
        OpeningToneRule(false, LevelReachesSlider(false));
        if (MenuPrioriteGauche->isChecked() && ChannelSelector == 1)
            ChannelSelector = 2;
        if (MenuprioriteDroit->isChecked() && ChannelSelector == 2)
            ChannelSelector = 1;
        SavedChannelSelector = ChannelSelector;
        if (ChannelSelector != 0 && !TimerWaitOut.running()) {
            BurstOnLeft = false;
            BurstOnRight = false;
            OpenRepeater();
            return;
        }
        ChannelSelector = 0;
        RecordedBytes = 0;
    } else {
        OverStep();
    }

    // Periodic work riding on the capture beat.
    if (MenuDuplex->isChecked() && RadioSourceChannels == 0 && RecordTimeUsedMs != 0) {
        RecordTimeUsedMs = 0;
        ProgressTicks = 0;
        GaugeRecord->setValue(100);
        TimerRecord.setInterval(UpDownDureeRecord->position() * 1000);
    }
    if (CountKeepAlive(1, true))
        CheckPlanSchedules();
    ProgressBarLeft->setValue(PeakLeft);
    ProgressBarRight->setValue(PeakRight);
    LastOverChannels = ChannelSelector;
    if (CheckBoxBalise->isChecked() && CheckBoxInactivityStop->isChecked()) {
        // Listening never reads the channels into ChannelSelector, which keeps whatever the last
        // play chose: the level heard in this block is the activity there.
        if (MonitorOnly ? heardWhileListening : ChannelSelector != 0) {
            BeaconStoppedByInactivity = false;
            TimerInactivityStop.stop();
            ShowBeaconHeld(false);
        } else if (!TimerInactivityStop.running()) {
            TimerInactivityStop.setInterval(SpinEditInactivityStop->value() * 60000);
            TimerInactivityStop.start();
        }
    }
    if (MenuUnifreq->isChecked() && RestartRecording) {
        ButtonEnregistrerClick();
        RestartRecording = false;
    }
}
