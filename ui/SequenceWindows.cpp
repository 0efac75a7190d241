#include "ui/Widgets.h"
#include "ui/SequenceWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/ControlAccess.h"
#include "ui/TForm1.h"
#include "ui/Texts.h"

namespace {


QTableWidgetItem* fixedCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QColor(0xd8, 0xd8, 0xd8));
    return item;
}

} // namespace

TFormSequence::TFormSequence(QWidget* parent, const char* objectName, const char* gridName, int sequenceNumber)
    : QWidget(parent, Qt::Window), SequenceNumber(sequenceNumber)
{
    setObjectName(QString::fromLatin1(objectName));
    auto* lay = new QVBoxLayout(this);
    Grid = named(new QTableWidget(19, 4), gridName);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->setColumnWidth(0, 30);
    Grid->setColumnWidth(1, 110);
    Grid->setColumnWidth(2, 60);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setItem(0, 0, fixedCell(QString()));
    Grid->setItem(0, 1, fixedCell(QStringLiteral("Code DTMF")));
    Grid->setItem(0, 2, fixedCell(QStringLiteral("T(sec)")));
    Grid->setItem(0, 3, fixedCell(QStringLiteral("Commentaire")));
    for (int r = 1; r <= 18; ++r)
        Grid->setItem(r, 0, fixedCell(QString()));
    Grid->setMinimumSize(380, 300);
    lay->addWidget(Grid, 1);
    Options = new QVBoxLayout;
    lay->addLayout(Options);
    auto* buttons = new QHBoxLayout;
    ButtonTest = named(new QPushButton(QStringLiteral("Test")), "ButtonTest");
    Buttonlangue = named(new QPushButton, "Buttonlangue");
    Buttonlangue->hide();
    buttons->addStretch();
    buttons->addWidget(ButtonTest);
    buttons->addWidget(Buttonlangue);
    lay->addLayout(buttons);
    connect(ButtonTest, &QPushButton::clicked, this, [this] { ButtonTestClick(); });
    connect(Buttonlangue, &QPushButton::clicked, this, [this] { ButtonlangueClick(); });
    TimerAttente.onTimer = [this] { TimerAttenteTimer(); };
    TimerBlanc.onTimer = [this] { TimerBlancTimer(); };
    TimerMaxi.onTimer = [this] { TimerMaxiTimer(); };
}

TForm1& TFormSequence::Main() const
{
    return *static_cast<TForm1*>(parentWidget());
}

void TFormSequence::showEvent(QShowEvent* e)
{
    FormShow();
    QWidget::showEvent(e);
}

void TFormSequence::FormShow()
{
    for (int r = 1; r <= 18; ++r)
        controls::setCell(Grid, 0, r, QString::number(r));
    Buttonlangue->click();
}

void TFormSequence::ButtonlangueClick()
{
    const Language lang = Main().CurrentLanguage();
    controls::setCell(Grid, 1, 0, UiText(lang, "SequenceGrid.Code"));
    controls::setCell(Grid, 2, 0, UiText(lang, "SequenceGrid.Wait"));
    controls::setCell(Grid, 3, 0, UiText(lang, "SequenceGrid.Comment"));
    applyTexts(lang);
}

TFormReInit::TFormReInit(QWidget* parent) : TFormSequence(parent, "FormReInit", "StringGridReinit", 0)
{
    setWindowTitle(QString::fromUtf8("RéInitialisation"));
    CheckBoxReInit = named(new QCheckBox(QString::fromUtf8("Cochez pour activer la réinitialisation")), "CheckBoxReInit");
    LabelReInit = named(new QLabel(QString::fromUtf8("Délai de réinitialisation (min)")), "LabelReInit");
    SpinEditReInit = named(new QSpinBox, "SpinEditReInit");
    SpinEditReInit->setRange(1, 1440);
    SpinEditReInit->setValue(30);
    Options->addWidget(CheckBoxReInit);
    auto* h = new QHBoxLayout;
    h->addWidget(LabelReInit);
    h->addWidget(SpinEditReInit);
    h->addStretch();
    Options->addLayout(h);
    connect(SpinEditReInit, &QSpinBox::valueChanged, this, [this] { SpinEditReInitChange(); });
}

void TFormReInit::SpinEditReInitChange()
{
    Main().TimerReInit.setInterval(SpinEditReInit->value() * 60000);
}

void TFormReInit::applyTexts(Language lang)
{
    setWindowTitle(UiText(lang, "FormReInit.Caption"));
    CheckBoxReInit->setText(UiText(lang, "FormReInit.CheckBoxReInit"));
    LabelReInit->setText(UiText(lang, "FormReInit.LabelReInit"));
}

TFormPlan::TFormPlan(QWidget* parent, int planNumber)
    : TFormSequence(parent, ("FormPlan" + std::to_string(planNumber)).c_str(), "StringGridPlan", planNumber),
      PlanNumber(planNumber)
{
    const QString n = QString::number(planNumber);
    setWindowTitle(QString::fromUtf8("Séquence planifiée n°") + n);
    CheckBoxPlan = named(new QCheckBox(QString::fromUtf8("Cochez pour activer la séquence planifiée n°") + n), "CheckBoxPlan");
    ComboBoxJour = named(new QComboBox, "ComboBoxJour");
    ComboBoxJour->addItems({QStringLiteral("tous les jours"), QStringLiteral("dimanche"), QStringLiteral("lundi"),
                            QStringLiteral("mardi"), QStringLiteral("mercredi"), QStringLiteral("jeudi"),
                            QStringLiteral("vendredi"), QStringLiteral("samedi")});
    ComboBoxJour->setCurrentIndex(0);
    ComboBoxHeure = named(new QComboBox, "ComboBoxHeure");
    for (int h = 0; h < 24; ++h)
        ComboBoxHeure->addItem(QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
    ComboBoxHeure->setCurrentIndex(0);
    ComboBoxMin = named(new QComboBox, "ComboBoxMin");
    for (int m = 0; m < 60; ++m)
        ComboBoxMin->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    ComboBoxMin->setCurrentIndex(0);
    Options->addWidget(CheckBoxPlan);
    auto* h = new QHBoxLayout;
    h->addWidget(ComboBoxJour);
    h->addWidget(ComboBoxHeure);
    h->addWidget(new QLabel(QStringLiteral(":")));
    h->addWidget(ComboBoxMin);
    h->addStretch();
    Options->addLayout(h);
}

void TFormPlan::applyTexts(Language lang)
{
    const QString n = QString::number(PlanNumber);
    setWindowTitle(UiText(lang, "FormPlan.Caption") + n);
    CheckBoxPlan->setText(UiText(lang, "FormPlan.CheckBoxPlan") + n);
    // In place, so the chosen day stays and its handlers see no change.
    const QStringList days = UiText(lang, "FormPlan.Days").split(QLatin1Char('|'));
    for (int i = 0; i < ComboBoxJour->count() && i < days.size(); ++i)
        ComboBoxJour->setItemText(i, days[i]);
}
