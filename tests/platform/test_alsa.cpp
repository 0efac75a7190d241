// The ALSA backend, on devices every machine has: the null device and a file played back
// through ALSA's file plugin. Neither paces itself, so these also show the layer's pacing.
#include <gtest/gtest.h>

#include "tests/platform/AlsaUserConfig.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/WaveAudio.h"

using namespace platform;

namespace {

struct Collect : WaveEvents {
    bool opened = false;
    std::vector<std::vector<std::uint8_t>> blocks;
    WaveInDevice* dev = nullptr;
    void waveInOpened(WaveInDevice*) override { opened = true; }
    void waveInData(WaveInDevice* d, WaveBuffer* b) override
    {
        blocks.emplace_back(b->data, b->data + b->bytesRecorded);
        if (b->bytesRecorded == b->bufferLength && blocks.size() < 5) {
            d->unprepare(b);
            d->prepare(b);
            d->addBuffer(b);
        }
    }
};

// Captures five 0.2 s blocks; returns the milliseconds it took.
qint64 captureFive(WaveAudio& audio, int device, Collect& c)
{
    std::unique_ptr<WaveInDevice> dev;
    EXPECT_EQ(audio.openInput(device, WaveFormat{}, &c, dev), AudioOk);
    if (!dev)
        return 0;
    std::array<std::vector<std::uint8_t>, 3> mem;
    std::array<WaveBuffer, 3> h{};
    for (int i = 0; i < 3; ++i) {
        mem[i].assign(17640, 0);
        h[i].data = mem[i].data();
        h[i].bufferLength = 17640;
        dev->prepare(&h[i]);
        dev->addBuffer(&h[i]);
    }
    QElapsedTimer t;
    t.start();
    dev->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.blocks.size() >= 5; }, 10000));
    const auto ms = t.elapsed();
    dev->reset();
    for (auto& b : h)
        dev->unprepare(&b);
    EXPECT_EQ(dev->close(), AudioOk);
    QTest::qWait(20);
    return ms;
}

} // namespace

TEST(Alsa, FilePluginCaptureArrivesInRealTimeAndIntact)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    std::vector<std::uint8_t> raw(5 * 17640);
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>((i * 7) % 251);
    QFile in(home.filePath("in.raw"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(reinterpret_cast<const char*>(raw.data()), static_cast<qint64>(raw.size()));
    in.close();
    const ScopedAlsaUserConfig config(home.path(), FilePluginPcm("unifreqtest", in.fileName()));
    ASSERT_TRUE(config.written());

    auto audio = makeAlsaWaveAudio();
    int index = -1;
    const int n = audio->inputCount();
    for (int i = 0; i < n; ++i) {
        std::string name;
        ASSERT_EQ(audio->inputName(i, name), AudioOk);
        EXPECT_LE(name.size(), 32u);
        if (name == "unifreqtest")
            index = i;
    }
    ASSERT_GE(index, 0) << "the configured PCM is listed";

    Collect c;
    const auto ms = captureFive(*audio, index, c);
    EXPECT_TRUE(c.opened);
    ASSERT_GE(c.blocks.size(), 5u);
    std::vector<std::uint8_t> got;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c.blocks[static_cast<std::size_t>(i)].size(), 17640u);
        got.insert(got.end(), c.blocks[static_cast<std::size_t>(i)].begin(), c.blocks[static_cast<std::size_t>(i)].end());
    }
    EXPECT_EQ(got, raw);
    // One second of sound cannot arrive much faster than one second.
    EXPECT_GE(ms, 900);
}

TEST(Alsa, AMissingDefaultIsReportedAndTheNullDeviceIsOffered)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // No machine here has eight cards.
    const ScopedAlsaUserConfig config(home.path(), "pcm.!default { type hw card 7 }\n");
    ASSERT_TRUE(config.written());

    auto audio = makeAlsaWaveAudio();
    Collect c;
    std::unique_ptr<WaveInDevice> dev;
    EXPECT_EQ(audio->openInput(-1, WaveFormat{}, &c, dev), AudioBadDevice) << "no silent stand-in";
    EXPECT_FALSE(dev);
    EXPECT_EQ(audio->openInput(audio->inputCount() + 5, WaveFormat{}, &c, dev), AudioBadDevice);
    EXPECT_FALSE(dev);

    int null = -1;
    for (int i = 0; i < audio->inputCount(); ++i) {
        std::string name;
        if (audio->inputName(i, name) == AudioOk && name == "null")
            null = i;
    }
    ASSERT_GE(null, 0) << "whoever has no card can choose the null device";
    captureFive(*audio, null, c);
    EXPECT_GE(c.blocks.size(), 5u);
}
