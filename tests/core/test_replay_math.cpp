#include <gtest/gtest.h>

#include "core/ReplayMath.h"

TEST(ReplayMath, AttenuationSteps)
{
    struct Case {
        int level;
        int in;
        int out;
    };
    const Case cases[] = {
        {0, 255, 255}, {0, 0, 0},     {0, 200, 200},
        {1, 255, 222}, {1, 0, 32},    {1, 129, 128},  // d 127: 63 + 31; d 128: 64 + 32; d 1 truncates to 0
        {2, 255, 191}, {2, 0, 64},    {2, 128, 128},
        {3, 255, 176}, {3, 0, 80},    {3, 135, 131},  // d 127: 63 - 15; d 128: 64 - 16; d 7: 3 - 0
        {4, 255, 159}, {4, 0, 96},    {4, 131, 128},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttenuateSample(static_cast<std::uint8_t>(c.in), c.level), c.out) << "level " << c.level << " in " << c.in;
}

TEST(ReplayMath, LengthAfterTailAndTruncation)
{
    // 5 s ending by squelch with a 2000 ms delay and 300 ms truncation: 1.9 s and 0.3 s are cut.
    EXPECT_EQ(ReplayBytesAfterCuts(5 * 88200, 1900, 300), 246960);
    EXPECT_EQ(ReplaySecondsFor(246960, 1.0), 3);
    // Cuts longer than the recording leave nothing, never a negative length.
    EXPECT_EQ(ReplayBytesAfterCuts(88200, 1900, 1000), 0);
    EXPECT_EQ(ReplaySecondsFor(0, 1.0), 0);
    // Anything to replay shows at least one second.
    EXPECT_EQ(ReplaySecondsFor(100, 1.0), 1);
}
