#include "platform/WaveAudio.h"

namespace platform {

namespace {
class NoAudio final : public WaveAudio {
public:
    int inputCount() override { return 0; }
    int outputCount() override { return 0; }
    int inputName(int, std::string&) override { return AudioBadDevice; }
    int outputName(int, std::string&) override { return AudioBadDevice; }
    int openInput(int, const WaveFormat&, WaveEvents*, std::unique_ptr<WaveInDevice>&) override { return AudioNoDriver; }
    int openOutput(int, const WaveFormat&, WaveEvents*, std::unique_ptr<WaveOutDevice>&) override { return AudioNoDriver; }
};
} // namespace

std::unique_ptr<WaveAudio> makeAlsaWaveAudio() { return std::make_unique<NoAudio>(); }

} // namespace platform
