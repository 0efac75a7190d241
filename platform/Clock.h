#pragma once
// All timing of the programs goes through one clock, so that tests can replace it with a
// virtual one and play minutes of station life in milliseconds.
#include <QDateTime>
#include <cstdint>
#include <functional>
#include <map>

namespace platform {

using Callback = std::function<void()>;

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t monotonicMs() const = 0;
    virtual QDateTime localNow() const = 0;
    // One-shot callback after ms on the window thread; returns an id > 0 for cancel().
    virtual std::uint64_t callAfter(std::int64_t ms, Callback cb) = 0;
    virtual void cancel(std::uint64_t id) = 0;
    // Runs the message loop until ms have passed; handlers may re-enter meanwhile.
    virtual void waitWithMessages(std::int64_t ms) = 0;
};

Clock& clock();
// nullptr restores the real clock. The installed clock must outlive its use.
void installClock(Clock* c);

class RealClock final : public Clock {
public:
    RealClock();
    ~RealClock() override;
    std::int64_t monotonicMs() const override;
    QDateTime localNow() const override;
    std::uint64_t callAfter(std::int64_t ms, Callback cb) override;
    void cancel(std::uint64_t id) override;
    void waitWithMessages(std::int64_t ms) override;

private:
    struct Impl;
    Impl* d;
};

// Time moves only when the test says so; due callbacks run in time order, ties in the order
// they were asked for.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(12, 0, 0)));
    std::int64_t monotonicMs() const override { return now_; }
    QDateTime localNow() const override { return start_.addMSecs(now_); }
    std::uint64_t callAfter(std::int64_t ms, Callback cb) override;
    void cancel(std::uint64_t id) override;
    void waitWithMessages(std::int64_t ms) override { advance(ms); }

    // Moves time forward by ms, running every callback that falls due on the way.
    void advance(std::int64_t ms);
    // Runs what is due now (callbacks asked for after 0 ms included).
    void runDue() { advance(0); }
    std::size_t pending() const { return queue_.size(); }
    // Sets the wall clock, as the operator setting the computer's time would; the monotonic
    // count and what is due go on unchanged. Local time is then read in t's time zone, so a test
    // can play a change of summer time whatever zone the machine is in.
    void setLocalNow(const QDateTime& t) { start_ = t.addMSecs(-now_); }

private:
    void runUntil(std::int64_t target);
    QDateTime start_;
    std::int64_t now_ = 0;
    std::uint64_t nextId_ = 1;
    std::map<std::pair<std::int64_t, std::uint64_t>, Callback> queue_;
    std::map<std::uint64_t, std::int64_t> dueOf_;
};

// Installs a virtual clock for the lifetime of the object (tests).
class ScopedVirtualClock {
public:
    explicit ScopedVirtualClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(12, 0, 0)))
        : clock_(start) { installClock(&clock_); }
    ~ScopedVirtualClock() { installClock(nullptr); }
    VirtualClock& operator*() { return clock_; }
    VirtualClock* operator->() { return &clock_; }
private:
    VirtualClock clock_;
};

// Waits ms while messages are handled, on whatever clock is installed.
void DelayWithMessages(std::int64_t ms);

} // namespace platform
