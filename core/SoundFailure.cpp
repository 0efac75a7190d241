// A sound device that fails for good (a USB card unplugged, a driver gone), or a capture that
// cannot start (a card's short glitch, a sound server restarting, another program holding the
// device): what it served ends as a stop would, the transmitter is released, the operator and
// the log hear of it, and capture comes back as soon as the card does.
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
    CaptureLost = true;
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
    RestartCapture(ready);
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
        RestartCapture(SpeedButtonAuto->isChecked());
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

void TForm1::CaptureStartFailed()
{
    // Whoever asked for capture, the station cannot hear: it says so once for the whole loss,
    // holds no transmitter that nothing would release, and tries again by itself, unattended
    // as it is.
    if (!CaptureLost)
        AddToLog(QStringLiteral("Sound card failed (Err %1)").arg(LastMmResult));
    CaptureLost = true;
    SoundRetryReady = !MonitorOnly;
    TimerSoundRetry.onTimer = [this] { TimerSoundRetryTimer(); };
    TimerSoundRetry.start();
    // The play or replay that ran before is over: the panel tells what the station waits for.
    if (!StateNeedsCapture(ActivityState) && !FilePlaying && AudioMode == AudioIdle)
        ActivityState = MonitorOnly ? 1 : !ImageRPTOff->isHidden() ? 6 : 2;
    ShowActivityState(ActivityState);
    ButtonTXOFFClick();
}

void TForm1::CaptureBack()
{
    CaptureLost = false;
    TimerSoundRetry.stop();
    AddToLog(QStringLiteral("Sound card back"));
    ShowActivityState(ActivityState);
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
}
