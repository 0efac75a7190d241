#include <gtest/gtest.h>

#include <climits>

#include "automation/MessageRules.h"

TEST(HourWindow, PicksTheSecondFileInsideItsHoursAcrossMidnightToo)
{
    const QString first = QStringLiteral("day.wav"), second = QStringLiteral("night.wav");
    struct Case {
        int start, end, hour;
        bool second;
    };
    const Case cases[] = {
        {8, 20, 7, false},  {8, 20, 8, true},   {8, 20, 19, true}, {8, 20, 20, false},
        {22, 6, 21, false}, {22, 6, 22, true},  {22, 6, 23, true}, {22, 6, 0, true},
        {22, 6, 5, true},   {22, 6, 6, false},  {0, 24, 0, true},  {0, 24, 23, true},
        {0, 0, 12, false},  {7, 7, 7, false},   {24, 0, 23, false}, {23, 0, 23, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "-" << c.end << " at " << c.hour);
        EXPECT_EQ(messagerules::hourWindowFile(first, second, c.start, c.end, c.hour), c.second ? second : first);
    }
    // Without a second file the window does not matter; without any file nothing plays.
    EXPECT_EQ(messagerules::hourWindowFile(first, QString(), 0, 24, 3), first);
    EXPECT_EQ(messagerules::hourWindowFile(QString(), QString(), 8, 20, 10), QString());
    EXPECT_EQ(messagerules::hourWindowFile(QString(), second, 8, 20, 21), QString());
}

TEST(MessagePeriod, BecomesAnIntervalOfTheUpDownsRange)
{
    const std::pair<int, int> cases[] = {{5, 5000},       {3, 3000},     {99, 99000},  {2, 3000},        {0, 3000},
                                         {-7, 3000},      {100, 99000},  {2147484, 99000}, {INT_MAX, 99000}, {INT_MIN, 3000}};
    for (const auto& [seconds, ms] : cases)
        EXPECT_EQ(messagerules::periodIntervalMs(seconds), ms) << seconds;
}
