#pragma once
// The in-memory wave image of a sound: 8-bit mono PCM built from frequency components.
#include <cstdint>
#include <vector>

#include "companions/keyburst/FreqComponent.h"

namespace keyburst {

constexpr int WaveHeaderSize = 46;

struct BuiltWave {
    std::vector<std::uint8_t> image;  // header and samples
    int dataLength = 0;               // sample bytes
    bool beep = false;                // a component lies above half the sample rate
};

// Components in the order given; volume scales every amplitude (per mille of it).
BuiltWave buildWaveImage(const std::vector<const TfreqObj*>& components, int durationMs, int volume, int sampleRate);

} // namespace keyburst
