#include "platform/Timer.h"

#include "platform/Clock.h"

#include <set>

namespace platform {

namespace {
std::set<Timer*>& liveTimers()
{
    static std::set<Timer*> timers;
    return timers;
}
} // namespace

Timer::Timer() { liveTimers().insert(this); }

Timer::Timer(int intervalMs, bool enabled) : interval_(intervalMs)
{
    liveTimers().insert(this);
    setEnabled(enabled);
}

Timer::~Timer()
{
    disarm();
    liveTimers().erase(this);
}

void Timer::stopAll()
{
    // A copy: a timer's owner may go while we walk.
    const auto timers = liveTimers();
    for (Timer* t : timers)
        if (liveTimers().count(t))
            t->stop();
}

void Timer::setInterval(int ms)
{
    if (ms == interval_)
        return;
    interval_ = ms;
    disarm();
    if (enabled_)
        arm();
}

void Timer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    disarm();
    if (on)
        arm();
}

void Timer::arm()
{
    if (interval_ <= 0)
        return;
    armedOn_ = &clock();
    pending_ = armedOn_->callAfter(interval_, [this] { fire(); });
}

void Timer::disarm()
{
    if (pending_ && armedOn_)
        armedOn_->cancel(pending_);
    pending_ = 0;
    armedOn_ = nullptr;
}

void Timer::fire()
{
    pending_ = 0;
    armedOn_ = nullptr;
    if (!enabled_)
        return;
    arm();  // re-armed first: the handler may stop it, or wait long enough to see it again
    if (onTimer)
        onTimer();
}

} // namespace platform
