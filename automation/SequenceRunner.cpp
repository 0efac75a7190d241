// The DTMF sequences at work: the runner of each window, the plans' schedule check, the RE-INIT
// after a time without activity, and the menu items and panel of the main window.
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "automation/CodeList.h"
#include "automation/Sequences.h"
#include "platform/Clock.h"
#include "ui/ControlAccess.h"
#include "ui/SequenceWindows.h"
#include "ui/TForm1.h"

namespace {

void restart(platform::Timer& t, int ms)
{
    t.stop();
    t.setInterval(ms);
    t.start();
}

QString sequenceName(int number)
{
    return number == 0 ? QStringLiteral("REINIT") : QStringLiteral("#") + QString::number(number);
}

} // namespace

void TFormSequence::ButtonTestClick()
{
    TForm1& m = Main();
    const int bit = SequenceBit();
    // A wait still armed while this sequence does not run is its previous run's exit: its line is
    // written now, so that it fires into no new run (where it would empty the entry mid-code).
    if (!(m.RunningSequences & bit) && (TimerAttente.enabled() || TimerBlanc.enabled())) {
        TimerAttente.stop();
        TimerBlanc.stop();
        if (ExitLogPending)
            m.AddToLog(QStringLiteral("Exit Sequence ") + sequenceName(SequenceNumber));
    }
    ExitLogPending = false;
    if (m.RunningSequences & ~bit)
        return;
    m.RunningSequences |= bit;
    if (!TimerMaxi.running())
        TimerMaxi.start();
    // A plan is activity: the time without it counts again.
    if (SequenceNumber != 0 && m.CheckBoxReInit->isChecked()) {
        m.TimerReInit.stop();
        m.TimerReInit.start();
    }
    if (m.SequenceStartByCommand & bit) {
        restart(TimerAttente, 6000);
        m.SequenceStartByCommand &= ~bit;
        return;
    }
    if (m.SequenceStartBySchedule & bit) {
        if (SequenceNumber != 0)
            m.PlanLastRun[static_cast<std::size_t>(SequenceNumber)] = platform::clock().localNow();
        restart(TimerAttente, 1000);
        m.SequenceStartBySchedule &= ~bit;
        return;
    }
    if (m.FilePlaying) {
        if (!TimerBlanc.running())
            TimerBlanc.start();
        return;
    }
    if (NextRow == 1)
        m.PanelSEQ->setText(QStringLiteral("SQ") + QString::number(SequenceNumber));
    for (int row = std::max(NextRow, 1); row <= 18; ++row) {
        const QString cell = controls::cell(Grid, 1, row);
        if (cell.isEmpty())
            continue;
        // A cell of blanks sends nothing; its wait still comes.
        const QString code = cell.trimmed();
        for (int c = NextChar; c <= code.size(); ++c) {
            m.EditCodeDTMF->setText(code.mid(c - 1, 1));
            SendingKeys = true;
            controls::clickFromCode(m.ButtonSimuDTMF);
            if (c < code.size()) {
                restart(TimerBlanc, 500);
                NextChar = c + 1;
                return;
            }
        }
        NextChar = 1;
        SendingKeys = false;
        TimerAttente.stop();
        // Held to the run's own limit, so the milliseconds cannot overflow.
        const std::optional<int> wait = sequences::WaitSeconds(controls::cell(Grid, 2, row), TimerMaxi.interval() / 1000);
        if (!wait)
            controls::setCell(Grid, 2, row, QStringLiteral("1"));
        const int t = wait.value_or(0);
        TimerAttente.setInterval(t > 0 ? t * 1000 : 1000);
        TimerAttente.start();
        NextRow = row + 1;
        return;
    }
    NextRow = 1;
    NextChar = 1;
    m.RunningSequences &= ~bit;
    restart(TimerAttente, 1000);
    TimerMaxi.stop();
    ExitLogPending = true;
    m.PanelSEQ->setText(QStringLiteral("---"));
}

void TFormSequence::TimerAttenteTimer()
{
    TForm1& m = Main();
    TimerAttente.stop();
    if (ExitLogPending) {
        ExitLogPending = false;
        m.AddToLog(QStringLiteral("Exit Sequence ") + sequenceName(SequenceNumber));
        return;
    }
    // A code that has not run by now is dropped.
    m.DtmfKeyInBlock.clear();
    m.DtmfCode.clear();
    if (m.FilePlaying)
        restart(TimerAttente, 500);
    else
        ButtonTest->click();
}

void TFormSequence::TimerBlancTimer()
{
    TimerBlanc.stop();
    if (Main().FilePlaying)
        TimerBlanc.start();
    else
        ButtonTest->click();
}

void TFormSequence::TimerMaxiTimer()
{
    TForm1& m = Main();
    TimerMaxi.stop();
    TimerBlanc.stop();
    TimerAttente.stop();
    NextRow = 1;
    NextChar = 1;
    m.RunningSequences &= ~SequenceBit();
    ExitLogPending = false;
    // Cut off mid-code: the keys are no longer the runner's, and no sequence is shown running.
    SendingKeys = false;
    m.PanelSEQ->setText(QStringLiteral("---"));
    m.DtmfEntry = dtmfcode::Entry{};
    m.PanelDTMFCourant->clear();
    const QString text = QStringLiteral("Sequence ") + sequenceName(SequenceNumber) + QStringLiteral(" TimeOut");
    m.AddToLog(text);
    const QLocale locale = QLocale::system();
    m.PanelLastError->setText(text + QStringLiteral(" @ ")
                              + locale.toString(platform::clock().localNow().time(), codelist::LongTimeFormat(locale)));
}

void TForm1::CheckPlanSchedules()
{
    const QDateTime now = platform::clock().localNow();
    // Forgotten for good: once the day comes round again, the run would read as just done.
    for (QDateTime& run : PlanLastRun)
        run = sequences::LastRunKept(run, now);
    for (std::size_t n = 1; n <= 9 && RunningSequences == 0; ++n) {
        TFormPlan* plan = FormPlan[n];
        const sequences::PlanSchedule schedule{plan->CheckBoxPlan->isChecked(), plan->ComboBoxJour->currentIndex(),
                                               plan->ComboBoxHeure->currentIndex(), plan->ComboBoxMin->currentIndex()};
        if (!sequences::PlanDue(schedule, now, PlanLastRun[n], PreviousScheduleCheck))
            continue;
        DtmfKeyInBlock.clear();
        DtmfCode.clear();
        SequenceStartBySchedule |= plan->SequenceBit();
        plan->ButtonTest->click();
        SequenceStartBySchedule &= ~plan->SequenceBit();
    }
    PreviousScheduleCheck = now;
}

void TForm1::TimerREINITTimer()
{
    TimerReInit.stop();
    if (!CheckBoxReInit->isChecked())
        return;
    if (RunningSequences != 0) {
        TimerReInit.start();
        return;
    }
    SequenceStartBySchedule |= FormReInit->SequenceBit();
    FormReInit->ButtonTest->click();
    SequenceStartBySchedule &= ~FormReInit->SequenceBit();
}

namespace {

void showWindow(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

void TForm1::MenuREINITClick() { showWindow(FormReInit); }
void TForm1::MenuPlanClick(int plan) { showWindow(FormPlan[static_cast<std::size_t>(plan)]); }

void TForm1::buildSequenceControls()
{
    PanelSEQ = named(new QLabel(QStringLiteral("---")), "PanelSEQ");
    PanelSEQ->setFrameShape(QFrame::Panel);
    PanelSEQ->setFrameShadow(QFrame::Sunken);
    PanelSEQ->setAlignment(Qt::AlignCenter);
    PanelSEQ->setMinimumWidth(40);
    // Beside the activity state, in the status lines.
    if (const int at = StatusArea->indexOf(PanelActionEnCours); at >= 0) {
        StatusArea->removeWidget(PanelActionEnCours);
        auto* row = new QHBoxLayout;
        row->addWidget(PanelActionEnCours, 1);
        row->addWidget(PanelSEQ);
        StatusArea->insertLayout(at, row);
    }
    TimerReInit.onTimer = [this] { TimerREINITTimer(); };
    connect(MenuREINIT, &QAction::triggered, this, [this] { MenuREINITClick(); });
    QAction* const plans[] = {MenuPlan1, MenuPlan2, MenuPlan3, MenuPlan4, MenuPlan5,
                              MenuPlan6, MenuPlan7, MenuPlan8, MenuPlan9};
    for (int i = 0; i < 9; ++i)
        connect(plans[i], &QAction::triggered, this, [this, i] { MenuPlanClick(i + 1); });
}
