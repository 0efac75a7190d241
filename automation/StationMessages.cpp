// The opening, closing, courtesy and time-out messages, the identification with its timer, the
// ping label and the mute panel: their panels' handlers and their play-now buttons.
#include "ui/TForm1.h"

#include "automation/MessageRules.h"
#include "platform/Clock.h"

// ---------------------------------------------------------------- opening and closing files

void TForm1::HELLOaJouer(QString& path)
{
    path = messagerules::hourWindowFile(EditOuvertureFichier->text(), EditOuverture2Fichier->text(),
                                        SpinEditDebutOuverture2->value(), SpinEditFinOuverture2->value(),
                                        platform::clock().localNow().time().hour());
}

void TForm1::GOODBYEaJouer(QString& path)
{
    path = messagerules::hourWindowFile(EditFermetureFichier->text(), EditFermeture2Fichier->text(),
                                        SpinEditDebutFermeture2->value(), SpinEditFinFermeture2->value(),
                                        platform::clock().localNow().time().hour());
}

// ---------------------------------------------------------------- the four panels

void TForm1::MenuOuvertureClick() { ShowAnnouncementPanel(PanelOuverture); }
void TForm1::MenuFermetureClick() { ShowAnnouncementPanel(PanelFermeture); }
// The identification and mute panels stay as they are beside the courtesy panel.
void TForm1::MenuTransmissionClick() { ShowAnnouncementPanel(PanelTransmettre, {PanelIdent, PanelMute}); }
void TForm1::MenuSTANDBYClick() { ShowAnnouncementPanel(PanelStandby); }
void TForm1::MenuIdentClick() { ShowAnnouncementPanel(PanelIdent); }
void TForm1::MenuRelaisMuetClick() { ShowAnnouncementPanel(PanelMute); }

void TForm1::BitBtnOKOuvertureClick()
{
    AcceptAnnouncementFiles(PanelOuverture, {{EditOuvertureFichier, ButtonH}, {EditOuverture2Fichier, ButtonH2}});
}

void TForm1::BitBtnOKFermetureClick()
{
    AcceptAnnouncementFiles(PanelFermeture, {{EditFermetureFichier, ButtonG}, {EditFermeture2Fichier, ButtonG2}});
}

void TForm1::BitBtnOKtransmettreClick()
{
    CheckBoxSimuGauche->setChecked(false);
    CheckBoxSimuDroit->setChecked(false);
    AcceptAnnouncementFiles(PanelTransmettre, {{EditFichierTransmettre, ButtonK}});
}

void TForm1::BitBtnOKStandbyClick() { AcceptAnnouncementFiles(PanelStandby, {{EditStandbyFichier, ButtonS}}); }
void TForm1::BitBtnOKIdentClick() { AcceptAnnouncementFiles(PanelIdent, {{EditFichierIdent, ButtonIdent}}); }

void TForm1::BitBtnOKMuteClick()
{
    AcceptAnnouncementFiles(PanelMute, {{EditMuteFichier, ButtonM}, {EditUnmuteFichier, ButtonUM}});
}

void TForm1::ButtonParcourirIdentClick() { BrowseAnnouncementFile({EditFichierIdent, ButtonIdent}); }
void TForm1::BitBtnTestIdentClick() { TestAnnouncementFile(EditFichierIdent->text()); }

void TForm1::CheckBoxOuvertureClick() { ShowAnnouncementState(CheckBoxOuverture, LabelEtatOuverture, "HELLO=ON", "HELLO=OFF"); }
void TForm1::CheckBoxFermetureClick()
{
    ShowAnnouncementState(CheckBoxFermeture, LabelEtatFermeture, "GOODBYE=ON", "GOODBYE=OFF");
}

void TForm1::CheckBoxTransmettreClick()
{
    ShowAnnouncementState(CheckBoxTransmettre, LabelEtatTransmettre, "K=ON", "K=OFF");
    // Both options only make sense with the message.
    CheckBoxSignal->setEnabled(CheckBoxTransmettre->isChecked());
    CheckBoxKoffTrsp->setEnabled(CheckBoxTransmettre->isChecked());
}

void TForm1::CheckBoxStandbyClick()
{
    ShowAnnouncementState(CheckBoxStandby, LabelEtatStandby, "TIMEROUT=ON", "TIMEROUT=OFF");
    CheckBoxStandByOffTRSP->setEnabled(CheckBoxStandby->isChecked());
    if (!CheckBoxStandby->isChecked())
        TimerWaitOut.stop();
}

void TForm1::ButtonKClick() { PlayNowAnnouncement(EditFichierTransmettre, true); }
void TForm1::ButtonHClick() { PlayNowAnnouncement(EditOuvertureFichier); }
void TForm1::ButtonH2Click() { PlayNowAnnouncement(EditOuverture2Fichier); }
void TForm1::ButtonGClick() { PlayNowAnnouncement(EditFermetureFichier); }
void TForm1::ButtonG2Click() { PlayNowAnnouncement(EditFermeture2Fichier); }
void TForm1::ButtonSClick() { PlayNowAnnouncement(EditStandbyFichier); }
void TForm1::ButtonMClick() { PlayNowAnnouncement(EditMuteFichier); }
void TForm1::ButtonUMClick() { PlayNowAnnouncement(EditUnmuteFichier); }

// ---------------------------------------------------------------- identification and ping

void TForm1::CheckBoxIdentClick()
{
    const bool on = CheckBoxIdent->isChecked();
    LabelEtatIdent->setEnabled(on);
    LabelEtatIdent->setText(on ? QStringLiteral("ID=ON..%1s").arg(SpinEditPeriodIdent->value()) : QStringLiteral("ID=NO"));
}

void TForm1::SpinEditPeriodIdentChange()
{
    if (CheckBoxIdent->isChecked())
        CheckBoxIdentClick();
}

void TForm1::CheckBoxPingClick()
{
    const bool on = CheckBoxPing->isChecked();
    LabelEtatPing->setEnabled(on);
    LabelEtatPing->setText(on ? QStringLiteral("PING=ON..%1s").arg(messagerules::periodSeconds(MessagePeriod[5])) : QStringLiteral("PING=NO"));
}

void TForm1::ButtonIdentClick()
{
    if (Muted || HourAnnouncementAwaited || FilePlaying)
        return;
    const QString file = EditFichierIdent->text();
    if (file.isEmpty()) {
        ShowRefusal(Text("NothingToPlay"));
        return;
    }
    FileToPlay = file;
    PlayAnnouncementNow(MonitorOnly || !RepeaterOpen, [this] {
        // The over's time-out goes on from where it was when the signal is still there after.
        RecordTimeUsedMs = TimerRecord.running() && MenuDuplex->isChecked() ? ProgressTicks * 100 : 0;
    });
}

void TForm1::TimerIdentTimer()
{
    if (!CheckBoxIdent->isChecked() || MenuUnifreq->isChecked() || !ImageTXOff->isHidden())
        return;
    if (!TimerRPT.running())
        ButtonIdentClick();
    // The same interval leaves the count running; only a new period restarts it.
    TimerIdent.setInterval(SpinEditPeriodIdent->value() * 1000);
    TimerIdent.start();
}

// ---------------------------------------------------------------- wiring

void TForm1::buildAnnouncementHandlers()
{
    using Handler = void (TForm1::*)();
    auto onMenu = [this](QAction* a, Handler h) { connect(a, &QAction::triggered, this, [this, h] { (this->*h)(); }); };
    auto onClick = [this](QPushButton* b, Handler h) { connect(b, &QPushButton::clicked, this, [this, h] { (this->*h)(); }); };
    auto onToggle = [this](QCheckBox* c, Handler h) { connect(c, &QCheckBox::toggled, this, [this, h] { (this->*h)(); }); };
    // A play-now button: a left click plays, the right button opens its panel.
    auto playNow = [&](QPushButton* b, Handler play, Handler open) {
        onClick(b, play);
        OpenPanelOnRightRelease(b, [this, open] { (this->*open)(); });
    };

    onMenu(MenuOuverture, &TForm1::MenuOuvertureClick);
    onMenu(MenuFermeture, &TForm1::MenuFermetureClick);
    onMenu(MenuTransmission, &TForm1::MenuTransmissionClick);
    onMenu(MenuSTANDBY, &TForm1::MenuSTANDBYClick);
    onMenu(MenuIdent, &TForm1::MenuIdentClick);
    onMenu(MenuRelaisMuet, &TForm1::MenuRelaisMuetClick);
    playNow(ButtonH, &TForm1::ButtonHClick, &TForm1::MenuOuvertureClick);
    playNow(ButtonH2, &TForm1::ButtonH2Click, &TForm1::MenuOuvertureClick);
    playNow(ButtonG, &TForm1::ButtonGClick, &TForm1::MenuFermetureClick);
    playNow(ButtonG2, &TForm1::ButtonG2Click, &TForm1::MenuFermetureClick);
    playNow(ButtonK, &TForm1::ButtonKClick, &TForm1::MenuTransmissionClick);
    playNow(ButtonS, &TForm1::ButtonSClick, &TForm1::MenuSTANDBYClick);
    playNow(ButtonM, &TForm1::ButtonMClick, &TForm1::MenuRelaisMuetClick);
    playNow(ButtonUM, &TForm1::ButtonUMClick, &TForm1::MenuRelaisMuetClick);
    playNow(ButtonIdent, &TForm1::ButtonIdentClick, &TForm1::MenuIdentClick);

    ConnectAnnouncementFile(ButtonParcourirOuverture, BitBtnTestOuverture, {EditOuvertureFichier, ButtonH});
    ConnectAnnouncementFile(ButtonParcourirOuverture2, BitBtnTestOuverture2, {EditOuverture2Fichier, ButtonH2});
    ConnectAnnouncementFile(ButtonParcourirFermeture, BitBtnTestFermeture, {EditFermetureFichier, ButtonG});
    ConnectAnnouncementFile(ButtonParcourirFermeture2, BitBtnTestFermeture2, {EditFermeture2Fichier, ButtonG2});
    ConnectAnnouncementFile(ButtonParcourirTransmettre, BitBtnTestTransmettre, {EditFichierTransmettre, ButtonK});
    ConnectAnnouncementFile(ButtonParcourirStandBy, BitBtnTestStandBy, {EditStandbyFichier, ButtonS});
    ConnectAnnouncementFile(ButtonParcourirMute, BitbtnTestMute, {EditMuteFichier, ButtonM});
    ConnectAnnouncementFile(ButtonParcourirUnmute, BitBtnTestUnmute, {EditUnmuteFichier, ButtonUM});
    onClick(ButtonParcourirIdent, &TForm1::ButtonParcourirIdentClick);
    onClick(BitBtnTestIdent, &TForm1::BitBtnTestIdentClick);

    onClick(BitBtnOKOuverture, &TForm1::BitBtnOKOuvertureClick);
    onClick(BitBtnOKFermeture, &TForm1::BitBtnOKFermetureClick);
    onClick(BitBtnOKtransmettre, &TForm1::BitBtnOKtransmettreClick);
    onClick(BitBtnOKStandby, &TForm1::BitBtnOKStandbyClick);
    onClick(BitBtnOKIdent, &TForm1::BitBtnOKIdentClick);
    onClick(BitBtnOKMute, &TForm1::BitBtnOKMuteClick);
    onClick(BitBtnOKUnmute, &TForm1::BitBtnOKMuteClick);

    onToggle(CheckBoxOuverture, &TForm1::CheckBoxOuvertureClick);
    onToggle(CheckBoxFermeture, &TForm1::CheckBoxFermetureClick);
    onToggle(CheckBoxTransmettre, &TForm1::CheckBoxTransmettreClick);
    onToggle(CheckBoxStandby, &TForm1::CheckBoxStandbyClick);
    onToggle(CheckBoxIdent, &TForm1::CheckBoxIdentClick);
    onToggle(CheckBoxPing, &TForm1::CheckBoxPingClick);
    onToggle(CheckBoxEnTete, &TForm1::CheckBoxPingClick);
    connect(SpinEditPeriodIdent, &QSpinBox::valueChanged, this, [this] { SpinEditPeriodIdentChange(); });
    TimerIdent.onTimer = [this] { TimerIdentTimer(); };

    // Messages 1 to 6: both "4" buttons play message 4 and open its panel.
    const std::array<QAction*, 6> menus{MenuMSG1, MenuMSG2, MenuMSG3, MenuMSG4, MenuMSG5, MenuMSG6};
    const std::array<Handler, 6> plays{&TForm1::ButtonMSG1Click, &TForm1::ButtonMSG2Click, &TForm1::ButtonMSG3Click,
                                       &TForm1::ButtonMSG4Click, &TForm1::ButtonMSG5Click, &TForm1::ButtonMSG6Click};
    for (int n = 1; n <= 6; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        connect(menus[i], &QAction::triggered, this, [this, n] { OpenMessagePanel(n); });
        onClick(MessageButton(n), plays[i]);
        OpenPanelOnRightRelease(MessageButton(n), [this, n] { OpenMessagePanel(n); });
    }
    onClick(Button1, &TForm1::ButtonMSG4Click);
    OpenPanelOnRightRelease(Button1, [this] { OpenMessagePanel(4); });
    connect(EditFichierMessageX, &QLineEdit::textChanged, this, [this] { EditFichierMessageXChange(); });
    onClick(ButtonParcourirMessageX, &TForm1::ButtonParcourirMessageXClick);
    onClick(BitBtnTestMessageX, &TForm1::BitBtnTestMessageXClick);
    onClick(BitBtnOKMessageX, &TForm1::BitBtnOKMessageXClick);
    onToggle(CheckBoxLoopMessage, &TForm1::CheckBoxLoopMessageClick);
    connect(EditLoopMessage, &QLineEdit::textChanged, this, [this] { EditLoopMessageChange(); });
    TimerLoopMessage.onTimer = [this] { TimerLoopMessageTimer(); };
}
