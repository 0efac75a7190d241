#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/NamedObjects.h"
#include "tests/platform/HourPeer.h"

namespace {

using platform::ChannelListener;
using platform::NamedChannel;

// Names of this test's own, so that no two tests of a run share a channel.
platform::ChannelNames testNames(const char* test)
{
    const std::string tag = std::string(".") + test + "." + std::to_string(::getpid());
    return {"UFMAP" + tag, "UFMUTEX" + tag, "UFEVENT" + tag};
}

bool objectExists(const std::string& name) { return QFile::exists(QString::fromStdString("/dev/shm/" + name)); }

// What a listener received, as the window thread would get it.
struct Received {
    std::mutex m;
    std::vector<std::string> texts;
    ChannelListener::Deliver deliver()
    {
        return [this](std::string t) {
            std::lock_guard<std::mutex> g(m);
            texts.push_back(std::move(t));
        };
    }
    std::vector<std::string> snapshot()
    {
        std::lock_guard<std::mutex> g(m);
        return texts;
    }
    std::size_t count() { return snapshot().size(); }
};

} // namespace

TEST(ChannelFrame, EncodesAndDecodesTheCountAndTheEightBitText)
{
    std::vector<std::uint8_t> map(platform::kChannelMapBytes, 0xAA);
    const std::string notice = "UNIFREQ connect\xE9";
    ASSERT_TRUE(platform::channelframe::encode(notice, map.data(), map.size()));
    EXPECT_EQ((std::vector<std::uint8_t>(map.begin(), map.begin() + 4)), (std::vector<std::uint8_t>{16, 0, 0, 0}));
    std::string text;
    ASSERT_TRUE(platform::channelframe::decode(map.data(), map.size(), text));
    EXPECT_EQ(text, notice);

    struct Case {
        std::uint32_t count;
        bool accepted;
    };
    for (const Case c : {Case{0, true}, Case{65532, true}, Case{65533, false}, Case{0xFFFFFFFFu, false}}) {
        for (int i = 0; i < 4; ++i)
            map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c.count >> (8 * i));
        text = "stale";
        EXPECT_EQ(platform::channelframe::decode(map.data(), map.size(), text), c.accepted) << c.count;
        EXPECT_EQ(text.size(), c.accepted ? c.count : 0u) << c.count;
    }
    EXPECT_FALSE(platform::channelframe::encode(std::string(65533, 'x'), map.data(), map.size()));
    EXPECT_TRUE(platform::channelframe::encode(std::string(65532, 'x'), map.data(), map.size()));
}

TEST(NamedChannel, TwoOpenersShareOneChannelAndTheLastCloseRemovesIt)
{
    const auto names = testNames("share");
    NamedChannel first, second;
    std::string error;
    ASSERT_TRUE(first.open(names, error)) << error;
    ASSERT_TRUE(second.open(names, error)) << error;
    for (const auto* n : {&names.mapping, &names.mutex, &names.event}) {
        struct stat st {};
        ASSERT_EQ(::stat(("/dev/shm/" + *n).c_str(), &st), 0) << *n;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << *n;
    }

    Received got;
    {
        ChannelListener listener(second, got.deliver());
        ASSERT_TRUE(first.write("TAMRICK_HELLO"));
        ASSERT_TRUE(pumpUntil([&] { return got.count() == 1; }));
        EXPECT_EQ(got.snapshot()[0], "TAMRICK_HELLO");

        // A malformed count is dropped, and the listener goes on with the next message.
        first.writeRaw(std::string("\x70\x11\x01\x00X", 5));
        ASSERT_TRUE(first.write("TAMRICK_DONE"));
        ASSERT_TRUE(pumpUntil([&] { return got.count() == 2; }));
        EXPECT_EQ(got.snapshot()[1], "TAMRICK_DONE");
    }

    first.close();
    EXPECT_TRUE(objectExists(names.mapping));
    second.close();
    for (const auto* n : {&names.mapping, &names.mutex, &names.event})
        EXPECT_FALSE(objectExists(*n)) << *n;
    EXPECT_FALSE(first.write("after close"));
}

TEST(NamedChannel, RefusesObjectsOfAnotherUserAndTightensItsOwn)
{
    const auto names = testNames("owner");
    const std::string path = "/" + names.event;
    auto makeEvent = [&] {
        const int fd = ::shm_open(path.c_str(), O_RDWR | O_CREAT, 0666);
        EXPECT_GE(fd, 0);
        ::fchmod(fd, 0666);
        return fd;
    };
    int fd = makeEvent();
    {
        NamedChannel c;
        std::string error;
        ASSERT_TRUE(c.open(names, error)) << error;
        struct stat st {};
        ::fstat(fd, &st);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    ::close(fd);
    fd = makeEvent();
    if (::geteuid() == 0 && ::fchown(fd, 65534, 65534) == 0) {
        NamedChannel c;
        std::string error;
        EXPECT_FALSE(c.open(names, error));
        EXPECT_NE(error.find(names.event), std::string::npos) << error;
        EXPECT_FALSE(c.isOpen());
        EXPECT_FALSE(objectExists(names.mapping)) << "what the failed open made goes again";
        EXPECT_FALSE(objectExists(names.mutex));
        EXPECT_TRUE(objectExists(names.event));
    }
    ::close(fd);
    ::shm_unlink(path.c_str());
}

// A clean-up removed the objects and a peer made new ones while this program had the channel
// open: its close leaves the new ones to the peer.
TEST(NamedChannel, TheLastCloseRemovesOnlyTheObjectsItOpened)
{
    const auto names = testNames("replaced");
    NamedChannel first, peer;
    std::string error;
    ASSERT_TRUE(first.open(names, error)) << error;
    for (const auto* n : {&names.mapping, &names.mutex, &names.event})
        ASSERT_EQ(::shm_unlink(("/" + *n).c_str()), 0) << *n;
    ASSERT_TRUE(peer.open(names, error)) << error;
    first.close();
    for (const auto* n : {&names.mapping, &names.mutex, &names.event})
        EXPECT_TRUE(objectExists(*n)) << *n;

    // The peer's channel still works, and the next program meets it.
    NamedChannel next;
    ASSERT_TRUE(next.open(names, error)) << error;
    ASSERT_TRUE(peer.write("TAMRICK_READY"));
    std::string text;
    std::uint32_t pulse = 0;
    ASSERT_EQ(next.read(text, pulse), NamedChannel::Read::Ok);
    EXPECT_EQ(text, "TAMRICK_READY");
    next.close();
    peer.close();
    for (const auto* n : {&names.mapping, &names.mutex, &names.event})
        EXPECT_FALSE(objectExists(*n)) << *n;
}

// Two processes: each one's writes reach the other's listener, a listener started after a pulse
// sees none of it, and a mutex whose owner died is taken at once.
TEST(NamedChannel, TwoProcessesExchangeTextsThroughTheObjects)
{
    const auto names = testNames("procs");
    NamedChannel mine;
    std::string error;
    ASSERT_TRUE(mine.open(names, error)) << error;
    ASSERT_TRUE(mine.write("before the peer"));

    Received got;
    ChannelListener listener(mine, got.deliver());
    {
        HourPeer peer({QStringLiteral("--say"), QStringLiteral("TAMRICK_OCCUPIED"), QStringLiteral("--exit-after"),
                       QStringLiteral("20000")},
                      names);
        ASSERT_TRUE(pumpUntil([&] { return got.count() >= 1; }));
        EXPECT_EQ(got.snapshot().back(), "TAMRICK_OCCUPIED");
        ASSERT_TRUE(mine.write("UNIFREQ connect\xE9"));
        ASSERT_TRUE(pumpUntil([&] { return peer.logged(QStringLiteral("UNIFREQ connecté")); })) << peer.log().join('|').toStdString();
        EXPECT_FALSE(peer.logged(QStringLiteral("before the peer")));
    }
    {
        HourPeer holder({QStringLiteral("--die-holding")}, names);
        ASSERT_TRUE(holder.finished());
        NamedChannel::Lock lock = NamedChannel::Lock::TimedOut;
        ASSERT_TRUE(mine.write("after a dead owner", 10000, &lock));
        EXPECT_EQ(lock, NamedChannel::Lock::Taken);
    }
    // The holder died without leaving the channel: its share is never given back.
    for (const auto* n : {&names.mapping, &names.mutex, &names.event})
        ::shm_unlink(("/" + *n).c_str());
}

// Programs come and go at any moment: whoever opens last still meets the one that stayed, and
// the last to leave removes everything.
TEST(NamedChannel, OpenersAndClosersRacingAlwaysMeetOnTheSameObjects)
{
    const auto names = testNames("race");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::atomic<bool> go{false}, stop{false};
        std::atomic<int> failures{0};
        std::vector<std::thread> churn;
        for (int t = 0; t < 3; ++t)
            churn.emplace_back([&] {
                while (!go) {
                }
                while (!stop) {
                    NamedChannel c;
                    std::string error;
                    if (!c.open(names, error))
                        ++failures;
                }
            });
        go = true;
        // Alone, the churn makes and removes the objects again and again; one stays in the midst.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        NamedChannel stays;
        std::string error;
        ASSERT_TRUE(stays.open(names, error)) << error;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stop = true;
        for (auto& t : churn)
            t.join();
        EXPECT_EQ(failures, 0);

        NamedChannel late;
        ASSERT_TRUE(late.open(names, error)) << error;
        const std::string text = "round " + std::to_string(round);
        ASSERT_TRUE(late.write(text));
        std::string got;
        std::uint32_t pulse = 0;
        ASSERT_EQ(stays.read(got, pulse), NamedChannel::Read::Ok);
        EXPECT_EQ(got, text) << "the one that stayed and the late one share one mapping";
        EXPECT_EQ(pulse, late.pulseCount()) << "and one event";
        late.close();
        EXPECT_TRUE(objectExists(names.mapping));
        stays.close();
        for (const auto* n : {&names.mapping, &names.mutex, &names.event})
            EXPECT_FALSE(objectExists(*n)) << *n;
    }
}

TEST(NamedChannel, AReaderNeverGetsTheCountOfOneMessageWithTheTextOfAnother)
{
    const auto names = testNames("torn");
    NamedChannel writer, reader;
    std::string error;
    ASSERT_TRUE(writer.open(names, error)) << error;
    ASSERT_TRUE(reader.open(names, error)) << error;
    const std::string longText(4000, 'A'), shortText(10, 'B');
    std::atomic<bool> stop{false};
    std::thread w([&] {
        for (bool flip = false; !stop; flip = !flip)
            writer.write(flip ? longText : shortText);
    });
    int torn = 0;
    const std::uint32_t from = reader.pulseCount();
    // Reads until the writer has written many times meanwhile.
    while (reader.pulseCount() - from < 20000) {
        std::string text;
        std::uint32_t pulse = 0;
        ASSERT_EQ(reader.read(text, pulse), NamedChannel::Read::Ok);
        if (!text.empty() && text != longText && text != shortText)
            ++torn;
    }
    stop = true;
    w.join();
    EXPECT_EQ(torn, 0);
}
