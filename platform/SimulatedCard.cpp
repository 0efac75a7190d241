#include "platform/SimulatedCard.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <deque>
#include <set>

namespace platform {

namespace {

std::int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

class SimPcm;

struct SimulatedCard::Shared {
    mutable std::mutex m;
    std::condition_variable cv;
    int failErr = 0;
    bool hung = false;
    bool captureTaken = false;
    int captureRefusals = 0;
    int underruns = 0, overruns = 0;
    std::uint64_t calls = 0;
    std::vector<std::string> controls;
    std::vector<Segment> heard;
    std::set<SimPcm*> streams;
    int open[2] = {0, 0};  // not closed yet: playback, capture
    int mostPlayback = 0;
    std::mt19937 rng{1};
    bool threads = false;
    std::int64_t now() const { return threads ? steadyMs() : clock().monotonicMs(); }
};

class SimPcm final : public Pcm {
public:
    SimPcm(SimulatedCard& card, const PcmSetup& s)
        : sh_(card.shared_), setup_(s), ppm_(card.ppm), jitter_(card.jitterMs), keep_(card.keepHeard),
          slowStart_(card.delayUnknownBeforeStart), input_(card.input)
    {
        std::lock_guard lk(sh_->m);
        sh_->streams.insert(this);
        const int n = ++sh_->open[s.input];
        if (!s.input)
            sh_->mostPlayback = std::max(sh_->mostPlayback, n);
        frameBytes_ = s.channels * (s.bits == 16 || s.wide ? 2 : 1);
    }
    ~SimPcm() override
    {
        cancelWake();
        std::lock_guard lk(sh_->m);
        if (!closed_)
            --sh_->open[setup_.input];
        sh_->streams.erase(this);
        sh_->cv.notify_all();
    }

    long writei(const void* data, unsigned long frames) override
    {
        std::unique_lock lk(sh_->m);
        ++sh_->calls;
        if (int e = blocked(lk)) return e;
        sync();
        if (state_ == PcmState::Xrun) return -EPIPE;
        if (state_ != PcmState::Prepared && state_ != PcmState::Running) return -EBADFD;
        const std::uint64_t room = setup_.bufferFrames - fill();
        if (room == 0) return -EAGAIN;
        const auto n = static_cast<unsigned long>(std::min<std::uint64_t>(room, frames));
        if (keep_) {
            const auto* p = static_cast<const std::uint8_t*>(data);
            for (unsigned long i = 0; i < n; ++i)
                ring_.push_back(leftOf(p + i * frameBytes_));
        }
        written_ += n;
        if (state_ == PcmState::Prepared && fill() >= setup_.bufferFrames)
            startLocked();
        return static_cast<long>(n);
    }
    long readi(void* data, unsigned long frames) override
    {
        std::unique_lock lk(sh_->m);
        ++sh_->calls;
        if (int e = blocked(lk)) return e;
        sync();
        if (state_ == PcmState::Xrun) return -EPIPE;
        if (state_ != PcmState::Running) return -EBADFD;
        const auto n = static_cast<unsigned long>(std::min<std::uint64_t>(pos_ - read_, frames));
        if (n == 0) return -EAGAIN;
        auto* p = static_cast<std::uint8_t*>(data);
        if (!input_) {
            std::fill(p, p + n * frameBytes_, frameBytes_ == setup_.channels ? 128 : 0);
            read_ += n;
            return static_cast<long>(n);
        }
        for (unsigned long i = 0; i < n; ++i) {
            const auto lr = input_(read_ + i);
            for (unsigned c = 0; c < setup_.channels; ++c) {
                const std::int16_t v = c == 0 ? lr.first : lr.second;
                if (frameBytes_ == setup_.channels)
                    p[i * frameBytes_ + c] = static_cast<std::uint8_t>((v >> 8) + 128);
                else {
                    p[i * frameBytes_ + 2 * c] = static_cast<std::uint8_t>(v & 0xff);
                    p[i * frameBytes_ + 2 * c + 1] = static_cast<std::uint8_t>((v >> 8) & 0xff);
                }
            }
        }
        read_ += n;
        return static_cast<long>(n);
    }
    long delay() override
    {
        std::unique_lock lk(sh_->m);
        ++sh_->calls;
        if (sh_->failErr) return -sh_->failErr;
        if (slowStart_ && !setup_.input && state_ == PcmState::Prepared) return -EIO;
        sync();
        if (state_ == PcmState::Xrun) return -EPIPE;
        return setup_.input ? static_cast<long>(pos_ - read_) : static_cast<long>(fill());
    }
    PcmState state() override
    {
        std::unique_lock lk(sh_->m);
        ++sh_->calls;
        if (sh_->failErr) return PcmState::Disconnected;
        sync();
        return state_;
    }
    int prepare() override
    {
        std::unique_lock lk(sh_->m);
        ++sh_->calls;
        sh_->controls.emplace_back("prepare");
        if (sh_->failErr) return -sh_->failErr;
        sync();
        state_ = PcmState::Prepared;
        written_ = pos_ = read_ = 0;
        ring_.clear();
        return 0;
    }
    int start() override
    {
        std::unique_lock lk(sh_->m);
        ++sh_->calls;
        sh_->controls.emplace_back("start");
        if (sh_->failErr) return -sh_->failErr;
        if (state_ != PcmState::Prepared) return -EBADFD;
        startLocked();
        return 0;
    }
    int drop() override
    {
        std::unique_lock lk(sh_->m);
        ++sh_->calls;
        sh_->controls.emplace_back("drop");
        if (sh_->failErr) return -sh_->failErr;
        sync();
        state_ = PcmState::Other;
        ring_.clear();
        written_ = pos_ = read_ = 0;
        return 0;
    }
    void close() override
    {
        std::lock_guard lk(sh_->m);
        ++sh_->calls;
        sh_->controls.emplace_back("close");
        if (!closed_)
            --sh_->open[setup_.input];
        closed_ = true;
    }
    void wait(int timeoutMs, bool device) override
    {
        std::unique_lock lk(sh_->m);
        ++sh_->calls;
        int ms = timeoutMs;
        if (device) {
            sync();
            const int ready = msUntilReady();
            ms = ms < 0 ? ready : std::min(ms, ready);
        }
        // A wake that came first counts, as an eventfd's would.
        auto until = [&] { return woken_ || sh_->failErr; };
        if (ms < 0)
            sh_->cv.wait(lk, until);
        else
            sh_->cv.wait_for(lk, std::chrono::milliseconds(ms), until);
        woken_ = false;
    }
    void wake() override
    {
        if (sh_->threads) {
            std::lock_guard lk(sh_->m);
            woken_ = true;
            sh_->cv.notify_all();
            return;
        }
        runService();
    }
    bool drive(PcmService service) override
    {
        if (sh_->threads)
            return false;
        service_ = std::move(service);
        schedule(0);
        return true;
    }
    std::int64_t clockMs() override { return sh_->now(); }

    // A fault reaches a service that waits for nothing.
    void poke()
    {
        if (sh_->threads)
            return;
        schedule(0);
    }

private:
    // Hands over a fault: a failure at once, a hang until released.
    int blocked(std::unique_lock<std::mutex>& lk)
    {
        if (sh_->hung) {
            sh_->cv.wait(lk, [&] { return !sh_->hung; });
        }
        return sh_->failErr ? -sh_->failErr : 0;
    }
    std::uint64_t fill() const { return written_ - std::min(written_, pos_); }
    double rate() const { return setup_.rate * (1.0 + ppm_ * 1e-6); }
    std::uint64_t framesAt(std::int64_t ms) const
    {
        return static_cast<std::uint64_t>(std::floor(static_cast<double>(ms - t0_) * rate() / 1000.0));
    }
    void startLocked()
    {
        state_ = PcmState::Running;
        t0_ = sh_->now();
        base_ = pos_;
    }
    // Moves the card's clock to now: playback hears what it drained, capture gathers samples.
    void sync()
    {
        if (state_ != PcmState::Running)
            return;
        const std::uint64_t pos = base_ + framesAt(sh_->now());
        if (pos <= pos_)
            return;
        if (setup_.input) {
            pos_ = pos;
            if (pos_ - read_ > setup_.bufferFrames) {
                ++sh_->overruns;
                state_ = PcmState::Xrun;
            }
            return;
        }
        const std::uint64_t end = std::min(pos, written_);
        hear(end - pos_);
        pos_ = end;
        if (pos > written_) {
            ++sh_->underruns;
            state_ = PcmState::Xrun;
        }
    }
    void hear(std::uint64_t frames)
    {
        if (!keep_ || frames == 0)
            return;
        auto& h = sh_->heard;
        const double at = t0_ + static_cast<double>(pos_ - base_) * 1000.0 / rate();
        const double lastEnd = h.empty() ? -1e9 : h.back().startMs + static_cast<double>(h.back().left.size()) * 1000.0 / rate();
        if (h.empty() || std::abs(at - lastEnd) > 0.5)
            h.push_back({at, {}});
        for (std::uint64_t i = 0; i < frames && !ring_.empty(); ++i) {
            h.back().left.push_back(ring_.front());
            ring_.pop_front();
        }
    }
    std::int16_t leftOf(const std::uint8_t* frame) const
    {
        if (frameBytes_ == setup_.channels)
            return static_cast<std::int16_t>((frame[0] - 128) << 8);
        return static_cast<std::int16_t>(frame[0] | (frame[1] << 8));
    }
    // When the device is ready for the service: room for a period, or a period to read.
    int msUntilReady() const
    {
        if (state_ != PcmState::Running)
            return setup_.input ? -1 : 0;
        std::uint64_t target;
        if (setup_.input)
            target = read_ + setup_.periodFrames;
        else if (setup_.bufferFrames - fill() >= setup_.periodFrames)
            return 0;
        else
            target = written_ - (setup_.bufferFrames - setup_.periodFrames);
        if (target <= pos_)
            return 0;
        const double ms = static_cast<double>(target - base_) * 1000.0 / rate() + static_cast<double>(t0_) - static_cast<double>(sh_->now());
        return std::max(0, static_cast<int>(std::ceil(ms)));
    }

    // ---- the service on the virtual clock ----
    void cancelWake()
    {
        if (wakeId_ && !sh_->threads)
            clock().cancel(wakeId_);
        wakeId_ = 0;
    }
    void schedule(std::int64_t ms)
    {
        cancelWake();
        if (!service_)
            return;
        wakeId_ = clock().callAfter(ms, [this] {
            wakeId_ = 0;
            runService();
        });
    }
    void runService()
    {
        if (!service_)
            return;
        cancelWake();
        const PcmWait w = service_();
        if (w.quit) {
            service_ = nullptr;  // the stream is gone: nothing holds it any more
            return;
        }
        int ms = w.timeoutMs;
        if (w.device) {
            std::lock_guard lk(sh_->m);
            sync();
            const int ready = msUntilReady();
            if (ready >= 0)
                ms = ms < 0 ? ready : std::min(ms, ready);
        }
        if (ms < 0)
            return;
        if (ms > 0 || w.device) {
            std::lock_guard lk(sh_->m);
            if (jitter_ > 0)
                ms += std::uniform_int_distribution<int>(0, jitter_)(sh_->rng);
        }
        schedule(ms);
    }

    std::shared_ptr<SimulatedCard::Shared> sh_;
    PcmSetup setup_;
    double ppm_;
    int jitter_;
    bool keep_;
    bool slowStart_;
    std::function<std::pair<std::int16_t, std::int16_t>(std::uint64_t)> input_;
    std::uint32_t frameBytes_ = 1;
    PcmState state_ = PcmState::Prepared;
    std::uint64_t written_ = 0, pos_ = 0, read_ = 0, base_ = 0;
    std::int64_t t0_ = 0;
    std::deque<std::int16_t> ring_;
    bool closed_ = false;
    bool woken_ = false;
    PcmService service_;
    std::uint64_t wakeId_ = 0;
};

SimulatedCard::SimulatedCard() : shared_(std::make_shared<Shared>()) {}

SimulatedCard::~SimulatedCard()
{
    release();
    // A thread that hung in the card ends once released; it must be gone before the card.
    std::unique_lock lk(shared_->m);
    shared_->cv.wait_for(lk, std::chrono::seconds(5), [&] { return shared_->streams.empty(); });
}

void SimulatedCard::fail(int err)
{
    std::vector<SimPcm*> streams;
    {
        std::lock_guard lk(shared_->m);
        shared_->failErr = err;
        shared_->cv.notify_all();
        streams.assign(shared_->streams.begin(), shared_->streams.end());
    }
    for (SimPcm* s : streams)
        s->poke();
}

void SimulatedCard::replug()
{
    std::lock_guard lk(shared_->m);
    shared_->failErr = 0;
}

void SimulatedCard::hang()
{
    std::lock_guard lk(shared_->m);
    shared_->hung = true;
}

void SimulatedCard::release()
{
    std::lock_guard lk(shared_->m);
    shared_->hung = false;
    shared_->cv.notify_all();
}

void SimulatedCard::takeCapture()
{
    std::lock_guard lk(shared_->m);
    shared_->captureTaken = true;
}

void SimulatedCard::giveCaptureBack()
{
    std::lock_guard lk(shared_->m);
    shared_->captureTaken = false;
}

int SimulatedCard::captureRefusals() const
{
    std::lock_guard lk(shared_->m);
    return shared_->captureRefusals;
}

int SimulatedCard::underruns() const
{
    std::lock_guard lk(shared_->m);
    return shared_->underruns;
}

int SimulatedCard::overruns() const
{
    std::lock_guard lk(shared_->m);
    return shared_->overruns;
}

std::uint64_t SimulatedCard::calls() const
{
    std::lock_guard lk(shared_->m);
    return shared_->calls;
}

std::vector<std::string> SimulatedCard::controls() const
{
    std::lock_guard lk(shared_->m);
    return shared_->controls;
}

std::vector<SimulatedCard::Segment> SimulatedCard::heard() const
{
    std::lock_guard lk(shared_->m);
    return shared_->heard;
}

int SimulatedCard::openStreams() const
{
    std::lock_guard lk(shared_->m);
    return static_cast<int>(shared_->streams.size());
}

int SimulatedCard::playbackOpen() const
{
    std::lock_guard lk(shared_->m);
    return shared_->open[0];
}

int SimulatedCard::mostPlaybackOpen() const
{
    std::lock_guard lk(shared_->m);
    return shared_->mostPlayback;
}

std::int64_t SimulatedCard::nowMs() const { return shared_->now(); }

std::vector<PcmName> SimulatedCard::list(bool) { return {{"sim", "Simulated card"}}; }

int SimulatedCard::open(const std::string& name, PcmSetup& setup, std::unique_ptr<Pcm>& out)
{
    if (!present || (name != "sim" && name != "default"))
        return -ENOENT;
    {
        std::lock_guard lk(shared_->m);
        if (shared_->failErr)
            return -shared_->failErr;
        if (setup.input && shared_->captureTaken) {
            ++shared_->captureRefusals;
            return -ENOENT;
        }
        if (exclusive && shared_->open[setup.input] > 0) {
            if (!setup.input)
                shared_->mostPlayback = std::max(shared_->mostPlayback, shared_->open[0] + 1);
            return -EBUSY;
        }
    }
    if (!rates.empty() && std::find(rates.begin(), rates.end(), setup.rate) == rates.end())
        return -EINVAL;
    setup.wide = setup.bits == 8 && !acceptsU8;
    // What a card grants for the layer's 100 ms / 25 ms playback and 500 ms / 100 ms capture.
    setup.bufferFrames = setup.input ? setup.rate / 2 : setup.rate / 10;
    setup.periodFrames = setup.input ? setup.rate / 10 : setup.rate / 40;
    setup.selfPaced = true;
    {
        std::lock_guard lk(shared_->m);
        shared_->threads = threads;
    }
    out = std::make_unique<SimPcm>(*this, setup);
    return 0;
}

ScopedSimulatedCard::ScopedSimulatedCard()
{
    auto card = std::make_unique<SimulatedCard>();
    card_ = card.get();
    audio_ = makeAlsaWaveAudio(std::move(card));
    installWaveAudio(audio_.get());
}

ScopedSimulatedCard::~ScopedSimulatedCard()
{
    installWaveAudio(nullptr);
    audio_.reset();
}

} // namespace platform
