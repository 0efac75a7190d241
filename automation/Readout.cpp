// The frequency and S-meter values of the radio-control program, spoken on the air one short
// wave file after another, the transmitter kept keyed between the files of one read-out.
#include <QDir>

#include "automation/ReadoutText.h"
#include "ui/ProgramFiles.h"
#include "ui/TForm1.h"

namespace {

// A timer at this interval takes a new reply; at the other one it steps to the next file.
constexpr int kNewReplyMs = 1000;
constexpr int kStepMs = 50;

void stepAgain(platform::Timer& t)
{
    t.stop();
    t.setInterval(kStepMs);
    t.start();
}

// While the player is taken the timer comes back in a step; true then.
bool waitForPlayer(const TForm1& f, platform::Timer& t)
{
    if (!f.ReadoutPlayerBusy())
        return false;
    stepAgain(t);
    return true;
}

} // namespace

void TForm1::buildReadoutControls()
{
    TimerIPReadFreq.onTimer = [this] { TimerIPReadFreqTimer(); };
    TimerIPReadSignal.onTimer = [this] { TimerIPReadSignalTimer(); };
    TimerIPReadFreq.setInterval(kNewReplyMs);
    TimerIPReadSignal.setInterval(kNewReplyMs);
    TimerIPReadSignal.start();
    // Shown only by its hidden menu item.
    PanelSimuSignal->hide();
    connect(MenuSimuSRadio, &QAction::triggered, this, [this] { MenuSimuSRadioClick(); });
    connect(ButtonPlaySignal, &QPushButton::clicked, this, [this] { ButtonPlaySignalClick(); });
}

QString TForm1::ReadoutFile(const QString& name)
{
    return QDir(ProgramFolder()).filePath(QString::fromLatin1(readout::kFolder) + QLatin1Char('/') + name);
}

bool TForm1::ReadoutPlayerBusy() const
{
    // The player would refuse, or drop the file, in each of these.
    return FilePlaying || KeyingForPlay || KeyingForReplay || HourAnnouncementAwaited || AudioMode == AudioPlaying;
}

bool TForm1::ReadoutUnderWay() const
{
    const bool frequency = (FreqIndex != 0 || ScanningPending) && TimerIPReadFreq.running();
    const bool smeter = SmeterIndex != 0 && !SmeterValue.isEmpty() && TimerIPReadSignal.running();
    return frequency || smeter;
}

bool TForm1::ReadoutKeepsTransmitter()
{
    // A read-out cut short (a request in between, a reply that says nothing) has no next file
    // to release the transmitter after it.
    if (ReadoutContinues && ReadoutUnderWay())
        return true;
    ReadoutContinues = false;
    return false;
}

void TForm1::EndIdleReadout()
{
    if (!ReadoutContinues || ReadoutPlayerBusy() || ReadoutUnderWay())
        return;
    ReadoutContinues = false;
    EndOfPlaySteps();
}

void TForm1::PlayReadoutFile(const QString& name, bool last, bool frequency)
{
    ReadoutContinues = !last;
    // Under way while the file starts: one that does not start keeps the transmitter for the
    // next file, and after the last one the player's own release runs.
    if (!last)
        stepAgain(frequency ? TimerIPReadFreq : TimerIPReadSignal);
    FileToPlay = ReadoutFile(name);
    if (frequency)
        PlayFileNowResetChannel();
    else
        PlayFileNow();
}

void TForm1::PlayScanning(bool last) { PlayReadoutFile(QString::fromLatin1(readout::kScanningFile), last, true); }

void TForm1::TimerIPReadFreqTimer()
{
    FrequencyReadoutTick();
    EndIdleReadout();
}

void TForm1::FrequencyReadoutTick()
{
    const bool newReply = TimerIPReadFreq.interval() == kNewReplyMs;
    TimerIPReadFreq.stop();
    if (newReply) {
        if (!readout::IsFrequencyReply(FrequencyReply) || readout::IsSilentFrequency(FrequencyReply))
            return;
        if (readout::IsScanningFrequency(FrequencyReply)) {
            if (!ReadoutPlayerBusy()) {
                PlayScanning(true);
            } else {
                ScanningPending = true;
                stepAgain(TimerIPReadFreq);
            }
            return;
        }
        const QString digits = readout::SpokenDigits(FrequencyReply);
        // Nothing to say: the timer stays idle for the next reply.
        if (digits.isEmpty()) {
            FreqIndex = 0;
            return;
        }
        ReadoutDigits = digits;
        PanelLastError->setText(ReadoutDigits);
        FreqIndex = 1;
        FrequencyReadoutStep();
        return;
    }
    if (waitForPlayer(*this, TimerIPReadFreq))
        return;
    if (ScanningPending) {
        ScanningPending = false;
        // Between two files of a read-out the transmitter stays keyed for the next one.
        PlayScanning(FreqIndex == 0);
    }
    if (FreqIndex == 0)
        return;
    FrequencyReadoutStep();
}

void TForm1::FrequencyReadoutStep()
{
    const int i = FreqIndex;
    const int length = static_cast<int>(ReadoutDigits.size());
    if (length == 0) {
        stepAgain(TimerIPReadFreq);
        return;
    }
    if (!ReadoutPlayerBusy()) {
        QString name;
        if (i <= length) {
            name = readout::DigitFile(ReadoutDigits[i - 1]);
        } else {
            // The state of the channel that is not the repeater's.
            const bool otherInhibited = MenuprioriteDroit->isChecked() ? MenuInhibGauche->isChecked() : MenuInhibDroit->isChecked();
            name = QString::fromLatin1(otherInhibited ? readout::kStateOffFile : readout::kStateOnFile);
        }
        FreqIndex = i + 1;
        PlayReadoutFile(name, i > length, true);
    }
    if (FreqIndex > length + 1)
        FreqIndex = 0;
    else
        stepAgain(TimerIPReadFreq);
}

void TForm1::TimerIPReadSignalTimer()
{
    SmeterReadoutTick();
    EndIdleReadout();
}

void TForm1::SmeterReadoutTick()
{
    const bool newReply = TimerIPReadSignal.interval() == kNewReplyMs;
    TimerIPReadSignal.stop();
    if (newReply) {
        SmeterValue = SmeterReply.left(2);
        if (!SmeterValue.isEmpty())
            PanelLastError->setText(SmeterValue);
        if (SmeterHold)
            return;
        SmeterIndex = 1;
        SmeterReadoutStep();
        return;
    }
    if (waitForPlayer(*this, TimerIPReadSignal))
        return;
    if (SmeterIndex == 0)
        return;
    SmeterReadoutStep();
}

void TForm1::SmeterReadoutStep()
{
    const int i = SmeterIndex;
    if (SmeterValue.isEmpty() || !ImageRecordOn->isHidden()) {
        stepAgain(TimerIPReadSignal);
        return;
    }
    // "S" and the digit. A value without a digit says nothing: the letter alone means nothing
    // on the air, and the timer stays idle for the next reply.
    const QString digit = SmeterValue.size() >= 2 ? readout::DigitFile(SmeterValue[1]) : QString();
    if (digit.isEmpty()) {
        SmeterIndex = 0;
        TimerIPReadSignal.setInterval(kNewReplyMs);
        return;
    }
    const int count = 2;
    if (i > count) {
        SmeterIndex = 0;
        return;
    }
    if (!ReadoutPlayerBusy()) {
        SmeterIndex = i + 1;
        PlayReadoutFile(i == 1 ? QString::fromLatin1(readout::kLetterSFile) : digit, i >= count, false);
    }
    if (SmeterIndex > count) {
        SmeterIndex = 0;
        // As after the digit: a reply that nobody asked for is only kept.
        TimerIPReadSignal.setInterval(kStepMs);
    } else {
        stepAgain(TimerIPReadSignal);
    }
}

void TForm1::ButtonPlaySignalClick()
{
    if (SmeterValue.isEmpty())
        return;
    TimerIPReadSignal.stop();
    TimerIPReadSignal.setInterval(kStepMs);
    SmeterIndex = 1;
    TimerIPReadSignalTimer();
    SmeterHold = false;
}

void TForm1::MenuSimuSRadioClick() { PanelSimuSignal->show(); }
