#pragma once
// The sound-card layer: device lists, and capture and playback devices driven by queued buffers.
// Every device reports to its owner through messages delivered on the window thread, in order:
// opened, one per finished buffer, closed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Result codes of the layer's calls; 0 is success. Shown to the operator after "Err ".
enum AudioResult : int {
    AudioOk = 0,
    AudioError = 1,
    AudioBadDevice = 2,
    AudioAllocated = 4,
    AudioInvalidHandle = 5,
    AudioNoDriver = 6,
    AudioNoMemory = 7,
    AudioInvalidParam = 11,
    AudioBadFormat = 32,
    AudioStillPlaying = 33,
    AudioUnprepared = 34,
};

struct WaveFormat {
    std::uint16_t formatTag = 1;  // PCM
    std::uint16_t channels = 2;
    std::uint32_t samplesPerSec = 44100;
    std::uint32_t avgBytesPerSec = 88200;
    std::uint16_t blockAlign = 2;
    std::uint16_t bitsPerSample = 8;
    std::uint16_t extraSize = 0;
};

enum WaveBufferFlags : std::uint32_t {
    BufferDone = 1,
    BufferPrepared = 2,
    BufferInQueue = 16,
};

// A buffer handed to a device. The memory belongs to the caller and must stay put while queued.
struct WaveBuffer {
    std::uint8_t* data = nullptr;
    std::uint32_t bufferLength = 0;
    std::uint32_t bytesRecorded = 0;
    std::uint32_t flags = 0;
    std::uint32_t loops = 0;
    void* user = nullptr;
};

class WaveInDevice;
class WaveOutDevice;

class WaveEvents {
public:
    virtual ~WaveEvents() = default;
    virtual void waveInOpened(WaveInDevice*) {}
    virtual void waveInData(WaveInDevice*, WaveBuffer*) {}
    virtual void waveInClosed(WaveInDevice*) {}
    // The device failed for good (a card unplugged, say): it hands every queued buffer back
    // after this message and takes no more.
    virtual void waveInFailed(WaveInDevice*, int /*code*/) {}
    virtual void waveOutOpened(WaveOutDevice*) {}
    virtual void waveOutDone(WaveOutDevice*, WaveBuffer*) {}
    virtual void waveOutClosed(WaveOutDevice*) {}
    virtual void waveOutFailed(WaveOutDevice*, int /*code*/) {}
};

class WaveInDevice {
public:
    virtual ~WaveInDevice() = default;
    virtual int prepare(WaveBuffer* b) = 0;
    virtual int unprepare(WaveBuffer* b) = 0;
    virtual int addBuffer(WaveBuffer* b) = 0;
    virtual int start() = 0;
    // Stops filling; the buffer being filled is returned with what it holds, the empty ones stay.
    virtual int stop() = 0;
    // Stops and returns every queued buffer.
    virtual int reset() = 0;
    // Refused with AudioStillPlaying while buffers are queued.
    virtual int close() = 0;
    // Overruns the device had and recovered from.
    virtual int xruns() const { return 0; }
};

class WaveOutDevice {
public:
    virtual ~WaveOutDevice() = default;
    virtual int prepare(WaveBuffer* b) = 0;
    virtual int unprepare(WaveBuffer* b) = 0;
    virtual int write(WaveBuffer* b) = 0;
    // Stops playing at once and returns every queued buffer, in order. A buffer comes back done
    // once the device has played it.
    virtual int reset() = 0;
    virtual int close() = 0;
    // Underruns (the device ran dry while samples waited) it had and recovered from.
    virtual int xruns() const { return 0; }
};

class WaveAudio {
public:
    virtual ~WaveAudio() = default;
    virtual int inputCount() = 0;
    virtual int outputCount() = 0;
    // The device's name (at most 32 characters) or an error code.
    virtual int inputName(int index, std::string& name) = 0;
    virtual int outputName(int index, std::string& name) = 0;
    // device -1 is the system's default device. On success `out` holds the device, which reports
    // to `events` until it is destroyed.
    virtual int openInput(int device, const WaveFormat& fmt, WaveEvents* events,
                          std::unique_ptr<WaveInDevice>& out) = 0;
    virtual int openOutput(int device, const WaveFormat& fmt, WaveEvents* events,
                           std::unique_ptr<WaveOutDevice>& out) = 0;
};

// The installed layer; the ALSA backend unless a test installed its own.
WaveAudio& waveAudio();
void installWaveAudio(WaveAudio* w);

class PcmSystem;
std::unique_ptr<WaveAudio> makeAlsaWaveAudio();
// The same layer over other devices (the simulated card of the tests).
std::unique_ptr<WaveAudio> makeAlsaWaveAudio(std::unique_ptr<PcmSystem> system);

} // namespace platform
