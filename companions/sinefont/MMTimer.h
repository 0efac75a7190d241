#pragma once
// A multimedia-style timer on the installed clock: one-shot or periodic, 1 ms resolution. A
// one-shot timer stays enabled after its expiry until its handler disables it; an expiry of an
// event that was killed or replaced since is dropped.
#include <cstdint>
#include <functional>

namespace platform { class Clock; }

namespace sinefont {

class TMMTimer {
public:
    enum TTIMERMode { TIME_ONESHOT = 0, TIME_PERIODIC = 1 };

    TMMTimer(int interval, TTIMERMode mode);
    ~TMMTimer();
    TMMTimer(const TMMTimer&) = delete;
    TMMTimer& operator=(const TMMTimer&) = delete;

    std::function<void()> OnTimer;

    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    int Interval() const { return interval_; }
    void setInterval(int ms);
    TTIMERMode TimerMode() const { return mode_; }
    void setTimerMode(TTIMERMode m);
    int resolution() const { return resolution_; }

private:
    void setEvent();
    void killEvent();

    int interval_;
    TTIMERMode mode_;
    bool enabled_ = false;
    int resolution_ = 1;
    std::uint64_t event_ = 0;   // id of the current event, 0 when none
    std::uint64_t pending_ = 0; // the clock's callback id
    platform::Clock* armedOn_ = nullptr;
    std::uint64_t serial_ = 0;
};

} // namespace sinefont
