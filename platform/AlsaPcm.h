#pragma once
// What the sound layer asks of one ALSA PCM, opened non-blocking: the same calls as ALSA's, with
// its negative error numbers, so that a simulated device can stand behind them in tests.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct PcmSetup {
    // Asked for by the layer.
    bool input = false;
    unsigned channels = 2;
    unsigned rate = 44100;
    unsigned bits = 8;  // 8 (unsigned) or 16 (signed little-endian): the caller's samples
    // Granted by the device.
    bool wide = false;  // the device takes 16-bit samples for the caller's 8-bit ones
    unsigned long bufferFrames = 0, periodFrames = 0;
    bool selfPaced = true;  // false for ALSA's null and file plugins, which take samples at once
};

enum class PcmState { Prepared, Running, Xrun, Suspended, Disconnected, Other };

// What the stream's service wants next: wait up to timeoutMs (-1: until woken), for the device
// to be ready too when `device`; or end (the device is closed by then).
struct PcmWait {
    int timeoutMs = -1;
    bool device = false;
    bool quit = false;
};
using PcmService = std::function<PcmWait()>;

class Pcm {
public:
    virtual ~Pcm() = default;
    // Frames moved, or -EAGAIN when the device cannot take or give any now, or another -errno.
    virtual long writei(const void* data, unsigned long frames) = 0;
    virtual long readi(void* data, unsigned long frames) = 0;
    // Frames written and not yet heard (playback), or -errno (-EPIPE after an underrun).
    virtual long delay() = 0;
    virtual PcmState state() = 0;
    virtual int prepare() = 0;
    virtual int start() = 0;
    virtual int drop() = 0;
    virtual void close() = 0;
    // Returns when the device is ready (with `device`), wake() was called, or timeoutMs passed.
    virtual void wait(int timeoutMs, bool device) = 0;
    // From any thread.
    virtual void wake() = 0;
    // The device's idea of the time, in milliseconds.
    virtual std::int64_t clockMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    // A device that runs the stream's service itself takes it here and returns true (the
    // simulated card on the virtual clock); otherwise the layer gives the stream a thread.
    virtual bool drive(PcmService) { return false; }
};

struct PcmName {
    std::string pcm;    // what the device is opened by
    std::string shown;  // what the operator sees, at most 32 characters
};

class PcmSystem {
public:
    virtual ~PcmSystem() = default;
    virtual std::vector<PcmName> list(bool input) = 0;
    // Opens the device and sets it up; `setup` then tells what it granted. -errno on failure,
    // -EINVAL when it cannot take the format, the channels or the rate exactly.
    virtual int open(const std::string& name, PcmSetup& setup, std::unique_ptr<Pcm>& out) = 0;
};

std::unique_ptr<PcmSystem> makeAlsaPcmSystem();

} // namespace platform
