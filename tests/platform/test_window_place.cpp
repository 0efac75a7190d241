#include <gtest/gtest.h>

#include "platform/WindowPlace.h"

TEST(WindowPlace, AnyNumbersGiveAWindowOnTheAreaThatCanBeTakenAndMoved)
{
    // A screen right of and below another, and a frame of 4 pixels a side under a 24-pixel title.
    const QRect area(1920, 100, 1280, 1000);
    const QSize frame(8, 28), minimum(648, 340);
    constexpr qint64 big = 2147483647, small = -2147483648LL;
    struct Case {
        const char* name;
        platform::WindowPlace wanted;
        QRect place;
    };
    const Case cases[] = {
        {"on the area: as it is", {2000, 150, 700, 400}, QRect(2000, 150, 700, 400)},
        {"half off to the left and the right", {1920 - 354, 150, 700, 400}, QRect(1920 - 354, 150, 700, 400)},
        {"more than half off to the left", {0, 150, 700, 400}, QRect(1920 - 354, 150, 700, 400)},
        {"more than half off to the right", {3199, 150, 700, 400}, QRect(3200 - 354, 150, 700, 400)},
        {"above the top", {2000, 99, 700, 400}, QRect(2000, 100, 700, 400)},
        {"below the bottom", {2000, 1099, 700, 400}, QRect(2000, 1100 - 214, 700, 400)},
        {"too small", {2000, 150, 0, -1}, QRect(2000, 150, 648, 340)},
        {"too large", {2000, 150, big, big}, QRect(2000, 150, 1272, 972)},
        {"the far corners", {big, big, small, small}, QRect(3200 - 328, 1100 - 184, 648, 340)},
        {"the near corners", {small, small, 700, 400}, QRect(1920 - 354, 100, 700, 400)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::fitInto(c.wanted, minimum, area, frame), c.place) << c.name;
    // An area smaller than the minimum gives the area.
    EXPECT_EQ(platform::fitInto({0, 0, 10, 10}, minimum, QRect(0, 0, 400, 300), frame), QRect(0, 0, 392, 272));
}
