// Controls of the over, the replay and the record group, and the ones they read that belong to
// panels built elsewhere.
#include "ui/TForm1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QProgressBar* gauge(const char* name, int max)
{
    auto* g = named(new QProgressBar, name);
    g->setRange(0, max);
    g->setValue(0);
    g->setTextVisible(false);
    g->setMaximumWidth(80);
    return g;
}

} // namespace

void TForm1::buildOverControls()
{
    buildRepeaterControls();

    // ---- creation
    auto* menuOver = menuBar()->addMenu(QStringLiteral("Record"));
    MenuTroncatureGroup = named(menuOver->addMenu(QStringLiteral("Truncation")), "MenuTroncature");
    auto* truncGroup = new QActionGroup(this);
    for (int n = 0; n <= 10; ++n) {
        const QString caption = n == 0 ? QStringLiteral("0 s") : QString::number(n / 10.0, 'f', 1) + QStringLiteral(" s");
        auto* a = MenuTroncatureGroup->addAction(caption);
        a->setObjectName(QStringLiteral("MenuTroncature%1").arg(n));
        a->setCheckable(true);
        truncGroup->addAction(a);
        MenuTroncature[static_cast<std::size_t>(n)] = a;
    }
    MenuTroncature[0]->setChecked(true);
    MenuFullRecord = named(menuOver->addAction(QStringLiteral("Continuous recording")), "MenuFullRecord");
    MenuFullRecord->setCheckable(true);

    auto* group = named(new QGroupBox(QStringLiteral("Over")), "GroupBoxOver");
    auto* grid = new QGridLayout(group);
    LabelDureeRecord = named(new QLabel(QStringLiteral("Record length")), "LabelDureeRecord");
    GaugeRecord = gauge("GaugeRecord", 100);
    GaugeLecture = gauge("GaugeLecture", 100);
    EditNiveauSonore = named(new QLineEdit, "EditNiveauSonore");
    EditNiveauSonore->setReadOnly(true);
    EditNiveauSonore->setMaximumWidth(40);
    UpDownNiveauSonore = named(new UpDown, "UpDownNiveauSonore");
    UpDownNiveauSonore->setRange(-12, 0);
    UpDownNiveauSonore->setIncrement(3);
    UpDownNiveauSonore->setPosition(0);
    UpDownNiveauSonore->setAssociate(EditNiveauSonore);
    ProgressBarLeft = gauge("ProgressBarLeft", 128);
    ProgressBarRight = gauge("ProgressBarRight", 128);
    grid->addWidget(LabelDureeRecord, 0, 0);
    grid->addWidget(GaugeRecord, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Replay")), 1, 0);
    grid->addWidget(GaugeLecture, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Level (dB)")), 2, 0);
    auto* level = new QHBoxLayout;
    level->addWidget(EditNiveauSonore);
    level->addWidget(UpDownNiveauSonore);
    level->addStretch();
    grid->addLayout(level, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("L")), 0, 2);
    grid->addWidget(ProgressBarLeft, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("R")), 1, 2);
    grid->addWidget(ProgressBarRight, 1, 3);
    if (auto* root = qobject_cast<QVBoxLayout*>(centralWidget()->layout()))
        root->insertWidget(root->count() - 3, group);

    // Read here, shown by the panels of their own concerns.
    auto* others = named(new QFrame(centralWidget()), "PanelOverSettings");
    others->hide();
    auto* ol = new QVBoxLayout(others);
    auto box = [&](QCheckBox*& member, const char* name, const char* text) {
        member = named(new QCheckBox(QString::fromLatin1(text)), name);
        ol->addWidget(member);
    };
    auto line = [&](QLineEdit*& member, const char* name) {
        member = named(new QLineEdit, name);
        ol->addWidget(member);
    };
    auto spin = [&](QSpinBox*& member, const char* name, int min, int max, int value) {
        member = named(new QSpinBox, name);
        member->setRange(min, max);
        member->setValue(value);
        ol->addWidget(member);
    };
    auto radio = [&](QRadioButton*& member, const char* name, const char* text) {
        member = named(new QRadioButton(QString::fromLatin1(text)), name);
        ol->addWidget(member);
    };
    box(CheckBoxTransmettre, "CheckBoxTransmettre", "K");
    line(EditFichierTransmettre, "EditFichierTransmettre");
    box(CheckBoxTransmettreBIS, "CheckBoxTransmettreBIS", "K bis");
    spin(SpinEditAntiBouclage, "SpinEditAntiBouclage", 0, 10, 0);
    box(CheckBoxStandby, "CheckBoxStandby", "TimerOut message");
    line(EditStandbyFichier, "EditStandbyFichier");
    box(CheckBoxStandByOffTRSP, "CheckBoxStandByOffTRSP", "Not on transponder");
    box(CheckBoxIdent, "CheckBoxIdent", "Ident");
    spin(SpinEditPeriodIdent, "SpinEditPeriodIdent", 30, 300, 60);
    box(CheckBoxSignal, "CheckBoxSignal", "S-meter");
    box(CheckBoxEnTete, "CheckBoxEnTete", "Header");
    box(CheckBoxBalise, "CheckBoxBalise", "Beacon");
    box(CheckBoxBalise2, "CheckBoxBalise2", "Beacon 2");
    box(CheckBoxBaliseRelais, "CheckBoxBaliseRelais", "Beacon while busy");
    box(CheckBoxB2Forcer, "CheckBoxB2Forcer", "Force beacon 2");
    box(CheckBoxBaliseRepeteur, "CheckBoxBaliseRepeteur", "Beacon on repeater");
    box(CheckBoxInactivityStop, "CheckBoxInactivityStop", "Stop after inactivity");
    spin(SpinEditInactivityStop, "SpinEditInactivityStop", 5, 60, 15);
    spin(SpinEditRecurrenceBalise2, "SpinEditRecurrenceBalise2", 0, 99, 0);
    radio(RadioButtonB2Wave, "RadioButtonB2Wave", "Wave");
    radio(RadioButtonB2Bh, "RadioButtonB2Bh", "Hour");
    radio(RadioButtonHORAK, "RadioButtonHORAK", "Clock");
    RadioButtonB2Wave->setChecked(true);
    line(EditPeriodeBalise, "EditPeriodeBalise");
    LabelEtatBalise = named(new QLabel, "LabelEtatBalise");
    ol->addWidget(LabelEtatBalise);

    // ---- connections
    for (int n = 0; n <= 10; ++n)
        connect(MenuTroncature[static_cast<std::size_t>(n)], &QAction::triggered, this, [this, n] { MenuTroncatureClick(n); });
    connect(MenuFullRecord, &QAction::triggered, this, [this] {
        // The handler owns the tick: undo the menu's own toggle first.
        MenuFullRecord->setChecked(!MenuFullRecord->isChecked());
        MenuFullRecordClick();
    });
    connect(EditNiveauSonore, &QLineEdit::textChanged, this, [this] { EditNiveauSonoreChange(); });
    connect(UpDownDelaiRecord, &UpDown::positionChanged, this, [this] { UpDownDelaiRecordClick(); });
    connect(EditDelaiRecord, &QLineEdit::textChanged, this, [this] { EditDelaiRecordChange(); });
    disconnect(ButtonStopRecord, &QPushButton::clicked, this, nullptr);
    connect(ButtonStopRecord, &QPushButton::clicked, this, [this] { ButtonArretEnregistrerClick(); });
    connect(ButtonStartRelecture, &QPushButton::clicked, this, [this] { ButtonStartRelectureClick(); });
    connect(ButtonStopRelecture, &QPushButton::clicked, this, [this] { ButtonStopRelectureClick(); });
    TimerRecord.onTimer = [this] { TimerRecordTimer(); };
    TimerSquelch.onTimer = [this] { TimerSquelchTimer(); };
    TimerProgress.onTimer = [this] { TimerProgressTimer(); };
    TimerRPT.onTimer = [this] { TimerRPTTimer(); };

    buildSaveControls();
}
