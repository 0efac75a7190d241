// The layer through a sound server, as most desktops have it: a private PulseAudio server with a
// null sink, reached through ALSA's pulse plugin and recorded from the sink's monitor.
#include <gtest/gtest.h>

#include <QTest>
#include <alsa/asoundlib.h>

#include <cmath>

#include "platform/WaveAudio.h"
#include "tests/platform/PrivatePulse.h"

using namespace platform;

namespace {

struct Buffers : WaveEvents {
    std::vector<std::vector<std::uint8_t>> mem;
    std::vector<WaveBuffer> bufs;
    int done = 0;
    void waveOutDone(WaveOutDevice*, WaveBuffer*) override { ++done; }
};

} // namespace

TEST(PulseAudio, AToneOfASetLengthComesOutThatLongAndWhole)
{
    pulsetest::PrivatePulse pulse;
    if (!pulse.ok())
        GTEST_SKIP() << pulse.why();
    // ALSA reads its configuration once: whatever another test of this process read goes.
    snd_config_update_free_global();
    auto audio = makeAlsaWaveAudio();

    // 300 ms of 1 kHz in three buffers, played to their end and closed, as a station's play is.
    Buffers b;
    b.mem.assign(3, std::vector<std::uint8_t>(4410 * 2));
    b.bufs.resize(3);
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t f = 0; f < 4410; ++f)
            b.mem[i][2 * f] = b.mem[i][2 * f + 1] =
                static_cast<std::uint8_t>(128 + std::lround(100 * std::sin(2 * M_PI * 1000.0 * static_cast<double>(i * 4410 + f) / 44100)));
        b.bufs[i].data = b.mem[i].data();
        b.bufs[i].bufferLength = 4410 * 2;
    }
    pulse.startRecording();
    std::unique_ptr<WaveOutDevice> dev;
    ASSERT_EQ(audio->openOutput(-1, WaveFormat{}, &b, dev), AudioOk);
    for (auto& h : b.bufs) {
        ASSERT_EQ(dev->prepare(&h), AudioOk);
        ASSERT_EQ(dev->write(&h), AudioOk);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.done == 3; }, 5000));
    dev->reset();
    for (auto& h : b.bufs)
        dev->unprepare(&h);
    EXPECT_EQ(dev->close(), AudioOk);
    dev.reset();
    const auto tone = pulsetest::stretches(pulse.stopRecording());
    ASSERT_EQ(tone.size(), 1u);
    // The monitor can miss up to one of the sink's 20 ms blocks at a stream's start (the sink
    // rewinds to mix it in); at the end nothing may be cut.
    EXPECT_GE(tone[0].lengthMs, 275);
    EXPECT_LE(tone[0].lengthMs, 305);
    EXPECT_EQ(tone[0].holes, 0);
}
