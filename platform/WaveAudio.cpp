#include "platform/WaveAudio.h"

namespace platform {

namespace {
WaveAudio* g_wave = nullptr;
}

WaveAudio& waveAudio()
{
    if (g_wave)
        return *g_wave;
    static std::unique_ptr<WaveAudio> alsa = makeAlsaWaveAudio();
    return *alsa;
}

void installWaveAudio(WaveAudio* w) { g_wave = w; }

} // namespace platform
