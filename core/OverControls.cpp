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
    // The frame builds the truncation items; the over reads them by their number.
    QAction* const truncation[] = {MenuTroncature0, MenuTroncature1, MenuTroncature2, MenuTroncature3,
                                   MenuTroncature4, MenuTroncature5, MenuTroncature6, MenuTroncature7,
                                   MenuTroncature8, MenuTroncature9, MenuTroncature10};
    for (int n = 0; n <= 10; ++n)
        MenuTroncature[static_cast<std::size_t>(n)] = truncation[n];

    auto* group = named(new QGroupBox(QStringLiteral("Over")), "GroupBoxOver");
    auto* grid = new QGridLayout(group);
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
    grid->addWidget(new QLabel(QStringLiteral("Record")), 0, 0);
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
