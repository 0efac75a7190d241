// The window's side of keying: its handlers over the Transmitter and the ports it lends it; the
// serial port itself; the TX and RX delays; the carrier; TX SAFE.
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

// ---------------------------------------------------------------- keying and release

keying::TxSetup TForm1::KeyingSetup() const
{
    keying::TxSetup s;
    s.muted = Muted;
    s.unifreq = MenuUnifreq->isChecked();
    s.channelSelector = ChannelSelector;
    s.inhibitLeft = MenuInhibGauche->isChecked();
    s.inhibitRight = MenuInhibDroit->isChecked();
    s.ptt = RadioButtonDTRRTS->isChecked() ? keying::Ptt::DtrRts
            : RadioButtonDTR->isChecked()  ? keying::Ptt::Dtr
            : RadioButtonRTS->isChecked()  ? keying::Ptt::Rts
                                           : keying::Ptt::None;
    s.comOpen = ComPortOpen();
    s.comChosen = ListBoxPort->currentRow() >= 1;
    s.tcpLeft = CheckBoxPTTSleft->isChecked();
    s.tcpRight = CheckBoxPTTSright->isChecked();
    s.lptLeft = CheckBoxPTTLPTleft->isChecked();
    s.lptRight = CheckBoxPTTLPTright->isChecked();
    return s;
}

void TForm1::ShowTxImage(keying::TxImage image)
{
    using keying::TxImage;
    ImageTXOff->setVisible(image == TxImage::ImageTXOff);
    ImageTXOn->setVisible(image == TxImage::ImageTXOn);
    ImageTXOnLeft->setVisible(image == TxImage::ImageTXOnLeft);
    ImageTXOnRight->setVisible(image == TxImage::ImageTXOnRight);
}

void TForm1::ButtonTXONClick()
{
    if (!Tx.Key(KeyingSetup()))
        return;
    // Enabling a running timer keeps its count: the limit runs from the first keying.
    if (LabelTXmaxi->isEnabled() && MenuDuplexTransponder->isChecked())
        TimerTXMaxi.setEnabled(true);
    LabelCountTx->setText(QStringLiteral("#%1").arg(Tx.TxKeyCount()));
}

void TForm1::ButtonTXOFFClick()
{
    TimerTXMaxi.stop();
    // Each step has released its path before its RX delay, so whatever runs during the wait sees
    // it released. An over may start and key meanwhile: the rest of this release must not undo it.
    const int keyings = Tx.TxKeyRequests();
    auto waitRxDelay = [this, keyings] {
        KInhibitedThisOver = false;
        platform::DelayWithMessages(RxDelayMs);
        return Tx.TxKeyRequests() == keyings;
    };
    if (Tx.ReleaseSerial(KeyingSetup()) && !waitRxDelay())
        return;
    if (Tx.ReleaseTcpIp(KeyingSetup()) && !waitRxDelay())
        return;
    if (Tx.ReleaseParallel(KeyingSetup()))
        waitRxDelay();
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
    Tx.ReleaseComPort();
    KInhibitedThisOver = false;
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
    Tx.DriveComLinesAsShown();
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
