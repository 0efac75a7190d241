// The layer through a sound server, as most desktops have it: a private PulseAudio server with a
// null sink, reached through ALSA's pulse plugin and recorded from the sink's monitor.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/WaveAudio.h"
#include "tests/platform/PrivatePulse.h"

using namespace platform;

namespace {

struct Buffers : WaveEvents {
    std::vector<std::vector<std::uint8_t>> mem;
    std::vector<WaveBuffer> bufs;
    int done = 0;
    std::vector<std::int16_t> capturedLeft;
    int failure = 0;
    void waveOutDone(WaveOutDevice*, WaveBuffer*) override { ++done; }
    void waveOutFailed(WaveOutDevice*, int code) override { failure = code; }
    void waveInFailed(WaveInDevice*, int code) override { failure = code; }
    void waveInData(WaveInDevice* d, WaveBuffer* b) override
    {
        for (std::uint32_t i = 0; i + 1 < b->bytesRecorded; i += 2)
            capturedLeft.push_back(static_cast<std::int16_t>((b->data[i] - 128) << 8));
        if (b->bytesRecorded == b->bufferLength)
            d->addBuffer(b);
    }
};

// What went wrong in one tone played and heard back, or nothing.
std::string playAndHear(pulsetest::PrivatePulse& pulse, WaveAudio& audio)
{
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
    if (audio.openInput(-1, WaveFormat{}, &b, in) != AudioOk)
        return "capture does not open";
    for (std::size_t i = 0; i < 3; ++i) {
        blocks[i].assign(17640, 128);
        heads[i].data = blocks[i].data();
        heads[i].bufferLength = 17640;
        in->prepare(&heads[i]);
        in->addBuffer(&heads[i]);
    }
    in->start();
    if (!QTest::qWaitFor([&] { return b.capturedLeft.size() >= 8820; }, 5000))
        return "capture brings nothing";
    std::unique_ptr<WaveOutDevice> dev;
    if (audio.openOutput(-1, WaveFormat{}, &b, dev) != AudioOk)
        return "playback does not open";
    for (auto& h : b.bufs) {
        dev->prepare(&h);
        dev->write(&h);
    }
    if (!QTest::qWaitFor([&] { return b.done == 3; }, 5000))
        return "the buffers do not come back";
    if (b.failure)
        return "the stream failed with " + std::to_string(b.failure);
    const std::size_t heardAtEnd = b.capturedLeft.size();
    dev->reset();
    for (auto& h : b.bufs)
        dev->unprepare(&h);
    dev->close();
    dev.reset();
    if (!QTest::qWaitFor([&] { return b.capturedLeft.size() >= heardAtEnd + 17640; }, 5000))
        return "capture stops";
    if (b.failure)
        return "the stream failed with " + std::to_string(b.failure);
    in->reset();
    QTest::qWait(50);
    for (auto& h : heads)
        in->unprepare(&h);
    in->close();
    in.reset();

    // The monitor can miss up to one of the sink's 20 ms blocks at a stream's start (the sink
    // rewinds to mix it in); at the end nothing may be cut.
    auto judge = [](const char* where, const std::vector<pulsetest::Stretch>& t) -> std::string {
        if (t.size() != 1)
            return std::string(where) + ": " + std::to_string(t.size()) + " stretches of sound";
        if (t[0].lengthMs < 275 || t[0].lengthMs > 305)
            return std::string(where) + ": " + std::to_string(t[0].lengthMs) + " ms";
        if (t[0].holes != 0)
            return std::string(where) + ": " + std::to_string(t[0].holes) + " holes";
        return {};
    };
    const std::string captured = judge("captured", pulsetest::stretches(b.capturedLeft));
    const std::string played = judge("played", pulsetest::stretches(pulse.stopRecording()));
    return played.empty() ? captured : played;
}

} // namespace

TEST(PulseAudio, AToneOfASetLengthComesOutThatLongAndWholeAndIsCapturedBack)
{
    pulsetest::PrivatePulse pulse;
    if (!pulse.ok())
        GTEST_SKIP() << pulse.why();
    auto audio = makeAlsaWaveAudio();
    // A real server on a machine busy with other tests: a second try where the first one was
    // disturbed. A layer that cuts or breaks the sound fails both.
    std::string wrong = playAndHear(pulse, *audio);
    if (!wrong.empty()) {
        std::fprintf(stderr, "first try: %s\n", wrong.c_str());
        wrong = playAndHear(pulse, *audio);
    }
    EXPECT_EQ(wrong, "");
}

// A sound server makes a new stream at each prepare of the device: a play stopped and closed,
// as each Keyburst key release and each stopped announcement is, must make only its own.
TEST(PulseAudio, APlayStoppedAndClosedMakesNoThrowawayStream)
{
    pulsetest::PrivatePulse pulse;
    if (!pulse.ok())
        GTEST_SKIP() << pulse.why();
    auto audio = makeAlsaWaveAudio();
    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    // The server's index of the playback stream; indexes are never used twice.
    auto streamIndex = [&]() -> int {
        for (int tries = 0; tries < 100; ++tries) {
            QProcess p;
            p.start(pactl, {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
            if (p.waitForFinished(3000)) {
                const QByteArray out = p.readAllStandardOutput().trimmed();
                if (!out.isEmpty())
                    return out.split('\t').front().toInt();
            }
            QTest::qWait(50);
        }
        return -1;
    };
    auto playAndStop = [&]() -> int {
        Buffers b;
        b.mem.assign(1, std::vector<std::uint8_t>(44100 * 2, 128));
        b.bufs.resize(1);
        b.bufs[0].data = b.mem[0].data();
        b.bufs[0].bufferLength = 44100 * 2;
        std::unique_ptr<WaveOutDevice> out;
        if (audio->openOutput(-1, WaveFormat{}, &b, out) != AudioOk || out->prepare(&b.bufs[0]) != AudioOk
            || out->write(&b.bufs[0]) != AudioOk)
            return -1;
        const int index = streamIndex();
        EXPECT_EQ(out->reset(), AudioOk);
        out->unprepare(&b.bufs[0]);
        EXPECT_EQ(out->close(), AudioOk);
        out.reset();
        return index;
    };
    const int first = playAndStop();
    ASSERT_GE(first, 0);
    const int second = playAndStop();
    EXPECT_EQ(second, first + 1) << "a stream was made and thrown away between the two plays";
}
