// DTMF commands on the main window: the code entry fed block by block, the lookup in the code
// list, the numbered actions, and the station's acknowledgement and refusal.
#include "ui/TForm1.h"

#include <QListWidget>
#include <QLocale>
#include <algorithm>

#include "automation/DtmfActions.h"
#include "ui/ControlAccess.h"
#include "ui/SequenceWindows.h"

void TForm1::buildDtmfCommandControls()
{
    connect(MenuSimuDTMF, &QAction::triggered, this, [this] { SimuDtmfClick(); });
    connect(MenuQuitDTMF, &QAction::triggered, this, [this] { QuitDTMFClick(); });
    connect(MenuOuvrirRPT, &QAction::triggered, this, [this] { OuvrirRptClick(); });
    connect(ButtonSimuDTMF, &QPushButton::clicked, this, [this] { ButtonSimuDTMFClick(); });
}

// ---------------------------------------------------------------- key entry

int TForm1::LongestDtmfRowCode() const
{
    qsizetype longest = 0;
    for (int i = 1; i < ListBoxCodesDTMF->count(); ++i)
        longest = std::max(longest, dtmfcode::RowCode(ListBoxCodesDTMF->item(i)->text()).size());
    return static_cast<int>(longest);
}

void TForm1::CollectDtmfKey()
{
    TakeDtmfKey(false);
    KeysInjectedSinceBlock = false;
}

void TForm1::TakeDtmfKey(bool separateKey)
{
    const int maxLength = DtmfKeyInBlock.isEmpty() ? 0 : dtmfcode::MaxCodeLength(LongestDtmfRowCode());
    switch (dtmfcode::TakeKey(DtmfEntry, DtmfKeyInBlock, maxLength, separateKey)) {
    case dtmfcode::KeyStep::Changed:
        PanelDTMFCourant->setText(DtmfCode);
        if (!ServerBridgeDisabled)
            SendLineToClients(DtmfKeyInBlock);
        break;
    case dtmfcode::KeyStep::Try:
        ExecuteDtmfCode();
        break;
    case dtmfcode::KeyStep::Abandoned:
        PanelDTMFCourant->clear();
        PlayNackDtmf();
        break;
    case dtmfcode::KeyStep::None:
        break;
    }
}

void TForm1::ButtonSimuDTMFClick()
{
    // The text is this click's key only: keys given before it are already in the code.
    DtmfKeyInBlock = EditCodeDTMF->text();
    bool runnerSending = FormReInit && FormReInit->SendingKeys;
    for (std::size_t i = 1; i < FormPlan.size(); ++i)
        runnerSending = runnerSending || (FormPlan[i] && FormPlan[i]->SendingKeys);
    if (!runnerSending)
        EditCodeDTMF->setFocus();
    const bool key = !DtmfKeyInBlock.isEmpty();
    TakeDtmfKey(key && KeysInjectedSinceBlock);
    if (key)
        KeysInjectedSinceBlock = true;
    DtmfKeyInBlock.clear();
}

void TForm1::SimuDtmfClick() { ButtonSimuDTMF->show(); }

void TForm1::QuitDTMFClick() { ButtonSimuDTMF->hide(); }

void TForm1::OuvrirRptClick() { OpenRepeaterOn(3); }

void TForm1::OpenRepeaterOn(std::uint8_t channels)
{
    if (RepeaterOpen)
        return;
    ChannelSelector = channels;
    OpenRepeater();
}

// ---------------------------------------------------------------- answers

void TForm1::PlayNackDtmf()
{
    if (CheckBoxNACK->isChecked() && !MessagePath[2].isEmpty())
        PlayReplyMessage(2, DtmfReplyPlaying);
}

void TForm1::AckDtmfCommand()
{
    const bool playingBefore = FilePlaying;
    PlayAckDtmf();
    // The marks serve the end of an acknowledgement that keeps the transmitter keyed; left for
    // one that never played, or that releases anyway, they would release it at some later play.
    if (playingBefore || !FilePlaying || !KeepTxAfterPlay) {
        UnkeyAfterAckClose = false;
        UnkeyAfterAckTone = false;
    }
}

// ---------------------------------------------------------------- lookup and dispatch

void TForm1::ExecuteDtmfCode()
{
    const int rows = ListBoxCodesDTMF->count();
    if (rows <= 1)
        return;
    for (int i = 1; i < rows; ++i) {
        const QString row = ListBoxCodesDTMF->item(i)->text();
        const QString code = dtmfcode::RowCode(row);
        if (code.isEmpty() || code != DtmfCode)
            continue;
        const QString rememberedCode = DtmfCode;
        const int rememberedSilence = DtmfSilentBlocks;
        // Emptied first: an action that pumps messages may bring the next key.
        DtmfCode.clear();
        DtmfSilentBlocks = 0;
        const std::optional<int> number = dtmfcode::RowAction(row);
        if (!number)
            return;
        AddToLog(QStringLiteral("Code ") + row);
        const dtmfcode::Action* action = dtmfcode::FindAction(*number);
        if (!action)
            return;
        if (action->kind == dtmfcode::ActionKind::Value || action->kind == dtmfcode::ActionKind::ValueInManual) {
            if (action->kind == dtmfcode::ActionKind::ValueInManual && SpeedButtonAuto->isChecked())
                return;
            DtmfPendingCode = rememberedCode;
            DtmfPendingAction = *number;
            DtmfCode = rememberedCode;
            DtmfSilentBlocks = rememberedSilence;
            return;
        }
        PerformDtmfAction(*action, row);
        return;
    }

    if (DtmfPendingAction == 0)
        return;
    const dtmfcode::ValueRead read = dtmfcode::ReadValue(DtmfCode, DtmfPendingCode);
    if (read.step == dtmfcode::ValueStep::Wait)
        return;
    if (read.step == dtmfcode::ValueStep::Drop) {
        DtmfPendingCode.clear();
        DtmfPendingAction = 0;
        return;
    }
    const dtmfcode::Action* action = dtmfcode::FindAction(DtmfPendingAction);
    DtmfEntry = dtmfcode::Entry{};
    if (!action)
        return;
    ApplyDtmfValue(*action, read.value);
    AckDtmfCommand();
}

void TForm1::ApplyDtmfValue(const dtmfcode::Action& action, int value)
{
    if (action.number == 25) {
        UpDownDelaiRecord->setPosition(dtmfcode::SilenceDelayMs(value));
        QString seconds = QString::number(UpDownDelaiRecord->position() / 1000.0);
        seconds.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
        EditDelaiRecord->setText(seconds);
        return;
    }
    if (action.number == 81)
        MessageIndexEdited = 5;  // the loop period edited is the ping's
    controls::setNumber(FindControl(action.window, action.control), value);
}

void TForm1::PerformDtmfAction(const dtmfcode::Action& action, const QString& row)
{
    using K = dtmfcode::ActionKind;
    QObject* control = action.control ? FindControl(action.window, action.control) : nullptr;
    const bool autoOn = SpeedButtonAuto->isChecked();
    const bool wanted = action.state != 0;
    bool done = true;
    switch (action.kind) {
    case K::Click:
        controls::clickFromCode(control);
        break;
    case K::LeaveAuto:
        done = autoOn;
        if (done) {
            SkipPriorityKeyOnce = true;
            controls::clickFromCode(control);
        }
        break;
    case K::ClickInManual:
        done = !autoOn;
        if (done)
            controls::clickFromCode(control);
        break;
    case K::SetBox:
        done = controls::isChecked(control) != wanted;
        if (done)
            controls::setChecked(control, wanted);
        break;
    case K::ClickToState:
        done = controls::isChecked(control) != wanted;
        if (done)
            controls::clickFromCode(control);
        break;
    case K::Flag:
        (qstrcmp(action.control, "ServerBridgeDisabled") == 0 ? ServerBridgeDisabled : KeepAliveStopped) = wanted;
        break;
    case K::OpenRepeater:
        OpenRepeaterOn(static_cast<std::uint8_t>(action.state));
        break;
    case K::CloseRepeater:
        CloseWithoutTimeout = true;
        UnkeyAfterAckClose = true;
        TimerRPTTimer();
        break;
    case K::EndOver:
        UnkeyAfterAckClose = true;
        TimerRecordTimer();
        break;
    case K::ToneOn:
        if (CheckBoxTone->isChecked())
            return;
        ToneChangeByDtmf = true;
        UnkeyAfterAckTone = true;
        CheckBoxTone->setChecked(true);
        AckDtmfCommand();
        ToneChangeByDtmf = false;
        return;
    case K::SendSequence: {
        const int bit = 1 << action.state;
        if (RunningSequences == 0 && !(SequenceStartByCommand & bit)) {
            SequenceStartByCommand |= bit;
            controls::clickFromCode(control);
            SequenceStartByCommand &= ~bit;
        }
        break;
    }
    case K::ReInitOff:
        controls::setChecked(control, false);
        TimerReInit.stop();
        break;
    case K::RunProgram:
    case K::CloseProgram: {
        // Handed over as it stands: one program name, never a command line.
        const QString path = dtmfcode::RowProgramPath(row);
        done = !path.isEmpty();
        if (!done)
            break;
        if (action.kind == K::RunProgram) {
            // Not through the panel's test: the operator's field stays as typed, and no beep.
            RunOutsideProgram(path);
        } else {
            controls::setText(control, path);
            ButtonTestAppliCloseClick();
        }
        break;
    }
    case K::SaveSettings:
        save_configuration();
        break;
    case K::HourBeacon:
        // With the wave source nothing starts, and a mark left set would treat a later manual
        // announcement as one started by a code.
        HourBeaconByDtmf = RadioButtonB2Bh->isChecked() || RadioButtonHORAK->isChecked();
        if (RadioButtonB2Bh->isChecked())
            controls::clickFromCode(ButtonBH);
        if (RadioButtonHORAK->isChecked())
            controls::clickFromCode(ButtonBck);
        break;
    case K::Smeter:
        if (!(CheckBoxSignal->isChecked() && CheckBoxSignal->isEnabled()))
            controls::clickFromCode(control);
        break;
    case K::Value:
    case K::ValueInManual:
        return;  // taken before: these wait for their value
    }
    if (action.ack == dtmfcode::Ack::Yes || (action.ack == dtmfcode::Ack::WhenDone && done))
        AckDtmfCommand();
}
