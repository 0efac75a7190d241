// The window's side of the tone engine: levels, the device's open, refill and close, start and stop.
#include "companions/sinefont/MainForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace sinefont {

void TForm1::UpdateLevels()
{
    Synth.LeftGain = 0;
    Synth.RightGain = 0;
    if (chkLeft->isChecked()) {
        Synth.LeftGain = static_cast<double>(DbToGain(tkbLeftLevel->value()));
        lblLeftLevel->setText(QLatin1Char('-') + QString::number(tkbLeftLevel->value()));
    } else {
        lblLeftLevel->setText(QStringLiteral("Off"));
    }
    if (chkRight->isChecked()) {
        Synth.RightGain = static_cast<double>(DbToGain(tkbRightLevel->value()));
        lblRightLevel->setText(QLatin1Char('-') + QString::number(tkbRightLevel->value()));
    } else {
        lblRightLevel->setText(QStringLiteral("Off"));
    }
    // Not restarted by a running burst of changes: the tables follow 1 s after the first one.
    Timer1.setEnabled(true);
}

void TForm1::Timer1Timer()
{
    Timer1.setEnabled(false);
    if (Synth.invalidateChangedGains())
        RestartIfPlaying();
}

void TForm1::SpinEditCorrectionChange()
{
    Synth.CorrectionFactor = static_cast<long double>(SpinEditCorrection->value()) / 1000.0L + 1.0L;
}

void TForm1::EnsureSineTables() { Synth.EnsureSineTables(DtmfKey > 0); }

void TForm1::RestartIfPlaying()
{
    if (TonePlaying)
        StartPlayback();
}

void TForm1::StartPlayback()
{
    if (TonePlaying)
        StopPlayback();
    if (DtmfKey > 0) {
        const auto& pair = DtmfPairs[static_cast<std::size_t>(DtmfKey)];
        Tone1Frequency = pair.row;
        Tone2Frequency = pair.column;
        EditDTMF->setFocus();
        EditDTMF->setText(EditDTMF->text() + QLatin1Char(DtmfKeyChars[static_cast<std::size_t>(DtmfKey)]));
        EditDTMF->deselect();
        EditDTMF->setCursorPosition(static_cast<int>(EditDTMF->text().size()));
    } else if (ToneCode == 0) {
        double f = 0;
        if (!parseDecimal(edtF1->text().toStdString(), f))
            return;
        if (!playableFrequency(f, Synth.CorrectionFactor)) {
            platform::dialogs().messageBox(
                QStringLiteral("Frequency too high!\r\nThe sound card plays tones below %1 Hz, corrective factor included.")
                    .arg(kSampleRate / 2),
                QStringLiteral("Warning"), platform::Dialogs::Ok, platform::Dialogs::Warning);
            return;
        }
        Tone1Frequency = f;
    } else if (ToneCode == 1750) {
        Tone1Frequency = 1750.0;
    } else if (ToneCode >= 1 && ToneCode <= 50) {
        Tone1Frequency = CtcssTones[static_cast<std::size_t>(ToneCode)];
    } else {
        return;
    }
    // The last device is still closing (a start from inside a stop's wait): one device at a time.
    if (WaveOut)
        return;
    Synth.resetPhases();
    ToneStopping = false;
    closeRequested_ = false;
    deviceOpened_ = false;
    inFlight_ = 0;
    retired_.reset();
    const int rc = platform::waveAudio().openOutput(-1, OutputFormat, this, WaveOut);
    if (rc != platform::AudioOk) {
        TonePlaying = false;
        WaveOut.reset();  // nothing was open: see above
        QString text;
        if (rc == platform::AudioBadFormat)
            text = QStringLiteral("Sorry, your sound card does not accept the mode\r\nstereo, 16-bit, ")
                   + QLocale().toString(44.1, 'f', 1) + QStringLiteral("KHz audio");
        else
            text = QStringLiteral("Error on opening sound card\r")
                   + QString::fromStdString(MmErrorText(static_cast<std::uint16_t>(rc)));
        platform::dialogs().messageBox(text, QStringLiteral("Warning"), platform::Dialogs::Ok,
                                       platform::Dialogs::Warning);
        return;
    }
    TonePlaying = true;
    edtF1->setEnabled(false);
    ToneDeviceClosed = false;
}

void TForm1::OnWaveOutOpen()
{
    deviceOpened_ = true;
    btnStart->setText(QStringLiteral("&STOP"));
    EnsureSineTables();
    for (int i = 0; i < 2; ++i) {
        auto& h = WaveHeaders[static_cast<std::size_t>(i)];
        h = platform::WaveBuffer{};
        h.data = reinterpret_cast<std::uint8_t*>(OutputBuffers[static_cast<std::size_t>(i)].data());
        h.loops = 1;
    }
    SetBufferLengths();
    BuffersDone = 0;
    BuffersWritten = 0;
    for (auto& h : WaveHeaders) {
        WaveOut->prepare(&h);
        FillAndWrite(h);
    }
    ImageLEDON->show();
    ImageLedOFF->hide();
    // Stopped before the device had opened: nothing was queued that could bring the close.
    if (ToneStopping && inFlight_ == 0)
        closeDevice();
}

void TForm1::SetBufferLengths()
{
    EnsureSineTables();
    synthDtmf_ = DtmfKey > 0;
    synthTone1_ = Tone1Frequency;
    if (synthDtmf_)
        synthTone2_ = Tone2Frequency;
    const auto len = static_cast<std::uint32_t>(BufferLengthMs * kSampleRate / 1000 * 4);
    for (auto& h : WaveHeaders)
        h.bufferLength = len;
}

void TForm1::FillAndWrite(platform::WaveBuffer& h)
{
    if (ToneStopping)
        return;
    Synth.fill(reinterpret_cast<std::int16_t*>(h.data), static_cast<int>(h.bufferLength / 4), synthDtmf_,
               synthTone1_, synthTone2_);
    if (WaveOut->write(&h) == platform::AudioOk)
        ++inFlight_;
    ++BuffersWritten;
}

void TForm1::closeDevice()
{
    if (closeRequested_ || !WaveOut)
        return;
    closeRequested_ = true;
    WaveOut->reset();
    WaveOut->close();
}

void TForm1::OnWaveOutDone(platform::WaveBuffer* header)
{
    ++BuffersDone;
    if (inFlight_ > 0)
        --inFlight_;
    if (closeRequested_)
        return;
    if (!ToneStopping)
        FillAndWrite(*header);
    else
        closeDevice();
}

void TForm1::OnWaveOutFailed()
{
    if (!WaveOut || closeRequested_)
        return;
    ToneStopping = true;
    TonePlaying = false;
    MMTimerDuree.setEnabled(false);
    // Every buffer is back with the failure: the close message returns the window to idle.
    inFlight_ = 0;
    closeDevice();
}

void TForm1::OnWaveOutClose()
{
    if (!WaveOut)
        return;
    for (auto& h : WaveHeaders)
        WaveOut->unprepare(&h);
    btnStart->setText(QStringLiteral("&Start"));
    edtF1->setEnabled(true);
    ImageLedOFF->show();
    ImageLEDON->hide();
    retired_ = std::move(WaveOut);
    ToneDeviceClosed = true;
}

void TForm1::StopPlayback()
{
    if (!TonePlaying)
        return;
    ToneStopping = true;
    ToneDeviceClosed = false;
    WaveOut->reset();
    TonePlaying = false;
    // Nothing left in the device that would bring a buffer back and, with it, the close.
    if (deviceOpened_ && inFlight_ == 0)
        closeDevice();
    while (!ToneDeviceClosed)
        platform::DelayWithMessages(1);
}

} // namespace sinefont
