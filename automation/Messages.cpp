// Messages 1 to 6: their one panel, the loop option and the loop and ping timer.
#include "ui/TForm1.h"

#include <algorithm>

QPushButton* TForm1::MessageButton(int n) const
{
    const std::array<QPushButton*, 7> buttons{nullptr, ButtonMSG1, ButtonMSG2, ButtonMSG3, ButtonMSG4, ButtonMSG5, ButtonMSG6};
    return n >= 1 && n <= 6 ? buttons[static_cast<std::size_t>(n)] : nullptr;
}

void TForm1::ButtonMSG3Click() { PlayMessage(3); }

void TForm1::OpenMessagePanel(int n)
{
    if (n < 1 || n > 6)
        return;
    const auto i = static_cast<std::size_t>(n);
    MessageIndexEdited = n;
    UpDownLoopMessage->setPosition(MessagePeriod[i]);
    EditLoopMessage->setText(QString::number(std::clamp(MessagePeriod[i], UpDownLoopMessage->min(), UpDownLoopMessage->max())));
    // Message 3 has no role box.
    const std::array<QCheckBox*, 7> roles{nullptr, CheckBoxTransmettreBIS, CheckBoxNACK, nullptr,
                                          CheckBoxACK, CheckBoxPing, CheckBoxEnTete};
    for (std::size_t k = 1; k <= 6; ++k)
        if (roles[k])
            roles[k]->setVisible(k == i);
    ShowAnnouncementPanel(PanelMessageX);
    PanelTitreMessageX->setText(Text("MessageTitlePrefix") + QString::number(n));
    EditFichierMessageX->setText(MessagePath[i]);
    if (CheckBoxLoopMessage->isChecked() != MessageLoop[i]) {
        LoopBoxSetFromMessage = true;
        CheckBoxLoopMessage->setChecked(MessageLoop[i]);
    }
}

void TForm1::EditFichierMessageXChange()
{
    MessagePath[static_cast<std::size_t>(MessageIndexEdited)] = EditFichierMessageX->text();
}

void TForm1::ButtonParcourirMessageXClick()
{
    // The edit's change handler takes the path (or its emptying) into the message.
    BrowseAnnouncementFile({EditFichierMessageX, MessageButton(MessageIndexEdited)}, "FileError");
}

void TForm1::BitBtnTestMessageXClick()
{
    const QString file = MessagePath[static_cast<std::size_t>(MessageIndexEdited)];
    if (!MonitorOnly || file.isEmpty()) {
        TestAnnouncementFile(file);
        return;
    }
    // A test play never loops; a play that does not start leaves no mark for the next play's end.
    const bool wasPlaying = FilePlaying;
    MessageTestPlay = true;
    TestAnnouncementFile(file);
    if (wasPlaying || !FilePlaying)
        MessageTestPlay = false;
}

void TForm1::BitBtnOKMessageXClick()
{
    const auto i = static_cast<std::size_t>(MessageIndexEdited);
    if (!AcceptAnnouncementFiles(PanelMessageX, {{EditFichierMessageX, MessageButton(MessageIndexEdited)}}))
        return;
    MessagePath[i] = EditFichierMessageX->text();
    MessageButton(MessageIndexEdited)->setToolTip(MessagePath[i]);
    for (QCheckBox* c : {CheckBoxTransmettreBIS, CheckBoxNACK, CheckBoxACK, CheckBoxPing, CheckBoxEnTete})
        c->hide();
}

void TForm1::CheckBoxLoopMessageClick()
{
    if (LoopBoxSetFromMessage) {
        LoopBoxSetFromMessage = false;
        return;
    }
    const int n = MessageIndexEdited;
    if (CheckBoxLoopMessage->isChecked()) {
        MessageLoop[static_cast<std::size_t>(n)] = true;
        if (FilePlaying && ActiveLoopMessage == n) {
            LabelEtatLoop->setEnabled(true);
            LabelEtatLoop->setText(QStringLiteral("MSG%1=ON..%2s").arg(n).arg(EditLoopMessage->text()));
        }
        return;
    }
    MessageLoop[static_cast<std::size_t>(n)] = false;
    if (ActiveLoopMessage == n) {
        LabelEtatLoop->setEnabled(false);
        LabelEtatLoop->setText(QStringLiteral("MSG=NO"));
        TimerLoopMessage.stop();
        ActiveLoopMessage = 0;
    }
}

void TForm1::EditLoopMessageChange()
{
    const int n = MessageIndexEdited;
    auto& period = MessagePeriod[static_cast<std::size_t>(n)];
    // A period read outside the up-down's range is shown clamped but kept until it is changed.
    const int position = UpDownLoopMessage->position();
    if (position != std::clamp(period, UpDownLoopMessage->min(), UpDownLoopMessage->max()))
        period = position;
    if (n == ActiveLoopMessage) {
        LabelEtatLoop->setEnabled(true);
        LabelEtatLoop->setText(QStringLiteral("MSG%1=ON..%2s").arg(n).arg(EditLoopMessage->text()));
    }
    if (CheckBoxPing->isChecked() && n == 5)
        CheckBoxPingClick();
}

void TForm1::TimerLoopMessageTimer()
{
    TimerLoopMessage.stop();
    if (PingArmed) {
        if (!FilePlaying)
            PlayPing();
        TimerLoopMessage.start();
        return;
    }
    if (ActiveLoopMessage != 0 && !FileToPlay.isEmpty()) {
        FileToPlay = MessagePath[static_cast<std::size_t>(ActiveLoopMessage)];
        ButtonPlayWaveClick();
    }
}
