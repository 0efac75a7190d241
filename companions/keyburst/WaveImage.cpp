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

    for (int i = 0; i < n; ++i) {
        int s = 127;
        for (const TfreqObj* c : components) {
            if (c->Frequency >= half)
                continue;
            const Real a = static_cast<Real>(volume) * c->Amplitude / 1000;
            const Real pos = static_cast<Real>(i) / (static_cast<Real>(sampleRate) / c->Frequency)
                             + static_cast<Real>(c->Phase) / 360;
            const Real f = pos - std::trunc(pos);
            switch (c->Waveform) {
            case Sine: s += trunc(sinePoint(*c, i, sampleRate) * a); break;
            case Square: s += f < 0.5L ? -trunc(a) : trunc(a); break;
            case Sawtooth: s += trunc(a * (2 * f - 1)); break;
            case Triangle: s += f < 0.5L ? trunc(a * (4 * f - 1)) : trunc(a * (3 - 4 * f)); break;
            default: break;
            }
        }
        const int v = peak > 127 ? s * 127 / peak : s;
        w.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

} // namespace keyburst
