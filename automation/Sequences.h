#pragma once
// The parts of the DTMF sequences that need no window: when a plan is due, and the wait a row's
// T cell asks for.
#include <QDateTime>
#include <QString>
#include <optional>

namespace sequences {

// A plan's schedule as its window holds it: the chosen item indexes, -1 when none is chosen.
// day 0 is every day, 1 Sunday to 7 Saturday; hour 0..23; minute 0..59.
struct PlanSchedule {
    bool enabled = false;
    int day = 0;
    int hour = 0;
    int minute = 0;
};

// The weekday numbering of the day list: 1 Sunday to 7 Saturday.
int Weekday(const QDate& d);

// How far back a check looks for a due moment it passed since the previous one: a capture tick
// comes every 60.2 s, and a tick late by a moment must not skip a minute. Longer gaps mean
// capture was stopped, and nothing starts for the time it was.
constexpr int kCatchUpSeconds = 120;

// lastRun, or nothing when the local clock now reads it as more than an hour ahead: the clock
// was set back since, and the plan runs at its next time. Up to an hour ahead is the hour
// repeated when summer time ends, in which the plan has already run.
QDateTime LastRunKept(const QDateTime& lastRun, const QDateTime& now);

// The plan starts at this check: enabled, not started within the last hour as the local clock
// reads it (LastRunKept's hour ahead included), and now in its hour at or after its minute on
// its day, or its due moment passed since previousCheck (invalid before the first check). A day
// or hour of none never matches; a minute of none is reached from the start of the hour. An
// invalid lastRun is a plan never run.
bool PlanDue(const PlanSchedule& plan, const QDateTime& now, const QDateTime& lastRun,
             const QDateTime& previousCheck);

// The wait in seconds that a T cell asks for: a decimal integer, blanks at both ends ignored,
// held to at most limitSeconds. Nothing when the cell is not a number (empty included).
std::optional<int> WaitSeconds(const QString& cell, int limitSeconds);

} // namespace sequences
