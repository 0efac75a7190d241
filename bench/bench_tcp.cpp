// Ten loopback clients send lines as fast as they can while capture runs on the virtual card
// (real clock): how late the capture blocks come, and how many lines the window thread handles.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/WindowBenchMain.h"
#include "automation/TFormTCPIP.h"
#include "automation/TcpLineServer.h"
#include "platform/Dialogs.h"
#include "platform/VirtualWaveAudio.h"
#include "ui/TForm1.h"

namespace {

constexpr int kClients = 10;
constexpr int kLoadMs = 3000;                      // time each client sends
constexpr long long kMaxLinesPerClient = 5000000;  // and at most so many lines
constexpr int kDrainLimitMs = 20000;               // the server must have handled all by then

// Capture blocks as they reach the window: each one's lateness against the card's 0.2 s beat.
class TimedForm : public TForm1 {
public:
    QElapsedTimer clock;
    std::vector<std::int64_t> arrivals;
    void waveInData(platform::WaveInDevice* d, platform::WaveBuffer* b) override
    {
        arrivals.push_back(clock.elapsed());
        TForm1::waveInData(d, b);
    }
    // Worst delay of the blocks in [from, to), against the most punctual block of the run.
    double worstDelayMs(std::size_t from, std::size_t to) const
    {
        if (to <= from + 1)
            return 0;
        std::int64_t best = INT64_MAX, worst = INT64_MIN;
        for (std::size_t k = 0; k < arrivals.size(); ++k) {
            const std::int64_t offset = arrivals[k] - static_cast<std::int64_t>(k) * 200;
            best = std::min(best, offset);
            if (k >= from && k < to)
                worst = std::max(worst, offset);
        }
        return static_cast<double>(worst - best);
    }
};

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool spinUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

long long flood(quint16 port, std::atomic<bool>& go)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return 0;
    }
    const char* kinds[] = {"SQUELCH_RON\n", "SQUELCH_ROFF\n", "145.500000\n", "S7R\n", "SQUELCH_LON_ROFF\n", "hello\n"};
    std::string chunk;
    int perChunk = 0;
    while (chunk.size() < 4000) {
        chunk += kinds[perChunk % 6];
        ++perChunk;
    }
    while (!go.load())
        std::this_thread::yield();
    long long sent = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < kLoadMs && sent < kMaxLinesPerClient) {
        std::size_t off = 0;
        while (off < chunk.size()) {
            const ssize_t n = ::send(fd, chunk.data() + off, chunk.size() - off, MSG_NOSIGNAL);
            if (n <= 0)
                goto done;
            off += static_cast<std::size_t>(n);
        }
        sent += perChunk;
    }
done:
    // Read to the end before closing: a close with unread bytes resets the connection, and
    // the reset would throw away lines the server has not read yet.
    ::shutdown(fd, SHUT_WR);
    char sink[4096];
    while (::recv(fd, sink, sizeof sink, 0) > 0) {
    }
    ::close(fd);
    return sent;
}

void BM_TenClientsFloodWhileCapturing(benchmark::State& state)
{
    for (auto _ : state) {
        platform::ScopedVirtualWaveAudio card;
        platform::ScopedStubDialogs dialogs;
        TimedForm form;
        form.clock.start();
        TFormTCPIP& w = *form.FormTCPIP;
        w.edtPort->setText(QStringLiteral("0"));
        w.SetTicked(0, true);
        w.lbIPsClick();
        w.btnStartServer->click();
        if (!w.ServerRunning || !form.Alloc_Mem()) {
            state.SkipWithError("server or memory");
            return;
        }
        long long handled = 0;
        auto line = form.IdTCPServer->onLine;
        form.IdTCPServer->onLine = [&](std::uint64_t c, const std::string& l) {
            ++handled;
            line(c, l);
        };
        form.MenuDetectionTCPIP->setChecked(true);
        form.ButtonMonitorClick();
        spin(1200);  // capture alone first
        const std::size_t quietEnd = form.arrivals.size();

        std::atomic<bool> go{false};
        std::vector<long long> sent(kClients, 0);
        std::vector<std::thread> threads;
        const quint16 port = form.IdTCPServer->serverPort();
        for (int i = 0; i < kClients; ++i)
            threads.emplace_back([&, i] { sent[static_cast<std::size_t>(i)] = flood(port, go); });
        spinUntil([&] { return form.IdTCPServer->clientCount() == kClients; }, 5000);
        QElapsedTimer load;
        load.start();
        const std::size_t loadStart = form.arrivals.size();
        go = true;
        std::atomic<int> finished{0};
        std::thread joiner([&] {
            for (auto& t : threads)
                t.join();
            finished = 1;
        });
        const bool drained = spinUntil([&] { return finished.load() && form.IdTCPServer->clientCount() == 0; },
                                       kLoadMs + kDrainLimitMs);
        const double elapsed = static_cast<double>(load.elapsed());
        const std::size_t loadEnd = form.arrivals.size();
        joiner.join();
        long long total = 0;
        for (long long s : sent)
            total += s;
        if (!drained)
            state.SkipWithError("the server did not handle every line in time");
        state.counters["lines_sent"] = static_cast<double>(total);
        state.counters["lines_handled"] = static_cast<double>(handled);
        state.counters["lines_per_s"] = static_cast<double>(handled) * 1000.0 / elapsed;
        state.counters["load_ms"] = elapsed;
        state.counters["blocks_under_load"] = static_cast<double>(loadEnd - loadStart);
        state.counters["blocks_expected"] = elapsed / 200.0;
        state.counters["worst_block_delay_quiet_ms"] = form.worstDelayMs(1, quietEnd);
        state.counters["worst_block_delay_load_ms"] = form.worstDelayMs(loadStart, loadEnd);
        form.ButtonStopRecordClick();
    }
}

BENCHMARK(BM_TenClientsFloodWhileCapturing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runWindowBenchmarks(argc, argv); }
