// The other side of the hour-announcement channel, played by a script of arguments, for the
// tests. It logs every message it receives, with the milliseconds since its start, one a line:
//   hour_peer --names MAP MUTEX EVENT --log FILE [options]
// --ready-after MS   answer a hello with TAMRICK_READY after MS (default 50)
// --occupied         answer a hello with TAMRICK_OCCUPIED
// --silent           answer nothing
// --no-done          answer a play with nothing
// --done-after MS    answer a play with TAMRICK_DONE after MS (default 300)
// --unsolicited T    write T once at start, unasked
// --oversize         write a count larger than the mapping once at start
// --say T            write T once at start
// --follow T         write T 50 ms after each answer
// --exit-after MS    end after MS (default 60000)
// --die-holding      take the writers' mutex and end without giving it back
#include <atomic>
#include <chrono>
#include <csignal>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/NamedObjects.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> g_ended{false};
extern "C" void onTerm(int) { g_ended = true; }

struct Script {
    platform::ChannelNames names;
    std::string log;
    int readyAfter = 50;
    bool occupied = false, silent = false, noDone = false, oversize = false, dieHolding = false;
    int doneAfter = 300;
    std::vector<std::string> say;
    std::string follow;
    int exitAfter = 60000;
};

bool parse(int argc, char** argv, Script& s)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--names" && i + 3 < argc) {
            s.names = {argv[i + 1], argv[i + 2], argv[i + 3]};
            i += 3;
        } else if (a == "--log") {
            const char* v = next();
            if (!v)
                return false;
            s.log = v;
        } else if (a == "--ready-after" || a == "--done-after" || a == "--exit-after") {
            const char* v = next();
            if (!v)
                return false;
            (a == "--ready-after" ? s.readyAfter : a == "--done-after" ? s.doneAfter : s.exitAfter) = std::atoi(v);
        } else if (a == "--occupied") {
            s.occupied = true;
        } else if (a == "--silent") {
            s.silent = true;
        } else if (a == "--no-done") {
            s.noDone = true;
        } else if (a == "--die-holding") {
            s.dieHolding = true;
        } else if (a == "--oversize") {
            s.oversize = true;
        } else if (a == "--follow") {
            const char* v = next();
            if (!v)
                return false;
            s.follow = v;
        } else if (a == "--unsolicited" || a == "--say") {
            const char* v = next();
            if (!v)
                return false;
            s.say.emplace_back(v);
        } else {
            return false;
        }
    }
    return !s.log.empty();
}

} // namespace

int main(int argc, char** argv)
{
    Script script;
    if (!parse(argc, argv, script)) {
        std::fprintf(stderr, "usage: hour_peer --names MAP MUTEX EVENT --log FILE [options]\n");
        return 2;
    }
    std::signal(SIGTERM, onTerm);
    std::FILE* log = std::fopen(script.log.c_str(), "a");
    if (!log)
        return 2;
    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(); };

    platform::NamedChannel channel;
    std::string error;
    if (!channel.open(script.names, error)) {
        std::fprintf(log, "%lld OPEN FAILED %s\n", static_cast<long long>(elapsed()), error.c_str());
        return 1;
    }

    if (script.dieHolding) {
        channel.lockMutex(platform::kChannelMutexWaitMs);
        std::fprintf(log, "%lld HOLDING\n", static_cast<long long>(elapsed()));
        std::fflush(log);
        std::_Exit(0);
    }

    std::mutex m;
    std::condition_variable cv;
    std::deque<std::string> received;
    std::multimap<Clock::time_point, std::string> due;

    platform::ChannelListener listener(channel, [&](std::string text) {
        std::lock_guard<std::mutex> g(m);
        received.push_back(std::move(text));
        cv.notify_all();
    });
    std::fprintf(log, "%lld LISTENING\n", static_cast<long long>(elapsed()));
    std::fflush(log);

    if (script.oversize) {
        const std::string frame = {char(0x70), char(0x11), char(0x01), char(0x00), 'X'};  // 70000
        channel.writeRaw(frame);
    }
    for (const auto& t : script.say)
        channel.write(t);

    const auto end = start + std::chrono::milliseconds(script.exitAfter);
    std::unique_lock<std::mutex> g(m);
    while (Clock::now() < end && !g_ended) {
        // Short waits, so that an end asked by a signal is seen soon.
        const auto wake = std::min({end, Clock::now() + std::chrono::milliseconds(50), due.empty() ? end : due.begin()->first});
        cv.wait_until(g, wake, [&] { return !received.empty() || Clock::now() >= wake; });
        while (!received.empty()) {
            const std::string text = std::move(received.front());
            received.pop_front();
            std::fprintf(log, "%lld %s\n", static_cast<long long>(elapsed()), text.c_str());
            std::fflush(log);
            const auto now = Clock::now();
            if (text == "TAMRICK_HELLO" && !script.silent)
                due.emplace(now + std::chrono::milliseconds(script.occupied ? 0 : script.readyAfter),
                            script.occupied ? "TAMRICK_OCCUPIED" : "TAMRICK_READY");
            if (text == "TAMRICK_PLAY" && !script.noDone)
                due.emplace(now + std::chrono::milliseconds(script.doneAfter), "TAMRICK_DONE");
        }
        while (!due.empty() && due.begin()->first <= Clock::now()) {
            const std::string text = due.begin()->second;
            due.erase(due.begin());
            if (!script.follow.empty() && text != script.follow)
                due.emplace(Clock::now() + std::chrono::milliseconds(50), script.follow);
            g.unlock();
            channel.write(text);
            g.lock();
        }
    }
    g.unlock();
    listener.stop();
    channel.close();
    std::fclose(log);
    return 0;
}
