#include "core/Detectors.h"

#include <algorithm>
#include <cmath>

namespace analysis {

const int kDtmfRows[4] = {697, 770, 852, 941};
const int kDtmfColumns[4] = {1209, 1336, 1477, 1633};

namespace {

const char kDtmfKeys[4][5] = {"123A", "456B", "789C", "*0#D"};

double sumOver(const Magnitudes& m, int first, int last)
{
    double s = 0.0;
    for (int k = first; k <= last; ++k)
        s += m[static_cast<std::size_t>(k)];
    return s;
}

// Window of 2·half+1 bins around centre, kept inside the spectrum whatever the settings say.
void windowBins(int centre, int half, int& first, int& last)
{
    first = std::max(0, centre - half);
    last = std::min(kSpectrumBins - 1, centre + half);
}

} // namespace

int RoundHalfEven(double v)
{
    const double f = std::floor(v);
    const double frac = v - f;
    if (std::fabs(frac - 0.5) < 1e-9) {
        const double up = f + 1.0;
        return static_cast<int>(std::fmod(f, 2.0) == 0.0 ? f : up);
    }
    return static_cast<int>(frac < 0.5 ? f : f + 1.0);
}

int WindowHalfWidth(int filterHz) { return filterHz / 10; }

double RatioFromDb(int dB) { return std::pow(10.0, dB / 20.0); }

int FrequencyBin(double hz, double calibration)
{
    // Far outside the spectrum every bin is as good as another: keep the cast defined.
    const double bin = std::clamp(hz * kSpectrumBins * calibration / 11025.0, -1e6, 1e6);
    return RoundHalfEven(bin);
}

bool ToneInSpectrum(const Magnitudes& m, const ToneSettings& s)
{
    const int centre = FrequencyBin(s.frequencyHz, s.calibration);
    const int half = WindowHalfWidth(s.filterHz);
    const double r = RatioFromDb(s.snDb);
    const bool subAudible = s.frequencyHz < 300;
    const double S = subAudible ? sumOver(m, 7, 69) : sumOver(m, 49, 539);
    const double divisor = subAudible ? 62.0 : 490.0;
    int first, last;
    windowBins(centre, half, first, last);
    for (int k = first; k <= last; ++k) {
        const double v = m[static_cast<std::size_t>(k)];
        if (v > (S - v) * r / divisor)
            return true;
    }
    return false;
}

char DtmfKeyAt(int row, int column) { return kDtmfKeys[row][column]; }

char DtmfKeyInSpectrum(const Magnitudes& m, const DtmfSettings& s)
{
    const int half = WindowHalfWidth(s.filterHz);
    const double r = RatioFromDb(s.snDb);
    const double S = sumOver(m, 119, 349);
    auto strongest = [&](const int (&freqs)[4]) {
        double best = 0.0;
        int found = -1;
        for (int i = 0; i < 4; ++i) {
            int first, last;
            windowBins(FrequencyBin(freqs[i], s.calibration), half, first, last);
            for (int k = first; k <= last; ++k) {
                const double v = m[static_cast<std::size_t>(k)];
                if (v > (S - v) * r / 230.0 && v > best) {
                    best = v;
                    found = i;
                }
            }
        }
        return found;
    };
    const int row = strongest(kDtmfRows);
    if (row < 0)
        return 0;
    const int column = strongest(kDtmfColumns);
    if (column < 0)
        return 0;
    return DtmfKeyAt(row, column);
}

bool SubAudibleRule(bool analysed, bool toneDetected, bool& prevMark)
{
    if (analysed && toneDetected && prevMark)
        return true;
    prevMark = toneDetected;
    return false;
}

int BurstTenths(std::int64_t ms)
{
    std::int64_t q = ms / 100;
    std::int64_t r = ms % 100;
    if (r < 0) {
        r += 100;
        --q;
    }
    if (r > 50 || (r == 50 && q % 2 != 0))
        ++q;
    return static_cast<int>(q);
}

BurstEvent BurstRule(BurstState& s, bool toneDetected, std::int64_t nowMs, int minTenths, int maxTenths)
{
    if (toneDetected) {
        if (!s.on) {
            s.on = true;
            s.startMs = nowMs;
        }
        return BurstEvent::Heard;
    }
    if (!s.on)
        return BurstEvent::None;
    s.on = false;
    s.endMs = nowMs;
    const int d = BurstTenths(s.endMs - s.startMs);
    return minTenths <= d && d <= maxTenths ? BurstEvent::Accepted : BurstEvent::Refused;
}

void DropConflictingKeys(std::string& key, std::string& left)
{
    if (!key.empty() && !left.empty() && key != left) {
        key.clear();
        left.clear();
    }
}

std::string JoinKeys(const std::string& key, std::string left)
{
    if (key == left)
        left.clear();
    return key + left;
}

std::string MergeDtmfKeys(std::string left, std::string right)
{
    DropConflictingKeys(right, left);
    return JoinKeys(right, left);
}

} // namespace analysis
