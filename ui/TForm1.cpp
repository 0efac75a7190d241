#include "ui/TForm1.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "ui/FrameWidgets.h"
#include "ui/Texts.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("UNIFREQ"));
    qApp->installEventFilter(new PlainToolTips(this));
    for (auto& b : PlayBlocks)
        b.clear();
    for (int i = 1; i <= 10; ++i)
        StateTexts[static_cast<std::size_t>(i)] = Text(("State" + std::to_string(i)).c_str());
    buildControls();
    // The window comes up as the start-up leaves it before the settings are read: in English.
    MenuEnglishClick();
    TimerRecord.setInterval(30000);
    TimerSquelch.setInterval(2000);
}

TForm1::~TForm1()
{
    // Devices report to this window: they go first.
    CaptureDevice.reset();
    ReplayWaveOut.reset();
    FileWaveOut.reset();
}

void TForm1::ShowActivityState(int state)
{
    ActivityState = state;
    if (state >= 1 && state <= 10)
        PanelActionEnCours->setText(ActivityStateText());
}

QString TForm1::ActivityStateText() const
{
    if (ActivityState < 1 || ActivityState > 10)
        return PanelActionEnCours->text();
    // Untrue while the station cannot hear.
    if (CaptureLost && StateNeedsCapture(ActivityState))
        return Text("SoundCardFailed").trimmed();
    return StateTexts[static_cast<std::size_t>(ActivityState)];
}

bool TForm1::StateNeedsCapture(int state) { return state != 4 && state != 5 && state != 7 && state != 8; }

namespace {


QLabel* image(const char* name, const char* text, bool shown)
{
    auto* l = named(new QLabel(QString::fromLatin1(text)), name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignCenter);
    l->setVisible(shown);
    return l;
}

} // namespace

void TForm1::buildControls()
{
    buildFrameControls();
    auto* central = centralWidget();
    auto* root = StatusArea;
    // Controls whose panel comes with another unit wait here, out of sight.
    Unplaced = new QWidget(central);
    Unplaced->hide();
    new QVBoxLayout(Unplaced);

    // Recording commands
    auto edit = [](const char* name, const char* text) {
        auto* e = named(new QLineEdit(QString::fromLatin1(text)), name);
        e->setFixedWidth(44);
        return e;
    };
    auto caption = [](QLabel*& l, const char* name) {
        l = named(new QLabel(UiText(Language::French, name)), name);
        return l;
    };
    EditDureeRecord = edit("EditDureeRecord", "30");
    UpDownDureeRecord = named(new UpDown, "UpDownDureeRecord");
    UpDownDureeRecord->setRange(10, 120);
    UpDownDureeRecord->setIncrement(10);
    UpDownDureeRecord->setPosition(30);
    UpDownDureeRecord->setAssociate(EditDureeRecord);
    EditDelaiRecord = edit("EditDelaiRecord", "0.3");
    UpDownDelaiRecord = named(new UpDown, "UpDownDelaiRecord");
    UpDownDelaiRecord->setRange(100, 5000);
    UpDownDelaiRecord->setIncrement(100);
    UpDownDelaiRecord->setPosition(300);
    EditDureeRelecture = edit("EditDureeRelecture", "");
    EditDureeRelecture->setReadOnly(true);
    EditDelaiFermeture = edit("EditDelaiFermeture", "10");
    UpDownDelaiFermeture = named(new UpDown, "UpDownDelaiFermeture");
    UpDownDelaiFermeture->setRange(1, 999);
    UpDownDelaiFermeture->setPosition(10);
    UpDownDelaiFermeture->setAssociate(EditDelaiFermeture);
    LabelDureeMaxRecord = named(new QLabel(QStringLiteral("Maximum 120 s.")), "LabelDureeMaxRecord");
    connect(EditDureeRecord, &QLineEdit::textChanged, this, [this] { EditDureeRecordChange(); });
    auto* rg = new QGridLayout(GroupBoxControls);
    rg->setContentsMargins(6, 2, 6, 4);
    rg->setHorizontalSpacing(3);
    rg->setVerticalSpacing(2);
    rg->addWidget(caption(LabelDureeRecord, "LabelDureeRecord"), 0, 0);
    rg->addWidget(EditDureeRecord, 0, 1);
    rg->addWidget(UpDownDureeRecord, 0, 2);
    rg->addWidget(LabelDureeMaxRecord, 1, 0, 1, 3);
    LabelDureeMaxRecord->setStyleSheet(QStringLiteral("color:#606060;"));
    rg->addWidget(caption(LabelDelaiMax, "LabelDelaiMax"), 2, 0);
    rg->addWidget(EditDelaiRecord, 2, 1);
    rg->addWidget(UpDownDelaiRecord, 2, 2);
    rg->addWidget(caption(LabelDelaiFermeture, "LabelDelaiFermeture"), 3, 0);
    rg->addWidget(EditDelaiFermeture, 3, 1);
    rg->addWidget(UpDownDelaiFermeture, 3, 2);
    {
        auto* channels = new QHBoxLayout;
        channels->addWidget(caption(LabelCanalGauche, "LabelCanalGauche"));
        channels->addStretch();
        channels->addWidget(caption(LabelCanalDroit, "LabelCanalDroit"));
        rg->addLayout(channels, 4, 0, 1, 3);
    }
    rg->setColumnStretch(0, 1);
    ButtonStartRecord = named(new QPushButton(UiText(Language::French, "ButtonStartRecord")), "ButtonStartRecord");
    ButtonStopRecord = named(new QPushButton(QStringLiteral("STOP")), "ButtonStopRecord");
    ButtonStartRelecture = named(new QPushButton(UiText(Language::French, "ButtonStartRelecture")), "ButtonStartRelecture");
    ButtonStopRelecture = named(new QPushButton(QStringLiteral("STOP")), "ButtonStopRelecture");
    {
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(ButtonStartRecord);
        buttons->addWidget(ButtonStopRecord);
        rg->addLayout(buttons, 5, 0, 1, 3);
    }
    connect(ButtonStartRecord, &QPushButton::clicked, this, [this] { ButtonEnregistrerClick(); });
    connect(ButtonStopRecord, &QPushButton::clicked, this, [this] { ButtonStopRecordClick(); });

    // Replay commands
    auto* lg = new QGridLayout(GroupBoxLecture);
    lg->setContentsMargins(6, 2, 6, 4);
    lg->setHorizontalSpacing(3);
    lg->setVerticalSpacing(2);
    lg->addWidget(caption(LabelDureeRelecture, "LabelDureeRelecture"), 0, 0);
    lg->addWidget(EditDureeRelecture, 0, 1);
    lg->addWidget(caption(LabelNiveauSonore, "LabelNiveauSonore"), 1, 0, 1, 2);
    {
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(ButtonStartRelecture);
        buttons->addWidget(ButtonStopRelecture);
        lg->addLayout(buttons, 2, 0, 1, 2);
    }
    lg->setColumnStretch(0, 1);

    // States: the pictures, AUTO and the loop
    auto* sg = new QVBoxLayout(GroupBoxState);
    sg->setContentsMargins(6, 2, 6, 4);
    sg->setSpacing(3);
    auto* images = new QHBoxLayout;
    images->setSpacing(2);
    ImageSquelchOff = image("ImageSquelchOff", "SQL", false);
    ImageRecordOff = image("ImageRecordOff", "REC", true);
    ImageRecordOn = image("ImageRecordOn", "REC", false);
    ImageLectureOff = image("ImageLectureOff", "PLAY", true);
    ImageLectureOn = image("ImageLectureOn", "PLAY", false);
    ImageRPTOn = image("ImageRPTOn", "RPT", false);
    ImageRPTOff = image("ImageRPTOff", "RPT", true);
    ImageTXOff = image("ImageTXOff", "TX", true);
    ImageTXOn = image("ImageTXOn", "TX", false);
    ImageTXOnLeft = image("ImageTXOnLeft", "TX L", false);
    ImageTXOnRight = image("ImageTXOnRight", "TX R", false);
    for (auto* l : {ImageRecordOn, ImageLectureOn, ImageRPTOn, ImageTXOn, ImageTXOnLeft, ImageTXOnRight})
        l->setStyleSheet(QStringLiteral("background:#d62828; color:white; font-weight:bold;"));
    ImageSquelchOff->setStyleSheet(QStringLiteral("background:#f2c21b; font-weight:bold;"));
    for (auto* l : {ImageSquelchOff, ImageRecordOff, ImageRecordOn, ImageLectureOff, ImageLectureOn, ImageRPTOn,
                    ImageRPTOff, ImageTXOff, ImageTXOn, ImageTXOnLeft, ImageTXOnRight}) {
        l->setMinimumWidth(38);
        images->addWidget(l);
    }
    images->addStretch();
    sg->addLayout(images);
    auto* status = new QHBoxLayout;
    status->setSpacing(4);
    SpeedButtonAuto = named(new QToolButton, "SpeedButtonAuto");
    SpeedButtonAuto->setText(QStringLiteral("AUTO"));
    SpeedButtonAuto->setCheckable(true);
    LabelEtatMode = named(new QLabel(QStringLiteral("AUTO=OFF")), "LabelEtatMode");
    LabelEtatLoop = named(new QLabel(QStringLiteral("MSG=NO")), "LabelEtatLoop");
    LabelEtatLoop->setEnabled(false);
    SpeedButtonHP = named(new QToolButton, "SpeedButtonHP");
    SpeedButtonHP->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    status->addWidget(SpeedButtonAuto);
    status->addWidget(LabelEtatMode);
    status->addWidget(LabelEtatLoop);
    status->addStretch();
    status->addWidget(SpeedButtonHP);
    sg->addLayout(status);

    // Hidden operations
    ButtonEnregistrer = named(new QPushButton, "ButtonEnregistrer");
    ButtonArretEnregistrer = named(new QPushButton, "ButtonArretEnregistrer");
    ButtonMonitor = named(new QPushButton, "ButtonMonitor");
    for (auto* b : {ButtonEnregistrer, ButtonArretEnregistrer, ButtonMonitor}) {
        b->setParent(central);
        b->hide();
    }
    connect(ButtonEnregistrer, &QPushButton::clicked, this, [this] { ButtonStartRecordClick(); });
    connect(ButtonArretEnregistrer, &QPushButton::clicked, this, [this] { ButtonStopRecordClick(); });
    connect(ButtonMonitor, &QPushButton::clicked, this, [this] { ButtonMonitorClick(); });

    // Options read by capture start whose panels come later
    CheckBoxTone = named(new QCheckBox(UiText(Language::French, "CheckBoxTone")), "CheckBoxTone");
    Unplaced->layout()->addWidget(CheckBoxTone);

    // Configuration panels share one place
    PanelCarteSon = named(new QFrame, "PanelCarteSon");
    PanelCarteSon->setFrameShape(QFrame::StyledPanel);
    auto* sc = new QGridLayout(PanelCarteSon);
    RadioButtonCarteWin = named(new QRadioButton(UiText(Language::French, "RadioButtonCarteWin")), "RadioButtonCarteWin");
    RadioButtonCarteMoi = named(new QRadioButton(UiText(Language::French, "RadioButtonCarteMoi")), "RadioButtonCarteMoi");
    RadioButtonCarteWin->setChecked(true);
    ComboBoxChoixIn = named(new QComboBox, "ComboBoxChoixIn");
    ComboBoxChoixOut = named(new QComboBox, "ComboBoxChoixOut");
    BitBtnOKCarteSon = named(new QPushButton(QStringLiteral("OK")), "BitBtnOKCarteSon");
    connect(BitBtnOKCarteSon, &QPushButton::clicked, this, [this] { BitBtnOKCarteSonClick(); });
    StaticTextCarteSon = named(new QLabel(UiText(Language::French, "StaticTextCarteSon")), "StaticTextCarteSon");
    StaticTextCarteSon->setAlignment(Qt::AlignCenter);
    sc->addWidget(StaticTextCarteSon, 0, 0, 1, 2);
    sc->addWidget(RadioButtonCarteWin, 1, 0, 1, 2);
    sc->addWidget(RadioButtonCarteMoi, 2, 0, 1, 2);
    sc->addWidget(named(new QLabel(UiText(Language::French, "LabelsonIn")), "LabelsonIn"), 3, 0);
    sc->addWidget(ComboBoxChoixIn, 3, 1);
    sc->addWidget(named(new QLabel(UiText(Language::French, "LabelSonOut")), "LabelSonOut"), 4, 0);
    sc->addWidget(ComboBoxChoixOut, 4, 1);
    sc->addWidget(BitBtnOKCarteSon, 5, 1);
    sc->setColumnStretch(1, 1);
    sc->setRowStretch(6, 1);
    PanelCom = named(new QFrame, "PanelCom");
    PanelLPT = named(new QFrame, "PanelLPT");
    for (auto* p : {PanelCarteSon, PanelCom, PanelLPT})
        AddConfigPanel(p);

    // Both show peers' lines, the hour channel's texts and file names.
    PanelActionEnCours = named(new ElidedLabel, "PanelActionEnCours");
    PanelLastError = named(new ElidedLabel, "PanelLastError");
    for (auto* p : {PanelActionEnCours, PanelLastError}) {
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        root->addWidget(p);
    }
    buildKeyingControls();
    buildLptControls();
    buildTcpServerControls();
    buildStartupControls();
    buildToneControls();
    buildPlayerControls();
    buildOverControls();
    buildCodeListControls();
    buildAnnouncementHandlers();
    buildSequenceControls();
    buildBeaconHandlers();
    buildReadoutControls();
    buildVersionCheckControls();
    buildDtmfCommandControls();
    buildHourControls();
    placeConcernControls();
    ShowActivityState(1);
    resize(620, 500);
}
