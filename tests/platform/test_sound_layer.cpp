// The sound layer on a simulated card that paces itself, as real cards and sound servers do: the
// card's clock (the virtual one, made fast or slow) drains the playback ring and fills the
// capture ring, and the layer's service wakes up late at random.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "companions/keyburst/TForm1.h"
#include "companions/sinefont/MainForm.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SimulatedCard.h"

using namespace platform;

namespace {

// Keeps `count` buffers of `ms` of a 1 kHz tone queued (stereo, 8 bits, 44100 Hz), as the
// station's players do.
struct Streamer : WaveEvents {
    WaveFormat fmt;
    std::unique_ptr<WaveOutDevice> dev;
    std::vector<std::vector<std::uint8_t>> mem;
    std::vector<WaveBuffer> bufs;
    std::vector<WaveBuffer*> done;
    bool refill = true;
    int failed = 0;

    int open(WaveAudio& audio, int count, int ms)
    {
        const int r = audio.openOutput(-1, fmt, this, dev);
        if (r != AudioOk)
            return r;
        mem.resize(static_cast<std::size_t>(count));
        bufs.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto& m = mem[static_cast<std::size_t>(i)];
            m.resize(static_cast<std::size_t>(44100 * ms / 1000 * 2));
            for (std::size_t f = 0; f < m.size() / 2; ++f)
                m[2 * f] = m[2 * f + 1] = static_cast<std::uint8_t>(128 + std::lround(100 * std::sin(2 * M_PI * 1000.0 * static_cast<double>(f) / 44100)));
            auto& b = bufs[static_cast<std::size_t>(i)];
            b.data = m.data();
            b.bufferLength = static_cast<std::uint32_t>(m.size());
            dev->prepare(&b);
            dev->write(&b);
        }
        return AudioOk;
    }
    void waveOutDone(WaveOutDevice*, WaveBuffer* b) override
    {
        done.push_back(b);
        if (refill)
            dev->write(b);
    }
    void waveOutFailed(WaveOutDevice*, int) override { ++failed; }
};

// Keeps three 0.2 s capture blocks queued and counts what comes back.
struct Gatherer : WaveEvents {
    std::unique_ptr<WaveInDevice> dev;
    std::array<std::vector<std::uint8_t>, 3> mem;
    std::array<WaveBuffer, 3> bufs{};
    std::uint64_t bytes = 0;
    int shortBlocks = 0;

    int open(WaveAudio& audio)
    {
        const int r = audio.openInput(-1, WaveFormat{}, this, dev);
        if (r != AudioOk)
            return r;
        for (std::size_t i = 0; i < 3; ++i) {
            mem[i].assign(17640, 0);
            bufs[i].data = mem[i].data();
            bufs[i].bufferLength = 17640;
            dev->prepare(&bufs[i]);
            dev->addBuffer(&bufs[i]);
        }
        return dev->start();
    }
    void waveInData(WaveInDevice* d, WaveBuffer* b) override
    {
        bytes += b->bytesRecorded;
        if (b->bytesRecorded != b->bufferLength)
            ++shortBlocks;
        d->addBuffer(b);
    }
    int failed = 0;
    void waveInFailed(WaveInDevice*, int c) override { failed = c; }
};

// Where the card made itself heard: stretches of sound above a floor, in card ms.
struct Heard {
    double startMs, endMs;
};
std::vector<Heard> sounds(const SimulatedCard& card, int rate)
{
    std::vector<Heard> out;
    for (const auto& seg : card.heard()) {
        for (std::size_t i = 0; i < seg.left.size(); ++i) {
            if (std::abs(seg.left[i]) < 1000)
                continue;
            const double at = seg.startMs + static_cast<double>(i) * 1000.0 / rate;
            // A sine crosses zero: quiet stretches under 2 ms belong to the same sound.
            if (!out.empty() && at - out.back().endMs < 2)
                out.back().endMs = at;
            else
                out.push_back({at, at});
        }
    }
    return out;
}

struct SoundLayer : ::testing::Test {
    ScopedVirtualClock clock;
    ScopedSimulatedCard card;
    ScopedStubDialogs dialogs;
};

} // namespace

TEST_F(SoundLayer, SteadyPlayWithLateWakeUpsNeverRunsDry)
{
    // Sinefont's two 250 ms buffers, the replay's two of 1 s, a short-buffered player's four of 40 ms.
    struct Case {
        int count, ms;
    };
    for (const Case c : {Case{2, 250}, Case{2, 1000}, Case{4, 40}}) {
        SCOPED_TRACE(c.ms);
        card->jitterMs = 20;
        const int before = card->underruns();
        Streamer s;
        ASSERT_EQ(s.open(card.audio(), c.count, c.ms), AudioOk);
        clock->advance(60000);
        EXPECT_EQ(card->underruns(), before) << "a minute of steady play";
        EXPECT_EQ(s.dev->xruns(), 0);
        EXPECT_NEAR(static_cast<double>(s.done.size()), 60000.0 / c.ms, 2) << "each buffer is done once heard";
        s.refill = false;
        s.dev->reset();
        s.dev->close();
        clock->runDue();
    }
}

TEST_F(SoundLayer, WakeUpsLaterThanTheCardsBufferAreCountedAndTheStreamGoesOn)
{
    card->jitterMs = 150;  // beyond playback's 100 ms lead
    Streamer out;
    ASSERT_EQ(out.open(card.audio(), 2, 250), AudioOk);
    clock->advance(20000);
    EXPECT_GT(card->underruns(), 0);
    EXPECT_EQ(out.dev->xruns(), card->underruns());
    EXPECT_EQ(out.failed, 0);
    const auto played = out.done.size();
    clock->advance(5000);
    EXPECT_GT(out.done.size(), played + 10) << "play goes on after an underrun";
    out.refill = false;
    out.dev->reset();
    out.dev->close();

    card->jitterMs = 900;  // beyond capture's 500 ms, for seconds on end
    Gatherer in;
    ASSERT_EQ(in.open(card.audio()), AudioOk);
    clock->advance(20000);
    EXPECT_GT(card->overruns(), 0);
    EXPECT_EQ(in.dev->xruns(), card->overruns());
    EXPECT_EQ(in.failed, 0);
    const auto heard = in.bytes;
    clock->advance(5000);
    EXPECT_GT(in.bytes, heard + 88200) << "capture goes on after an overrun";
    in.dev->reset();
    in.dev->close();
    clock->runDue();
}

// Two hours of play, or of capture, on a card whose crystal is 100 ppm fast or slow.
struct ClockCase {
    bool capture;
    double ppm;
};
class CardClock : public SoundLayer, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(CardClock, TwoHoursFollowTheCardsOwnClock)
{
    const auto [capture, ppm] = GetParam();
    card->ppm = ppm;
    card->jitterMs = 10;
    if (!capture) {
        Streamer out;
        ASSERT_EQ(out.open(card.audio(), 2, 1000), AudioOk);
        clock->advance(2 * 3600 * 1000);
        EXPECT_EQ(card->underruns(), 0);
        // The card's clock, not the system's, decides how much was played.
        EXPECT_NEAR(static_cast<double>(out.done.size()), 7200 * (1 + ppm * 1e-6), 2);
        out.refill = false;
        out.dev->reset();
        out.dev->close();
    } else {
        Gatherer in;
        ASSERT_EQ(in.open(card.audio()), AudioOk);
        clock->advance(2 * 3600 * 1000);
        EXPECT_EQ(card->overruns(), 0);
        EXPECT_EQ(in.shortBlocks, 0);
        EXPECT_NEAR(static_cast<double>(in.bytes), 7200.0 * 88200 * (1 + ppm * 1e-6), 88200 * 0.4);
        in.dev->reset();
        in.dev->close();
    }
    clock->runDue();
}

INSTANTIATE_TEST_SUITE_P(FastAndSlow, CardClock,
                         ::testing::Values(ClockCase{false, 100}, ClockCase{false, -100}, ClockCase{true, 100},
                                           ClockCase{true, -100}),
                         [](const auto& info) {
                             return std::string(info.param.capture ? "Capture" : "Play")
                                    + (info.param.ppm > 0 ? "Fast" : "Slow");
                         });

TEST_F(SoundLayer, AResetStopsTheSoundAtOnceAndHandsTheQueueBackInOrder)
{
    card->keepHeard = true;
    Streamer s;
    s.refill = false;
    ASSERT_EQ(s.open(card.audio(), 3, 1000), AudioOk);
    clock->advance(300);
    ASSERT_TRUE(s.done.empty());
    const double resetAt = static_cast<double>(card->nowMs());
    ASSERT_EQ(s.dev->reset(), AudioOk);
    clock->runDue();
    ASSERT_EQ(s.done.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s.done[i], &s.bufs[i]);
        EXPECT_TRUE(s.bufs[i].flags & BufferDone);
        EXPECT_FALSE(s.bufs[i].flags & BufferInQueue);
    }
    clock->advance(1000);
    const auto heard = sounds(*card, 44100);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_LE(heard[0].endMs, resetAt + 1) << "nothing is heard after the reset";
    EXPECT_GE(heard[0].endMs, resetAt - 25);
    EXPECT_EQ(s.dev->close(), AudioOk);
}

TEST_F(SoundLayer, SinefontTimedTonesLastWhatWasAskedWithinAPeriod)
{
    QTemporaryDir folder;
    card->keepHeard = true;
    card->jitterMs = 5;
    sinefont::TForm1 form(folder.path());
    form.edtF1->setText(QStringLiteral("1000"));
    const int asked[] = {200, 300, 500, 1000};
    for (const int ms : asked) {
        form.SpinEditDuree->setValue(ms);
        form.ButtonToneClick();
        clock->advance(ms + 600);
    }
    const auto heard = sounds(*card, 44100);
    ASSERT_EQ(heard.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(heard[i].endMs - heard[i].startMs, asked[i], 25) << asked[i];
    EXPECT_EQ(card->underruns(), 0);
    EXPECT_FALSE(form.TonePlaying);
}

TEST_F(SoundLayer, AStreamThatCannotTellItsDelayBeforeItStartsStillPlaysWhole)
{
    QTemporaryDir folder;
    card->keepHeard = true;
    card->delayUnknownBeforeStart = true;
    sinefont::TForm1 form(folder.path());
    form.edtF1->setText(QStringLiteral("1000"));
    form.SpinEditDuree->setValue(300);
    form.ButtonToneClick();
    clock->advance(900);
    const auto heard = sounds(*card, 44100);
    ASSERT_EQ(heard.size(), 1u) << "the stream was taken for dead before it started";
    EXPECT_NEAR(heard[0].endMs - heard[0].startMs, 300, 25);
    EXPECT_FALSE(form.TonePlaying);
}

TEST_F(SoundLayer, KeyburstStopsWithinAPeriodOfTheKeyRelease)
{
    card->keepHeard = true;
    keyburst::TForm1 pad;
    std::vector<double> released;
    for (const int held : {120, 400}) {
        pad.Button2MouseDown();
        clock->advance(held);
        released.push_back(static_cast<double>(card->nowMs()));
        pad.Button2MouseUp();
        clock->advance(500);
    }
    const auto heard = sounds(*card, 80000);
    ASSERT_EQ(heard.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_LE(heard[i].endMs, released[i] + 1);
        EXPECT_GE(heard[i].endMs, released[i] - 25) << "it sounded until the key came up";
    }
}

// A sound server makes a new stream at each prepare: a stop that the close follows must not
// prepare the device again.
TEST_F(SoundLayer, AStopThenCloseNeverPreparesTheDeviceAgainAndAStopThenPlayDoes)
{
    using Calls = std::vector<std::string>;
    card->keepHeard = true;
    {
        keyburst::TForm1 pad;
        for (int press = 0; press < 2; ++press) {
            pad.Button2MouseDown();
            clock->advance(200);
            pad.Button2MouseUp();
            clock->advance(200);
        }
    }
    const Calls released = card->controls();
    EXPECT_EQ(std::count(released.begin(), released.end(), "close"), 2);
    EXPECT_EQ(std::count(released.begin(), released.end(), "prepare"), 0) << "a key release drops and closes";
    ASSERT_EQ(sounds(*card, 80000).size(), 2u);

    // A reset and more samples: prepared once, when they come.
    Streamer s;
    s.refill = false;
    ASSERT_EQ(s.open(card.audio(), 2, 300), AudioOk);
    clock->advance(100);
    ASSERT_EQ(s.dev->reset(), AudioOk);
    clock->advance(200);
    EXPECT_EQ(card->controls().size(), released.size() + 1) << "nothing prepared while nothing is to play";
    for (auto& b : s.bufs)
        ASSERT_EQ(s.dev->write(&b), AudioOk);
    clock->advance(1000);
    EXPECT_EQ(s.done.size(), 4u) << "both played to their end after the reset";
    EXPECT_EQ(sounds(*card, 44100).size(), 4u);
    ASSERT_EQ(s.dev->close(), AudioOk);
    s.dev.reset();
    clock->runDue();
    const Calls all = card->controls();
    EXPECT_EQ(Calls(all.begin() + static_cast<long>(released.size()), all.end()), (Calls{"drop", "prepare", "drop", "close"}));
}

TEST_F(SoundLayer, CardsThatCannotBeUsedAreRefusedWithTheirReason)
{
    Streamer s;
    card->rates = {48000};
    EXPECT_EQ(s.open(card.audio(), 2, 100), AudioBadFormat) << "44100 Hz is not played at another rate";
    card->rates.clear();
    card->present = false;
    EXPECT_EQ(s.open(card.audio(), 2, 100), AudioBadDevice) << "no stand-in for a missing card";
    card->present = true;
    card->acceptsU8 = false;
    card->keepHeard = true;
    ASSERT_EQ(s.open(card.audio(), 1, 100), AudioOk) << "8 bits reach a 16-bit card converted";
    s.refill = false;
    clock->advance(300);
    ASSERT_EQ(s.done.size(), 1u);
    const auto heard = sounds(*card, 44100);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].endMs - heard[0].startMs, 100, 2);
}

TEST_F(SoundLayer, AFailingCardEndsTheStreamWithTheErrorAndRestsQuietly)
{
    Streamer s;
    ASSERT_EQ(s.open(card.audio(), 2, 250), AudioOk);
    clock->advance(600);
    const auto heardBefore = s.done.size();
    card->fail(ENODEV);
    clock->advance(100);
    EXPECT_EQ(s.failed, 1);
    EXPECT_EQ(s.done.size(), heardBefore + 2) << "the queued buffers come back";
    for (const auto& b : s.bufs)
        EXPECT_FALSE(b.flags & BufferInQueue);
    EXPECT_EQ(s.dev->write(&s.bufs[0]), AudioNoDriver);
    const auto calls = card->calls();
    clock->advance(10000);
    EXPECT_LE(card->calls() - calls, 2u) << "nothing spins on a dead card";
    EXPECT_EQ(s.dev->reset(), AudioOk);
    EXPECT_EQ(s.dev->close(), AudioOk);
}

TEST_F(SoundLayer, SinefontReturnsToIdleWhenTheCardFailsMidTone)
{
    QTemporaryDir folder;
    sinefont::TForm1 form(folder.path());
    form.edtF1->setText(QStringLiteral("1000"));
    form.SpinEditDuree->setValue(0);
    form.ButtonToneClick();
    clock->advance(500);
    ASSERT_TRUE(form.TonePlaying);
    card->fail(ENODEV);
    clock->advance(100);
    clock->runDue();  // the close it asked for
    EXPECT_FALSE(form.TonePlaying);
    EXPECT_TRUE(form.ToneDeviceClosed);
    EXPECT_FALSE(form.WaveOut);
    EXPECT_EQ(form.btnStart->text(), QStringLiteral("&Start"));
    card->replug();
    form.ButtonToneClick();
    clock->advance(100);
    EXPECT_TRUE(form.TonePlaying) << "a new tone plays once the card is back";
    form.btnStartClick();
    clock->runDue();
}
