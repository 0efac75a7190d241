#pragma once
// A repeating timer with the rules the station logic was written for: enabling a running timer,
// or giving it the interval it has, does not restart its count; a new interval, or a stop and an
// enable, does. An interval of 0 never fires. A handler that wants one shot stops its timer.
#include <cstdint>
#include <functional>

namespace platform {

class Clock;

class Timer {
public:
    Timer();
    explicit Timer(int intervalMs, bool enabled = false);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    std::function<void()> onTimer;

    void setInterval(int ms);
    int interval() const { return interval_; }
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    void start() { setEnabled(true); }
    void stop() { setEnabled(false); }
    // Enabled with a non-zero interval: its count is running.
    bool running() const { return enabled_ && interval_ > 0; }

    // Stops every timer that exists, so that nothing fires while a program takes itself down.
    static void stopAll();

private:
    void arm();
    void disarm();
    void fire();

    int interval_ = 1000;
    bool enabled_ = false;
    std::uint64_t pending_ = 0;
    Clock* armedOn_ = nullptr;
};

} // namespace platform
