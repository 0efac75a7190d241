#include <gtest/gtest.h>

#include "platform/WindowPlace.h"

TEST(WindowPlace, AnyNumbersGiveAWindowWhollyOnTheArea)
{
    // A screen right of and below another, and a frame with 12-pixel sizing borders (Windows'
    // at 150 %) under a 24-pixel title.
    const QRect area(1920, 100, 1280, 1000);
    const QMargins frame(12, 36, 12, 12);
    const QSize minimum(648, 340);
    constexpr qint64 big = 2147483647, small = -2147483648LL;
    struct Case {
        const char* name;
        platform::WindowPlace wanted;
        QRect place;
    };
    const Case cases[] = {
        {"on the area: as it is", {2000, 150, 700, 400}, QRect(2000, 150, 700, 400)},
        {"the frame's border off the left edge (POSL=-12 on a screen at 0)", {1908, 150, 700, 400},
         QRect(1908, 150, 700, 400)},
        {"a pixel more off the left", {1907, 150, 700, 400}, QRect(1920, 150, 700, 400)},
        {"half off to the left", {1920 - 362, 150, 700, 400}, QRect(1920, 150, 700, 400)},
        {"the frame's border off the right edge", {3200 - 724 + 12, 150, 700, 400}, QRect(3200 - 724 + 12, 150, 700, 400)},
        {"a pixel more off the right", {3200 - 724 + 13, 150, 700, 400}, QRect(3200 - 724, 150, 700, 400)},
        {"more than half off to the right", {3199, 150, 700, 400}, QRect(3200 - 724, 150, 700, 400)},
        {"the frame's border above the top", {2000, 88, 700, 400}, QRect(2000, 88, 700, 400)},
        {"a pixel more above the top", {2000, 87, 700, 400}, QRect(2000, 100, 700, 400)},
        {"the frame's border below the bottom", {2000, 1100 - 448 + 12, 700, 400}, QRect(2000, 1100 - 448 + 12, 700, 400)},
        {"half off below the bottom", {2000, 1100 - 224, 700, 400}, QRect(2000, 1100 - 448, 700, 400)},
        {"too small", {2000, 150, 0, -1}, QRect(2000, 150, 648, 340)},
        {"too large: cut, at the top left corner", {2000, 150, big, big}, QRect(1920, 100, 1256, 952)},
        {"too wide and too low, far left, too short", {-100000, 99999999, big, 10}, QRect(1920, 1100 - 388, 1256, 340)},
        {"the far corners", {big, big, small, small}, QRect(3200 - 672, 1100 - 388, 648, 340)},
        {"the near corners", {small, small, 700, 400}, QRect(1920, 100, 700, 400)},
    };
    for (const auto& c : cases) {
        const QRect r = platform::fitInto(c.wanted, minimum, area, frame);
        EXPECT_EQ(r, c.place) << c.name;
        EXPECT_TRUE(area.contains(QRect(r.topLeft() + QPoint(frame.left(), frame.top()), r.size()))) << c.name;
    }
    // Without a frame (no window manager) nothing hangs over an edge.
    EXPECT_EQ(platform::fitInto({1908, 88, 700, 400}, minimum, area), QRect(1920, 100, 700, 400));
    // An area smaller than the minimum gives the area.
    EXPECT_EQ(platform::fitInto({0, 0, 10, 10}, minimum, QRect(0, 0, 400, 300), frame), QRect(0, 0, 376, 252));
}
