// The layer through a sound server, as most desktops have it: a private PulseAudio server with a
// null sink, reached through ALSA's pulse plugin and recorded from the sink's monitor.
#include <gtest/gtest.h>

#include <QTest>
#include <alsa/asoundlib.h>

#include <array>
#include <cmath>

#include "platform/WaveAudio.h"
#include "tests/platform/PrivatePulse.h"

using namespace platform;

namespace {

struct Buffers : WaveEvents {
    std::vector<std::vector<std::uint8_t>> mem;
    std::vector<WaveBuffer> bufs;
    int done = 0;
    std::vector<std::int16_t> capturedLeft;
    void waveOutDone(WaveOutDevice*, WaveBuffer*) override { ++done; }
    void waveInData(WaveInDevice* d, WaveBuffer* b) override
    {
        for (std::uint32_t i = 0; i + 1 < b->bytesRecorded; i += 2)
            capturedLeft.push_back(static_cast<std::int16_t>((b->data[i] - 128) << 8));
        if (b->bytesRecorded == b->bufferLength)
            d->addBuffer(b);
    }
};

} // namespace

TEST(PulseAudio, AToneOfASetLengthComesOutThatLongAndWholeAndIsCapturedBack)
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
    // Capture hears the sink's monitor (the server's default source) through the layer too.
    std::array<std::vector<std::uint8_t>, 3> blocks;
    std::array<WaveBuffer, 3> heads{};
    std::unique_ptr<WaveInDevice> in;
    ASSERT_EQ(audio->openInput(-1, WaveFormat{}, &b, in), AudioOk);
    for (std::size_t i = 0; i < 3; ++i) {
        blocks[i].assign(17640, 128);
        heads[i].data = blocks[i].data();
        heads[i].bufferLength = 17640;
        in->prepare(&heads[i]);
        in->addBuffer(&heads[i]);
    }
    ASSERT_EQ(in->start(), AudioOk);
    QTest::qWait(200);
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
    QTest::qWait(400);
    in->reset();
    QTest::qWait(50);
    for (auto& h : heads)
        in->unprepare(&h);
    EXPECT_EQ(in->close(), AudioOk);
    in.reset();
    const auto captured = pulsetest::stretches(b.capturedLeft);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_GE(captured[0].lengthMs, 275);
    EXPECT_LE(captured[0].lengthMs, 305);
    EXPECT_EQ(captured[0].holes, 0);
    const auto tone = pulsetest::stretches(pulse.stopRecording());
    ASSERT_EQ(tone.size(), 1u);
    // The monitor can miss up to one of the sink's 20 ms blocks at a stream's start (the sink
    // rewinds to mix it in); at the end nothing may be cut.
    EXPECT_GE(tone[0].lengthMs, 275);
    EXPECT_LE(tone[0].lengthMs, 305);
    EXPECT_EQ(tone[0].holes, 0);
}
