#pragma once
// Plays a complete RIFF/WAVE image from memory, asynchronously and without end, until purged.
// Failures are silent: a sound that cannot be played is simply absent.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/WaveAudio.h"

namespace platform {

class LoopSound {
public:
    virtual ~LoopSound() = default;
    // Replaces whatever plays with the image, looped. The image is copied.
    virtual void play(const std::uint8_t* image, std::size_t size) = 0;
    // Stops the sound at once.
    virtual void purge() = 0;
};

// The installed layer; the one on waveAudio() unless a test installed its own.
LoopSound& loopSound();
void installLoopSound(LoopSound* s);

// Where the samples of a PCM wave image lie, and in what format.
struct WaveImageInfo {
    WaveFormat format;
    std::size_t dataOffset = 0;
    std::size_t dataSize = 0;
};
// False when the bytes are not a PCM wave image.
bool parseWaveImage(const std::uint8_t* image, std::size_t size, WaveImageInfo& info);

// Opens the default output at the image's format and keeps its samples queued, two copies at a
// time, until purged; the device is closed at the purge so the card is free while silent.
class WaveLoopSound final : public LoopSound, private WaveEvents {
public:
    WaveLoopSound() = default;
    ~WaveLoopSound() override;
    void play(const std::uint8_t* image, std::size_t size) override;
    void purge() override;
    bool playing() const { return device_ != nullptr; }

private:
    void waveOutDone(WaveOutDevice* dev, WaveBuffer* b) override;
    void waveOutFailed(WaveOutDevice* dev, int code) override;

    std::unique_ptr<WaveOutDevice> device_;
    std::vector<std::uint8_t> samples_;
    WaveBuffer buffers_[2]{};
};

// For tests: records every call and the image each play was given.
class RecordingLoopSound final : public LoopSound {
public:
    struct Call {
        bool purge;
        std::vector<std::uint8_t> image;  // empty for a purge
    };
    std::vector<Call> calls;
    bool playing = false;

    void play(const std::uint8_t* image, std::size_t size) override
    {
        calls.push_back({false, std::vector<std::uint8_t>(image, image + size)});
        playing = true;
    }
    void purge() override
    {
        calls.push_back({true, {}});
        playing = false;
    }
    // The image of the last play, or empty.
    std::vector<std::uint8_t> lastImage() const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (!it->purge)
                return it->image;
        return {};
    }
};

class ScopedRecordingLoopSound {
public:
    ScopedRecordingLoopSound() { installLoopSound(&rec_); }
    ~ScopedRecordingLoopSound() { installLoopSound(nullptr); }
    RecordingLoopSound* operator->() { return &rec_; }
    RecordingLoopSound& operator*() { return rec_; }
private:
    RecordingLoopSound rec_;
};

} // namespace platform
