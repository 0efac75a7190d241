#include <gtest/gtest.h>

#include <cmath>

#include "companions/sinefont/ToneSynth.h"
#include "tests/companions/sinefont_signal.h"

using namespace sinefont;
using namespace sinefont_test;

namespace {

std::vector<std::int16_t> singleTone(ToneSynth& s, double f, int frames)
{
    s.EnsureSineTables(false);
    std::vector<std::int16_t> buf(2 * static_cast<std::size_t>(frames));
    s.fill(buf.data(), frames, false, f, 0);
    return buf;
}

} // namespace

TEST(SinefontSynth, SineTableIsQuarterSymmetricAndRoundedToEven)
{
    SineTable t;
    BuildSineTable(t, 1.0);
    ASSERT_EQ(t.size(), 32768u);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[16384], 0);
    EXPECT_EQ(t[8192], 32767);
    EXPECT_EQ(t[24576], -32767);
    for (int k : {1, 100, 4096, 8191}) {
        const auto v = static_cast<std::int16_t>(std::nearbyint(std::sin(k * 2.0 * M_PI / 32768.0) * 32767.0));
        EXPECT_EQ(t[k], v) << k;
        EXPECT_EQ(t[16384 - k], v);
        EXPECT_EQ(t[16384 + k], -v);
        EXPECT_EQ(t[32768 - k], -v);
    }
    // Gain 0.5: 32767 / 2 = 16383.5 is a tie and goes to the even neighbour.
    BuildSineTable(t, 0.5);
    EXPECT_EQ(t[8192], 16384);
    BuildSineTable(t, 0.0);
    for (auto v : t)
        ASSERT_EQ(v, 0);
}

TEST(SinefontSynth, AttenuationStepsGiveTheirGainAndPeak)
{
    EXPECT_EQ(DbToGain(0), 1.0L);
    struct Case { int dB; double gain; };
    for (const Case c : {Case{0, 1.0}, Case{6, 0.501187}, Case{10, 0.316228}, Case{20, 0.1}, Case{26, 0.0501187}}) {
        const double g = static_cast<double>(DbToGain(c.dB));
        EXPECT_NEAR(g, c.gain, 1e-6) << c.dB;
        ToneSynth s;
        s.LeftGain = s.RightGain = g;
        const auto buf = singleTone(s, 1000.0, 44100);
        const double expectPeak = std::nearbyint(g * 32767.0);
        EXPECT_NEAR(peak(channel(buf.data(), 44100, 0)), expectPeak, 1.0) << c.dB;
        EXPECT_EQ(s.SineTables[0][8192], static_cast<std::int16_t>(expectPeak)) << c.dB;
    }
}

TEST(SinefontSynth, GeneratedFrequencyFollowsToneAndCorrection)
{
    struct Case { double f; int corr; double expect; };
    for (const Case c : {Case{1000.0, 0, 1000.0}, Case{1000.0, 50, 1050.0}, Case{1000.0, -50, 950.0},
                         Case{67.0, 0, 67.0}, Case{254.1, 0, 254.1}, Case{1750.0, 0, 1750.0}, Case{3333.3, 7, 3356.633}}) {
        ToneSynth s;
        s.LeftGain = s.RightGain = 1.0;
        s.CorrectionFactor = 1.0L + c.corr / 1000.0L;
        const auto buf = singleTone(s, c.f, 44100);
        EXPECT_NEAR(zeroCrossingFrequency(channel(buf.data(), 44100, 0)), c.expect, 0.02) << c.f << " " << c.corr;
        EXPECT_NEAR(zeroCrossingFrequency(channel(buf.data(), 44100, 1)), c.expect, 0.02);
    }
}

TEST(SinefontSynth, PhaseRunsOnAcrossBuffersAndWrapsAt30Bits)
{
    ToneSynth s;
    s.LeftGain = s.RightGain = 1.0;
    s.EnsureSineTables(false);
    // Four 250 ms buffers in a row are one unbroken second of tone.
    std::vector<std::int16_t> all;
    for (int b = 0; b < 4; ++b) {
        std::vector<std::int16_t> buf(2 * kBufferFrames);
        s.fill(buf.data(), kBufferFrames, false, 440.0, 0);
        all.insert(all.end(), buf.begin(), buf.end());
    }
    EXPECT_NEAR(zeroCrossingFrequency(channel(all.data(), all.size() / 2, 0)), 440.0, 0.02);
    EXPECT_LE(s.PhaseAccumulators[0], kPhaseMask);
    EXPECT_EQ(s.PhaseAccumulators[0], s.PhaseAccumulators[1]);
    EXPECT_EQ(phaseStep(1000.0, 1.0L), 24347887u);  // 1000 * 2^30 / 44100 = 24347887.17
    EXPECT_EQ(phaseStep(0.0, 1.0L), 0u);
}

TEST(SinefontSynth, ZeroFrequencyAndClearedChannelAreSilent)
{
    ToneSynth s;
    s.LeftGain = 1.0;
    s.RightGain = 0.0;
    auto buf = singleTone(s, 0.0, 2000);
    for (auto v : buf)
        ASSERT_EQ(v, 0);
    buf = singleTone(s, 1000.0, 4410);
    EXPECT_GT(peak(channel(buf.data(), 4410, 0)), 32000);
    EXPECT_EQ(peak(channel(buf.data(), 4410, 1)), 0);
}

TEST(SinefontSynth, DtmfKeyMixesItsPairAtHalfLevel)
{
    EXPECT_EQ(DtmfKeyChars[6], '5');
    EXPECT_EQ(dtmfKeyOfChar('5'), 6);
    EXPECT_EQ(dtmfKeyOfChar('a'), 4);
    EXPECT_EQ(dtmfKeyOfChar('#'), 15);
    EXPECT_EQ(dtmfKeyOfChar('x'), 0);
    ToneSynth s;
    s.LeftGain = s.RightGain = 1.0;
    s.EnsureSineTables(true);
    std::vector<std::int16_t> buf(2 * 44100);
    const auto& p = DtmfPairs[6];
    s.fill(buf.data(), 44100, true, p.row, p.column);
    const auto left = channel(buf.data(), 44100, 0);
    EXPECT_NEAR(amplitudeAt(left, 770), 16383, 60);
    EXPECT_NEAR(amplitudeAt(left, 1336), 16383, 60);
    for (double other : {697.0, 852.0, 941.0, 1209.0, 1477.0, 1633.0})
        EXPECT_LT(amplitudeAt(left, other), 100) << other;
    EXPECT_LE(peak(left), 32767);

    // Halves rounded toward minus infinity: two -32768 give -32768, and it always fits.
    const std::int16_t a[] = {-32768, 32767, -1, 1, 3, -3};
    const std::int16_t b[] = {-32768, 32767, -1, -1, 3, 2};
    std::int16_t out[6];
    mixHalves(a, b, out, 6);
    EXPECT_EQ(std::vector<std::int16_t>(out, out + 6), (std::vector<std::int16_t>{-32768, 32766, -2, -1, 2, -1}));
}

TEST(SinefontSynth, TablesRebuiltOnlyWhenTheirSideChanged)
{
    ToneSynth s;
    s.LeftGain = 1.0;
    s.RightGain = 0.5;
    s.EnsureSineTables(true);
    EXPECT_EQ(s.TableGainLeft, 1.0);
    EXPECT_EQ(s.TableGainRight, 0.5);
    EXPECT_FALSE(s.invalidateChangedGains());
    s.RightGain = 0.25;
    EXPECT_TRUE(s.invalidateChangedGains());
    EXPECT_EQ(s.TableValid, (std::array<bool, 4>{true, false, true, false}));
    s.EnsureSineTables(false);
    EXPECT_EQ(s.TableValid, (std::array<bool, 4>{true, true, true, false}));
    EXPECT_EQ(s.SineTables[1][8192], 8192);  // 32767 / 4 = 8191.75
}

TEST(SinefontSynth, TonesAndErrorTexts)
{
    EXPECT_EQ(CtcssTones[1], 67.0);
    EXPECT_EQ(CtcssTones[13], 100.0);
    EXPECT_EQ(CtcssTones[25], 151.4);
    EXPECT_EQ(CtcssTones[50], 254.1);
    for (int n = 2; n <= 50; ++n) {
        EXPECT_LT(CtcssTones[n - 1], CtcssTones[n]);
        EXPECT_NE(CtcssTones[n], 150.0);
    }
    EXPECT_EQ(MmErrorText(0), "no error");
    EXPECT_EQ(MmErrorText(7), " memory allocation error");
    EXPECT_EQ(MmErrorText(33), "still something playing");
    EXPECT_EQ(MmErrorText(65), "still something playing");
    EXPECT_EQ(MmErrorText(266), "file is unbuffered");
    EXPECT_EQ(MmErrorText(12), "invalid parameter passed to error translation routine!");
}

TEST(SinefontSynth, TypedFrequencyIsADecimalWithPoint)
{
    struct Case { const char* text; bool ok; double value; };
    for (const Case c : {Case{"1000", true, 1000}, Case{"67.5", true, 67.5}, Case{" 12.", true, 12}, Case{"-3", true, -3},
                         Case{"1e3", true, 1000}, Case{"+.5", true, 0.5}, Case{"", false, 0}, Case{"12,5", false, 0},
                         Case{"-", false, 0}, Case{".", false, 0}, Case{"1e", false, 0}, Case{"inf", false, 0},
                         Case{"12a", false, 0}, Case{"1e999", false, 0}}) {
        double v = -1;
        EXPECT_EQ(parseDecimal(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}
