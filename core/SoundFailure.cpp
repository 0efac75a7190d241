// A sound device that fails for good (a USB card unplugged, a driver gone): what it served ends
// as a stop would, the transmitter is released, the operator and the log hear of it, and capture
// comes back as soon as the card does.
#include "ui/TForm1.h"

#include <QLabel>
#include <QProgressBar>

void TForm1::waveInFailed(platform::WaveInDevice* dev, int code)
{
    if (dev && dev == CaptureDevice.get())
        MMWimFailed(code);
}

void TForm1::waveOutFailed(platform::WaveOutDevice* dev, int code)
{
    if (dev && (dev == ReplayWaveOut.get() || dev == FileWaveOut.get()))
        MMWomFailed(code);
}

void TForm1::ReportSoundFailure(int code)
{
    PanelLastError->setText(QStringLiteral("Err %1 : ").arg(code) + Text("SoundCardFailed"));
    AddToLog(QStringLiteral("Sound card failed (Err %1)").arg(code));
}

void TForm1::MMWimFailed(int code)
{
    const bool ready = !MonitorOnly;
    if (AudioMode == AudioCapturing) {
        // Nothing can be played on a card that failed: no end-of-over steps.
        StopForAnnouncement = true;
        ButtonStopRecordClick();
        StopForAnnouncement = false;
    } else {
        CloseCaptureDevice();
    }
    ButtonTXOFFClick();
    ReportSoundFailure(code);
    ResumeCaptureAfterSoundFailure(ready);
}

void TForm1::MMWomFailed(int code)
{
    // As the operator's stop of a play or a replay, whatever stage it had reached.
    ++ReplayStops;
    HeaderPlaying = false;
    MessageTestPlay = false;
    TimerProgress.stop();
    GaugeLecture->setValue(0);
    ImageLectureOff->show();
    ImageLectureOn->hide();
    ButtonTXOFFClick();
    CloseOutputDevice(FileWaveOut);
    CloseOutputDevice(ReplayWaveOut);
    FilePlaying = false;
    KeyingForReplay = false;
    KeyingForPlay = false;
    if (AudioMode == AudioPlaying)
        AudioMode = AudioIdle;
    if (!SpeedButtonAuto->isChecked())
        SpeedButtonAuto->setEnabled(true);
    ReportSoundFailure(code);
    if (AudioMode == AudioIdle && !ShuttingDown)
        ResumeCaptureAfterSoundFailure(SpeedButtonAuto->isChecked());
}

void TForm1::RestartCapture(bool ready)
{
    if (ready) {
        MonitorOnly = false;
        ButtonStartRecordClick();
    } else {
        ButtonMonitorClick();
    }
}

void TForm1::ResumeCaptureAfterSoundFailure(bool ready)
{
    RestartCapture(ready);
    if (CaptureDevice)
        return;
    // The card is not back yet: the station tries again by itself, unattended as it is.
    SoundRetryReady = ready;
    TimerSoundRetry.onTimer = [this] { TimerSoundRetryTimer(); };
    TimerSoundRetry.start();
}

void TForm1::TimerSoundRetryTimer()
{
    if (ShuttingDown || FilePlaying)
        return;
    if (AudioMode != AudioIdle || CaptureDevice) {
        TimerSoundRetry.stop();
        return;
    }
    RestartCapture(SoundRetryReady);
    if (CaptureDevice) {
        TimerSoundRetry.stop();
        AddToLog(QStringLiteral("Sound card back"));
    }
}
