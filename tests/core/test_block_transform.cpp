#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/BlockTransform.h"
#include "tests/core/Signals.h"

using namespace analysis;
using testsignals::Block;

namespace {

// Largest error against the direct sum, relative to the larger of the bin and the RMS magnitude
// over all 4410 bins (Parseval: the block's L2 norm). A bin that is zero in exact arithmetic has
// no relative error of its own; rounding makes it a few ulps of the spectrum's scale.
double worstRelativeError(const AnalysisBlock& x)
{
    Magnitudes fast, direct;
    SpectrumAnalyser a;
    a.magnitudes(x, fast);
    DirectSpectrum(x, direct);
    double energy = 0.0;
    for (auto v : x)
        energy += double(v) * v;
    const double rms = std::sqrt(energy);
    double worst = 0.0;
    for (int k = 0; k < kSpectrumBins; ++k) {
        const double ref = std::max(direct[static_cast<std::size_t>(k)], rms);
        worst = std::max(worst, std::fabs(fast[static_cast<std::size_t>(k)] - direct[static_cast<std::size_t>(k)]) / ref);
    }
    return worst;
}

} // namespace

TEST(Spectrum, EqualsTheDirectTransform)
{
    AnalysisBlock extremes{};
    for (int n = 0; n < kAnalysisSamples; ++n)
        extremes[static_cast<std::size_t>(n)] = static_cast<std::int8_t>(n % 2 ? 127 : -128);
    AnalysisBlock impulse{};
    impulse[1234] = -128;
    const std::vector<AnalysisBlock> blocks = {
        Block({{1750, 90}}),
        Block({{697, 50}, {1209, 50}}, 20.0, 7),
        Block({{123.4, 40}, {2999.9, 40}}, 40.0, 3),
        Block({}, 127.0, 11),
        extremes,
        impulse,
    };
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_LT(worstRelativeError(blocks[i]), 1e-9) << "block " << i;
}

TEST(Spectrum, BinsAreFiveHertzWithoutScaling)
{
    // An exact number of periods in the block: all its energy in one bin, of N·A/2.
    AnalysisBlock x{};
    for (int n = 0; n < kAnalysisSamples; ++n)
        x[static_cast<std::size_t>(n)] = static_cast<std::int8_t>(std::lround(100.0 * std::cos(2.0 * M_PI * 350 * n / 4410.0)));
    Magnitudes m;
    SpectrumAnalyser().magnitudes(x, m);
    EXPECT_NEAR(m[350], 4410 * 100 / 2.0, 200.0);
    EXPECT_EQ(std::max_element(m.begin(), m.end()) - m.begin(), 350);
    // A second analyser shares the plan and gives the same figures.
    Magnitudes again;
    SpectrumAnalyser().magnitudes(x, again);
    EXPECT_EQ(m, again);
}

TEST(Spectrum, DecimationKeepsTheSecondFrameOfEachPair)
{
    std::vector<std::uint8_t> block(17640);
    std::uint32_t s = 5;
    for (auto& b : block) {
        s = s * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(s >> 24);
    }
    block[2] = 0;      // left of frame 1: the most negative sample
    block[7] = 255;    // right of frame 3
    // Whole blocks and short ones (a tail that is not a multiple of sixteen samples, a partial frame).
    for (int bytes : {17640, 8, 100, 103, 17636, 0}) {
        for (int ch = 0; ch < 2; ++ch) {
            AnalysisBlock got;
            got.fill(99);
            DecimateChannel(block.data(), bytes, ch, got);
            for (int n = 0; n < kAnalysisSamples; ++n) {
                const int at = 4 * n + 2 + ch;
                const int want = 4 * n + 4 <= bytes ? block[static_cast<std::size_t>(at)] - 128 : 0;  // the pair is whole
                ASSERT_EQ(got[static_cast<std::size_t>(n)], want) << bytes << " bytes, channel " << ch << ", sample " << n;
            }
        }
    }
    AnalysisBlock left;
    DecimateChannel(block.data(), 17640, 0, left);
    EXPECT_EQ(left[0], -128);
    DecimateChannel(block.data(), 17640, 1, left);
    EXPECT_EQ(left[1], 127);
}
