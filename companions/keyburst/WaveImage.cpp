#include "companions/keyburst/WaveImage.h"

#include <algorithm>
#include <cmath>

namespace keyburst {

namespace {

using Real = long double;
constexpr Real TwoPi = 6.283185307179586476925286766559L;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

Real sinePoint(const TfreqObj& c, int i, int sampleRate)
{
    return std::sin(TwoPi * (static_cast<Real>(i) * c.Frequency / sampleRate + static_cast<Real>(c.Phase) / 360));
}

int trunc(Real v) { return static_cast<int>(std::trunc(v)); }

// A sine component's samples, sin(2 pi (i f / rate + phase / 360)), by turning a unit vector one
// sample's angle at a time: a sine per sample in extended precision made a key press wait some
// 50 ms. The position is set afresh from the exact turn count every few hundred samples, so
// rounding never adds up to more than a few units of the last place.
class SineRun {
public:
    SineRun(const TfreqObj& c, int sampleRate) : f_(c.Frequency), rate_(sampleRate), phase_(c.Phase % 360 / 360.0)
    {
        const double step = kTwoPi * static_cast<double>(f_ % rate_) / rate_;
        stepSin_ = std::sin(step);
        stepCos_ = std::cos(step);
    }
    double next()
    {
        if (left_ == 0)
            anchor();
        --left_;
        const double v = sin_;
        const double s = sin_ * stepCos_ + cos_ * stepSin_;
        cos_ = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = s;
        ++i_;
        return v;
    }

private:
    static constexpr double kTwoPi = 6.283185307179586476925286766559;
    static constexpr int kAnchorEvery = 256;
    void anchor()
    {
        // Whole turns dropped in integers: the angle stays below one turn, exact to the last place.
        const double turns = static_cast<double>(static_cast<long long>(i_) * f_ % rate_) / rate_ + phase_;
        sin_ = std::sin(kTwoPi * turns);
        cos_ = std::cos(kTwoPi * turns);
        left_ = kAnchorEvery;
    }
    long long f_, rate_;
    double phase_;
    double stepSin_ = 0, stepCos_ = 1;
    double sin_ = 0, cos_ = 1;
    long long i_ = 0;
    int left_ = 0;
};

} // namespace

BuiltWave buildWaveImage(const std::vector<const TfreqObj*>& components, int durationMs, int volume, int sampleRate)
{
    BuiltWave out;
    const int n = static_cast<int>(static_cast<long long>(durationMs) * sampleRate / 1000);
    out.dataLength = n;
    const std::uint16_t channels = 1, bits = 8;
    const std::uint16_t align = channels * bits / 8;
    auto& w = out.image;
    w.reserve(WaveHeaderSize + static_cast<std::size_t>(std::max(n, 0)));
    putTag(w, "RIFF");
    put32(w, static_cast<std::uint32_t>(38 + n));
    putTag(w, "WAVE");
    putTag(w, "fmt ");
    put32(w, 18);
    put16(w, 1);
    put16(w, channels);
    put32(w, static_cast<std::uint32_t>(sampleRate));
    put32(w, static_cast<std::uint32_t>(align * sampleRate));
    put16(w, align);
    put16(w, bits);
    put16(w, 0);
    putTag(w, "data");
    put32(w, static_cast<std::uint32_t>(n));

    const int half = sampleRate / 2;

    // Peak over two periods of the first component, every component counted as a sine.
    int peak = 0;
    if (!components.empty()) {
        const int f0 = components.front()->Frequency;
        const int count = f0 > 0 ? trunc(2.0L / f0 * sampleRate) : 0;
        for (int i = 0; i <= count; ++i) {
            int s = 0;
            for (const TfreqObj* c : components)
                s += trunc(sinePoint(*c, i, sampleRate) * volume * c->Amplitude / 1000);
            peak = std::max(peak, s);
        }
        for (const TfreqObj* c : components)
            if (c->Frequency > half)
                out.beep = true;
    }

    // Each component's share, added into the samples one component at a time.
    std::vector<int> sum(static_cast<std::size_t>(std::max(n, 0)), 127);
    for (const TfreqObj* c : components) {
        if (n <= 0 || c->Frequency >= half)
            continue;
        const Real a = static_cast<Real>(volume) * c->Amplitude / 1000;
        if (c->Waveform == Sine) {
            SineRun sine(*c, sampleRate);
            const double ad = static_cast<double>(a);
            for (int& s : sum)
                s += static_cast<int>(sine.next() * ad);
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const Real pos = static_cast<Real>(i) / (static_cast<Real>(sampleRate) / c->Frequency)
                             + static_cast<Real>(c->Phase) / 360;
            const Real f = pos - std::trunc(pos);
            int& s = sum[static_cast<std::size_t>(i)];
            switch (c->Waveform) {
            case Square: s += f < 0.5L ? -trunc(a) : trunc(a); break;
            case Sawtooth: s += trunc(a * (2 * f - 1)); break;
            case Triangle: s += f < 0.5L ? trunc(a * (4 * f - 1)) : trunc(a * (3 - 4 * f)); break;
            default: break;
            }
        }
    }
    for (const int s : sum)
        w.push_back(static_cast<std::uint8_t>(peak > 127 ? s * 127 / peak : s));
    return out;
}

} // namespace keyburst
