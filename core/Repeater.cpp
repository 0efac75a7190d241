// Repeater state, the closing delay, the time-out lockout, AUTO and the operating modes.
#include "ui/TForm1.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMenuBar>
#include <QSlider>
#include <functional>

#include "platform/Clock.h"

namespace {

// The announcements' play-now buttons, which AUTO keeps from the operator.
void enablePlayNowButtons(QWidget* form, bool on)
{
    for (const char* name : {"ButtonB", "ButtonBis", "ButtonB2", "ButtonBck", "ButtonBH", "ButtonK", "ButtonH", "ButtonH2",
                             "ButtonG", "ButtonG2", "ButtonS", "ButtonM", "ButtonUM"})
        if (auto* b = form->findChild<QWidget*>(QString::fromLatin1(name)))
            b->setEnabled(on);
}

// Makes an image answer a click with the mouse.
class ClickFilter final : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            fn_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> fn_;
};

} // namespace

void TForm1::buildRepeaterControls()
{
    // ---- creation
    // The frame builds the mode menu items; the modes connect them.

    auto image = [](const char* name, const char* text) {
        auto* l = named(new QLabel(QString::fromLatin1(text)), name);
        l->setFrameShape(QFrame::StyledPanel);
        l->setAlignment(Qt::AlignCenter);
        l->hide();
        return l;
    };
    ImageRPTOut = image("ImageRPTOut", "OUT");
    ImageInhibGauche = image("ImageInhibGauche", "INH L");
    ImageInhibDroite = image("ImageInhibDroite", "INH R");
    LabelCountRpt = named(new QLabel(QStringLiteral("#0")), "LabelCountRpt");
    LabelMode_Unifreq_Duplex = named(new QLabel(QStringLiteral("MODE=UNIFREQ")), "LabelMode_Unifreq_Duplex");
    LabelTXmaxi = named(new QLabel(QStringLiteral("TX SAFE=ON")), "LabelTXmaxi");
    UpDownDelaiFermeture->setRange(1, 100);
    LabelEtatMode->setEnabled(false);  // AUTO starts off
    if (StateTexts[0].isEmpty())
        StateTexts[0] = Text("AutoOffHint");
    if (AutoOnHint.isEmpty())
        AutoOnHint = Text("AutoOnHint");
    SpeedButtonAuto->setToolTip(StateTexts[0]);

    auto* row = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{ImageRPTOut, LabelCountRpt, LabelMode_Unifreq_Duplex, LabelTXmaxi,
                                                      ImageInhibGauche, ImageInhibDroite})
        row->addWidget(w);
    row->addStretch();
    if (auto* root = qobject_cast<QVBoxLayout*>(centralWidget()->layout()))
        root->insertLayout(2, row);

    // ---- connections
    auto onTrigger = [this](QAction* a, void (TForm1::*handler)()) {
        // The handler owns the tick: the menu's own toggle is undone first.
        connect(a, &QAction::triggered, this, [this, a, handler] {
            if (a->isCheckable())
                a->setChecked(!a->isChecked());
            (this->*handler)();
        });
    };
    // A mode item's radio group has already ticked it and unticked its neighbour, in the
    // family that a refusal must leave as it was: every mode tick goes back first.
    auto onMode = [this](QAction* a, void (TForm1::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] {
            const auto items = ModeItems();
            for (std::size_t i = 0; i < items.size(); ++i)
                items[i]->setChecked(ModeTicks[i]);
            (this->*handler)();
        });
    };
    const auto items = ModeItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        ModeTicks[i] = items[i]->isChecked();
    onMode(MenuUnifreqReplay, &TForm1::MenuUnifreqReplayClick);
    onMode(MenuUnifreqWait, &TForm1::MenuUnifreqWaitClick);
    onMode(MenuDuplexTransponder, &TForm1::MenuDuplexTransponderClick);
    onMode(MenuDuplexRepeater, &TForm1::MenuDuplexRepeaterClick);
    onMode(MenuPrioriteGauche, &TForm1::MenuPrioriteGaucheClick);
    onMode(MenuprioriteDroit, &TForm1::MenuprioriteDroitClick);
    onTrigger(MenuPriorite, &TForm1::MenuPrioriteClick);
    onTrigger(MenuInhibGauche, &TForm1::MenuInhibGaucheClick);
    onTrigger(MenuInhibDroit, &TForm1::MenuInhibDroitClick);
    onTrigger(MenuTXSAFEON, &TForm1::MenuTXSAFEONClick);
    onTrigger(MenuTXSafeOFF, &TForm1::MenuTXSafeOFFClick);
    onTrigger(MenuAuto, &TForm1::MenuAutoClick);
    connect(SpeedButtonAuto, &QToolButton::clicked, this, [this] {
        SpeedButtonAuto->setChecked(!SpeedButtonAuto->isChecked());
        SpeedButtonAutoClick();
    });
    connect(EditDelaiFermeture, &QLineEdit::textChanged, this, [this] { EditDelaiFermetureChange(); });
    connect(SpinEditWaitOut, &QSpinBox::valueChanged, this, [this] { SpinEditWaitOutChange(); });
    ImageRPTOut->installEventFilter(new ClickFilter(this, [this] { ImageRPTOutClick(); }));
    ImageRPTOff->installEventFilter(new ClickFilter(this, [this] { ImageRPTOffClick(); }));
    ImageRPTOn->installEventFilter(new ClickFilter(this, [this] { ImageRPTOnClick(); }));
    TimerWaitOut.onTimer = [this] { TimerWaitOutTimer(); };
    EditDelaiFermetureChange();
    SpinEditWaitOutChange();
}

void TForm1::ShowRepeaterOpen(bool open)
{
    RepeaterOpen = open;
    ImageRPTOn->setVisible(open);
    ImageRPTOff->setVisible(!open);
}

void TForm1::OpenRepeater()
{
    SavedChannelSelector = ChannelSelector;
    const bool mixed = MenuDuplexRepeTrans->isChecked();
    if (MenuUnifreq->isChecked() || MenuDuplexTransponder->isChecked() || mixed)
        ChannelSelector = 3;
    ShowRepeaterOpen(true);
    if (!TimerWaitOut.running())
        ShowActivityState(2);
    ++RepeaterOpenCount;
    LabelCountRpt->setText(QStringLiteral("#%1").arg(RepeaterOpenCount));
    KeepTxAfterPlay = RepeatMode;
    HELLOaJouer(FileToPlay);
    if (CheckBoxOuverture->isChecked() && !FileToPlay.isEmpty() && !Muted) {
        StopForOpening = true;
        ButtonStopRecordClick();
        if (mixed) {
            ButtonTXONClick();
            ChannelSelector = SavedChannelSelector;
            PlayOrRelease();
        } else {
            ButtonPlayWaveClick();
        }
        StopForOpening = false;
    }
    if (MenuDuplex->isChecked() && Tx.OnAir() && RepeaterOpen && CheckBoxIdent->isChecked()) {
        TimerIdent.setInterval(SpinEditPeriodIdent->value() * 1000);
        TimerIdent.start();
    }
}

void TForm1::TimerRPTTimer()
{
    TimerRPT.stop();
    TimerRecord.stop();
    TimerLoopMessage.stop();
    TimerIdent.stop();
    PingArmed = false;
    if (FilePlaying || KeyingForReplay || ReplayWaveOut) {
        // Never over an announcement or a replay: the step comes again after one more closing delay.
        TimerRPT.start();
        if (CheckBoxPing->isChecked()) {
            TimerLoopMessage.start();
            PingArmed = true;
        }
        return;
    }

    if (AutoModeShown() && CheckBoxTone->isChecked()) {
        ShowRepeaterOpen(false);
        ClosedDuringOver = RepeatMode && !ImageRecordOn->isHidden();
        if (CloseWithoutTimeout) {
            ClosedDuringOver = false;
            CloseWithoutTimeout = false;
        }
        ShowActivityState(6);
        KeepTxAfterPlay = false;
        bool play = false;
        if (ClosedDuringOver) {
            FileToPlay = EditStandbyFichier->text();
            play = CheckBoxStandby->isChecked() && !FileToPlay.isEmpty() && !Muted;
        }
        if (!play) {
            GOODBYEaJouer(FileToPlay);
            play = CheckBoxFermeture->isChecked() && !FileToPlay.isEmpty() && !Muted;
        }
        if (!play) {
            ButtonTXOFFClick();
            return;
        }
        StopForClosing = true;
        BurstOnLeft = BurstOnRight = false;
        CtcssPrevLeft = CtcssPrevRight = false;
        ButtonStopRecordClick();
        if (MenuUnifreq->isChecked() || MenuDuplexRepeater->isChecked()) {
            if (Tx.Shows(TxImage::ImageTXOn))
                ChannelSelector = 3;
            else if (Tx.Shows(TxImage::ImageTXOnLeft))
                ChannelSelector = 2;
            else if (Tx.Shows(TxImage::ImageTXOnRight))
                ChannelSelector = 1;
        } else {
            ChannelSelector = 3;
        }
        ButtonTXONClick();
        // A message that cannot play must not leave the closed repeater's transmitter keyed.
        PlayOrRelease();
        StopForClosing = false;
        return;
    }

    ShowRepeaterOpen(true);
    if (SpeedButtonAuto->isChecked() && RepeatMode && !CheckBoxTone->isChecked() && LastOverChannels != 0) {
        WaitingFreeChannel = true;
        ButtonStopRecordClick();
        if (CheckBoxStandby->isChecked() && !EditStandbyFichier->text().isEmpty() && !Muted) {
            FileToPlay = EditStandbyFichier->text();
            PlayOrRelease();
            return;
        }
        ButtonStartRecordClick();
        if (!TimerWaitOut.running())
            ShowActivityState(9);
    }
    if (RepeatMode && !CheckBoxTone->isChecked())
        ButtonTXOFFClick();
}

void TForm1::EditDelaiFermetureChange()
{
    TimerRPT.setInterval(UpDownDelaiFermeture->position() * 1000);
    if (TimerRPT.enabled())
        RestartClosingDelay();
}

void TForm1::SpinEditWaitOutChange()
{
    // A lockout of 0 minutes lasts one second, so that its end always runs.
    const int minutes = SpinEditWaitOut->value();
    TimerWaitOut.setInterval(minutes == 0 ? 1000 : minutes * 60000);
}

void TForm1::TimerWaitOutTimer()
{
    TimerWaitOut.stop();
    ShowActivityState(!ImageRPTOff->isHidden() ? 6 : 2);
    if (RepeatMode && (PeakRight > TrackBarRight->value() || PeakLeft > TrackBarLeft->value())) {
        if (TimerWaitOut.interval() != 0) {
            TimerWaitOut.start();
            ImageRPTOut->show();
            ShowActivityState(10);
        }
        return;
    }
    ImageRPTOut->hide();
    if (CheckBoxEndTimerOut->isChecked() && !MessagePath[3].isEmpty() && !Muted) {
        MessageLoop[3] = false;
        ChannelSelector = SavedChannelSelector;
        ButtonMSG3Click();
    }
}

bool TForm1::AutoModeShown() const { return LabelEtatMode->text() == QLatin1String("AUTO=ON"); }

void TForm1::SpeedButtonAutoClick()
{
    const bool wasOn = SpeedButtonAuto->isChecked();
    const std::initializer_list<QWidget*> buttons{ButtonStartRecord, ButtonStopRecord, ButtonStartRelecture, ButtonStopRelecture};
    if (wasOn) {
        KeepTxAfterPlay = false;
        ButtonTXOFFClick();
        LabelEtatMode->setEnabled(false);
        LabelEtatMode->setText(QStringLiteral("AUTO=OFF"));
        SpeedButtonAuto->setChecked(false);
        WaitingFreeChannel = false;
        for (platform::Timer* t : {&TimerRecord, &TimerSquelch, &TimerProgress, &TimerWaitOut, &TimerRPT, &TimerTXMaxi})
            t->stop();
        ImageRPTOut->hide();
        PanelActionEnCours->clear();
        EnableRecordTimeControls(true);
        for (QWidget* w : buttons)
            w->setEnabled(true);
        MenuMaxRecord->setEnabled(true);
        MenuDuplex->setEnabled(true);
        MenuUnifreq->setEnabled(true);
        enablePlayNowButtons(this, true);
        SpeedButtonAuto->setToolTip(StateTexts[0]);
        ShowRepeaterOpen(true);
        ButtonStopRelectureClick();
        // Capture the station is trying to get back counts as running.
        const bool capturing = AudioMode == AudioCapturing || CaptureLost;
        StopByAutoTone = true;
        ButtonStopRecordClick();
        StopByAutoTone = false;
        if (capturing)
            ButtonMonitorClick();
        ButtonTXOFFClick();
        return;
    }
    LabelEtatMode->setEnabled(true);
    LabelEtatMode->setText(QStringLiteral("AUTO=ON"));
    SpeedButtonAuto->setChecked(true);
    TimerLoopMessage.stop();
    LabelEtatLoop->setEnabled(false);
    LabelEtatLoop->setText(QStringLiteral("MSG=NO"));
    ActiveLoopMessage = 0;
    for (QWidget* w : buttons)
        w->setEnabled(false);
    MenuMaxRecord->setEnabled(false);
    MenuDuplex->setEnabled(false);
    MenuUnifreq->setEnabled(false);
    enablePlayNowButtons(this, false);
    SpeedButtonAuto->setToolTip(AutoOnHint);
    SkipPriorityKeyOnce = false;
    CtcssPrevLeft = CtcssPrevRight = false;
    BurstOnLeft = BurstOnRight = false;
    if (CheckBoxTone->isChecked()) {
        ShowRepeaterOpen(false);
    } else {
        ShowRepeaterOpen(true);
        if (!TimerWaitOut.running())
            ShowActivityState(2);
    }
    StopByAutoTone = true;
    ButtonStopRecordClick();
    StopByAutoTone = false;
    MonitorOnly = false;
    ButtonStartRecordClick();
}

void TForm1::MenuAutoClick() { SpeedButtonAutoClick(); }

std::array<QAction*, 9> TForm1::ModeItems() const
{
    return {MenuUnifreq,           MenuUnifreqReplay,  MenuUnifreqWait,    MenuDuplex,       MenuDuplexTransponder,
            MenuDuplexRepeater,    MenuDuplexRepeTrans, MenuPrioriteGauche, MenuprioriteDroit};
}

bool TForm1::SelectMode(QAction* item, QAction* family, bool repeat, const char* modeLine)
{
    if (!family->isChecked() && SpeedButtonAuto->isChecked()) {
        ShowRefusal(Text("ReturnToManual"));
        return false;
    }
    for (QAction* a : {MenuUnifreqReplay, MenuUnifreqWait, MenuDuplexTransponder, MenuDuplexRepeater, MenuPrioriteGauche,
                       MenuprioriteDroit, MenuDuplexRepeTrans})
        a->setChecked(false);
    const bool single = family == MenuUnifreq;
    MenuUnifreq->setChecked(single);
    MenuDuplex->setChecked(!single);
    item->setChecked(true);
    if (item == MenuPrioriteGauche || item == MenuprioriteDroit)
        MenuDuplexRepeTrans->setChecked(true);
    RepeatMode = repeat;
    LabelMode_Unifreq_Duplex->setText(QString::fromLatin1(modeLine));
    LabelDureeRecord->setText(Text(single ? "LabelDureeRecord" : "LabelDureeRecord.Duplex"));
    if (single) {
        if (MenumaxRecord900s->isChecked())
            MenuMaxRecord300sClick();
        MenumaxRecord900s->setEnabled(false);
    } else {
        MenumaxRecord900s->setEnabled(true);
    }
    const auto items = ModeItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        ModeTicks[i] = items[i]->isChecked();
    return true;
}

void TForm1::MenuUnifreqReplayClick() { SelectMode(MenuUnifreqReplay, MenuUnifreq, false, "MODE=UNIFREQ"); }
void TForm1::MenuUnifreqWaitClick() { SelectMode(MenuUnifreqWait, MenuUnifreq, false, "MODE=UNIFREQ"); }
void TForm1::MenuDuplexTransponderClick() { SelectMode(MenuDuplexTransponder, MenuDuplex, false, "MODE=DUP/TRSP"); }
void TForm1::MenuDuplexRepeaterClick() { SelectMode(MenuDuplexRepeater, MenuDuplex, true, "MODE=DUP/RPT"); }
void TForm1::MenuPrioriteGaucheClick() { SelectMode(MenuPrioriteGauche, MenuDuplex, true, "MODE=DUP/RPT+TRSP"); }
void TForm1::MenuprioriteDroitClick() { SelectMode(MenuprioriteDroit, MenuDuplex, true, "MODE=DUP/TRSP+RPT"); }

void TForm1::MenuPrioriteClick() { MenuPriorite->setChecked(!MenuPriorite->isChecked()); }

void TForm1::MenuInhibGaucheClick()
{
    MenuInhibGauche->setChecked(!MenuInhibGauche->isChecked());
    ImageInhibGauche->setVisible(MenuInhibGauche->isChecked());
    if (MenuInhibGauche->isChecked())
        SetComLine(false, LineDtr);
}

void TForm1::MenuInhibDroitClick()
{
    MenuInhibDroit->setChecked(!MenuInhibDroit->isChecked());
    ImageInhibDroite->setVisible(MenuInhibDroit->isChecked());
    if (MenuInhibDroit->isChecked())
        SetComLine(false, LineRts);
}

void TForm1::MenuTXSAFEONClick()
{
    MenuTXSAFEON->setChecked(true);
    MenuTXSafeOFF->setChecked(false);
    LabelTXmaxi->setEnabled(true);
    LabelTXmaxi->setText(QStringLiteral("TX SAFE=ON"));
}

void TForm1::MenuTXSafeOFFClick()
{
    MenuTXSafeOFF->setChecked(true);
    MenuTXSAFEON->setChecked(false);
    LabelTXmaxi->setEnabled(false);
    LabelTXmaxi->setText(QStringLiteral("TX SAFE=OFF"));
}

void TForm1::ImageRPTOutClick()
{
    if (RepeaterOpen)
        return;
    ChannelSelector = 3;
    OpenRepeater();
}

void TForm1::ImageRPTOffClick() { ImageRPTOutClick(); }

void TForm1::ImageRPTOnClick()
{
    CloseWithoutTimeout = true;
    TimerRPTTimer();
}
