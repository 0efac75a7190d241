#pragma once
// The check every station scenario ends with: once the station is idle, no transmitter is keyed
// on any path and the transmitter images say so, no playback device is open, and no two were
// ever open at once.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "platform/Clock.h"
#include "platform/SerialLines.h"
#include "platform/SimulatedCard.h"
#include "platform/VirtualWaveAudio.h"
#include "ui/TForm1.h"

namespace stationidle {

// What still keeps the station busy; empty when it is idle. The carrier toggle keys on purpose
// and counts as busy: nothing ever releases it but the operator.
inline QStringList Busy(const TForm1& f)
{
    QStringList busy;
    auto note = [&busy](bool b, const char* what) {
        if (b)
            busy << QString::fromLatin1(what);
    };
    note(!f.ImageRecordOn->isHidden(), "an over");
    note(f.FilePlaying || f.KeyingForPlay || f.HourAnnouncementAwaited || f.ReadoutContinues, "a play");
    note(f.AudioMode == AudioPlaying || f.KeyingForReplay || f.HeaderPlaying, "a replay");
    note(f.WaitingFreeChannel, "a wait for a free channel");
    note(f.TimerRPT.running(), "the closing delay");
    note(f.CarrierOn, "the carrier");
    return busy;
}

// What the sound card tells of its playback devices: how many are open now, and the most ever
// open, or asked for, at once.
struct Playback {
    std::function<int()> open;
    std::function<int()> most;
};

inline Playback PlaybackOf(const platform::VirtualWaveAudio& card)
{
    return {[&card] { return card.openOutputs_; }, [&card] { return card.stats.mostOutputsOpen; }};
}

inline Playback PlaybackOf(const platform::SimulatedCard& card)
{
    return {[&card] { return card.playbackOpen(); }, [&card] { return card.mostPlaybackOpen(); }};
}

struct Paths {
    // The parallel port's data register, when the fixture has one.
    std::function<std::uint8_t()> lptData;
    // The fake serial ports, when the fixture installed them.
    platform::FakeSerialLines* serial = nullptr;
    // The card the station plays on, when the fixture can ask it.
    Playback playback;
};

// An idle station holds no playback device, and none was ever opened beside another: a card's
// own device opens only once.
inline void ExpectPlaybackReleased(const Playback& p)
{
    if (p.open) {
        EXPECT_EQ(p.open(), 0) << "a playback device is still open on an idle station";
    }
    if (p.most) {
        EXPECT_LE(p.most(), 1) << "two playback devices were open at once";
    }
}

// The check alone, on a station already idle.
inline void ExpectNothingKeyed(const TForm1& f, const Paths& paths)
{
    EXPECT_FALSE(f.ComPttOn) << "serial path keyed on an idle station";
    EXPECT_FALSE(f.ServerPttOn) << "TCP/IP or parallel path keyed on an idle station";
    EXPECT_FALSE(f.LptDataBits[0] || f.LptDataBits[1]) << "a keying bit set on an idle station";
    if (paths.lptData)
        EXPECT_EQ(paths.lptData() & 3, 0) << "D0/D1 high on an idle station";
    if (paths.serial) {
        for (const auto& [name, l] : paths.serial->ports) {
            if (!l.open)
                continue;
            // Released means low, or high for an active-low line.
            EXPECT_EQ(l.dtr, f.CheckBoxDTRactiveLow->isChecked()) << name.toStdString() << ": DTR keyed on an idle station";
            EXPECT_EQ(l.rts, f.CheckBoxRTSactiveLow->isChecked()) << name.toStdString() << ": RTS keyed on an idle station";
        }
    }
    EXPECT_FALSE(f.ImageTXOff->isHidden()) << "the released image is not shown on an idle station";
    EXPECT_TRUE(f.ImageTXOn->isHidden() && f.ImageTXOnLeft->isHidden() && f.ImageTXOnRight->isHidden())
        << "a keyed image is shown on an idle station";
    ExpectPlaybackReleased(paths.playback);
}

// Lets the station run on quiet channels (`quiet` silences them) until it is idle, for at most
// `limitMs` of virtual time, then checks every keying path. A station that never becomes idle
// fails, naming what keeps it busy; one held by the carrier toggle is not checked.
inline void ExpectReleasedOnceIdle(TForm1& f, platform::VirtualClock& clock, const std::function<void()>& quiet,
                                   const Paths& paths, std::int64_t limitMs = 600000)
{
    if (quiet)
        quiet();
    for (std::int64_t t = 0; t < limitMs && !Busy(f).isEmpty() && !f.CarrierOn; t += 200)
        clock.advance(200);
    const QStringList busy = Busy(f);
    if (f.CarrierOn)
        return;
    if (!busy.isEmpty()) {
        ADD_FAILURE() << "the station never became idle: " << busy.join(QStringLiteral(", ")).toStdString();
        return;
    }
    ExpectNothingKeyed(f, paths);
}

} // namespace stationidle
