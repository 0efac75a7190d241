// The open repeater, block by block: which channels carry a signal, the start of an over, and
// an over that goes on or falls silent.
#include "ui/TForm1.h"

#include <algorithm>
#include <cmath>

QString TForm1::OverChannelDecision(bool duringOver)
{
    ReadSignalSource(duringOver);
    PanelCTCSS->setText(QStringLiteral("---"));
    QString left;
    if (CheckBoxTone->isChecked() && UpDownToneFrequency->position() < 300) {
        // Sub-audible gate: a channel stays active only while its tone is heard.
        DtmfKeyInBlock.clear();
        auto gate = [this](std::uint8_t bit, bool isLeft) {
            if ((ChannelSelector & bit) && LevelReachesSlider(isLeft)) {
                ToneDetected = false;
                AnalyseChannelForTone(isLeft);
                SubAudibleRule(isLeft, true);
                ToneDetected = false;
            } else {
                ChannelSelector = static_cast<std::uint8_t>(ChannelSelector & ~bit);
            }
        };
        gate(2, true);
        left = DtmfKeyInBlock;
        gate(1, false);
    } else if (CheckBoxDTMF->isChecked() || CheckBoxDTMFDroit->isChecked()) {
        DtmfKeyInBlock.clear();
        if (LevelReachesSlider(true) && CheckBoxDTMF->isChecked())
            AnalyseBlock(AnalysisLeft);
        left = DtmfKeyInBlock;
        if (LevelReachesSlider(false) && CheckBoxDTMFDroit->isChecked())
            AnalyseBlock(AnalysisRight);
    } else {
        return left;
    }
    DropConflictingDtmfKeys(left);
    return left;
}

void TForm1::OverIdentStep()
{
    if (!MenuUnifreq->isChecked() && Tx.OnAir() && RepeaterOpen && CheckBoxIdent->isChecked()) {
        TimerIdent.setInterval(SpinEditPeriodIdent->value() * 1000);
        TimerIdent.start();
    }
}

void TForm1::OverStep()
{
    if (ImageRecordOn->isHidden()) {
        QString left = OverChannelDecision(false);
        // Mixed modes: the transponder channel keys the other transmitter, the repeater channel both.
        if (MenuPrioriteGauche->isChecked())
            ChannelSelector = ChannelSelector == 1 ? 2 : ChannelSelector == 2 ? 3 : ChannelSelector;
        if (MenuprioriteDroit->isChecked())
            ChannelSelector = ChannelSelector == 1 ? 3 : ChannelSelector == 2 ? 1 : ChannelSelector;
        SavedChannelSelector = ChannelSelector;
        CollectBlockDtmfKey(left);
        if (ChannelSelector != 0 && !TimerWaitOut.running()) {
            OverStart();
        } else {
            ChannelSelector = 0;
            RecordedBytes = 0;
        }
        OverIdentStep();
        if (RepeaterOpen && ChannelSelector == 0 && RepeatMode && MenuDetectionRadio->isChecked()
            && CheckBoxTone->isChecked() && UpDownToneFrequency->position() < 300 && !LevelReachesSlider(true)
            && !LevelReachesSlider(false) && !TimerRPT.running())
            TimerRPT.start();
        return;
    }

    QString left = OverChannelDecision(true);
    CollectBlockDtmfKey(left);
    if (ChannelSelector != 0) {
        SavedChannelSelector = ChannelSelector;
        TimerSquelch.stop();
        TimerRPT.stop();
        TimerLoopMessage.stop();
        PingArmed = false;
        const bool onRepeaterChannel = (MenuPrioriteGauche->isChecked() && (ChannelSelector & 2))
                                       || (MenuprioriteDroit->isChecked() && (ChannelSelector & 1));
        if (MenuDuplexRepeTrans->isChecked() && MenuPriorite->isChecked() && !Tx.Shows(TxImage::ImageTXOn)
            && onRepeaterChannel) {
            if (!SkipPriorityKeyOnce) {
                ChannelSelector = 3;
                if (!WaitingFreeChannel)
                    ButtonTXONClick();
            } else {
                SkipPriorityKeyOnce = false;
            }
        }
        OverIdentStep();
    } else {
        if (!TimerSquelch.running())
            TimerSquelch.start();
        if (MenuUnifreq->isChecked() && !AutoModeShown() && MenuFullRecord->isChecked())
            ContinuousResume = true;
    }
}

void TForm1::OverStart()
{
    TimerRecord.stop();
    // A continuous recording resumes behind the recording held: the block's copy already put
    // this block there.
    const bool resume = ContinuousRecordingHeld();
    if (!resume) {
        ProgressTicks = 0;
        GaugeRecord->setValue(100);
    }
    ContinuousResume = false;
    SavedChannelSelector = ChannelSelector;

    const bool offTransponder = RepeatMode && CheckBoxStandByOffTRSP->isChecked();
    const bool timeOutOption = RepeatMode && CheckBoxStandby->isChecked();
    const bool startTimer = MenuUnifreq->isChecked() || (timeOutOption && (!offTransponder || SavedChannelSelector == 3));
    if (startTimer) {
        const int length = UpDownDureeRecord->position();
        int interval = length * 1000;
        if (RecordTimeUsedMs > 0) {
            // Time already used by this over before an identification interrupted it.
            interval = std::max(1000, length * 1000 - RecordTimeUsedMs);
            const double tick = TimerProgress.interval() / 1000.0;
            const int gaugeLength = length == 0 ? 10 : length;
            GaugeRecord->setValue(std::clamp(100 - static_cast<int>(std::nearbyint(RecordTimeUsedMs * tick / gaugeLength)), 0, 100));
            ProgressTicks = static_cast<int>(std::nearbyint(RecordTimeUsedMs / 100.0));
        } else {
            ProgressTicks = 0;
            GaugeRecord->setValue(100);
        }
        RecordTimeUsedMs = 0;
        TimerRecord.setInterval(interval);
        TimerRecord.start();
        LabelDureeRecord->setEnabled(true);
        LabelDureeMaxRecord->setEnabled(true);
    } else if (!(timeOutOption && offTransponder)) {
        LabelDureeRecord->setEnabled(false);
        LabelDureeMaxRecord->setEnabled(false);
    }

    if (MenuDuplex->isChecked())
        ButtonTXONClick();

    TimerProgress.stop();
    if (TimerRecord.enabled())
        TimerProgress.start();
    MenuMaxRecord->setEnabled(false);
    TimerSquelch.stop();
    TimerRPT.stop();
    TimerLoopMessage.stop();
    PingArmed = false;
    EnableRecordTimeControls(false);
    ShowActivityState(3);
    ImageRecordOn->show();

    if (RepeatMode && CheckBoxKoffTrsp->isChecked()
        && ((MenuPrioriteGauche->isChecked() && Tx.Shows(TxImage::ImageTXOnLeft))
            || (MenuprioriteDroit->isChecked() && Tx.Shows(TxImage::ImageTXOnRight))))
        KInhibitedThisOver = true;

    SmeterHold = false;
    if (CheckBoxTransmettre->isChecked() && CheckBoxSignal->isChecked() && TcpClientConnected && !Muted
        && !MuteMessageStarting) {
        SmeterHold = true;
        SmeterValue.clear();
        SmeterReply.clear();
        if (RadioSourceChannels == 2)
            MenuTCPIPSignalLClick();
        else if (RadioSourceChannels == 1)
            MenuTCPIPSignalRClick();
        else if (RadioSourceChannels == 3) {
            if (MenuDuplexRepeater->isChecked() || MenuUnifreq->isChecked() || MenuPrioriteGauche->isChecked())
                MenuTCPIPSignalLClick();
            else if (MenuprioriteDroit->isChecked())
                MenuTCPIPSignalRClick();
        }
    }

    ImageRecordOff->hide();
    ImageSquelchOff->hide();
    TimerReInit.stop();
}
