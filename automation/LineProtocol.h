#pragma once
// The radio-control line protocol, apart from any socket: framing of received bytes into lines,
// the tests run on each received line, and the keep-alive count.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lineproto {

inline constexpr char kGreeting[] = "Connected to UNIFREQ V";
inline constexpr char kKeepAlive[] = "ZZZZZ";
inline constexpr std::uint16_t kDefaultPort = 10901;

// A received line may hold at most this many bytes, its CR LF not counted. A peer that sends
// more without an LF is cut off, so that no client can make the program hold unbounded data.
inline constexpr std::size_t kMaxLineBytes = 4096;

// What the three tests found in one received line. Every test runs; any mix may be found.
struct LineTests {
    bool frequency = false;
    // 0 none, 'L' left receiver, 'R' right receiver.
    char smeter = 0;
    bool squelch = false;
};

LineTests ClassifyLine(std::string_view line);

// Squelch bits after a "SQUELCH" line: bit 0 right receiver active, bit 1 left.
std::uint8_t ApplySquelchLine(std::string_view line, std::uint8_t flags);

// The client that last raised each squelch bit ([0] right, [1] left; 0 none), so that a client
// that leaves takes the receivers it held open with it.
using SquelchRaisers = std::array<std::uint64_t, 2>;
// ApplySquelchLine for a line from client: the bits it raises become its own, those it lowers
// nobody's.
std::uint8_t ApplyClientSquelchLine(std::string_view line, std::uint64_t client, std::uint8_t flags, SquelchRaisers& by);
// Flags once client has left: the bits it raised last fall.
std::uint8_t ReleaseClientSquelch(std::uint64_t client, std::uint8_t flags, SquelchRaisers& by);

// Cuts a byte stream into lines ended by LF, dropping a CR just before the LF.
class LineFramer {
public:
    // Appends the complete lines found to out. Returns false once the pending part of a line has
    // grown past kMaxLineBytes: that line is dropped and the framer accepts nothing more.
    bool feed(const char* data, std::size_t size, std::vector<std::string>& out);
    bool overflowed() const { return overflowed_; }
    std::size_t pending() const { return partial_.size(); }

private:
    std::string partial_;
    bool overflowed_ = false;
};

// Counts audio time in fifths of a second. True when the count passed 300 and restarted.
bool AdvanceKeepAlive(int& ticks, int fifths);

// Wire texts keep the 8-bit code page (1252) the peers speak.
QString FromWire(std::string_view bytes);
QByteArray ToWire(const QString& text);

} // namespace lineproto
