// Keying and releasing the transmitters on the serial lines, the TCP/IP clients and the
// parallel-port bits; the serial port itself; the TX and RX delays; the carrier; TX SAFE.
#include "ui/TForm1.h"

#include <QButtonGroup>
#include <array>
#include <utility>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace {

const QString kNoPort = QStringLiteral("    ");
const QString kNoCom = QStringLiteral("No COM");

// A left click on the window's own surface, not on any control or panel of it.
class WindowSurfaceClick : public QObject {
public:
    WindowSurfaceClick(QWidget* surface, std::function<void()> onClick)
        : QObject(surface), surface_(surface), onClick_(std::move(onClick))
    {
        surface->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == surface_ && e->type() == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton && !surface_->childAt(m->position().toPoint()))
                onClick_();
        }
        return false;
    }

private:
    QWidget* surface_;
    std::function<void()> onClick_;
};

} // namespace

// ---------------------------------------------------------------- transmitter images

void TForm1::CountTxKeying()
{
    if (!ImageTXOff->isHidden())
        ++TxKeyCount;
}

void TForm1::ShowTxImage(TxImage which)
{
    CountTxKeying();
    QLabel* shown = which == TxBoth ? ImageTXOn : which == TxLeft ? ImageTXOnLeft : ImageTXOnRight;
    for (auto* l : {ImageTXOn, ImageTXOnLeft, ImageTXOnRight})
        l->setVisible(l == shown);
    ImageTXOff->hide();
}

void TForm1::ShowTxReleased()
{
    ImageTXOff->show();
    ImageTXOn->hide();
    ImageTXOnRight->hide();
    ImageTXOnLeft->hide();
}

// ---------------------------------------------------------------- keying and release

void TForm1::ButtonTXONClick()
{
    if (Muted)
        return;
    ++TxKeyRequests;
    const bool unifreq = MenuUnifreq->isChecked();
    const bool inhibLeft = MenuInhibGauche->isChecked();
    const bool inhibRight = MenuInhibDroit->isChecked();
    // The channels this keying is for; none for a selector value no channel answers to.
    std::optional<TxImage> side;
    if (unifreq || ChannelSelector == 0 || ChannelSelector == 3)
        side = TxBoth;
    else if (ChannelSelector == 1)
        side = TxRight;
    else if (ChannelSelector == 2)
        side = TxLeft;
    // One keying path, `useLeft`/`useRight` its channels in use: the channels wanted are keyed
    // unless inhibited; with one side wanted, the other one is released.
    auto keyPath = [&](TxImage which, bool useLeft, bool useRight, const std::function<void(bool left, bool keyed)>& set) {
        const bool keyLeft = useLeft && !inhibLeft;
        const bool keyRight = useRight && !inhibRight;
        if (which == TxBoth) {
            if (keyLeft)
                set(true, true);
            if (keyRight)
                set(false, true);
        } else if (which == TxRight) {
            if (keyRight)
                set(false, true);
            if (useLeft)
                set(true, false);
        } else {
            if (keyLeft)
                set(true, true);
            if (useRight)
                set(false, false);
        }
    };
    auto txMaxiAndCounter = [this] {
        // Enabling a running timer keeps its count: the limit runs from the first keying.
        if (LabelTXmaxi->isEnabled() && MenuDuplexTransponder->isChecked())
            TimerTXMaxi.setEnabled(true);
        LabelCountTx->setText(QStringLiteral("#%1").arg(TxKeyCount));
    };

    if (ComPortOpen()) {
        std::optional<TxImage> lines = side;
        if (unifreq)
            lines = RadioButtonDTRRTS->isChecked() ? std::optional(TxBoth)
                    : RadioButtonDTR->isChecked()  ? std::optional(TxLeft)
                    : RadioButtonRTS->isChecked()  ? std::optional(TxRight)
                                                   : std::nullopt;
        if (lines) {
            keyPath(*lines, true, true, [this](bool left, bool keyed) { SetComLine(keyed, left ? LineDtr : LineRts); });
            ShowTxImage(*lines);
        }
        txMaxiAndCounter();
        ComPttOn = true;
    }

    const bool sLeft = CheckBoxPTTSleft->isChecked();
    const bool sRight = CheckBoxPTTSright->isChecked();
    if (sLeft || sRight) {
        if (side) {
            keyPath(*side, sLeft, sRight, [this](bool left, bool keyed) {
                SendLineToClients(QString::fromLatin1(keyed ? "TRANSMIT_" : "RECEIVE_")
                                  + QChar::fromLatin1(left ? 'L' : 'R'));
            });
            ShowTxImage(*side);
        }
        txMaxiAndCounter();
        ServerPttOn = true;
    }

    const bool pLeft = CheckBoxPTTLPTleft->isChecked();
    const bool pRight = CheckBoxPTTLPTright->isChecked();
    if (pLeft || pRight) {
        if (side) {
            // Each bit toggles through its button, so a bit already at its level is left alone.
            keyPath(*side, pLeft, pRight, [this](bool left, bool keyed) {
                if (LptDataBits[left ? 0 : 1] != keyed)
                    left ? SpeedButtonBit0Click() : SpeedButtonBit1Click();
            });
            if (*side == TxBoth) {
                ShowTxImage(TxBoth);
            } else {
                // One side: its image shows the level its bit really reached.
                QLabel* shown = *side == TxLeft ? ImageTXOnLeft : ImageTXOnRight;
                const bool keyed = LptDataBits[*side == TxLeft ? 0 : 1];
                CountTxKeying();
                shown->setVisible(keyed);
                ImageTXOff->setVisible(!keyed);
                for (auto* l : {ImageTXOn, ImageTXOnLeft, ImageTXOnRight})
                    if (l != shown)
                        l->hide();
            }
        }
        txMaxiAndCounter();
        ServerPttOn = true;
    }
}

void TForm1::ButtonTXOFFClick()
{
    TimerTXMaxi.stop();
    // An over may start and key during an RX delay: the rest of this release must not undo it.
    const int keyings = TxKeyRequests;
    auto released = [this, keyings](bool& pttOn) {
        ShowTxReleased();
        KInhibitedThisOver = false;
        pttOn = false;
        platform::DelayWithMessages(RxDelayMs);
        return TxKeyRequests == keyings;
    };
    if (ComPortOpen() && ComPttOn) {
        SetComLine(false, LineDtr);
        SetComLine(false, LineRts);
        if (!released(ComPttOn))
            return;
    }
    const bool sLeft = CheckBoxPTTSleft->isChecked();
    const bool sRight = CheckBoxPTTSright->isChecked();
    if ((sLeft || sRight) && ServerPttOn) {
        if (sLeft)
            SendLineToClients(QStringLiteral("RECEIVE_L"));
        if (sRight)
            SendLineToClients(QStringLiteral("RECEIVE_R"));
        if (!released(ServerPttOn))
            return;
    }
    const bool pLeft = CheckBoxPTTLPTleft->isChecked();
    const bool pRight = CheckBoxPTTLPTright->isChecked();
    if (pLeft || pRight) {
        if (pLeft && LptDataBits[0])
            SpeedButtonBit0Click();
        if (pRight && LptDataBits[1])
            SpeedButtonBit1Click();
        released(ServerPttOn);
    }
}

// ---------------------------------------------------------------- the serial port

void TForm1::SetComLine(bool on, ComLine line)
{
    if (!ComPortOpen() || !ComHandle)
        return;
    const QCheckBox* activeLow = line == LineDtr ? CheckBoxDTRactiveLow : CheckBoxRTSactiveLow;
    const bool high = on != activeLow->isChecked();
    // A driver that refuses leaves the line as it was; nothing is reported.
    if (line == LineDtr)
        ComHandle->setDtr(high);
    else
        ComHandle->setRts(high);
}

void TForm1::ReleaseComPath()
{
    SetComLine(false, LineDtr);
    SetComLine(false, LineRts);
    // Whatever side was keyed, exactly the released image is left.
    ShowTxReleased();
    KInhibitedThisOver = false;
    ComPttOn = false;
    ComHandle.reset();
    ComDevicePath = kNoPort;
}

bool TForm1::OpenComPort()
{
    QString error;
    ComHandle = platform::serialLines().open(ComDevicePath, &error);
    if (!ComHandle) {
        platform::dialogs().messageBox(Text("ComPortError"), QStringLiteral("UNIFREQ"), platform::Dialogs::Ok,
                                       platform::Dialogs::Error);
        ComDevicePath = kNoPort;
        return false;
    }
    return true;
}

void TForm1::MenuComClick()
{
    if (ComPortOpen())
        ReleaseComPath();
    MenuComNone->setChecked(false);
    ComDevicePath = ComPortName;
    LabelEtatCom->setEnabled(true);
    LabelEtatCom->setText(QStringLiteral("COM=") + ComPortName);
    const bool ok = OpenComPort();
    // The tty came up with both lines raised: put them at their released level at once.
    SetComLine(false, LineDtr);
    SetComLine(false, LineRts);
    if (!ok) {
        MenuComNoneClick();
        return;
    }
    if (AudioMode == AudioPlaying)
        ButtonTXONClick();
}

void TForm1::MenuComNoneClick()
{
    MenuComNone->setChecked(true);
    if (ComPortOpen())
        ReleaseComPath();
    ComHandle.reset();
    LabelEtatCom->setEnabled(false);
    LabelEtatCom->setText(QStringLiteral("COM=NO"));
}

void TForm1::ListBoxPortClick()
{
    const auto* item = ListBoxPort->currentItem();
    if (!item)
        return;
    const QString entry = item->text();
    if (entry != kNoCom) {
        ComPortName = entry;
        MenuComClick();
    } else {
        if (ComPortOpen())
            ReleaseComPath();
        LabelEtatCom->setEnabled(false);
        LabelEtatCom->setText(QStringLiteral("COM=NO"));
        MenuComNoneClick();
    }
    PanelCom->hide();
}

void TForm1::EnumerateComPorts()
{
    ListBoxPort->clear();
    ListBoxPort->addItem(kNoCom);
    ListBoxPort->addItems(platform::serialLines().portNames());
}

bool TForm1::ApplyComSetting(const QString& value)
{
    if (value == QStringLiteral("NO")) {
        ListBoxPort->setCurrentRow(0);
        MenuComNoneClick();
        return true;
    }
    // A name from another system (COM3, say) matches no entry and opens nothing.
    bool found = false;
    for (int i = 1; i < ListBoxPort->count(); ++i)
        if (ListBoxPort->item(i)->text() == value) {
            ListBoxPort->setCurrentRow(i);
            ComPortName = value;
            found = true;
        }
    if (found)
        MenuComClick();
    return found;
}

void TForm1::MenuComPortClick() { PanelCom->show(); }

void TForm1::ButtonOKCOMClick() { PanelCom->hide(); }

void TForm1::FormClick()
{
    if (!PanelCom->isHidden())
        PanelCom->hide();
}

void TForm1::ActiveLowBoxClick(QCheckBox* box)
{
    if (!ImageTXOn->isHidden()) {
        SetComLine(true, LineDtr);
        SetComLine(true, LineRts);
    } else if (!ImageTXOnRight->isHidden()) {
        SetComLine(true, LineRts);
        SetComLine(false, LineDtr);
    } else if (!ImageTXOnLeft->isHidden()) {
        SetComLine(true, LineDtr);
        SetComLine(false, LineRts);
    } else {
        SetComLine(false, LineDtr);
        SetComLine(false, LineRts);
    }
    const QString warning = Text("ActiveLowWarning");
    if (box->isChecked() && !ActiveLowWarningSuppressed)
        platform::dialogs().messageBox(warning, QStringLiteral("UNIFREQ"), platform::Dialogs::Ok,
                                       platform::Dialogs::Warning);
    ActiveLowWarningSuppressed = false;
    if (!CheckBoxDTRactiveLow->isChecked() && !CheckBoxRTSactiveLow->isChecked()) {
        PanelLastError->clear();
        PanelLastError->setToolTip(QString());
    } else {
        PanelLastError->setText(warning);
        PanelLastError->setToolTip(warning);
    }
}

void TForm1::CheckBoxDTRactiveLowClick() { ActiveLowBoxClick(CheckBoxDTRactiveLow); }

void TForm1::CheckBoxRTSactiveLowClick() { ActiveLowBoxClick(CheckBoxRTSactiveLow); }

// ---------------------------------------------------------------- delays, carrier, TX SAFE

void TForm1::MenuTXDelay100Click() { TxDelayMs = 100; MenuTXDelay100->setChecked(true); }
void TForm1::MenuTXDelay200Click() { TxDelayMs = 200; MenuTXDelay200->setChecked(true); }
void TForm1::MenuTXDelay300Click() { TxDelayMs = 300; MenuTXDelay300->setChecked(true); }
void TForm1::MenuTXDelay400Click() { TxDelayMs = 400; MenuTXDelay400->setChecked(true); }
void TForm1::MenuRXDelay100Click() { RxDelayMs = 100; MenuRXDelay100->setChecked(true); }
void TForm1::MenuRXDelay200Click() { RxDelayMs = 200; MenuRXDelay200->setChecked(true); }
void TForm1::MenuRXDelay300Click() { RxDelayMs = 300; MenuRXDelay300->setChecked(true); }
void TForm1::MenuRXDelay400Click() { RxDelayMs = 400; MenuRXDelay400->setChecked(true); }
void TForm1::MenuRXDelay500Click() { RxDelayMs = 500; MenuRXDelay500->setChecked(true); }

void TForm1::MenuPorteuseClick()
{
    if (!CarrierOn) {
        ButtonTXONClick();
        KeepTxAfterPlay = true;
        CarrierOn = true;
    } else {
        ButtonTXOFFClick();
        KeepTxAfterPlay = false;
        CarrierOn = false;
    }
}

void TForm1::TimerTXMaxiTimer()
{
    TimerTXMaxi.stop();
    TimerRPTTimer();
    ButtonTXOFFClick();
}

// ---------------------------------------------------------------- controls

void TForm1::buildKeyingControls()
{
    // The frame builds the menu items; keying connects them.
    QAction** tx[] = {&MenuTXDelay100, &MenuTXDelay200, &MenuTXDelay300, &MenuTXDelay400};
    QAction** rx[] = {&MenuRXDelay100, &MenuRXDelay200, &MenuRXDelay300, &MenuRXDelay400, &MenuRXDelay500};

    // Hidden keying buttons
    auto* central = centralWidget();
    ButtonTXON = named(new QPushButton(central), "ButtonTXON");
    ButtonTXOFF = named(new QPushButton(central), "ButtonTXOFF");
    ButtonTXON->hide();
    ButtonTXOFF->hide();

    // The COM panel
    auto* cl = new QVBoxLayout(PanelCom);
    PanelCom->setFrameShape(QFrame::StyledPanel);
    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("COM Port")));
    title->addStretch();
    ButtonOKCOM = named(new QPushButton(QStringLiteral("X")), "ButtonOKCOM");
    ButtonOKCOM->setFixedWidth(24);
    title->addWidget(ButtonOKCOM);
    cl->addLayout(title);
    ListBoxPort = named(new QListWidget, "ListBoxPort");
    ListBoxPort->setMaximumHeight(110);
    cl->addWidget(ListBoxPort);

    // The PTT choices: the serial lines, then the server's and the parallel port's channels.
    auto* ptt = new QWidget;
    auto* pv = new QVBoxLayout(ptt);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(4);
    StaticTextPTT = named(new QLabel(QStringLiteral("Choose the PTT commands")), "StaticTextPTT");
    pv->addWidget(StaticTextPTT);
    auto* serial = new QGroupBox(QStringLiteral("PTT COM"));
    auto* pg = new QGridLayout(serial);
    pg->setContentsMargins(6, 2, 6, 2);
    pg->setVerticalSpacing(2);
    RadioButtonDTRRTS = named(new QRadioButton(QStringLiteral("PTT = DTR+RTS")), "RadioButtonDTRRTS");
    RadioButtonDTR = named(new QRadioButton(QStringLiteral("PTT = DTR")), "RadioButtonDTR");
    RadioButtonRTS = named(new QRadioButton(QStringLiteral("PTT = RTS")), "RadioButtonRTS");
    RadioButtonDTRRTS->setChecked(true);
    auto* pttGroup = new QButtonGroup(this);
    for (auto* b : {RadioButtonDTRRTS, RadioButtonDTR, RadioButtonRTS})
        pttGroup->addButton(b);
    CheckBoxDTRactiveLow = named(new QCheckBox(QStringLiteral("DTR active if low")), "CheckBoxDTRactiveLow");
    CheckBoxRTSactiveLow = named(new QCheckBox(QStringLiteral("RTS active if low")), "CheckBoxRTSactiveLow");
    CheckBoxPTTSleft = named(new QCheckBox(QStringLiteral("Left channel")), "CheckBoxPTTSleft");
    CheckBoxPTTSright = named(new QCheckBox(QStringLiteral("Right channel")), "CheckBoxPTTSright");
    CheckBoxPTTLPTleft = named(new QCheckBox(QStringLiteral("Left channel")), "CheckBoxPTTLPTleft");
    CheckBoxPTTLPTright = named(new QCheckBox(QStringLiteral("Right channel")), "CheckBoxPTTLPTright");
    pg->addWidget(RadioButtonDTRRTS, 0, 0);
    pg->addWidget(RadioButtonDTR, 1, 0);
    pg->addWidget(RadioButtonRTS, 2, 0);
    pg->addWidget(CheckBoxDTRactiveLow, 0, 1);
    pg->addWidget(CheckBoxRTSactiveLow, 1, 1);
    pv->addWidget(serial);
    auto* channels = new QHBoxLayout;
    GroupBoxPTTserveur = named(new QGroupBox(QStringLiteral("PTT TCPIP server")), "GroupBoxPTTserveur");
    GroupBoxPTTLPT = named(new QGroupBox(QStringLiteral("PTT LPT port")), "GroupBoxPTTLPT");
    const std::pair<QGroupBox*, std::array<QCheckBox*, 2>> paths[] = {
        {GroupBoxPTTserveur, {CheckBoxPTTSleft, CheckBoxPTTSright}},
        {GroupBoxPTTLPT, {CheckBoxPTTLPTleft, CheckBoxPTTLPTright}}};
    for (const auto& [box, sides] : paths) {
        auto* bl = new QVBoxLayout(box);
        bl->setContentsMargins(6, 2, 6, 2);
        bl->setSpacing(2);
        for (QCheckBox* c : sides)
            bl->addWidget(c);
        channels->addWidget(box);
    }
    pv->addLayout(channels);

    // Status labels
    auto* row = new QHBoxLayout;
    LabelEtatCom = named(new QLabel(QStringLiteral("COM=NO")), "LabelEtatCom");
    LabelEtatCom->setEnabled(false);
    LabelCountTx = named(new QLabel(QStringLiteral("#0")), "LabelCountTx");
    row->addWidget(LabelEtatCom);
    row->addWidget(LabelCountTx);
    row->addStretch();
    auto* root = static_cast<QVBoxLayout*>(central->layout());
    const int at = root->indexOf(PanelActionEnCours);
    root->insertLayout(at, row);
    root->insertWidget(at + 1, ptt);

    TimerTXMaxi.setInterval(900000);

    // Handlers
    connect(MenuComPort, &QAction::triggered, this, [this] { MenuComPortClick(); });
    connect(MenuComNone, &QAction::triggered, this, [this] { MenuComNoneClick(); });
    void (TForm1::*txHandlers[])() = {&TForm1::MenuTXDelay100Click, &TForm1::MenuTXDelay200Click,
                                      &TForm1::MenuTXDelay300Click, &TForm1::MenuTXDelay400Click};
    for (int i = 0; i < 4; ++i)
        connect(*tx[i], &QAction::triggered, this, [this, h = txHandlers[i]] { (this->*h)(); });
    void (TForm1::*rxHandlers[])() = {&TForm1::MenuRXDelay100Click, &TForm1::MenuRXDelay200Click,
                                      &TForm1::MenuRXDelay300Click, &TForm1::MenuRXDelay400Click,
                                      &TForm1::MenuRXDelay500Click};
    for (int i = 0; i < 5; ++i)
        connect(*rx[i], &QAction::triggered, this, [this, h = rxHandlers[i]] { (this->*h)(); });
    connect(MenuPorteuse, &QAction::triggered, this, [this] { MenuPorteuseClick(); });
    new ClickHook(ImageTXOn, [this] { MenuPorteuseClick(); });
    new ClickHook(ImageTXOff, [this] { MenuPorteuseClick(); });
    connect(ButtonTXON, &QPushButton::clicked, this, [this] { ButtonTXONClick(); });
    connect(ButtonTXOFF, &QPushButton::clicked, this, [this] { ButtonTXOFFClick(); });
    connect(ButtonOKCOM, &QPushButton::clicked, this, [this] { ButtonOKCOMClick(); });
    new WindowSurfaceClick(central, [this] { FormClick(); });
    connect(ListBoxPort, &QListWidget::itemClicked, this, [this] { ListBoxPortClick(); });
    connect(CheckBoxDTRactiveLow, &QCheckBox::toggled, this, [this] { CheckBoxDTRactiveLowClick(); });
    connect(CheckBoxRTSactiveLow, &QCheckBox::toggled, this, [this] { CheckBoxRTSactiveLowClick(); });
    TimerTXMaxi.onTimer = [this] { TimerTXMaxiTimer(); };

    EnumerateComPorts();
    buildSignalSourceControls();
}
