#pragma once
// The hour-announcement channel's three named objects, shared with a peer program on the same
// machine: a mapping that holds one message, a mutex that orders the writers, and an event pulsed
// after each write that wakes every waiting reader of either program. Their layout on Linux is
// documented in the README so that a peer program can speak the channel.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

inline constexpr std::size_t kChannelMapBytes = 65536;
// The count takes the first four bytes of the mapping.
inline constexpr std::size_t kChannelMaxText = kChannelMapBytes - 4;
inline constexpr int kChannelMutexWaitMs = 3000;

struct ChannelNames {
    std::string mapping = "UNIFREQSHAREDMEMORY";
    std::string mutex = "UNIFREQMUTEX";
    std::string event = "UNIFREQEVENT";
};
// The names the program opens. A test process gives itself names of its own, so that parallel
// test runs and a real station on the same machine never hear each other.
const ChannelNames& channelNames();
void setChannelNames(const ChannelNames& names);

// One message in the mapping: a 32-bit little-endian byte count, then that many bytes of text.
namespace channelframe {
// False, and nothing written, when the text does not fit.
bool encode(std::string_view text, std::uint8_t* map, std::size_t mapSize);
// False when the count reaches past the mapping; text is then left empty.
bool decode(const std::uint8_t* map, std::size_t mapSize, std::string& text);
} // namespace channelframe

// Which object a name stood for when it was opened.
struct ObjectId {
    std::uint64_t dev = 0;
    std::uint64_t ino = 0;
};

class NamedChannel {
public:
    NamedChannel() = default;
    ~NamedChannel();
    NamedChannel(const NamedChannel&) = delete;
    NamedChannel& operator=(const NamedChannel&) = delete;

    // Creates the three objects, or opens them when the peer made them first. Objects of another
    // user are refused. False with the system's error text; nothing stays open then.
    bool open(const ChannelNames& names, std::string& error);
    bool isOpen() const { return map_ != nullptr; }
    // The last program to close the channel removes its objects, those still at their names.
    void close();

    enum class Lock { Taken, TimedOut };
    // Writes one message and pulses the event. Waits for the mutex at most mutexWaitMs and writes
    // all the same without it. False when the channel is not open, the text does not fit or the
    // mapping was made smaller.
    bool write(std::string_view text, int mutexWaitMs = kChannelMutexWaitMs, Lock* lock = nullptr);
    // Writes raw bytes at the start of the mapping and pulses, without any check of the frame:
    // the test peer uses it to send a malformed message.
    void writeRaw(std::string_view bytes);

    // How many pulses the event has had.
    std::uint32_t pulseCount() const;
    // Returns once the pulse count is no longer `seen` (true), or after timeoutMs or a wake (false).
    bool waitForPulse(std::uint32_t seen, int timeoutMs) const;
    // Wakes the waiters without a pulse.
    void wakeWaiters() const;

    enum class Read { Ok, TooLong, Shrunk, NotOpen };
    // Copies the message under the mutex, with the pulse count it was written under. A mapping
    // that another program made smaller is refused.
    Read read(std::string& text, std::uint32_t& pulse, int mutexWaitMs = kChannelMutexWaitMs) const;

    // The writers' mutex, for a peer that writes the mapping by hand; a mutex whose owner died
    // holding it is made consistent and taken.
    Lock lockMutex(int waitMs) const;
    void unlockMutex() const;

private:
    bool mappingWhole() const;

    struct Shared;
    std::uint8_t* map_ = nullptr;
    Shared* mutex_ = nullptr;
    std::uint32_t* pulses_ = nullptr;
    void* event_ = nullptr;
    int lockFd_ = -1;
    int mapFd_ = -1;
    struct {
        ObjectId mutex, mapping, event;
    } ids_{};
    ChannelNames names_;
};

// A thread that waits on the channel's event and hands each message, read when its pulse comes,
// to `deliver` on the listener's own thread. Messages whose count is too large are dropped.
// It starts at the current pulse count: a pulse from before its start is not seen.
class ChannelListener {
public:
    using Deliver = std::function<void(std::string)>;
    ChannelListener(const NamedChannel& channel, Deliver deliver);
    ~ChannelListener();
    ChannelListener(const ChannelListener&) = delete;
    ChannelListener& operator=(const ChannelListener&) = delete;
    // Wakes the thread and joins it; nothing is delivered afterwards.
    void stop();

private:
    void run();
    const NamedChannel& channel_;
    Deliver deliver_;
    std::uint32_t seen_;
    std::mutex m_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace platform
