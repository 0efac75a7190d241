#pragma once
// A sound card on the virtual clock for tests: capture delivers the samples the test feeds
// (silence when there are none) at the format's byte rate; playback records what was written
// and when, and returns each buffer after its playing time.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/WaveAudio.h"

namespace platform {

class VirtualWaveAudio final : public WaveAudio {
public:
    struct Written {
        std::int64_t atMs;  // when the buffer started to play
        std::vector<std::uint8_t> bytes;
    };
    struct Stats {
        int inputOpens = 0, inputCloses = 0, outputOpens = 0, outputCloses = 0;
        int mostOutputsOpen = 0;  // open, or asked for, at once
    };

    std::vector<std::string> inputs{"Virtual capture"};
    std::vector<std::string> outputs{"Virtual playback"};

    // Captured bytes to come, in order; once used up the card hears silence (128).
    std::deque<std::uint8_t> inputStream;
    void feed(const std::vector<std::uint8_t>& bytes) { inputStream.insert(inputStream.end(), bytes.begin(), bytes.end()); }

    // A call named "openInput", "openOutput", "prepare", "addBuffer", "start", "write", ...
    // fails once with the code given.
    std::map<std::string, int> failOnce;

    // Everything played, in order, with its format.
    std::vector<Written> played;
    WaveFormat lastOutputFormat;
    WaveFormat lastInputFormat;
    Stats stats;
    bool inputOpen() const { return openInputs_ > 0; }
    bool outputOpen() const { return openOutputs_ > 0; }
    // Bytes of every buffer played, joined.
    std::vector<std::uint8_t> playedBytes() const;

    int inputCount() override { return static_cast<int>(inputs.size()); }
    int outputCount() override { return static_cast<int>(outputs.size()); }
    int inputName(int index, std::string& name) override;
    int outputName(int index, std::string& name) override;
    int openInput(int device, const WaveFormat& fmt, WaveEvents* events, std::unique_ptr<WaveInDevice>& out) override;
    int openOutput(int device, const WaveFormat& fmt, WaveEvents* events, std::unique_ptr<WaveOutDevice>& out) override;

    // Used by the devices.
    int takeFailure(const std::string& call);
    int openInputs_ = 0, openOutputs_ = 0;
};

class ScopedVirtualWaveAudio {
public:
    ScopedVirtualWaveAudio() { installWaveAudio(&card_); }
    ~ScopedVirtualWaveAudio() { installWaveAudio(nullptr); }
    VirtualWaveAudio* operator->() { return &card_; }
    VirtualWaveAudio& operator*() { return card_; }
private:
    VirtualWaveAudio card_;
};

} // namespace platform
