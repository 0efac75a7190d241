// Stopping capture and the end of an over: the replay length, the wait for a free channel, and
// the beacon, courtesy message or release that closes a duplex over.
#include "ui/TForm1.h"

#include "automation/MessageRules.h"

#include "core/ReplayMath.h"
#include "platform/Clock.h"

void TForm1::ButtonStopRecordClick()
{
    if (AudioMode != AudioCapturing)
        return;
    ImageRecordOff->show();
    if (!ImageRecordOn->isHidden() && CheckBoxReInit->isChecked())
        TimerReInit.start();
    ImageRecordOn->hide();
    ImageSquelchOff->hide();
    TimerRecord.stop();
    TimerSquelch.stop();
    TimerProgress.stop();
    const bool held = ContinuousRecordingHeld();
    if (!held) {
        if (RecordTimeUsedMs == 0)
            GaugeRecord->setValue(0);
        EnableRecordTimeControls(true);
        MenuMaxRecord->setEnabled(true);
    }
    CtcssPrevLeft = false;
    CtcssPrevRight = false;
    AudioMode = AudioIdle;
    CloseCaptureDevice();
    ProgressBarLeft->setValue(0);
    ProgressBarRight->setValue(0);
    StopRecordAfterClose();
}

void TForm1::StopRecordAfterClose()
{
    if (MonitorOnly)
        return;
    ReplayLength = std::min(ReplayBytesAfterCuts(RecordingLength, SquelchTailMs, TruncateMs), RecordBufferSize);
    ReplaySeconds = ReplaySecondsFor(ReplayLength, ReplayRate);
    if (ReplayLength > 0)
        EditDureeRelecture->setText(QString::number(ReplaySeconds));
    if (!SpeedButtonAuto->isChecked())
        SpeedButtonAuto->setEnabled(true);
    if (MenuDuplex->isChecked() && !ShuttingDown && !StopForOverEnd && !WaitingFreeChannel && !StopForOpening
        && !StopForClosing && !StopForAnnouncement && !DtmfReplyPlaying && !PingPlaying)
        EndOfOverStep(OverEndSite::AfterStop);
}

void TForm1::ButtonArretEnregistrerClick()
{
    if (ContinuousRecordingHeld()) {
        if (StopPressCount == 0) {
            StopPressCount = 1;
        } else {
            StopPressCount = 0;
            ContinuousResume = false;
        }
    }
    if (MenuUnifreq->isChecked() && !MenuFullRecord->isChecked())
        RecordingLength = RecordedBytes;
    ButtonStopRecordClick();
    ButtonMonitorClick();
}

void TForm1::TimerSquelchTimer()
{
    if (ChannelSelector == 0) {
        // The silence that ends a wait for a free channel was never recorded: nothing to cut.
        if (WaitingFreeChannel)
            OverEndedAfterWait = true;
        WaitingFreeChannel = false;
        ClosedDuringOver = false;
    }
    EndedBySquelch = true;
    RecordingLength = RecordedBytes;
    TimerRecordTimer();
}

void TForm1::RestartClosingDelay(bool pingAllowed)
{
    TimerRPT.stop();
    TimerLoopMessage.stop();
    TimerRPT.start();
    if (pingAllowed && CheckBoxPing->isChecked()) {
        TimerLoopMessage.setInterval(messagerules::periodIntervalMs(MessagePeriod[5]));
        TimerLoopMessage.start();
        PingArmed = true;
    }
}

void TForm1::TimerRecordTimer()
{
    TimerRecord.stop();
    if (RepeatMode && !EndedBySquelch) {
        TimerRPTTimer();
        AddToLog(QStringLiteral("TIMEROUT"));
        if (TimerWaitOut.interval() != 0) {
            SavedChannelSelector = ChannelSelector;
            TimerWaitOut.start();
            ImageRPTOut->show();
            ShowActivityState(10);
        }
    }
    if (EndedBySquelch) {
        SquelchTailMs = OverEndedAfterWait ? 0 : TimerSquelch.interval() - 100;
    } else {
        SquelchTailMs = 0;
        RecordingLength = RecordedBytes;
    }
    EndedBySquelch = false;
    OverEndedAfterWait = false;

    if (MenuDuplex->isChecked() && !ImageRecordOn->isHidden()) {
        if (WaitingFreeChannel) {
            ButtonTXOFFClick();
            ClosedDuringOver = false;
            return;
        }
        TimerSquelch.stop();
        ImageSquelchOff->show();
        if (!TimerWaitOut.running())
            ShowActivityState(!ImageRPTOn->isHidden() ? 2 : 6);
        if (CheckBoxReInit->isChecked())
            TimerReInit.start();
        ImageRecordOn->hide();
        if (CheckBoxTone->isChecked() || RepeatMode)
            RestartClosingDelay();
        EndOfOverStep(OverEndSite::OverEnd);
        return;
    }

    if (RepeatMode && WaitingFreeChannel)
        return;
    if (RecordedBytes != 0 && !ImageRecordOn->isHidden() && !TimerSquelch.running())
        ReplayRate = (88200.0 / RecordedBytes) * (RecordLengthMs / 1000.0);
    ReplayLength = ReplayBytesAfterCuts(RecordingLength, SquelchTailMs, 0);
    TimerRecord.stop();
    TimerSquelch.stop();
    EnableRecordTimeControls(true);
    const bool waitForFreeChannel = SpeedButtonAuto->isChecked() && MenuUnifreqWait->isChecked();
    if (waitForFreeChannel && ChannelSelector != 0) {
        WaitingFreeChannel = true;
        ButtonStopRecordClick();
        if (CheckBoxStandby->isChecked() && !EditStandbyFichier->text().isEmpty() && !Muted) {
            FileToPlay = EditStandbyFichier->text();
            PlayOrRelease();
        } else {
            ButtonStartRecordClick();
            if (!TimerWaitOut.running())
                ShowActivityState(9);
        }
        return;
    }
    WaitingFreeChannel = false;
    ButtonStopRecordClick();
    if (Muted && SpeedButtonAuto->isChecked()) {
        SpeedButtonAutoClick();
        platform::DelayWithMessages(200);
        SpeedButtonAutoClick();
    }
    if (SpeedButtonAuto->isChecked()) {
        if (ReplayLength > 0)
            ButtonStartRelectureClick();
        else
            ButtonEnregistrerClick();
    } else {
        ButtonMonitorClick();
        if (ContinuousRecordingHeld())
            RestartRecording = true;
    }
}

bool TForm1::EndOfOverStep(OverEndSite site)
{
    const bool onAir = Tx.OnAir();
    auto stopForOverEnd = [this] {
        StopForOverEnd = true;
        ButtonStopRecordClick();
        StopForOverEnd = false;
    };

    if (CheckBoxBalise->isChecked() && BeaconPending && !Muted) {
        BeaconPending = false;
        const std::uint8_t beaconChannel = BeaconChannel();
        // The turn of the secondary cycle counts here as it does for the period's own beacon.
        const BeaconChoice beacon = NextBeacon();
        bool played = false;
        if (beacon.source == BeaconSource::HourAnnouncement) {
            ChannelSelector = beaconChannel;
            StartHourBeaconDirect();
            played = true;
        } else if (beacon.source == BeaconSource::SpeakingClock) {
            ChannelSelector = beaconChannel;
            StartClockProgramDirect();
            played = true;
        } else {
            FileToPlay = beacon.file;
            if (CheckBoxBalise2->isChecked() && RadioButtonB2Wave->isChecked() && CheckBoxBaliseRelais->isChecked()
                && CheckBoxB2Forcer->isChecked()) {
                FileToPlay = EditBalise2Fichier->text();
                Beacon2Counter = SpinEditRecurrenceBalise2->value();
            }
            // A beacon without a file, or one the player could not start, plays nothing; the
            // over then ends as if none were due, so the transmitter is never left keyed.
            if (!FileToPlay.isEmpty()) {
                if (site == OverEndSite::AfterStop) {
                    ChannelSelector = beaconChannel;
                    ButtonTXONClick();
                } else if (site == OverEndSite::OverEnd) {
                    stopForOverEnd();
                    KeepTxAfterPlay = onAir && RepeatMode;
                    if (KeepTxAfterPlay) {
                        TimerRPT.stop();
                        TimerLoopMessage.stop();
                        PingArmed = false;
                    }
                }
                ChannelSelector = beaconChannel;
                ButtonPlayWaveClick();
                played = FilePlaying;
            }
        }
        if (played) {
            AdvanceBeaconCycle();
            if (site == OverEndSite::OverEnd)
                ClosedDuringOver = false;
            return true;
        }
    }

    bool kBlocked = Muted || MuteMessageStarting;
    if (site == OverEndSite::AfterStop)
        kBlocked = kBlocked || StopByAutoTone || KInhibitedThisOver;
    else if (site == OverEndSite::OverEnd)
        kBlocked = kBlocked || ClosedDuringOver || TimerWaitOut.running() || KInhibitedThisOver;
    if (CheckBoxTransmettre->isChecked() && !EditFichierTransmettre->text().isEmpty() && !kBlocked) {
        // On the steady clock: setting the computer's time must not take the message away.
        const std::int64_t now = platform::clock().monotonicMs();
        const bool tooSoon = LastKTime && SpinEditAntiBouclage->value() * 1000LL >= now - *LastKTime;
        LastKTime = now;
        if (!tooSoon) {
            FileToPlay = EditFichierTransmettre->text();
            if (site == OverEndSite::OverEnd) {
                stopForOverEnd();
                KeepTxAfterPlay = RepeatMode && AutoModeShown();
                LastOverChannels = ChannelSelector;
                ChannelSelector = MenuUnifreq->isChecked() ? 3 : SavedChannelSelector;
            }
            if (MenuDuplexRepeTrans->isChecked() && site != OverEndSite::AfterReplay) {
                SavedChannelSelector = ChannelSelector;
                if (CheckBoxTransmettreBIS->isChecked() && !MessagePath[1].isEmpty()
                    && ((MenuPrioriteGauche->isChecked() && !(SavedChannelSelector & 2))
                        || (MenuprioriteDroit->isChecked() && !(SavedChannelSelector & 1))))
                    FileToPlay = MessagePath[1];
                ChannelSelector = 3;
                ButtonTXONClick();
                ChannelSelector = SavedChannelSelector;
            }
            // A message the player refused or could not use has no end of its own to release
            // the transmitter: the site's release does it.
            const bool smeter = CheckBoxSignal->isChecked() && !SmeterValue.isEmpty();
            return PlayOrRelease([this, site] { OverEndSiteRelease(site); },
                                 smeter ? &TForm1::ButtonPlaySignalClick : &TForm1::ButtonPlayWaveClick);
        }
    }
    OverEndSiteRelease(site);
    return false;
}

void TForm1::OverEndSiteRelease(OverEndSite site)
{
    switch (site) {
    case OverEndSite::AfterStop:
        if (!FilePlaying)
            ButtonTXOFFClick();
        break;
    case OverEndSite::OverEnd: OverEndRelease(); break;
    case OverEndSite::AfterReplay: EndOfPlaySteps(); break;
    }
}

void TForm1::OverEndRelease()
{
    if (!FilePlaying) {
        if (!RepeatMode) {
            ButtonTXOFFClick();
        } else if (!TimerWaitOut.running()) {
            ChannelSelector = KeptTxSelector();
            ButtonTXONClick();
        }
    }
    ResumeCaptureAfterPlay = false;
    MonitorOnly = false;
    ClosedDuringOver = false;
    TimerRecord.stop();
    TimerProgress.stop();
    GaugeRecord->setValue(100);
    if (SpeedButtonAuto->isChecked()) {
        ButtonStartRecordClick();
    } else {
        ReleaseAndListen();
    }
}

std::uint8_t TForm1::KeptTxSelector() const
{
    if (MenuDuplexRepeTrans->isChecked() && MenuPrioriteGauche->isChecked())
        return 2;
    if (MenuDuplexRepeTrans->isChecked() && MenuprioriteDroit->isChecked())
        return 1;
    return SavedChannelSelector;
}

bool TForm1::ContinuousRecordingHeld() const
{
    return MenuUnifreq->isChecked() && !AutoModeShown() && ContinuousResume;
}

void TForm1::EnableRecordTimeControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{UpDownDelaiRecord, UpDownDureeRecord, EditDelaiRecord, EditDureeRecord})
        w->setEnabled(on);
}

void TForm1::EditDureeRecordChange()
{
    TimerRecord.setInterval(UpDownDureeRecord->position() * 1000);
    RecordLengthMs = TimerRecord.interval();
}

void TForm1::UpDownDelaiRecordClick()
{
    EditDelaiRecord->setText(QString::number(UpDownDelaiRecord->position() / 1000.0));
}

void TForm1::EditDelaiRecordChange()
{
    TimerSquelch.setInterval(UpDownDelaiRecord->position());
    if (TimerSquelch.enabled()) {
        TimerSquelch.stop();
        TimerSquelch.start();
    }
}

void TForm1::MenuTroncatureClick(int n)
{
    if (n < 0 || n > 10)
        return;
    MenuTroncature[static_cast<std::size_t>(n)]->setChecked(true);
    TruncateMs = 100 * n;
}

void TForm1::MenuFullRecordClick() { MenuFullRecord->setChecked(!MenuFullRecord->isChecked()); }
