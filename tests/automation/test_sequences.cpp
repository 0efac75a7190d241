// The DTMF sequences: when a plan is due, the waits of the T column, and whole runs on the
// station's virtual clock.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeZone>

#include "automation/Sequences.h"
#include "tests/core/OverFixture.h"
#include "ui/ControlAccess.h"
#include "ui/SequenceWindows.h"

namespace {

QDateTime at(int day, int h, int m, int s = 0, int ms = 0)
{
    return QDateTime(QDate(2026, 1, day), QTime(h, m, s, ms));  // 2026-01-04 is a Sunday
}

struct PlanCase {
    const char* what;
    sequences::PlanSchedule plan;
    QDateTime now, lastRun, previousCheck;
    bool due;
};

} // namespace

TEST(PlanSchedule, DueAtItsMinuteOnItsDayOnceAnHour)
{
    const QDateTime never;
    const PlanCase cases[] = {
        {"at its minute, every day", {true, 0, 8, 15}, at(5, 8, 15, 0, 200), never, never, true},
        {"later in its hour", {true, 0, 8, 15}, at(5, 8, 47), never, never, true},
        {"before its minute", {true, 0, 8, 15}, at(5, 8, 14, 59), never, never, false},
        {"the next hour", {true, 0, 8, 15}, at(5, 9, 16), never, never, false},
        {"not ticked", {false, 0, 8, 15}, at(5, 8, 15), never, never, false},
        {"its weekday (Monday is 2)", {true, 2, 8, 15}, at(5, 8, 15), never, never, true},
        {"another weekday", {true, 4, 8, 15}, at(5, 8, 15), never, never, false},
        {"Sunday is 1", {true, 1, 8, 15}, at(4, 8, 15), never, never, true},
        {"Saturday is 7", {true, 7, 8, 15}, at(3, 8, 15), never, never, true},
        {"no day chosen", {true, -1, 8, 15}, at(5, 8, 15), never, never, false},
        {"no hour chosen", {true, 0, -1, 15}, at(5, 8, 15), never, never, false},
        {"no minute chosen: from the hour on", {true, 0, 8, -1}, at(5, 8, 0, 0, 100), never, never, true},
        {"run 59 min ago", {true, 0, 8, 15}, at(5, 8, 16), at(5, 7, 17), never, false},
        {"run an hour ago to the ms", {true, 0, 8, 15}, at(5, 8, 16), at(5, 7, 16), never, false},
        {"run more than an hour ago", {true, 0, 8, 15}, at(5, 8, 16), at(5, 7, 15, 59), never, true},
        // Ahead of now: the clock was set back since. Up to an hour is the hour repeated in autumn.
        {"run 59 min ahead", {true, 0, 8, 15}, at(5, 8, 16), at(5, 9, 15), never, false},
        {"run an hour ahead to the ms", {true, 0, 8, 15}, at(5, 8, 16), at(5, 9, 16), never, false},
        {"run more than an hour ahead", {true, 0, 8, 15}, at(5, 8, 16), at(5, 9, 16, 0, 1), never, true},
        {"run a day ahead", {true, 0, 8, 15}, at(5, 8, 16), at(6, 8, 16), never, true},
        // A tick a moment late for the last minute of the hour, and one across midnight.
        {"passed since the previous check", {true, 0, 8, 59}, at(5, 9, 0, 0, 100), never, at(5, 8, 58, 59, 900), true},
        {"passed across midnight", {true, 1, 23, 59}, at(5, 0, 0, 0, 100), never, at(4, 23, 58, 59, 900), true},
        {"passed on another day", {true, 3, 23, 59}, at(5, 0, 0, 0, 100), never, at(4, 23, 58, 59, 900), false},
        {"passed but already run", {true, 0, 8, 59}, at(5, 9, 0, 0, 100), at(5, 8, 30), at(5, 8, 58, 59, 900), false},
        {"not passed since the previous check", {true, 0, 8, 59}, at(5, 9, 0, 0, 100), never, at(5, 8, 59, 0, 0), false},
        {"passed while capture was stopped", {true, 0, 8, 59}, at(5, 9, 10), never, at(5, 8, 30), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sequences::PlanDue(c.plan, c.now, c.lastRun, c.previousCheck), c.due) << c.what;
}

TEST(PlanSchedule, AnHourOfTheLocalClockAcrossTheChangesOfSummerTime)
{
    const QTimeZone paris("Europe/Paris");
    ASSERT_TRUE(paris.isValid()) << "the time zone data is installed";
    // From universal time, so that each moment of the repeated hour is the one meant.
    auto utc = [&](int month, int day, int h, int m, int s = 0, int ms = 0) {
        return QDateTime(QDate(2026, month, day), QTime(h, m, s, ms), QTimeZone::utc()).toTimeZone(paris);
    };
    const QDateTime never;
    const PlanCase cases[] = {
        // 25 October: 03:00 summer time is 02:00 winter time.
        {"02:15 again in the repeated hour", {true, 0, 2, 15}, utc(10, 25, 1, 15, 30), utc(10, 25, 0, 15, 10), never, false},
        {"02:59 of the repeated hour", {true, 0, 2, 15}, utc(10, 25, 1, 59), utc(10, 25, 0, 15, 10), never, false},
        {"the next day", {true, 0, 2, 15}, utc(10, 26, 1, 15, 30), utc(10, 25, 0, 15, 10), never, true},
        // 29 March: 02:00 winter time is 03:00 summer time.
        {"the skipped hour never comes", {true, 0, 2, -1}, utc(3, 29, 1, 0, 0, 100), never, utc(3, 29, 0, 59, 59, 900), false},
        {"03:00 summer time", {true, 0, 3, 0}, utc(3, 29, 1, 0, 0, 100), never, never, true},
        {"01:59 passed just before the change", {true, 0, 1, 59}, utc(3, 29, 1, 0, 0, 100), never, utc(3, 29, 0, 58, 59, 900), true},
        {"run at 03:15 the day before", {true, 0, 3, 15}, utc(3, 29, 1, 15, 30), utc(3, 28, 2, 15, 10), never, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sequences::PlanDue(c.plan, c.now, c.lastRun, c.previousCheck), c.due) << c.what;
}

TEST(PlanSchedule, WaitOfTheTColumn)
{
    struct Case {
        const char* cell;
        std::optional<int> seconds;
    } cases[] = {
        {"5", 5},           {" 12 ", 12}, {"+3", 3},  {"0", 0},   {"-4", -4},           {"300", 300},
        {"301", 300},       {"99999999999999999999", 300},    {"-99999999999999999999", -301},
        {"", std::nullopt}, {"  ", std::nullopt}, {"1.5", std::nullopt}, {"5s", std::nullopt},
        {"-", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sequences::WaitSeconds(QString::fromLatin1(c.cell), 300), c.seconds) << '"' << c.cell << '"';
}

// A station whose sequence windows are watched: every key the runner gives ButtonSimuDTMF, with
// its time and the runner's sending mark.
class SequenceStation : public OverFixture {
protected:
    struct Key {
        std::int64_t ms;
        QString key;
        bool sending;
    };
    std::vector<Key> keys;
    void SetUp() override
    {
        OverFixture::SetUp();
        QObject::connect(form->ButtonSimuDTMF, &QPushButton::clicked, form.get(), [this] {
            bool sending = form->FormReInit->SendingKeys;
            for (std::size_t i = 1; i <= 9; ++i)
                sending = sending || form->FormPlan[i]->SendingKeys;
            keys.push_back({clock->monotonicMs(), form->EditCodeDTMF->text(), sending});
        });
    }
    static void fill(TFormSequence* w, std::initializer_list<std::tuple<int, const char*, const char*>> rows)
    {
        for (const auto& [row, code, wait] : rows) {
            controls::setCell(w->Grid, 1, row, QString::fromLatin1(code));
            controls::setCell(w->Grid, 2, row, QString::fromLatin1(wait));
        }
    }
    int logged(const QString& text) const { return form->MemoLog->toPlainText().count(text); }
    QString keysSent() const
    {
        QString s;
        for (const auto& k : keys)
            s += k.key;
        return s;
    }
};

TEST_F(SequenceStation, RunSendsEachCodeKeyByKeyWithItsWaitsThenLogsItsExit)
{
    TFormReInit* w = form->FormReInit;
    // Rows 2 and 4 empty; row 3 of blanks only sends nothing but waits; bad waits become "1".
    fill(w, {{1, " 12 ", "2"}, {3, "   ", "x"}, {5, "A", ""}, {6, "#", "0"}});
    const std::int64_t t0 = clock->monotonicMs();
    w->ButtonTest->click();
    EXPECT_EQ(form->RunningSequences, 1);
    EXPECT_EQ(form->PanelSEQ->text(), "SQ0");
    clock->advance(20000);

    struct Expected {
        std::int64_t ms;
        const char* key;
    } expected[] = {{0, "1"}, {500, "2"}, {3500, "A"}, {4500, "#"}};
    ASSERT_EQ(keys.size(), std::size(expected));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].ms - t0, expected[i].ms) << i;
        EXPECT_EQ(keys[i].key, expected[i].key) << i;
        EXPECT_TRUE(keys[i].sending) << i;
    }
    EXPECT_FALSE(w->SendingKeys);
    EXPECT_EQ(controls::cell(w->Grid, 2, 3), "1");
    EXPECT_EQ(controls::cell(w->Grid, 2, 5), "1");
    EXPECT_EQ(controls::cell(w->Grid, 2, 6), "0");
    EXPECT_EQ(form->RunningSequences, 0);
    EXPECT_EQ(form->PanelSEQ->text(), "---");
    EXPECT_EQ(logged(QStringLiteral("Exit Sequence REINIT")), 1);
    EXPECT_FALSE(w->TimerMaxi.running());
}

TEST_F(SequenceStation, CodesSentArePerformedAnsweredAndTheTransmitterReleased)
{
    form->CheckBoxDTMF->setChecked(true);
    form->MessagePath[4] = waveFile("ack.wav", 400);
    form->MessagePath[2] = waveFile("nack.wav", 400);
    form->CheckBoxACK->setChecked(true);
    form->CheckBoxNACK->setChecked(true);
    form->CheckBoxStandby->setChecked(true);
    const QString off = QStringLiteral("12 : action 34= Disabled TimerOut");
    const QString on = QStringLiteral("34 : action 35= Enabled TimerOut");
    form->ListBoxCodesDTMF->addItem(off);
    form->ListBoxCodesDTMF->addItem(on);
    // The unknown code waits long enough to be refused; the ACKs and the NACK hold the next steps.
    fill(form->FormPlan[3], {{1, "12", "1"}, {2, "77", "6"}, {3, "34", "1"}});
    int opens = card->stats.outputOpens;
    form->FormPlan[3]->ButtonTest->click();
    clock->advance(1500);
    EXPECT_FALSE(form->CheckBoxStandby->isChecked());
    EXPECT_TRUE(form->MemoLog->toPlainText().contains(QStringLiteral("Code ") + off));
    clock->advance(15000);
    EXPECT_TRUE(form->CheckBoxStandby->isChecked());
    EXPECT_TRUE(form->MemoLog->toPlainText().contains(QStringLiteral("Code ") + on));
    EXPECT_EQ(keysSent(), "127734");
    EXPECT_EQ(card->stats.outputOpens - opens, 3) << "two ACKs and the NACK";
    EXPECT_EQ(logged(QStringLiteral("Exit Sequence #3")), 1);
}

TEST_F(SequenceStation, StepsWaitWhileAFilePlaysAndOneSequenceRunsAtATime)
{
    TFormPlan* p = form->FormPlan[4];
    fill(p, {{1, "7", "1"}});
    fill(form->FormReInit, {{1, "9", "1"}});
    form->FilePlaying = true;
    p->ButtonTest->click();
    form->FormReInit->ButtonTest->click();  // plan 4 runs: refused
    clock->advance(3000);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(form->RunningSequences, 1 << 4);
    form->FilePlaying = false;
    clock->advance(500);
    EXPECT_EQ(keysSent(), "7");
    clock->advance(5000);
    EXPECT_EQ(logged(QStringLiteral("Exit Sequence #4")), 1);
    EXPECT_EQ(logged(QStringLiteral("Exit Sequence REINIT")), 0);
}

TEST_F(SequenceStation, RunLongerThanItsLimitIsStoppedClearedAndLogged)
{
    TFormPlan* p = form->FormPlan[2];
    // A wait far beyond the limit is held to it (the cell stays as typed); the second row never comes.
    fill(p, {{1, "1", "99999999999"}, {2, "2", "1"}});
    form->SequenceStartByCommand |= p->SequenceBit();
    p->ButtonTest->click();
    form->SequenceStartByCommand &= ~p->SequenceBit();
    clock->advance(300000 + 3000);
    EXPECT_EQ(keysSent(), "1");
    EXPECT_EQ(controls::cell(p->Grid, 2, 1), "99999999999");
    EXPECT_EQ(logged(QStringLiteral("Sequence #2 TimeOut")), 1);
    EXPECT_TRUE(form->PanelLastError->text().startsWith(QStringLiteral("Sequence #2 TimeOut @ ")));
    EXPECT_EQ(form->RunningSequences, 0);
    EXPECT_EQ(logged(QStringLiteral("Exit Sequence #2")), 0);

    // Cut off in the middle of a code: the sending mark and the panel go too.
    keys.clear();
    fill(p, {{1, std::string(700, '5').c_str(), "1"}, {2, "", ""}});
    p->ButtonTest->click();
    EXPECT_EQ(form->PanelSEQ->text(), "SQ2");
    clock->advance(300000);
    EXPECT_EQ(keys.size(), 600u);
    EXPECT_FALSE(p->SendingKeys);
    EXPECT_EQ(form->PanelSEQ->text(), "---");
    EXPECT_EQ(logged(QStringLiteral("Sequence #2 TimeOut")), 2);
    clock->advance(5000);
    EXPECT_EQ(keys.size(), 600u);
}

TEST_F(SequenceStation, RestartDuringTheExitWaitKeepsTheExitLineAndTheNewCodeWhole)
{
    TFormPlan* p = form->FormPlan[1];
    fill(p, {{1, "5", "1"}});
    p->ButtonTest->click();
    clock->advance(1500);  // the row's wait is over: the exit line is 1 s away
    ASSERT_EQ(form->RunningSequences, 0);
    ASSERT_EQ(logged(QStringLiteral("Exit Sequence #1")), 0);
    fill(p, {{1, "678", "1"}});
    keys.clear();
    const std::int64_t t0 = clock->monotonicMs();
    p->ButtonTest->click();
    EXPECT_EQ(logged(QStringLiteral("Exit Sequence #1")), 1);
    clock->advance(5000);
    ASSERT_EQ(keysSent(), "678");
    EXPECT_EQ(keys[1].ms - t0, 500);
    EXPECT_EQ(keys[2].ms - t0, 1000);
    EXPECT_EQ(logged(QStringLiteral("Exit Sequence #1")), 2);
}

TEST_F(SequenceStation, PlansStartOnTheCaptureTickAtTheirTimeOnlyOnceInTheHour)
{
    // The clock starts on Monday 12:00; the minute tick comes every 60.2 s of capture.
    struct Plan {
        int n, day, hour, minute;
        bool ticked;
        const char* code;
    } plans[] = {
        {1, -1, 12, 0, true, "1"},  // no day: never
        {2, 0, -1, 0, true, "2"},   // no hour: never
        {3, 0, 12, -1, true, "3"},  // every day, the hour's first tick
        {4, 4, 12, 0, true, "4"},   // Wednesday: never
        {5, 2, 12, 5, true, "5"},   // Monday, 12:05
        {6, 0, 12, 0, false, "6"},  // not ticked
    };
    for (const auto& pl : plans) {
        TFormPlan* p = form->FormPlan[static_cast<std::size_t>(pl.n)];
        p->CheckBoxPlan->setChecked(pl.ticked);
        p->ComboBoxJour->setCurrentIndex(pl.day);
        p->ComboBoxHeure->setCurrentIndex(pl.hour);
        p->ComboBoxMin->setCurrentIndex(pl.minute);
        fill(p, {{1, pl.code, "1"}});
    }
    std::map<QString, QDateTime> firstKey;
    const QDateTime start = clock->localNow();
    clock->advance(58 * 60 * 1000);
    for (const auto& k : keys)
        firstKey.try_emplace(k.key, start.addMSecs(k.ms));
    EXPECT_EQ(keysSent(), "35");
    ASSERT_EQ(firstKey.count("3"), 1u);
    ASSERT_EQ(firstKey.count("5"), 1u);
    // One second after the tick that found them due.
    EXPECT_EQ(firstKey["3"].time(), QTime(12, 1, 1, 200));
    EXPECT_GE(firstKey["5"].time(), QTime(12, 5, 1));
    EXPECT_LT(firstKey["5"].time(), QTime(12, 6, 2, 200));
    EXPECT_EQ(logged(QStringLiteral("Exit Sequence #3")), 1);
    EXPECT_EQ(logged(QStringLiteral("Exit Sequence #5")), 1);
}

TEST_F(SequenceStation, APlanDueInAMinuteNoTickFallsInStartsAtTheNextTick)
{
    TFormPlan* p = form->FormPlan[2];
    p->CheckBoxPlan->setChecked(true);
    p->ComboBoxJour->setCurrentIndex(0);
    p->ComboBoxHeure->setCurrentIndex(12);
    p->ComboBoxMin->setCurrentIndex(59);
    fill(p, {{1, "8", "1"}});
    // Just after the first tick (12:01:00.2): the next ones fall at 12:58:59.9 and 13:00:00.1.
    clock->advance(60200);
    const QDateTime tick = QDateTime(clock->localNow().date(), QTime(12, 57, 59, 700));
    clock->setLocalNow(tick);
    clock->advance(2 * 60200 + 4000);
    ASSERT_EQ(keysSent(), "8");
    EXPECT_EQ(tick.addMSecs(keys[0].ms - 60200).time(), QTime(13, 0, 1, 100));
    EXPECT_EQ(logged(QStringLiteral("Exit Sequence #2")), 1);
}

TEST_F(SequenceStation, PlansRunOnceADayAcrossTheChangesOfSummerTime)
{
    const QTimeZone paris("Europe/Paris");
    ASSERT_TRUE(paris.isValid()) << "the time zone data is installed";
    struct Plan {
        int n, hour, minute;
        const char* code;
    } plans[] = {{1, 2, 15, "1"}, {2, 3, 15, "3"}};
    for (const auto& pl : plans) {
        TFormPlan* p = form->FormPlan[static_cast<std::size_t>(pl.n)];
        p->CheckBoxPlan->setChecked(true);
        p->ComboBoxJour->setCurrentIndex(0);
        p->ComboBoxHeure->setCurrentIndex(pl.hour);
        p->ComboBoxMin->setCurrentIndex(pl.minute);
        fill(p, {{1, pl.code, "1"}});
    }
    struct Case {
        const char* what;
        QDateTime start;
        int minutes;
        const char* keys;
        int offsetSeconds;  // from universal time, of the key sent
    } cases[] = {
        // 01:58 winter time to 03:18 summer time: 02:15 never comes.
        {"summer time starts", QDateTime(QDate(2026, 3, 29), QTime(0, 58), QTimeZone::utc()), 20, "3", 7200},
        // 02:13 summer time to 02:18 winter time: 02:15 comes twice on the clock, the plan runs once.
        {"summer time ends", QDateTime(QDate(2026, 10, 25), QTime(0, 13), QTimeZone::utc()), 65, "1", 7200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keys.clear();
        const QDateTime start = c.start.toTimeZone(paris);
        clock->setLocalNow(start);
        const std::int64_t t0 = clock->monotonicMs();
        clock->advance(c.minutes * 60000LL);
        ASSERT_EQ(keysSent().toStdString(), c.keys);
        EXPECT_EQ(start.addMSecs(keys[0].ms - t0).offsetFromUtc(), c.offsetSeconds);
    }
}

TEST_F(SequenceStation, ADailyPlanRunsOnTheNextDayAfterTheClockIsSetBack)
{
    TFormPlan* p = form->FormPlan[1];
    p->CheckBoxPlan->setChecked(true);
    p->ComboBoxJour->setCurrentIndex(0);
    p->ComboBoxHeure->setCurrentIndex(12);
    p->ComboBoxMin->setCurrentIndex(5);
    fill(p, {{1, "1", "1"}});
    struct Case {
        const char* what;
        qint64 clockSetBySeconds;
    } cases[] = {{"back an hour", -3600}, {"back a day", -86400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keys.clear();
        clock->setLocalNow(QDateTime(QDate(2026, 1, 10), QTime(12, 4)));
        clock->advance(60 * 60000);
        ASSERT_EQ(keysSent(), "1");
        // Set back at 13:04; half an hour on, 12:05 came again after the hour back.
        clock->setLocalNow(clock->localNow().addSecs(c.clockSetBySeconds));
        clock->advance(30 * 60000);
        EXPECT_EQ(keysSent(), "1") << "once in the hour";
        // The day goes by: the plan's next time on the clock.
        const QDate next = clock->localNow().date().addDays(clock->localNow().time() > QTime(12, 5) ? 1 : 0);
        clock->setLocalNow(QDateTime(next, QTime(12, 3)));
        clock->advance(4 * 60000);
        EXPECT_EQ(keysSent(), "11");
    }
}

TEST_F(SequenceStation, EachStepAfterAWaitDropsWhatTheEntryHolds)
{
    form->CheckBoxDTMF->setChecked(true);
    const QString row = QStringLiteral("12 : action 34= Disabled TimerOut");
    form->ListBoxCodesDTMF->addItem(row);
    TFormPlan* p = form->FormPlan[5];
    auto runsItsCode = [&] {
        clock->advance(15000);
        EXPECT_FALSE(form->CheckBoxStandby->isChecked());
        EXPECT_EQ(form->RunningSequences, 0);
        form->CheckBoxStandby->setChecked(true);
    };
    form->CheckBoxStandby->setChecked(true);
    {
        SCOPED_TRACE("a key heard during the first wait");
        fill(p, {{1, "12", "1"}});
        form->SequenceStartByCommand |= p->SequenceBit();
        p->ButtonTest->click();
        form->SequenceStartByCommand &= ~p->SequenceBit();
        clock->advance(5000);
        form->EditCodeDTMF->setText(QStringLiteral("9"));
        form->ButtonSimuDTMF->click();
        runsItsCode();
    }
    {
        SCOPED_TRACE("a row's code that matches nothing, still held when its wait ends");
        fill(p, {{1, "7", "1"}, {2, "12", "1"}});
        p->ButtonTest->click();
        runsItsCode();
    }
    EXPECT_EQ(logged(QStringLiteral("Code ") + row), 2);
}

TEST_F(SequenceStation, ReInitRunsAfterItsMinutesWithoutActivityAndRetriesWhileASequenceRuns)
{
    TFormReInit* w = form->FormReInit;
    w->SpinEditReInit->setValue(2);
    EXPECT_EQ(form->TimerReInit.interval(), 120000);
    w->CheckBoxReInit->setChecked(true);
    fill(w, {{1, "0", "200"}});
    setAutoOn();
    // An over on the left, then quiet: the station is idle again and the count begins.
    blocks(10, 1);
    blocks(100, 0);
    ASSERT_TRUE(form->TimerReInit.running());
    // A plan step is activity: the count starts again from the plan's last step.
    fill(form->FormPlan[7], {{1, "7", "1"}});
    clock->advance(60000);
    form->FormPlan[7]->ButtonTest->click();
    const std::int64_t planEnd = clock->monotonicMs() + 1000;
    clock->advance(1000 + 120000 + 1000);
    ASSERT_EQ(keysSent(), "70");
    EXPECT_EQ(keys[1].ms - planEnd, 120000 + 1000);
    EXPECT_FALSE(form->TimerReInit.running());

    // The station goes idle again while RE-INIT still waits on its row: the time is up before
    // the run ends, so it starts once more a period later.
    form->TimerReInit.start();
    const std::int64_t idle = clock->monotonicMs();
    clock->advance(120000 + 120000 + 1000);
    ASSERT_EQ(keysSent(), "700");
    EXPECT_EQ(keys[2].ms - idle, 2 * 120000 + 1000);
    clock->advance(202000);
    EXPECT_EQ(logged(QStringLiteral("Exit Sequence REINIT")), 2);

    // With the box clear the time-out starts nothing.
    w->CheckBoxReInit->setChecked(false);
    form->TimerReInit.start();
    clock->advance(130000);
    EXPECT_EQ(keysSent(), "700");
    EXPECT_FALSE(form->TimerReInit.running());
}

TEST_F(SequenceStation, WindowsShowTheirRowsAndTextsInTheMainWindowsLanguage)
{
    TFormPlan* p = form->FormPlan[4];
    p->ComboBoxJour->setCurrentIndex(3);
    struct Case {
        QAction* language;
        QAction* menu;
        QWidget* window;
        const char* caption;
        const char* box;
        const char* code;
        const char* tuesday;
    } cases[] = {
        {form->MenuEnglish, form->MenuPlan4, p, "Planned sequence #4", "Check to enable the planned sequence #4", "DTMF code", "tuesday"},
        {form->MenuFrancais, form->MenuPlan4, p, "Séquence planifiée n°4", "Cochez pour activer la séquence planifiée n°4", "Code DTMF", "mardi"},
        {form->MenuEnglish, form->MenuREINIT, form->FormReInit, "RE-INIT sequence", "Check to enable the Re-Init sequence", "DTMF code", nullptr},
        {form->MenuFrancais, form->MenuREINIT, form->FormReInit, "RéInitialisation", "Cochez pour activer la réinitialisation", "Code DTMF", nullptr},
    };
    for (const auto& c : cases) {
        c.language->trigger();
        c.window->hide();
        c.menu->trigger();
        EXPECT_FALSE(c.window->isHidden()) << c.caption;
        EXPECT_EQ(c.window->windowTitle(), QString::fromUtf8(c.caption));
        auto* box = c.window->findChild<QCheckBox*>();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.box));
        auto* grid = static_cast<TFormSequence*>(c.window)->Grid;
        EXPECT_EQ(controls::cell(grid, 1, 0), c.code);
        EXPECT_EQ(controls::cell(grid, 0, 1), "1");
        EXPECT_EQ(controls::cell(grid, 0, 18), "18");
        if (c.tuesday) {
            EXPECT_EQ(p->ComboBoxJour->currentIndex(), 3);
            EXPECT_EQ(p->ComboBoxJour->currentText(), c.tuesday);
            EXPECT_EQ(p->ComboBoxJour->count(), 8);
        }
        c.window->hide();
    }
}
