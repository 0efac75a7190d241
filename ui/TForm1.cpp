#include "ui/TForm1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "ui/Texts.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("UNIFREQ"));
    for (auto& b : PlayBlocks)
        b.clear();
    for (int i = 1; i <= 10; ++i)
        StateTexts[static_cast<std::size_t>(i)] = Text(("State" + std::to_string(i)).c_str());
    buildControls();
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

void TForm1::AddConfigPanel(QFrame* panel)
{
    ConfigArea->addWidget(panel);
    panel->hide();
}

QString TForm1::Text(const char* id) const { return UiText(Language::English, id); }

void TForm1::ShowRefusal(const QString& text)
{
    platform::dialogs().beep();
    PanelLastError->setText(QStringLiteral("Err : ") + text);
}

void TForm1::ShowActivityState(int state)
{
    ActivityState = state;
    if (state >= 1 && state <= 10)
        PanelActionEnCours->setText(StateTexts[static_cast<std::size_t>(state)]);
}

namespace {

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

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
    auto* central = new QWidget(this);
    auto* root = new QVBoxLayout(central);
    setCentralWidget(central);

    // Menus
    auto* menuMode = menuBar()->addMenu(QStringLiteral("Mode"));
    MenuUnifreq = named(menuMode->addAction(QStringLiteral("Unifreq")), "MenuUnifreq");
    MenuUnifreq->setCheckable(true);
    MenuUnifreq->setChecked(true);
    MenuDuplex = named(menuMode->addAction(QStringLiteral("Duplex")), "MenuDuplex");
    MenuDuplex->setCheckable(true);
    MenuPrioriteGauche = named(menuMode->addAction(QStringLiteral("Priority left")), "MenuPrioriteGauche");
    MenuprioriteDroit = named(menuMode->addAction(QStringLiteral("Priority right")), "MenuprioriteDroit");
    for (auto* a : {MenuPrioriteGauche, MenuprioriteDroit})
        a->setCheckable(true);
    auto* menuConfig = menuBar()->addMenu(QStringLiteral("Configuration"));
    MenuCarteSon = named(menuConfig->addAction(QStringLiteral("Sound card")), "MenuCarteSon");
    connect(MenuCarteSon, &QAction::triggered, this, [this] { MenuCarteSonClick(); });
    MenuMaxRecord = menuConfig->addMenu(QStringLiteral("Maximum record length"));
    MenuMaxRecord->setObjectName(QStringLiteral("MenuMaxRecord"));
    auto* maxGroup = new QActionGroup(this);
    auto addMax = [&](const char* name, const char* caption, void (TForm1::*handler)()) {
        auto* a = named(MenuMaxRecord->addAction(QString::fromLatin1(caption)), name);
        a->setCheckable(true);
        maxGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    MenuMaxRecord120s = addMax("MenuMaxRecord120s", "120 s", &TForm1::MenuMaxRecord120sClick);
    MenuMaxRecord180s = addMax("MenuMaxRecord180s", "180 s", &TForm1::MenuMaxRecord180sClick);
    MenuMaxRecord240s = addMax("MenuMaxRecord240s", "240 s", &TForm1::MenuMaxRecord240sClick);
    MenuMaxRecord300s = addMax("MenuMaxRecord300s", "300 s", &TForm1::MenuMaxRecord300sClick);
    MenumaxRecord900s = addMax("MenumaxRecord900s", "900 s", &TForm1::MenumaxRecord900sClick);
    MenuMaxRecord120s->setChecked(true);
    MenumaxRecord900s->setEnabled(false);

    // Status row
    auto* status = new QHBoxLayout;
    SpeedButtonAuto = named(new QToolButton, "SpeedButtonAuto");
    SpeedButtonAuto->setText(QStringLiteral("AUTO"));
    SpeedButtonAuto->setCheckable(true);
    LabelEtatMode = named(new QLabel(QStringLiteral("AUTO=OFF")), "LabelEtatMode");
    LabelEtatLoop = named(new QLabel(QStringLiteral("MSG=NO")), "LabelEtatLoop");
    status->addWidget(SpeedButtonAuto);
    status->addWidget(LabelEtatMode);
    status->addWidget(LabelEtatLoop);
    status->addStretch();
    root->addLayout(status);

    auto* images = new QHBoxLayout;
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
    for (auto* l : {ImageSquelchOff, ImageRecordOff, ImageRecordOn, ImageLectureOff, ImageLectureOn, ImageRPTOn,
                    ImageRPTOff, ImageTXOff, ImageTXOn, ImageTXOnLeft, ImageTXOnRight})
        images->addWidget(l);
    images->addStretch();
    root->addLayout(images);

    // Record group
    auto* record = new QGroupBox(QStringLiteral("Record"));
    auto* rg = new QGridLayout(record);
    auto edit = [](const char* name, const char* text) {
        auto* e = named(new QLineEdit(QString::fromLatin1(text)), name);
        e->setMaximumWidth(60);
        return e;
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
    EditDelaiFermeture = edit("EditDelaiFermeture", "10");
    UpDownDelaiFermeture = named(new UpDown, "UpDownDelaiFermeture");
    UpDownDelaiFermeture->setRange(1, 999);
    UpDownDelaiFermeture->setPosition(10);
    UpDownDelaiFermeture->setAssociate(EditDelaiFermeture);
    LabelDureeMaxRecord = named(new QLabel(QStringLiteral("Maximum 120 s.")), "LabelDureeMaxRecord");
    connect(EditDureeRecord, &QLineEdit::textChanged, this, [this] { EditDureeRecordChange(); });
    rg->addWidget(new QLabel(QStringLiteral("Length")), 0, 0);
    rg->addWidget(EditDureeRecord, 0, 1);
    rg->addWidget(UpDownDureeRecord, 0, 2);
    rg->addWidget(LabelDureeMaxRecord, 0, 3);
    rg->addWidget(new QLabel(QStringLiteral("Silence")), 1, 0);
    rg->addWidget(EditDelaiRecord, 1, 1);
    rg->addWidget(UpDownDelaiRecord, 1, 2);
    rg->addWidget(new QLabel(QStringLiteral("Replay")), 2, 0);
    rg->addWidget(EditDureeRelecture, 2, 1);
    rg->addWidget(new QLabel(QStringLiteral("Closing")), 3, 0);
    rg->addWidget(EditDelaiFermeture, 3, 1);
    rg->addWidget(UpDownDelaiFermeture, 3, 2);
    auto* buttons = new QHBoxLayout;
    ButtonStartRecord = named(new QPushButton(QStringLiteral("RECORD")), "ButtonStartRecord");
    ButtonStopRecord = named(new QPushButton(QStringLiteral("STOP")), "ButtonStopRecord");
    ButtonStartRelecture = named(new QPushButton(QStringLiteral("REPLAY")), "ButtonStartRelecture");
    ButtonStopRelecture = named(new QPushButton(QStringLiteral("STOP")), "ButtonStopRelecture");
    for (auto* b : {ButtonStartRecord, ButtonStopRecord, ButtonStartRelecture, ButtonStopRelecture})
        buttons->addWidget(b);
    rg->addLayout(buttons, 4, 0, 1, 4);
    connect(ButtonStartRecord, &QPushButton::clicked, this, [this] { ButtonEnregistrerClick(); });
    connect(ButtonStopRecord, &QPushButton::clicked, this, [this] { ButtonStopRecordClick(); });
    root->addWidget(record);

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

    // Options read by capture start
    auto* options = new QHBoxLayout;
    CheckBoxTone = named(new QCheckBox(QStringLiteral("Tone")), "CheckBoxTone");
    CheckBoxPing = named(new QCheckBox(QStringLiteral("Ping")), "CheckBoxPing");
    CheckBoxMSG = named(new QCheckBox(QStringLiteral("MSG")), "CheckBoxMSG");
    CheckBoxReInit = named(new QCheckBox(QStringLiteral("Re-init")), "CheckBoxReInit");
    CheckBoxKoffTrsp = named(new QCheckBox(QStringLiteral("K off transponder")), "CheckBoxKoffTrsp");
    for (auto* c : {CheckBoxTone, CheckBoxPing, CheckBoxMSG, CheckBoxReInit, CheckBoxKoffTrsp})
        options->addWidget(c);
    options->addStretch();
    root->addLayout(options);

    // Configuration panels share one place
    PanelCarteSon = named(new QFrame, "PanelCarteSon");
    PanelCarteSon->setFrameShape(QFrame::StyledPanel);
    auto* sc = new QGridLayout(PanelCarteSon);
    RadioButtonCarteWin = named(new QRadioButton(QStringLiteral("Let Windows choose the Sound card")), "RadioButtonCarteWin");
    RadioButtonCarteMoi = named(new QRadioButton(QStringLiteral("I choose my Sound card")), "RadioButtonCarteMoi");
    RadioButtonCarteWin->setChecked(true);
    ComboBoxChoixIn = named(new QComboBox, "ComboBoxChoixIn");
    ComboBoxChoixOut = named(new QComboBox, "ComboBoxChoixOut");
    BitBtnOKCarteSon = named(new QPushButton(QStringLiteral("OK")), "BitBtnOKCarteSon");
    connect(BitBtnOKCarteSon, &QPushButton::clicked, this, [this] { BitBtnOKCarteSonClick(); });
    sc->addWidget(RadioButtonCarteWin, 0, 0, 1, 2);
    sc->addWidget(RadioButtonCarteMoi, 1, 0, 1, 2);
    sc->addWidget(new QLabel(QStringLiteral("In")), 2, 0);
    sc->addWidget(ComboBoxChoixIn, 2, 1);
    sc->addWidget(new QLabel(QStringLiteral("Out")), 3, 0);
    sc->addWidget(ComboBoxChoixOut, 3, 1);
    sc->addWidget(BitBtnOKCarteSon, 4, 1);
    PanelCom = named(new QFrame, "PanelCom");
    PanelLPT = named(new QFrame, "PanelLPT");
    ConfigArea = new QVBoxLayout;
    root->addLayout(ConfigArea);
    for (auto* p : {PanelCarteSon, PanelCom, PanelLPT})
        AddConfigPanel(p);
    root->addStretch();

    PanelActionEnCours = named(new QLabel, "PanelActionEnCours");
    PanelLastError = named(new QLabel, "PanelLastError");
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
    ShowActivityState(1);
    resize(620, 500);
}
