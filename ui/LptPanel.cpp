// The parallel-port panel and its menu items.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>
#include <utility>

#include "ui/TForm1.h"

namespace {


QLabel* statusBox(const char* name, const char* caption)
{
    auto* l = named(new QLabel(QString::fromLatin1(caption)), name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAutoFillBackground(true);
    return l;
}

} // namespace

void TForm1::buildLptControls()
{
    PanelLPT->setFrameShape(QFrame::StyledPanel);
    auto* top = new QVBoxLayout(PanelLPT);

    PanelTitreLPT = named(new QLabel, "PanelTitreLPT");
    PanelTitreLPT->setAlignment(Qt::AlignCenter);
    PanelTitreLPT->setAutoFillBackground(true);
    top->addWidget(PanelTitreLPT);

    // Control pins, one row each so that the panel fits its area, under their column titles
    auto* heads = new QHBoxLayout;
    heads->setContentsMargins(5, 0, 0, 0);
    const std::pair<QLabel**, std::pair<const char*, const char*>> headTexts[] = {
        {&Label3, {"Label3", "Name"}}, {&Label5, {"Label5", "Pulse ms"}},
        {&Label7, {"Label7", "Test"}}, {&Label9, {"Label9", "Polarity"}}};
    // The widths of the fields beneath; the last title takes what is left.
    const int headWidths[] = {80, 64, 80, 0};
    for (int i = 0; i < 4; ++i) {
        *headTexts[i].first = named(new QLabel(QString::fromLatin1(headTexts[i].second.second)), headTexts[i].second.first);
        if (headWidths[i] > 0)
            (*headTexts[i].first)->setFixedWidth(headWidths[i]);
        heads->addWidget(*headTexts[i].first);
    }
    heads->addStretch();
    top->addLayout(heads);
    auto* pins = new QGridLayout;
    struct PinControls {
        const char *group, *edit, *editText, *spin, *button, *combo;
        QLineEdit** e;
        QSpinBox** s;
        QPushButton** b;
        QComboBox** c;
    };
    const PinControls pinControls[4] = {
        {"Pin 1", "EditPin1", "Strobe", "SpinEditPin1", "ButtonTestPin1", "ComboBoxPin1", &EditPin1, &SpinEditPin1,
         &ButtonTestPin1, &ComboBoxPin1},
        {"Pin 14", "EditPin14", "AutoFeed", "SpinEditPin14", "ButtonTestPin14", "ComboBoxPin14", &EditPin14,
         &SpinEditPin14, &ButtonTestPin14, &ComboBoxPin14},
        {"Pin 16", "Editpin16", "Init", "SpinEditPin16", "ButtonTestPin16", "ComboBoxPin16", &Editpin16,
         &SpinEditPin16, &ButtonTestPin16, &ComboBoxPin16},
        {"Pin 17", "EditPin17", "Select", "SpinEditPin17", "ButtonTestPin17", "ComboBoxPin17", &EditPin17,
         &SpinEditPin17, &ButtonTestPin17, &ComboBoxPin17},
    };
    for (int i = 0; i < 4; ++i) {
        const auto& p = pinControls[i];
        auto* g = new QGroupBox(QString::fromLatin1(p.group));
        auto* gl = new QGridLayout(g);
        *p.e = named(new QLineEdit(QString::fromLatin1(p.editText)), p.edit);
        *p.s = named(new QSpinBox, p.spin);
        (*p.s)->setRange(100, 2000);
        (*p.s)->setSingleStep(100);
        (*p.s)->setValue(500);
        *p.b = named(new QPushButton(QStringLiteral("TEST")), p.button);
        *p.c = named(new QComboBox, p.combo);
        (*p.c)->addItems({QStringLiteral("Positive"), QStringLiteral("Negative")});
        (*p.c)->setCurrentIndex(i == 2 ? 0 : 1);
        (*p.e)->setMaximumWidth(80);
        (*p.s)->setMaximumWidth(64);
        (*p.b)->setMaximumWidth(80);
        (*p.c)->setMaximumWidth(84);
        gl->setContentsMargins(4, 2, 4, 2);
        gl->addWidget(*p.e, 0, 0);
        gl->addWidget(*p.s, 0, 1);
        gl->addWidget(*p.b, 0, 2);
        gl->addWidget(*p.c, 0, 3);
        pins->addWidget(g, i, 0);
        connect(*p.b, &QPushButton::clicked, this, [this, i] { TestLptPin(i); });
        LptPinTimer(i).onTimer = [this, i] { EndLptPulse(i); };
        // The operator's choice re-initialises the pins; a polarity set from code does not.
        connect(*p.c, &QComboBox::activated, this, [this] { CheckBoxInitLPTClick(); });
    }
    top->addLayout(pins);

    // Address
    auto* address = new QHBoxLayout;
    CheckBoxInitLPT = named(new QCheckBox(QStringLiteral("Check to initialize when starting UNIFREQ")), "CheckBoxInitLPT");
    connect(CheckBoxInitLPT, &QCheckBox::toggled, this, [this] { CheckBoxInitLPTClick(); });
    EditLPTx = named(new QLineEdit, "EditLPTx");
    EditLPTx->setMaxLength(4);
    EditLPTx->setMaximumWidth(60);
    ButtonAutreLPT = named(new QPushButton(QStringLiteral("Other address")), "ButtonAutreLPT");
    BitBtnLPTPort = named(new QPushButton(QStringLiteral("?")), "BitBtnLPTPort");
    BitBtnLPTPort->setToolTip(QStringLiteral("LPT Ports detected"));
    connect(ButtonAutreLPT, &QPushButton::clicked, this, [this] { ButtonAutreLPTClick(); });
    connect(BitBtnLPTPort, &QPushButton::clicked, this, [this] { BitBtnLPTPortClick(); });
    top->addWidget(CheckBoxInitLPT);
    address->addStretch();
    address->addWidget(EditLPTx);
    address->addWidget(ButtonAutreLPT);
    address->addWidget(BitBtnLPTPort);
    top->addLayout(address);

    // Data bus
    auto* bus = new QGroupBox(QStringLiteral("Data bus"));
    auto* bl = new QGridLayout(bus);
    bl->setHorizontalSpacing(2);
    const char* bitNames[8] = {"SpeedButtonBit0", "SpeedButtonBit1", "SpeedButtonbit2", "SpeedButtonBit3",
                               "SpeedButtonBit4", "SpeedButtonBit5", "SpeedButtonbit6", "SpeedButtonBit7"};
    QToolButton** bits[8] = {&SpeedButtonBit0, &SpeedButtonBit1, &SpeedButtonbit2, &SpeedButtonBit3,
                             &SpeedButtonBit4, &SpeedButtonBit5, &SpeedButtonbit6, &SpeedButtonBit7};
    for (int n = 0; n < 8; ++n) {
        auto* b = named(new QToolButton, bitNames[n]);
        b->setText(QStringLiteral("D%1").arg(n));
        b->setCheckable(true);
        *bits[n] = b;
        bl->addWidget(b, 0, 7 - n);
        connect(b, &QToolButton::clicked, this, [this, n] { ToggleLptDataBit(n); });
    }
    LabelBitUp = named(new QLabel(QStringLiteral("up = 0")), "LabelBitUp");
    LabelBitDown = named(new QLabel(QStringLiteral("down = 1")), "LabelBitDown");
    LabelLPTD0D1 = named(new QLabel(QStringLiteral("D0 = PTT left, D1 = PTT right")), "LabelLPTD0D1");
    bl->addWidget(LabelBitUp, 1, 0, 1, 3);
    bl->addWidget(LabelBitDown, 1, 3, 1, 3);
    bl->addWidget(LabelLPTD0D1, 2, 0, 1, 8);

    // Status inputs
    GroupBoxLPTState = named(new QGroupBox(QStringLiteral("Status")), "GroupBoxLPTState");
    auto* sl = new QGridLayout(GroupBoxLPTState);
    StaticTextPin10 = statusBox("StaticTextPin10", "Pin 10 ACK ");
    StaticTextPin11 = statusBox("StaticTextPin11", "Pin 11 Busy");
    StaticTextPin12 = statusBox("StaticTextPin12", "Pin 12 Paper");
    StaticTextPin13 = statusBox("StaticTextPin13", "Pin 13 Select");
    StaticTextPin15 = statusBox("StaticTextPin15", "Pin 15 Error");
    int row = 0;
    for (auto* l : {StaticTextPin10, StaticTextPin11, StaticTextPin12, StaticTextPin13, StaticTextPin15})
        sl->addWidget(l, row++, 0);
    StaticText1 = named(new QLabel(QStringLiteral("green = low state red = high state")), "StaticText1");
    BitBtnActualize = named(new QPushButton(QStringLiteral("Actualize")), "BitBtnActualize");
    connect(BitBtnActualize, &QPushButton::clicked, this, [this] { BitBtnActualizeClick(); });
    StaticText1->setWordWrap(true);
    sl->addWidget(StaticText1, 0, 1);
    sl->addWidget(BitBtnActualize, 1, 1);

    // Squelch inputs
    GroupBox4 = named(new QGroupBox(QStringLiteral("Squelch")), "GroupBox4");
    auto* ql = new QVBoxLayout(GroupBox4);
    LabelLPTpaper = named(new QLabel(QStringLiteral("Left channel: Pin 12 Paper")), "LabelLPTpaper");
    LabelLPTack = named(new QLabel(QStringLiteral("Right channel: Pin 10 ACK")), "LabelLPTack");
    RadioButtonLPTbas = named(new QRadioButton(QStringLiteral("Active if low")), "RadioButtonLPTbas");
    RadioButtonLPThaut = named(new QRadioButton(QStringLiteral("Active if high")), "RadioButtonLPThaut");
    RadioButtonLPTbas->setChecked(true);
    connect(RadioButtonLPTbas, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButtonLPTbasClick(); });
    connect(RadioButtonLPThaut, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButtonLPThautClick(); });
    for (QWidget* w : std::initializer_list<QWidget*>{LabelLPTpaper, LabelLPTack, RadioButtonLPTbas, RadioButtonLPThaut})
        ql->addWidget(w);

    top->addWidget(bus);
    top->addWidget(GroupBoxLPTState);
    top->addWidget(GroupBox4);

    BitBtnFermerLPT = named(new QPushButton(QStringLiteral("Close")), "BitBtnFermerLPT");
    connect(BitBtnFermerLPT, &QPushButton::clicked, this, [this] { BitBtnFermerLPTClick(); });
    top->addWidget(BitBtnFermerLPT, 0, Qt::AlignRight);

    // The frame builds the menu items.
    connect(MenuLPT, &QAction::triggered, this, [this] { MenuLPTClick(); });
    connect(menulirelpt, &QAction::triggered, this, [this] { menulirelptClick(); });

    ShowLptTitle(QStringLiteral("PORT IMPRIMANTE  "));
}
