#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"
#include "platform/Timer.h"

using platform::ScopedVirtualClock;
using platform::Timer;

TEST(VirtualClock, RunsCallbacksInTimeOrderThenAskOrder)
{
    ScopedVirtualClock clock;
    std::vector<int> seen;
    std::vector<std::int64_t> at;
    auto note = [&](int n) { return [&, n] { seen.push_back(n); at.push_back(clock->monotonicMs()); }; };
    clock->callAfter(300, note(3));
    clock->callAfter(100, note(1));
    clock->callAfter(100, note(2));
    const auto cancelled = clock->callAfter(200, note(99));
    clock->cancel(cancelled);
    // A callback asking for another within the same advance still runs in order.
    clock->callAfter(150, [&] { clock->callAfter(10, note(4)); });
    clock->advance(1000);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(at, (std::vector<std::int64_t>{100, 100, 160, 300}));
    EXPECT_EQ(clock->monotonicMs(), 1000);
    EXPECT_EQ(clock->localNow(), QDateTime(QDate(2026, 1, 5), QTime(12, 0, 1)));
}

TEST(VirtualClock, WaitInsideACallbackLetsLaterCallbacksRun)
{
    ScopedVirtualClock clock;
    std::vector<std::int64_t> order;
    clock->callAfter(100, [&] {
        platform::DelayWithMessages(300);
        order.push_back(clock->monotonicMs());
    });
    clock->callAfter(200, [&] { order.push_back(-clock->monotonicMs()); });
    clock->advance(500);
    EXPECT_EQ(order, (std::vector<std::int64_t>{-200, 400}));
}

TEST(Timer, KeepsTheOriginalRestartRules)
{
    ScopedVirtualClock clock;
    Timer t(1000);
    std::vector<std::int64_t> fired;
    t.onTimer = [&] { fired.push_back(clock->monotonicMs()); };

    t.start();
    clock->advance(600);
    t.start();             // already running: the count goes on
    t.setInterval(1000);   // same interval: the count goes on
    clock->advance(400);
    EXPECT_EQ(fired, (std::vector<std::int64_t>{1000}));

    clock->advance(500);   // 1500
    t.setInterval(800);    // a new interval restarts the count
    clock->advance(799);
    EXPECT_EQ(fired.size(), 1u);
    clock->advance(1);
    EXPECT_EQ(fired.back(), 2300);

    clock->advance(300);   // 2600
    t.stop();
    t.start();             // stop and enable restarts
    clock->advance(800);
    EXPECT_EQ(fired.back(), 3400);

    t.setInterval(0);      // an interval of 0 never fires
    clock->advance(5000);
    EXPECT_EQ(fired.back(), 3400);
    EXPECT_TRUE(t.enabled());
    EXPECT_FALSE(t.running());
}

TEST(Timer, RepeatsUntilItsHandlerStopsIt)
{
    ScopedVirtualClock clock;
    Timer t(200);
    int count = 0;
    t.onTimer = [&] {
        if (++count == 3)
            t.stop();
    };
    t.start();
    clock->advance(2000);
    EXPECT_EQ(count, 3);
}
