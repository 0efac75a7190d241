#pragma once
// A sound card that paces itself, for tests and measures, behind the layer's ALSA calls: each
// stream is a ring buffer that the card's own clock drains (playback) or fills (capture) and
// that reports an underrun when it runs dry or an overrun when it overflows. The card's clock is
// the virtual clock, off by `ppm`; the layer's service runs on it, woken up to `jitterMs` late.
// With `threads` the layer gives each stream its thread and the card runs on the system clock
// (a device that hangs needs a real thread to hang).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/AlsaPcm.h"
#include "platform/WaveAudio.h"

namespace platform {

class SimulatedCard final : public PcmSystem {
public:
    SimulatedCard();
    ~SimulatedCard() override;

    // ---- how the card behaves (set before a stream opens) ----
    double ppm = 0;
    int jitterMs = 0;
    bool threads = false;
    bool acceptsU8 = true;            // else 8-bit samples reach it as 16-bit
    std::vector<unsigned> rates;      // the rates it takes; empty: any
    bool present = true;              // false: opening it fails as a missing card does
    // What capture hears, by frame: a left and a right 16-bit sample. Silence when not set.
    std::function<std::pair<std::int16_t, std::int16_t>(std::uint64_t)> input;
    // Keep what playback made heard (the left channel), for the short tests that look at it.
    bool keepHeard = false;
    // Like a sound server's stream still being set up: playback cannot tell its delay before it
    // has started.
    bool delayUnknownBeforeStart = false;
    // Like a card's own device (hw:): a direction opens once; a second open while the first is
    // not closed fails busy.
    bool exclusive = false;

    // ---- faults, from the test's thread ----
    void fail(int err);  // every later call, and every open, fails with -err (ENODEV: unplugged)
    void replug();       // opens work again
    void hang();         // reads and writes from now on never return, until release()
    void release();
    // Capture alone cannot be opened (ENOENT) until given back, as when the file device's capture
    // file is taken away or another program holds the capture device; a stream already open and
    // playback go on.
    void takeCapture();
    void giveCaptureBack();
    int captureRefusals() const;  // capture opens refused while it was taken

    // ---- what happened ----
    struct Segment {
        double startMs;  // on the card's clock: when its first sample was heard
        std::vector<std::int16_t> left;
    };
    int underruns() const;
    int overruns() const;
    std::uint64_t calls() const;  // every call the layer made of the card
    // The streams' prepare, start, drop and close calls, in order.
    std::vector<std::string> controls() const;
    std::vector<Segment> heard() const;
    int openStreams() const;
    // Playback streams open and not closed yet; the most ever open, or asked for, at once.
    int playbackOpen() const;
    int mostPlaybackOpen() const;
    // The card's time in ms, as its streams see it.
    std::int64_t nowMs() const;

    std::vector<PcmName> list(bool input) override;
    int open(const std::string& name, PcmSetup& setup, std::unique_ptr<Pcm>& out) override;

    // Used by the streams.
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// The layer over a simulated card, installed for the lifetime of the object.
class ScopedSimulatedCard {
public:
    ScopedSimulatedCard();
    ~ScopedSimulatedCard();
    SimulatedCard* operator->() { return card_; }
    SimulatedCard& operator*() { return *card_; }
    WaveAudio& audio() { return *audio_; }

private:
    SimulatedCard* card_;
    std::unique_ptr<WaveAudio> audio_;
};

} // namespace platform
