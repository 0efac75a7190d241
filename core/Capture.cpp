// Audio memory, the maximum record length and starting capture.
#include "ui/TForm1.h"

#include "automation/MessageRules.h"

#include <QApplication>
#include <QCursor>

#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace {

// Zero-filled allocation that reports failure instead of throwing.
bool allocate(std::vector<std::uint8_t>& v, std::size_t bytes)
{
    try {
        std::vector<std::uint8_t>(bytes, 0).swap(v);
        return true;
    } catch (const std::bad_alloc&) {
        v.clear();
        v.shrink_to_fit();
        return false;
    }
}

// Without its audio memory the program cannot run: it ends once the current event is done.
void requestQuit()
{
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace

bool TForm1::Alloc_Mem()
{
    auto fail = [this](bool recordBuffer) {
        if (recordBuffer)
            PanelLastError->setText(QStringLiteral("Err : ") + Text("NotEnoughMemory"));
        platform::dialogs().messageBox(Text("NotEnoughMemory"), QApplication::applicationName(),
                                       platform::Dialogs::Ok, platform::Dialogs::Error);
        TerminateRequested = true;
        requestQuit();
        return false;
    };
    if (!allocate(RecordBuffer, static_cast<std::size_t>(RecordBufferSize)))
        return fail(true);
    // Lengths kept from before must fit the buffer they now point into.
    RecordedBytes = std::min(RecordedBytes, RecordBufferSize);
    RecordingLength = std::min(RecordingLength, RecordBufferSize);
    ReplayLength = std::min(ReplayLength, RecordBufferSize);
    for (auto& b : RecordBlocks)
        if (!allocate(b, kCaptureBlockBytes))
            return fail(false);
    for (auto& b : PlayBlocks)
        if (!allocate(b, kPlayBlockBytes))
            return fail(false);
    ReplayWaveOut.reset();
    CaptureDevice.reset();
    CaptureHeaders = {};
    PlayHeaders = {};
    if (!allocate(WaveFileData, kInitialWaveFileBufferSize))
        return fail(false);
    return true;
}

void TForm1::Free_unlock()
{
    // Devices write into these blocks: none may stay open past this point.
    CaptureDevice.reset();
    ReplayWaveOut.reset();
    FileWaveOut.reset();
    for (auto* v : {&RecordBuffer, &RecordBlocks[0], &RecordBlocks[1], &RecordBlocks[2], &PlayBlocks[0], &PlayBlocks[1], &WaveFileData}) {
        v->clear();
        v->shrink_to_fit();
    }
    CaptureHeaders = {};
    PlayHeaders = {};
    WaveDataLength = 0;
}

void TForm1::ApplyMaxRecord(int seconds, bool resize)
{
    QAction* item = seconds == 180 ? MenuMaxRecord180s
                    : seconds == 240 ? MenuMaxRecord240s
                    : seconds == 300 ? MenuMaxRecord300s
                    : seconds == 900 ? MenumaxRecord900s
                                     : MenuMaxRecord120s;
    if (item != MenumaxRecord900s && seconds != 180 && seconds != 240 && seconds != 300)
        seconds = 120;
    item->setChecked(true);
    if (seconds != 900) {
        const int size = RecordBufferSizeFor(seconds);
        RecordBufferSize = size;
        if (resize) {
            try {
                RecordBuffer.resize(static_cast<std::size_t>(size), 0);
                RecordBuffer.shrink_to_fit();
            } catch (const std::bad_alloc&) {
                PanelLastError->setText(QStringLiteral("Err : ") + Text("NotEnoughMemory"));
                TerminateRequested = true;
                requestQuit();
                return;
            }
            // What the smaller buffer no longer holds is gone.
            RecordedBytes = std::min(RecordedBytes, size);
            RecordingLength = std::min(RecordingLength, size);
            ReplayLength = std::min(ReplayLength, size);
        }
    }
    UpDownDureeRecord->setMax(seconds);
    LabelDureeMaxRecord->setText(QStringLiteral("Maximum %1 s.").arg(seconds));
    bool ok = false;
    const int length = EditDureeRecord->text().trimmed().toInt(&ok);
    if (ok && length > seconds) {
        UpDownDureeRecord->setPosition(seconds);
        EditDureeRecord->setText(QString::number(seconds));
        EditDureeRecordChange();
    }
}

void TForm1::MenuMaxRecord120sClick() { ApplyMaxRecord(120, true); }
void TForm1::MenuMaxRecord180sClick() { ApplyMaxRecord(180, true); }
void TForm1::MenuMaxRecord240sClick() { ApplyMaxRecord(240, true); }
void TForm1::MenuMaxRecord300sClick() { ApplyMaxRecord(300, true); }
void TForm1::MenumaxRecord900sClick() { ApplyMaxRecord(900, false); }

void TForm1::CloseCaptureDevice()
{
    if (!CaptureDevice)
        return;
    CaptureDevice->stop();
    CaptureDevice->reset();
    for (auto& h : CaptureHeaders)
        CaptureDevice->unprepare(&h);
    CaptureDevice->close();
    CaptureDevice.reset();
}

void TForm1::ButtonStartRecordClick()
{
    if (AudioMode == AudioPlaying || AudioMode == AudioCapturing)
        return;
    CloseCaptureDevice();
    if (RecordBlocks[0].size() < kCaptureBlockBytes)
        return;  // no audio memory (between a free and the next activation)

    LastMmResult = platform::waveAudio().openInput(WaveInDevice, AudioFormat, this, CaptureDevice);
    if (LastMmResult != platform::AudioOk) {
        CaptureDevice.reset();
        PanelLastError->setText(QStringLiteral("Err %1 : ").arg(LastMmResult) + Text("CannotOpenSoundCard"));
        CaptureStartFailed();
        return;
    }

    if (!MonitorOnly) {
        ImageSquelchOff->show();
        ImageRecordOff->hide();
        ImageRecordOn->hide();
        if (!TimerWaitOut.enabled())
            ShowActivityState(!ImageRPTOff->isHidden() ? 6 : 2);
        if (RepeaterOpen && Tx.OnAir())
            TimerRPT.start();
    } else {
        ImageSquelchOff->hide();
        ImageRecordOff->show();
    }

    if (!WaitingFreeChannel) {
        if (!ImageRecordOn->isHidden() && CheckBoxReInit->isChecked())
            TimerReInit.start();
        ImageRecordOn->hide();
    } else {
        ImageRecordOn->show();
        ImageSquelchOff->hide();
        ImageRecordOff->hide();
        TimerReInit.stop();
        if (RepeatMode && ((MenuPrioriteGauche->isChecked() && Tx.Shows(TxImage::ImageTXOnLeft))
                           || (MenuprioriteDroit->isChecked() && Tx.Shows(TxImage::ImageTXOnRight)))
            && CheckBoxKoffTrsp->isChecked())
            KInhibitedThisOver = true;
    }

    ImageLectureOff->show();
    ImageLectureOn->hide();
    TimerLoopMessage.stop();

    if (!MonitorOnly) {
        ActiveLoopMessage = 0;
        LabelEtatLoop->setEnabled(false);
        LabelEtatLoop->setText(QStringLiteral("MSG=NO"));
        TimerRecord.stop();
    }

    TimerSquelch.stop();
    SquelchTailMs = 0;

    if (!MonitorOnly) {
        if (RepeaterOpen && AutoModeShown()) {
            auto startPing = [this] {
                TimerLoopMessage.setInterval(messagerules::periodIntervalMs(MessagePeriod[5]));
                TimerLoopMessage.start();
                PingArmed = true;
            };
            if (CheckBoxTone->isChecked()) {
                TimerRPT.setInterval(UpDownDelaiFermeture->position() * 1000);
                TimerRPT.start();
                if (CheckBoxPing->isChecked())
                    startPing();
            } else if (CheckBoxPing->isChecked() && CheckBoxMSG->isChecked() && Tx.OnAir()) {
                startPing();
            }
        }
        EnableRecordTimeControls(false);
    }

    if (!WaitingFreeChannel)
        RecordedBytes = 0;
    if (ContinuousResume)
        RecordedBytes = std::min(RecordingLength, RecordBufferSize);

    if (!MonitorOnly)
        EditDureeRelecture->clear();

    for (int i = 0; i < kCaptureBlockCount; ++i) {
        auto& h = CaptureHeaders[static_cast<std::size_t>(i)];
        h = platform::WaveBuffer{};
        h.data = RecordBlocks[static_cast<std::size_t>(i)].data();
        h.bufferLength = kCaptureBlockBytes;
    }

    struct Step {
        int header;      // 0..2
        enum { Prepare, Add, Start } what;
        const char* text;
        const char* separator;
    };
    static const Step steps[] = {
        {0, Step::Prepare, "Header1Preparation", " : "},
        {0, Step::Add, "AddBuffer1", " :"},
        {0, Step::Start, "StartReading", " :"},
        {1, Step::Prepare, "Header2Preparation", " : "},
        {1, Step::Add, "AddBuffer2", " : "},
        {2, Step::Prepare, "Header3Preparation", " : "},
        {2, Step::Add, "AddBuffer3", " : "},
    };
    for (const auto& s : steps) {
        auto* h = &CaptureHeaders[static_cast<std::size_t>(s.header)];
        LastMmResult = s.what == Step::Prepare ? CaptureDevice->prepare(h)
                       : s.what == Step::Add   ? CaptureDevice->addBuffer(h)
                                               : CaptureDevice->start();
        if (LastMmResult != platform::AudioOk) {
            PanelLastError->setText(QStringLiteral("Err %1").arg(LastMmResult) + QLatin1String(s.separator) + Text(s.text));
            // A half-started device would refuse every later start: close it.
            CloseCaptureDevice();
            CaptureStartFailed();
            return;
        }
    }
    CaptureBusy = false;
    if (CaptureLost)
        CaptureBack();
}

void TForm1::ButtonMonitorClick()
{
    MonitorOnly = true;
    ShowActivityState(1);
    ButtonStartRecordClick();
}

void TForm1::ButtonEnregistrerClick()
{
    ButtonStopRecordClick();
    MonitorOnly = false;
    ButtonStartRecordClick();
}

void TForm1::MMWimOpen()
{
    AudioMode = AudioCapturing;
    if (!SpeedButtonAuto->isChecked() && !MonitorOnly)
        SpeedButtonAuto->setEnabled(false);
}

void TForm1::waveInOpened(platform::WaveInDevice* dev)
{
    if (dev == CaptureDevice.get())
        MMWimOpen();
}

void TForm1::waveInData(platform::WaveInDevice* dev, platform::WaveBuffer* block)
{
    if (dev == CaptureDevice.get())
        MMWimData(block);
}

void TForm1::waveInClosed(platform::WaveInDevice*) {}

void TForm1::MenuCarteSonClick()
{
    if (SpeedButtonAuto->isChecked()) {
        ShowRefusal(Text("ReturnToManual"));
        return;
    }
    if (!SoundListsOnly) {
        PanelCarteSon->show();
        PanelCom->hide();
        PanelLPT->hide();
    }
    PanelLastError->clear();
    auto& audio = platform::waveAudio();
    auto fill = [this, &audio](QComboBox* combo, bool input, int selected) {
        const int n = input ? audio.inputCount() : audio.outputCount();
        combo->clear();
        for (int i = 0; i < n; ++i) {
            std::string name;
            const int r = input ? audio.inputName(i, name) : audio.outputName(i, name);
            if (r != platform::AudioOk)
                PanelLastError->setText(PanelLastError->text() + QStringLiteral("Err :%1").arg(r));
            combo->addItem(QString::fromStdString(name));
        }
        if (RadioButtonCarteMoi->isChecked() && selected >= 0 && selected < combo->count())
            combo->setCurrentIndex(selected);
        else
            combo->setCurrentIndex(-1);
    };
    fill(ComboBoxChoixIn, true, WaveInDevice);
    fill(ComboBoxChoixOut, false, WaveOutDevice);
}

void TForm1::BitBtnOKCarteSonClick()
{
    if (RadioButtonCarteMoi->isChecked()
        && (ComboBoxChoixIn->currentText().isEmpty() || ComboBoxChoixOut->currentText().isEmpty())) {
        platform::dialogs().beep();
        return;
    }
    if (RadioButtonCarteWin->isChecked()) {
        if (WaveInDevice == -1 && WaveOutDevice == -1) {
            PanelCarteSon->hide();
            return;
        }
        WaveInDevice = -1;
        WaveOutDevice = -1;
        RestartAudio();
        return;
    }
    const int in = ComboBoxChoixIn->currentIndex();
    const int out = ComboBoxChoixOut->currentIndex();
    if (in >= 0 && out >= 0 && in == WaveInDevice && out == WaveOutDevice) {
        PanelCarteSon->hide();
        return;
    }
    WaveInDevice = in;
    WaveOutDevice = out;
    RestartAudio();
}

void TForm1::RestartAudio()
{
    if (FilePlaying)
        return;
    save_configuration();
    SpeedButtonAuto->setChecked(false);
    TimerRecord.stop();
    TimerSquelch.stop();
    TimerProgress.stop();
    EnableRecordTimeControls(true);
    for (QWidget* w : {ButtonStopRecord, ButtonStopRelecture, ButtonStartRecord, ButtonStartRelecture})
        w->setEnabled(true);
    // Marked first, so that the stop below runs no end-of-over step.
    ShuttingDown = true;
    ButtonStopRecordClick();
    ButtonStopRelectureClick();
    Free_unlock();
    MenuComNoneClick();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    ActivationDone = false;
    FormActivate();
    PanelCarteSon->hide();
    QApplication::restoreOverrideCursor();
    ShuttingDown = false;
}
