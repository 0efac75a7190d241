#include "companions/sinefont/MMTimer.h"

#include "platform/Clock.h"

namespace sinefont {

TMMTimer::TMMTimer(int interval, TTIMERMode mode) : interval_(interval), mode_(mode) {}

TMMTimer::~TMMTimer() { killEvent(); }

void TMMTimer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    if (on)
        setEvent();
    else
        killEvent();
}

void TMMTimer::setInterval(int ms)
{
    if (ms == interval_ || ms < resolution_)
        return;
    killEvent();
    interval_ = ms;
    if (enabled_)
        setEvent();
}

void TMMTimer::setTimerMode(TTIMERMode m)
{
    if (m == mode_)
        return;
    killEvent();
    mode_ = m;
    if (enabled_)
        setEvent();
}

void TMMTimer::setEvent()
{
    event_ = ++serial_;
    const std::uint64_t id = event_;
    armedOn_ = &platform::clock();
    pending_ = armedOn_->callAfter(interval_, [this, id] {
        pending_ = 0;
        armedOn_ = nullptr;
        if (id != event_)
            return;
        if (mode_ == TIME_PERIODIC)
            setEvent();
        if (OnTimer)
            OnTimer();
    });
}

void TMMTimer::killEvent()
{
    if (pending_ && armedOn_)
        armedOn_->cancel(pending_);
    pending_ = 0;
    armedOn_ = nullptr;
    event_ = 0;
}

} // namespace sinefont
