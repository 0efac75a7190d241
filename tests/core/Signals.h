#pragma once
// Analysis blocks made of sines and a little noise, as a receiver's audio would give them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>

#include "core/BlockTransform.h"

namespace testsignals {

struct Sine {
    double hz;
    double amplitude;
};

// Uniform noise of ±noise from a fixed seed, so every run sees the same block.
inline analysis::AnalysisBlock Block(std::initializer_list<Sine> sines, double noise = 6.0, std::uint32_t seed = 1)
{
    analysis::AnalysisBlock b{};
    std::uint32_t state = seed;
    for (int n = 0; n < analysis::kAnalysisSamples; ++n) {
        double v = 0.0;
        for (const auto& s : sines)
            v += s.amplitude * std::sin(2.0 * std::numbers::pi * s.hz * n / 22050.0);
        state = state * 1664525u + 1013904223u;
        v += noise * (2.0 * (state >> 8) / double(1u << 24) - 1.0);
        b[static_cast<std::size_t>(n)] = static_cast<std::int8_t>(std::lround(std::clamp(v, -128.0, 127.0)));
    }
    return b;
}

inline analysis::AnalysisBlock Silence() { return Block({}, 2.0); }

} // namespace testsignals
