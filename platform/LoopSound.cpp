#include "platform/LoopSound.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
LoopSound* g_loop = nullptr;

std::uint32_t le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
} // namespace

LoopSound& loopSound()
{
    if (g_loop)
        return *g_loop;
    static WaveLoopSound onCard;
    return onCard;
}

void installLoopSound(LoopSound* s) { g_loop = s; }

bool parseWaveImage(const std::uint8_t* image, std::size_t size, WaveImageInfo& info)
{
    if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = image + pos;
        const std::size_t len = le32(chunk + 4);
        const std::size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (len < 16 || len > size - body)
                return false;
            const std::uint8_t* f = image + body;
            info.format.formatTag = le16(f);
            info.format.channels = le16(f + 2);
            info.format.samplesPerSec = le32(f + 4);
            info.format.avgBytesPerSec = le32(f + 8);
            info.format.blockAlign = le16(f + 12);
            info.format.bitsPerSample = le16(f + 14);
            info.format.extraSize = len >= 18 ? le16(f + 16) : 0;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || info.format.formatTag != 1 || info.format.blockAlign == 0)
                return false;
            info.dataOffset = body;
            // A size field past the end is read as what is there.
            info.dataSize = std::min(len, size - body);
            return true;
        }
        if (len > size - body)
            return false;
        pos = body + len + (len & 1);
    }
    return false;
}

WaveLoopSound::~WaveLoopSound() { purge(); }

void WaveLoopSound::play(const std::uint8_t* image, std::size_t size)
{
    purge();
    WaveImageInfo info;
    if (!parseWaveImage(image, size, info))
        return;
    const std::size_t usable = info.dataSize - info.dataSize % info.format.blockAlign;
    if (usable == 0)
        return;
    samples_.assign(image + info.dataOffset, image + info.dataOffset + usable);
    if (waveAudio().openOutput(-1, info.format, this, device_) != AudioOk) {
        device_.reset();
        return;
    }
    // Two copies queued, so the next turn is always waiting when one ends.
    for (auto& b : buffers_) {
        b = WaveBuffer{};
        b.data = samples_.data();
        b.bufferLength = static_cast<std::uint32_t>(samples_.size());
        if (device_->prepare(&b) != AudioOk || device_->write(&b) != AudioOk) {
            purge();
            return;
        }
    }
}

void WaveLoopSound::purge()
{
    if (!device_)
        return;
    device_->reset();
    for (auto& b : buffers_)
        device_->unprepare(&b);
    device_->close();
    device_.reset();
}

void WaveLoopSound::waveOutDone(WaveOutDevice* dev, WaveBuffer* b)
{
    // Done messages of a purged device may still come in; the device is only compared, and a
    // buffer already queued again is left alone.
    if (!device_ || dev != device_.get() || (b != &buffers_[0] && b != &buffers_[1]) || (b->flags & BufferInQueue))
        return;
    if (device_->write(b) != AudioOk)
        purge();
}

void WaveLoopSound::waveOutFailed(WaveOutDevice* dev, int)
{
    // The card went away: silent, as a sound that cannot be played is.
    if (device_ && dev == device_.get())
        purge();
}

} // namespace platform
