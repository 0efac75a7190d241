// The keying rules on a recording port: no window, no clock.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "automation/PlayRules.h"
#include "core/Transmitter.h"
#include "tests/core/TxImageName.h"

namespace {

using keying::Ptt;
using keying::Transmitter;
using keying::TxImage;
using keying::TxSetup;

// Every line driven and sent, in order, with the keying bits a port would hold.
struct RecordingPorts : keying::TxPorts {
    std::string driven;        // "DTR+ RTS-"
    std::string sent;          // "TRANSMIT_L RECEIVE_R"
    std::array<bool, 2> bits{};
    int clicks = 0;
    bool refuseBits = false;   // a port that writes nothing
    std::vector<TxImage> shown;

    static void add(std::string& log, const std::string& what) { log += (log.empty() ? "" : " ") + what; }
    void SetComLine(bool on, ComLine line) override { add(driven, std::string(line == LineDtr ? "DTR" : "RTS") + (on ? "+" : "-")); }
    void SendLineToClients(const QString& line) override { add(sent, line.toStdString()); }
    bool LptKeyingBit(int n) const override { return bits[static_cast<std::size_t>(n)]; }
    void SpeedButtonBit0Click() override { toggle(0); }
    void SpeedButtonBit1Click() override { toggle(1); }
    void ShowTxImage(TxImage image) override { shown.push_back(image); }
    void toggle(int n)
    {
        ++clicks;
        if (!refuseBits)
            bits[static_cast<std::size_t>(n)] = !bits[static_cast<std::size_t>(n)];
    }
    int bitValue() const { return (bits[0] ? 1 : 0) | (bits[1] ? 2 : 0); }
    void clearLogs()
    {
        driven.clear();
        sent.clear();
        clicks = 0;
    }
};

struct Fixture {
    RecordingPorts ports;
    Transmitter tx{ports};
};

// Configurations the tables combine.
constexpr TxSetup unifreq(Ptt ptt) { return TxSetup{.unifreq = true, .ptt = ptt}; }
constexpr TxSetup duplex(int selector) { return TxSetup{.channelSelector = selector}; }
constexpr TxSetup com(TxSetup s) { s.comOpen = s.comChosen = true; return s; }
constexpr TxSetup tcp(TxSetup s, bool left = true, bool right = true) { s.tcpLeft = left; s.tcpRight = right; return s; }
constexpr TxSetup lpt(TxSetup s, bool left = true, bool right = true) { s.lptLeft = left; s.lptRight = right; return s; }
constexpr TxSetup inhibit(TxSetup s, bool left, bool right) { s.inhibitLeft = left; s.inhibitRight = right; return s; }
constexpr TxSetup all(TxSetup s) { return lpt(tcp(com(s))); }

struct KeyCase {
    const char* what;
    TxSetup setup;
    const char* driven;
    const char* sent;
    int bits;          // D0 1, D1 2
    TxImage shown;
    int count;
    bool comPttOn, serverPttOn;
};

TEST(Transmitter, KeyingDrivesEachConfiguredPathForTheModeSelectorAndInhibits)
{
    const KeyCase cases[] = {
        // Single frequency, serial: the PTT choice names the lines.
        {"uni DTR+RTS", com(unifreq(Ptt::DtrRts)), "DTR+ RTS+", "", 0, TxImage::ImageTXOn, 1, true, false},
        {"uni DTR", com(unifreq(Ptt::Dtr)), "DTR+ RTS-", "", 0, TxImage::ImageTXOnLeft, 1, true, false},
        {"uni RTS", com(unifreq(Ptt::Rts)), "RTS+ DTR-", "", 0, TxImage::ImageTXOnRight, 1, true, false},
        {"uni DTR, left inhibited", com(inhibit(unifreq(Ptt::Dtr), true, false)), "RTS-", "", 0, TxImage::ImageTXOnLeft, 1, true, false},
        {"uni DTR+RTS, right inhibited", com(inhibit(unifreq(Ptt::DtrRts), false, true)), "DTR+", "", 0, TxImage::ImageTXOn, 1, true, false},
        {"uni, no PTT choice", com(unifreq(Ptt::None)), "", "", 0, TxImage::ImageTXOff, 0, true, false},
        {"uni ignores the selector", [] { auto s = com(unifreq(Ptt::DtrRts)); s.channelSelector = 1; return s; }(), "DTR+ RTS+", "", 0,
         TxImage::ImageTXOn, 1, true, false},
        // Duplex, serial: the selector names the sides; the PTT choice plays no part.
        {"duplex 0", com(duplex(0)), "DTR+ RTS+", "", 0, TxImage::ImageTXOn, 1, true, false},
        {"duplex 3", com(duplex(3)), "DTR+ RTS+", "", 0, TxImage::ImageTXOn, 1, true, false},
        {"duplex 1", com(duplex(1)), "RTS+ DTR-", "", 0, TxImage::ImageTXOnRight, 1, true, false},
        {"duplex 2, PTT RTS", [] { auto s = com(duplex(2)); s.ptt = Ptt::Rts; return s; }(), "DTR+ RTS-", "", 0,
         TxImage::ImageTXOnLeft, 1, true, false},
        {"duplex 1, right inhibited", com(inhibit(duplex(1), false, true)), "DTR-", "", 0, TxImage::ImageTXOnRight, 1, true, false},
        {"duplex 4 answers no side", com(duplex(4)), "", "", 0, TxImage::ImageTXOff, 0, true, false},
        // TCP/IP: the other side is told to receive, whatever its inhibit.
        {"uni tcp", tcp(unifreq(Ptt::Dtr)), "", "TRANSMIT_L TRANSMIT_R", 0, TxImage::ImageTXOn, 1, false, true},
        {"duplex 1 tcp", tcp(duplex(1)), "", "TRANSMIT_R RECEIVE_L", 0, TxImage::ImageTXOnRight, 1, false, true},
        {"duplex 2 tcp", tcp(duplex(2)), "", "TRANSMIT_L RECEIVE_R", 0, TxImage::ImageTXOnLeft, 1, false, true},
        {"duplex 1 tcp, both inhibited", tcp(inhibit(duplex(1), true, true)), "", "RECEIVE_L", 0, TxImage::ImageTXOnRight, 1, false, true},
        {"duplex 2 tcp right only", tcp(duplex(2), false, true), "", "RECEIVE_R", 0, TxImage::ImageTXOnLeft, 1, false, true},
        {"duplex 0 tcp left, left inhibited", tcp(inhibit(duplex(0), true, false), true, false), "", "", 0, TxImage::ImageTXOn, 1,
         false, true},
        {"duplex 4 tcp", tcp(duplex(4)), "", "", 0, TxImage::ImageTXOff, 0, false, true},
        // Parallel port: one side's image shows the level its bit reached.
        {"uni lpt", lpt(unifreq(Ptt::DtrRts)), "", "", 3, TxImage::ImageTXOn, 1, false, true},
        {"uni lpt left, left inhibited", lpt(inhibit(unifreq(Ptt::DtrRts), true, false), true, false), "", "", 0, TxImage::ImageTXOn, 1,
         false, true},
        {"duplex 1 lpt", lpt(duplex(1)), "", "", 2, TxImage::ImageTXOnRight, 1, false, true},
        {"duplex 2 lpt", lpt(duplex(2)), "", "", 1, TxImage::ImageTXOnLeft, 1, false, true},
        {"duplex 2 lpt right only", lpt(duplex(2), false, true), "", "", 0, TxImage::ImageTXOff, 1, false, true},
        {"duplex 1 lpt, right inhibited", lpt(inhibit(duplex(1), false, true)), "", "", 0, TxImage::ImageTXOff, 1, false, true},
        // Every path at once counts one keying.
        {"duplex 1, all paths", all(duplex(1)), "RTS+ DTR-", "TRANSMIT_R RECEIVE_L", 2, TxImage::ImageTXOnRight, 1, true, true},
        {"uni DTR, all paths", all(unifreq(Ptt::Dtr)), "DTR+ RTS-", "TRANSMIT_L TRANSMIT_R", 3, TxImage::ImageTXOn, 1, true, true},
        {"nothing configured", duplex(0), "", "", 0, TxImage::ImageTXOff, 0, false, false},
        {"muted", [] { auto s = all(duplex(0)); s.muted = true; return s; }(), "", "", 0, TxImage::ImageTXOff, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        const bool configured = f.tx.Key(c.setup);
        EXPECT_EQ(f.ports.driven, c.driven);
        EXPECT_EQ(f.ports.sent, c.sent);
        EXPECT_EQ(f.ports.bitValue(), c.bits);
        EXPECT_STREQ(TxImageName(f.tx.Shown()), TxImageName(c.shown));
        EXPECT_EQ(f.tx.OnAir(), c.shown != TxImage::ImageTXOff);
        EXPECT_EQ(f.tx.TxKeyCount(), c.count);
        EXPECT_EQ(f.tx.ComPttOn(), c.comPttOn);
        EXPECT_EQ(f.tx.ServerPttOn(), c.serverPttOn);
        EXPECT_EQ(configured, c.comPttOn || c.serverPttOn) << "the TX SAFE limit and the counter follow a configured path";
        EXPECT_EQ(f.tx.TxKeyRequests(), c.setup.muted ? 0 : 1);
        // The window is told each change, and only changes.
        EXPECT_EQ(f.ports.shown.empty() ? TxImage::ImageTXOff : f.ports.shown.back(), c.shown);
        for (std::size_t i = 0; i < f.ports.shown.size(); ++i)
            EXPECT_NE(f.ports.shown[i], i == 0 ? TxImage::ImageTXOff : f.ports.shown[i - 1]);
    }
}

struct ReleaseCase {
    const char* what;
    TxSetup keyed, release;
    std::array<bool, 3> steps;   // serial, TCP/IP, parallel: released, so an RX delay follows
    const char* driven;
    const char* sent;
    int bits;
    bool comPttOn, serverPttOn;
};

TEST(Transmitter, ReleaseStepsLetGoOfEachKeyedPathWhateverTheInhibits)
{
    const ReleaseCase cases[] = {
        {"serial", com(duplex(1)), com(duplex(1)), {true, false, false}, "DTR- RTS-", "", 0, false, false},
        {"serial, inhibits ignored", com(duplex(0)), com(inhibit(duplex(0), true, true)), {true, false, false}, "DTR- RTS-", "", 0, false,
         false},
        {"tcp", tcp(duplex(2)), tcp(inhibit(duplex(2), true, true)), {false, true, false}, "", "RECEIVE_L RECEIVE_R", 0, false, false},
        {"tcp right box only", tcp(duplex(0)), tcp(duplex(0), false, true), {false, true, false}, "", "RECEIVE_R", 0, false, false},
        {"lpt", lpt(unifreq(Ptt::DtrRts)), lpt(unifreq(Ptt::DtrRts)), {false, false, true}, "", "", 0, false, false},
        // A box unticked meanwhile leaves its bit up; the path is released all the same.
        {"lpt left keyed, left box unticked", lpt(duplex(2)), lpt(duplex(2), false, true), {false, false, true}, "", "", 1, false, false},
        {"all three", all(duplex(3)), all(duplex(3)), {true, true, true}, "DTR- RTS-", "RECEIVE_L RECEIVE_R", 0, false, false},
        // The parallel step runs, and waits, whenever its path is configured.
        {"lpt configured, nothing keyed", duplex(0), lpt(duplex(0)), {false, false, true}, "", "", 0, false, false},
        {"port open, serial not keyed", duplex(0), com(duplex(0)), {false, false, false}, "", "", 0, false, false},
        {"port closed meanwhile", com(duplex(0)), duplex(0), {false, false, false}, "", "", 0, true, false},
        {"tcp boxes unticked meanwhile", tcp(duplex(0)), duplex(0), {false, false, false}, "", "", 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.tx.Key(c.keyed);
        const bool wasOnAir = f.tx.OnAir();
        f.ports.clearLogs();
        const std::array<bool, 3> steps{f.tx.ReleaseSerial(c.release), f.tx.ReleaseTcpIp(c.release), f.tx.ReleaseParallel(c.release)};
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(f.ports.driven, c.driven);
        EXPECT_EQ(f.ports.sent, c.sent);
        EXPECT_EQ(f.ports.bitValue(), c.bits);
        EXPECT_EQ(f.tx.ComPttOn(), c.comPttOn);
        EXPECT_EQ(f.tx.ServerPttOn(), c.serverPttOn);
        const bool anyStep = c.steps[0] || c.steps[1] || c.steps[2];
        EXPECT_EQ(f.tx.OnAir(), wasOnAir && !anyStep) << "every step that runs shows the released image";
    }
}

TEST(Transmitter, AKeyingCountsOnlyWhenItMovesAwayFromTheReleasedImage)
{
    Fixture f;
    const TxSetup left = all(duplex(2));
    f.tx.Key(left);
    f.tx.Key(left);
    EXPECT_EQ(f.tx.TxKeyCount(), 1) << "keying a keyed transmitter does not count";
    f.ports.clearLogs();
    f.tx.Key(all(duplex(1)));   // the left side is released as the right one keys
    EXPECT_EQ(f.ports.driven, "RTS+ DTR-");
    EXPECT_EQ(f.ports.sent, "TRANSMIT_R RECEIVE_L");
    EXPECT_EQ(f.ports.bitValue(), 2);
    EXPECT_EQ(f.tx.Shown(), TxImage::ImageTXOnRight);
    EXPECT_EQ(f.tx.TxKeyCount(), 1);
    EXPECT_EQ(f.tx.TxKeyRequests(), 3);

    f.tx.ReleaseSerial(left);
    f.tx.Key(left);
    EXPECT_EQ(f.tx.TxKeyCount(), 2);
    f.tx.ResetKeyCount();
    EXPECT_EQ(f.tx.TxKeyCount(), 0);
}

TEST(Transmitter, AOneSideParallelKeyingWhoseBitFailsShowsNoKeyingButCounts)
{
    Fixture f;
    f.ports.refuseBits = true;
    f.tx.Key(lpt(duplex(1)));
    EXPECT_EQ(f.ports.clicks, 1);
    EXPECT_EQ(f.tx.Shown(), TxImage::ImageTXOff);
    EXPECT_TRUE(f.tx.ServerPttOn());
    EXPECT_EQ(f.tx.TxKeyCount(), 1);
}

TEST(Transmitter, ClosingThePortReleasesTheSerialPathAlone)
{
    Fixture f;
    f.tx.Key(tcp(com(duplex(2))));
    f.ports.clearLogs();
    f.tx.ReleaseComPort();
    EXPECT_EQ(f.ports.driven, "DTR- RTS-");
    EXPECT_FALSE(f.tx.ComPttOn());
    EXPECT_TRUE(f.tx.ServerPttOn());
    EXPECT_EQ(f.tx.Shown(), TxImage::ImageTXOff);
}

TEST(Transmitter, ShutdownTellsTheClientsAndLowersTheBitsWithoutTouchingTheImage)
{
    Fixture f;
    const TxSetup s = lpt(tcp(duplex(3)), true, false);
    f.tx.Key(s);
    f.ports.clearLogs();
    f.tx.ReleaseAtShutdown(s);
    EXPECT_EQ(f.ports.sent, "RECEIVE_L RECEIVE_R");
    EXPECT_EQ(f.ports.bitValue(), 0);
    EXPECT_FALSE(f.tx.ServerPttOn());
    EXPECT_EQ(f.tx.Shown(), TxImage::ImageTXOn);

    f.ports.clearLogs();
    f.tx.ReleaseAtShutdown(s);
    EXPECT_EQ(f.ports.sent, "") << "nothing keyed: the clients hear nothing";
}

TEST(Transmitter, TheActiveLowBoxesDriveTheLinesForTheSideShown)
{
    const std::pair<TxSetup, const char*> cases[] = {
        {com(duplex(0)), "DTR+ RTS+"},
        {com(duplex(1)), "RTS+ DTR-"},
        {com(duplex(2)), "DTR+ RTS-"},
        {duplex(0), "DTR- RTS-"},
    };
    for (const auto& [keyed, driven] : cases) {
        SCOPED_TRACE(driven);
        Fixture f;
        f.tx.Key(keyed);
        f.ports.clearLogs();
        f.tx.DriveComLinesAsShown();
        EXPECT_EQ(f.ports.driven, driven);
    }
}

// A play keys when a configured path is not keyed yet, and the main beacon whenever a path is configured.
TEST(Transmitter, AConfiguredPathNotKeyedYetDecidesWhetherAPlayKeys)
{
    struct Case {
        const char* what;
        TxSetup keyed;       // what was keyed before the question
        std::array<bool, 2> bits;
        TxSetup asked;       // the paths configured at the question
        bool released, configured, ordinary, beacon;
    };
    const Case cases[] = {
        {"nothing configured", {}, {}, {}, false, false, false, false},
        {"serial released", {}, {}, com(duplex(0)), true, true, true, true},
        {"serial keyed", com(duplex(0)), {}, com(duplex(0)), false, true, false, true},
        {"tcp released", {}, {}, tcp(duplex(0)), true, true, true, true},
        {"tcp keyed", tcp(duplex(0)), {}, tcp(duplex(0)), false, true, false, true},
        {"lpt released", {}, {}, lpt(duplex(0)), true, true, true, true},
        {"lpt D1 up", {}, {false, true}, lpt(duplex(0)), false, true, false, true},
        {"serial keyed, tcp released", com(duplex(0)), {}, tcp(com(duplex(0))), true, true, true, true},
        {"keyed flags without a path", tcp(com(duplex(0))), {true, true}, {}, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.tx.Key(c.keyed);
        f.ports.bits = c.bits;
        const bool released = f.tx.AnyConfiguredPathReleased(c.asked);
        const bool configured = Transmitter::AnyPathConfigured(c.asked);
        EXPECT_EQ(released, c.released);
        EXPECT_EQ(configured, c.configured);
        EXPECT_EQ(playrules::mustKey(released, configured, false), c.ordinary);
        EXPECT_EQ(playrules::mustKey(released, configured, true), c.beacon);
    }
}

} // namespace
