#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Detectors.h"
#include "tests/core/Signals.h"

using namespace analysis;
using testsignals::Block;
using testsignals::Sine;

namespace {

Magnitudes SpectrumOf(const AnalysisBlock& x)
{
    static SpectrumAnalyser a;
    Magnitudes m;
    a.magnitudes(x, m);
    return m;
}

// A flat noise floor of 1 with chosen bins raised: the decisions fed directly.
Magnitudes Flat(std::initializer_list<std::pair<int, double>> peaks)
{
    Magnitudes m;
    m.fill(1.0);
    for (auto [k, v] : peaks)
        m[static_cast<std::size_t>(k)] = v;
    return m;
}

} // namespace

TEST(Rounding, HalvesGoToEven)
{
    EXPECT_EQ(RoundHalfEven(16.5), 16);
    EXPECT_EQ(RoundHalfEven(27.5), 28);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    EXPECT_EQ(RoundHalfEven(2.4999), 2);
    EXPECT_EQ(RoundHalfEven(2.5001), 3);
    // 75 Hz and 125 Hz at +10 % land on halves that binary arithmetic misses by an ulp.
    EXPECT_EQ(FrequencyBin(75, 1.0 + 100 / 1000.0), 16);
    EXPECT_EQ(FrequencyBin(125, 1.0 + 100 / 1000.0), 28);
    EXPECT_EQ(FrequencyBin(1750, 1.0 + 100 / 1000.0), 385);
    EXPECT_EQ(BurstTenths(1050), 10);
    EXPECT_EQ(BurstTenths(1150), 12);
    EXPECT_EQ(BurstTenths(1049), 10);
    EXPECT_EQ(BurstTenths(1051), 11);
}

struct ToneCase {
    const char* name;
    std::vector<Sine> sines;
    ToneSettings settings;
    bool detected;
};

TEST(ToneDetector, GeneratedSignals)
{
    auto with = [](int f, int filter, int cal = 0) {
        ToneSettings s;
        s.frequencyHz = f;
        s.filterHz = filter;
        s.calibration = 1.0 + cal / 1000.0;
        return s;
    };
    const ToneCase cases[] = {
        {"1750 Hz with the defaults", {{1750, 60}}, with(1750, 25), true},
        {"1800 Hz looked for as 1750", {{1800, 60}}, with(1750, 25), false},
        {"1760 Hz inside a 25 Hz window", {{1760, 60}}, with(1750, 25), true},
        {"1780 Hz outside a 25 Hz window", {{1780, 60}}, with(1750, 25), false},
        {"1760 Hz outside a one-bin window", {{1760, 60}}, with(1750, 5), false},
        {"1750 Hz, one-bin window", {{1750, 60}}, with(1750, 5), true},
        {"calibration +100 looks at 1925 Hz", {{1925, 60}}, with(1750, 5, 100), true},
        {"calibration +100 misses 1750 Hz", {{1750, 60}}, with(1750, 5, 100), false},
        {"noise alone", {}, with(1750, 105), false},
        {"weak tone under the ratio", {{1750, 0.3}}, with(1750, 25), false},
        {"sub-audible 100 Hz", {{100, 20}}, with(100, 5), true},
        {"sub-audible 100 Hz looked for as 150", {{100, 20}}, with(150, 25), false},
        {"speech-like mix hides no 1750", {{600, 40}, {900, 30}, {1300, 20}}, with(1750, 25), false},
    };
    for (const auto& c : cases) {
        AnalysisBlock x = c.sines.empty() ? Block({}, 30.0)
                          : c.sines.size() == 1 ? Block({c.sines[0]})
                                                : Block({c.sines[0], c.sines[1], c.sines[2]});
        EXPECT_EQ(ToneInSpectrum(SpectrumOf(x), c.settings), c.detected) << c.name;
    }
}

TEST(ToneDetector, ThresholdAndBandsOnFedSpectra)
{
    ToneSettings s;  // 1750 Hz, ±2 bins, 12 dB
    const double r = RatioFromDb(12);
    // Band 49..539: 491 bins, the other 490 at 1, so the threshold is r.
    EXPECT_FALSE(ToneInSpectrum(Flat({{352, r * (1 - 1e-9)}}), s));
    EXPECT_TRUE(ToneInSpectrum(Flat({{352, r * (1 + 1e-9)}}), s));
    EXPECT_FALSE(ToneInSpectrum(Flat({{353, 100.0}}), s));
    // At 300 Hz the audible band counts: energy below 245 Hz does not raise the threshold.
    s.frequencyHz = 300;
    EXPECT_TRUE(ToneInSpectrum(Flat({{60, 5.0}, {20, 1e6}}), s));
    s.frequencyHz = 299;
    EXPECT_FALSE(ToneInSpectrum(Flat({{60, 5.0}, {20, 1e6}}), s));
    // Rounding tie at the centre: 75 Hz at +10 % is bin 16, not 17.
    s.frequencyHz = 75;
    s.filterHz = 5;
    s.calibration = 1.1;
    EXPECT_TRUE(ToneInSpectrum(Flat({{16, 50.0}}), s));
    EXPECT_FALSE(ToneInSpectrum(Flat({{17, 50.0}}), s));
}

TEST(ToneDetector, WindowsStayInsideTheSpectrum)
{
    // Settings no panel allows, as a settings file or a command might bring them.
    ToneSettings s;
    s.frequencyHz = 11020;
    s.filterHz = 1000;
    EXPECT_TRUE(ToneInSpectrum(Flat({{2204, 1e4}}), s));
    s.frequencyHz = 5;
    s.filterHz = 105;
    EXPECT_TRUE(ToneInSpectrum(Flat({{0, 1e4}}), s));
    s.filterHz = -50;
    EXPECT_FALSE(ToneInSpectrum(Flat({{1, 1e4}}), s));
    DtmfSettings d;
    d.filterHz = 30000;
    d.calibration = 10.0;
    EXPECT_EQ(DtmfKeyInSpectrum(Flat({{2204, 1e4}}), d), '1');
    d.calibration = -1e12;
    EXPECT_EQ(DtmfKeyInSpectrum(Flat({{2204, 1e4}}), d), 0);
}

TEST(DtmfDetector, SixteenKeys)
{
    const char* keys = "123A456B789C*0#D";
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const auto x = Block({{double(kDtmfRows[r]), 45}, {double(kDtmfColumns[c]), 45}}, 10.0, 100 + r * 4 + c);
            EXPECT_EQ(DtmfKeyInSpectrum(SpectrumOf(x), DtmfSettings{}), keys[r * 4 + c])
                << kDtmfRows[r] << " + " << kDtmfColumns[c];
        }
}

TEST(DtmfDetector, BothARowAndAColumnAreNeeded)
{
    DtmfSettings d;
    EXPECT_EQ(DtmfKeyInSpectrum(SpectrumOf(Block({{770, 60}})), d), 0);
    EXPECT_EQ(DtmfKeyInSpectrum(SpectrumOf(Block({{1336, 60}})), d), 0);
    EXPECT_EQ(DtmfKeyInSpectrum(SpectrumOf(Block({}, 30.0)), d), 0);
    // 20 Hz off a row falls outside a one-bin window.
    d.filterHz = 5;
    EXPECT_EQ(DtmfKeyInSpectrum(SpectrumOf(Block({{790, 45}, {1336, 45}})), d), 0);
    // Calibration moves every frequency looked for.
    d.filterHz = 25;
    d.calibration = 1.05;
    EXPECT_EQ(DtmfKeyInSpectrum(SpectrumOf(Block({{770 * 1.05, 45}, {1336 * 1.05, 45}})), d), '5');
}

TEST(DtmfDetector, TiesOnFedSpectra)
{
    DtmfSettings d;
    // Rows 697 (bin 139) and 852 (bin 170); columns 1209 (bin 242) and 1477 (bin 295).
    EXPECT_EQ(DtmfKeyInSpectrum(Flat({{139, 50}, {170, 50}, {242, 50}}), d), '1');   // equal rows: the lower
    EXPECT_EQ(DtmfKeyInSpectrum(Flat({{139, 50}, {170, 51}, {242, 50}}), d), '7');   // the larger wins
    EXPECT_EQ(DtmfKeyInSpectrum(Flat({{170, 50}, {242, 50}, {295, 50}}), d), '7');   // equal columns: the lower
    EXPECT_EQ(DtmfKeyInSpectrum(Flat({{170, 50}, {242, 50}, {295, 50.5}}), d), '9');
    // Equal bins inside one row's window, and a row at the window's edge.
    EXPECT_EQ(DtmfKeyInSpectrum(Flat({{137, 50}, {141, 50}, {244, 50}}), d), '1');
    EXPECT_EQ(DtmfKeyInSpectrum(Flat({{136, 50}, {244, 50}}), d), 0);
}

TEST(DtmfMerge, TwoChannels)
{
    struct Case {
        const char* left;
        const char* right;
        const char* merged;
    } cases[] = {
        {"5", "5", "5"}, {"5", "", "5"}, {"", "5", "5"}, {"5", "7", ""}, {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MergeDtmfKeys(c.left, c.right), c.merged) << c.left << "|" << c.right;
}

TEST(OpeningToneRules, SubAudibleNeedsTwoConsecutiveBlocks)
{
    bool prev = false;
    const bool heard[] = {true, true, true, false, true, true};
    const bool kept[] = {false, true, true, false, false, true};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(SubAudibleRule(true, heard[i], prev), kept[i]) << "block " << i;
    // A channel not analysed does not count as heard, even with the mark set.
    prev = true;
    EXPECT_FALSE(SubAudibleRule(false, true, prev));
}

TEST(OpeningToneRules, BurstLengthDecidesWhenTheToneStops)
{
    struct Case {
        int blocksWithTone;
        int minTenths, maxTenths;
        BurstEvent atEnd;
    } cases[] = {
        {5, 5, 100, BurstEvent::Accepted},    // 1.0 s within 0.5..10 s
        {2, 5, 100, BurstEvent::Refused},     // 0.4 s, too short
        {3, 5, 100, BurstEvent::Accepted},    // 0.6 s
        {51, 5, 100, BurstEvent::Refused},    // 10.2 s, too long
        {50, 5, 100, BurstEvent::Accepted},   // exactly 10.0 s
        {1, 0, 100, BurstEvent::Accepted},
    };
    for (const auto& c : cases) {
        BurstState s;
        std::int64_t t = 123456;
        EXPECT_EQ(BurstRule(s, false, t, c.minTenths, c.maxTenths), BurstEvent::None);
        for (int i = 0; i < c.blocksWithTone; ++i) {
            t += 200;
            // Refused only once it stops, never while it is heard.
            EXPECT_EQ(BurstRule(s, true, t, c.minTenths, c.maxTenths), BurstEvent::Heard);
        }
        t += 200;
        EXPECT_EQ(BurstRule(s, false, t, c.minTenths, c.maxTenths), c.atEnd) << c.blocksWithTone << " blocks";
        EXPECT_FALSE(s.on);
        EXPECT_EQ(BurstRule(s, false, t + 200, c.minTenths, c.maxTenths), BurstEvent::None);
    }
}
