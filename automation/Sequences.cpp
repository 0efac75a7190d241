#include "automation/Sequences.h"

#include <QTimeZone>
#include <algorithm>

namespace sequences {

namespace {

// to minus from as read on the clock's face, whatever summer time did in between.
qint64 WallClockMsBetween(const QDateTime& from, const QDateTime& to)
{
    return from.date().daysTo(to.date()) * 86400000LL + from.time().msecsTo(to.time());
}

} // namespace

int Weekday(const QDate& d)
{
    return d.dayOfWeek() % 7 + 1;  // Qt counts Monday 1 to Sunday 7
}

QDateTime LastRunKept(const QDateTime& lastRun, const QDateTime& now)
{
    if (lastRun.isValid() && WallClockMsBetween(lastRun, now) < -3600 * 1000)
        return {};
    return lastRun;
}

bool PlanDue(const PlanSchedule& plan, const QDateTime& now, const QDateTime& lastRun,
             const QDateTime& previousCheck)
{
    if (!plan.enabled || plan.day < 0 || plan.day > 7 || plan.hour < 0 || plan.hour > 23 || plan.minute > 59)
        return false;
    // On the wall clock: in the hour repeated when summer time ends, the plan has already run.
    if (const QDateTime run = LastRunKept(lastRun, now); run.isValid() && WallClockMsBetween(run, now) <= 3600 * 1000)
        return false;
    auto onItsDay = [&](const QDate& d) { return plan.day == 0 || plan.day == Weekday(d); };
    if (onItsDay(now.date()) && now.time().hour() == plan.hour && now.time().minute() >= plan.minute)
        return true;
    if (!previousCheck.isValid())
        return false;
    const QDateTime from = std::max(previousCheck, now.addSecs(-kCatchUpSeconds));
    for (const QDate& d : {now.date().addDays(-1), now.date()}) {
        // In now's time zone; a moment skipped when summer time starts is invalid and never comes.
        const QDateTime due(d, QTime(plan.hour, std::max(plan.minute, 0)), now.timeZone());
        if (onItsDay(d) && from < due && due <= now)
            return true;
    }
    return false;
}

std::optional<int> WaitSeconds(const QString& cell, int limitSeconds)
{
    const QString t = cell.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        negative = t[i++] == QLatin1Char('-');
    if (i == t.size())
        return std::nullopt;
    long long value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return std::nullopt;
        // Past the limit the digits no longer matter: the wait is held to it.
        value = std::min<long long>(value * 10 + (t[i].unicode() - '0'), limitSeconds + 1LL);
    }
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(std::min<long long>(value, limitSeconds));
}

} // namespace sequences
