#pragma once
// Measuring what Sinefont generates: frequency by interpolated zero crossings, tone power by a
// single-bin DFT, both on one channel of interleaved 16-bit stereo.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace sinefont_test {

inline std::vector<double> channel(const std::int16_t* frames, std::size_t n, int ch)
{
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = frames[2 * i + static_cast<std::size_t>(ch)];
    return out;
}

inline std::vector<double> channel(const std::vector<std::uint8_t>& bytes, int ch)
{
    std::vector<std::int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return channel(s.data(), s.size() / 2, ch);
}

// Frequency from the first and last rising zero crossing; 0 when fewer than two.
inline double zeroCrossingFrequency(const std::vector<double>& x, double rate = 44100.0)
{
    double first = -1, last = -1;
    int count = 0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            const double t = (i - 1) + (-x[i - 1]) / (x[i] - x[i - 1]);
            if (first < 0)
                first = t;
            last = t;
            ++count;
        }
    }
    if (count < 2)
        return 0;
    return (count - 1) * rate / (last - first);
}

// Amplitude of the component at f (a sine of amplitude A gives about A).
inline double amplitudeAt(const std::vector<double>& x, double f, double rate = 44100.0)
{
    double re = 0, im = 0;
    const double w = 2 * M_PI * f / rate;
    for (std::size_t i = 0; i < x.size(); ++i) {
        re += x[i] * std::cos(w * static_cast<double>(i));
        im -= x[i] * std::sin(w * static_cast<double>(i));
    }
    return 2 * std::hypot(re, im) / static_cast<double>(x.size());
}

inline double peak(const std::vector<double>& x)
{
    double p = 0;
    for (double v : x)
        p = std::max(p, std::abs(v));
    return p;
}

} // namespace sinefont_test
