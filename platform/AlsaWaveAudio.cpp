// The sound-card layer on ALSA. Each open device has a stream: a service that moves samples
// between the caller's queued buffers and the device without ever blocking, run by a thread of
// its own that waits only in the device's wait(). The window thread queues buffers and asks for
// starts, stops and drops; what it waits for from the stream is bounded, so a device that hangs
// in a call never holds the window.
#include "platform/AlsaPcm.h"
#include "platform/WaveAudio.h"
#include "platform/WaveQueue.h"

#include <alsa/asoundlib.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

namespace {

using Steady = std::chrono::steady_clock;

// How long the window thread waits for a stream to take a stop, a drop or its end.
constexpr auto kAnswerWait = std::chrono::milliseconds(250);
// A device that moves nothing for this long while it has work has failed.
constexpr int kStallMs = 2000;

int openResult(int err)
{
    switch (-err) {
    case EBUSY: return AudioAllocated;
    case ENOENT:
    case ENODEV: return AudioBadDevice;
    case ENOMEM: return AudioNoMemory;
    case EINVAL: return AudioBadFormat;
    default: return AudioError;
    }
}

// A device gone from under the stream (unplugged) says so; every other failure is unspecified.
int failureResult(long err)
{
    switch (-err) {
    case ENODEV:
    case ENXIO:
    case ENOENT:
    case EBADFD:
    case EIO: return AudioNoDriver;
    default: return AudioError;
    }
}

// Posts fn to the window thread; dropped once the device is gone.
template <class Fn>
void postTo(QObject* guard, Fn fn)
{
    QMetaObject::invokeMethod(guard, [g = QPointer<QObject>(guard), fn = std::move(fn)] { if (g) fn(); },
                              Qt::QueuedConnection);
}

// What the device object and the stream's service share. The window thread touches the queue
// and the requests under the lock; the service alone calls the device.
class Stream {
public:
    Stream(std::unique_ptr<Pcm> pcm, const PcmSetup& setup, const WaveFormat& fmt, WaveEvents* ev)
        : pcm_(std::move(pcm)), setup_(setup), ev_(ev), guard_(new QObject)
    {
        if (QCoreApplication::instance())
            guard_->moveToThread(QCoreApplication::instance()->thread());
        frameBytes_ = std::max<std::uint32_t>(1, fmt.blockAlign);
        deviceFrameBytes_ = setup_.channels * (setup_.wide || setup_.bits == 16 ? 2 : 1);
        chunkFrames_ = std::max<unsigned long>(setup_.periodFrames, setup_.bufferFrames);
        if (chunkFrames_ == 0)
            chunkFrames_ = setup_.rate / 10 + 1;
        scratch_.resize(chunkFrames_ * deviceFrameBytes_);
        silence_ = fmt.bitsPerSample == 8 && !setup_.wide ? 128 : 0;
    }

    // Starts the service on its thread, or hands it to a device that runs it.
    void run(const std::shared_ptr<Stream>& self)
    {
        PcmService service = [self] { return self->service(); };
        if (pcm_->drive(service)) {
            driven_ = true;
            return;
        }
        thread_ = std::thread([self] {
            for (;;) {
                const PcmWait w = self->service();
                if (w.quit)
                    break;
                self->pcm_->wait(w.timeoutMs, w.device);
            }
        });
    }

    // ---- window side ----

    void setOwner(WaveInDevice* in, WaveOutDevice* out)
    {
        inDev_ = in;
        outDev_ = out;
    }
    void postOpened()
    {
        std::lock_guard lk(m_);
        if (inDev_)
            postTo(guard_, [ev = ev_, d = inDev_] { ev->waveInOpened(d); });
        else
            postTo(guard_, [ev = ev_, d = outDev_] { ev->waveOutOpened(d); });
    }
    int queue(WaveBuffer* b)
    {
        {
            std::lock_guard lk(m_);
            if (failCode_ && !closed_) return failCode_;
            if (int r = wavequeue::admit(b, closed_)) return r;
            if (inDev_)
                b->bytesRecorded = 0;
            queue_.push_back(b);
        }
        pcm_->wake();
        return AudioOk;
    }
    int unprepare(WaveBuffer* b)
    {
        std::lock_guard lk(m_);
        return wavequeue::unprepare(b);
    }
    int startInput()
    {
        {
            std::lock_guard lk(m_);
            if (closed_) return AudioInvalidHandle;
            if (failCode_) return failCode_;
            if (started_) return AudioOk;
            started_ = true;
            wantStart_ = true;
            ++asked_;
        }
        pcm_->wake();
        return AudioOk;
    }
    // Stops capture: once the service has taken the stop (or the wait ran out) the buffer being
    // filled comes back with what it holds, and with `all` every other one too.
    void stopInput(bool all)
    {
        {
            std::unique_lock lk(m_);
            started_ = false;
            wantStop_ = true;
            ask(lk);
            ++generation_;
            if (!queue_.empty() && (filled_ > 0 || all))
                giveBackFront();
            while (all && !queue_.empty())
                giveBackFront();
        }
    }
    // Drops what the device holds and hands every queued buffer back, in order.
    void dropOutput()
    {
        std::unique_lock lk(m_);
        // Every buffer is back, heard: the device's last samples are left to sound.
        if (queue_.empty())
            return;
        // The queue goes first, so that nothing the service took from it before can still be
        // written after the drop.
        ++generation_;
        while (!queue_.empty())
            giveBackFront();
        writeIndex_ = 0;
        filled_ = 0;
        wantDrop_ = true;
        ask(lk);
    }
    // A closed device is released at once: a card's own device opens only once, and the next
    // play must find it free.
    int close()
    {
        std::unique_lock lk(m_);
        if (int r = wavequeue::mayClose(closed_, queue_.empty())) return r;
        closed_ = true;
        if (inDev_)
            postTo(guard_, [ev = ev_, d = inDev_] { ev->waveInClosed(d); });
        else
            postTo(guard_, [ev = ev_, d = outDev_] { ev->waveOutClosed(d); });
        release(lk);
        return AudioOk;
    }
    // The device object goes: the service ends and closes the device, unless a close did.
    void end()
    {
        {
            std::unique_lock lk(m_);
            release(lk);
            if (thread_.joinable())
                thread_.detach();
            // A call that hangs may still return after the owner is gone: the service must
            // find none of the owner's buffers, nor the owner, to reach.
            cutOff();
            if (guard_->thread() == QThread::currentThread())
                delete guard_;
            else
                guard_->deleteLater();
            guard_ = nullptr;
        }
    }
    int xruns() const { return xruns_.load(); }

    // ---- the service ----

    PcmWait service() { return setup_.input ? serviceInput() : serviceOutput(); }

private:
    // Ends the service, which closes the device; a thread that does not come back in time is
    // left to end by itself, with nothing of the caller's left to touch.
    void release(std::unique_lock<std::mutex>& lk)
    {
        quit_ = true;
        lk.unlock();
        pcm_->wake();
        lk.lock();
        if (!hung_)
            answered_.wait_for(lk, kAnswerWait, [this] { return finished_; });
        if (finished_ && thread_.joinable())
            thread_.join();
    }
    // Passes the requests to the service and waits, bounded, until it has taken them.
    void ask(std::unique_lock<std::mutex>& lk)
    {
        const auto n = ++asked_;
        lk.unlock();
        pcm_->wake();
        lk.lock();
        if (hung_ || finished_)
            return;
        if (!answered_.wait_for(lk, kAnswerWait, [&] { return done_ >= n || finished_; }))
            hung_ = true;  // no more waiting on it; its answer still clears the mark
    }
    // Under the lock, on the window side: the buffers still queued are the owner's again, the
    // service's next look at the queue (its generation moved) finds nothing.
    void cutOff()
    {
        ++generation_;
        for (WaveBuffer* b : queue_)
            wavequeue::markDone(b);
        queue_.clear();
        ends_.clear();
        writeIndex_ = 0;
        filled_ = 0;
        ev_ = nullptr;
    }
    void giveBackFront()
    {
        WaveBuffer* b = queue_.front();
        queue_.pop_front();
        if (inDev_) {
            b->bytesRecorded = filled_;
            filled_ = 0;
        }
        if (writeIndex_ > 0)
            --writeIndex_;
        if (!ends_.empty())
            ends_.pop_front();
        wavequeue::markDone(b);
        if (quit_)
            return;
        if (inDev_)
            postTo(guard_, [ev = ev_, d = inDev_, b] { ev->waveInData(d, b); });
        else
            postTo(guard_, [ev = ev_, d = outDev_, b] { ev->waveOutDone(d, b); });
    }

    struct Requests {
        bool start = false, stop = false, drop = false, quit = false;
        std::uint64_t seq = 0;
    };
    Requests takeRequests()
    {
        std::lock_guard lk(m_);
        Requests r{wantStart_, wantStop_, wantDrop_, quit_, asked_};
        wantStart_ = wantStop_ = wantDrop_ = false;
        return r;
    }
    void answer(std::uint64_t seq)
    {
        std::lock_guard lk(m_);
        done_ = seq;
        hung_ = false;
        answered_.notify_all();
    }
    PcmWait finish()
    {
        if (!failed_) {
            bool tail;
            {
                std::lock_guard lk(m_);
                tail = tail_ && queue_.empty() && !setup_.input && setup_.selfPaced && !driven_;
            }
            // What the device reported heard may still be sounding (a sound server's latency is
            // an estimate): it plays out, within a bound, before the device closes.
            for (int i = 0; tail && i < 50; ++i) {
                const long d = pcm_->delay();
                if (d <= 0 || pcm_->state() != PcmState::Running)
                    break;
                pcm_->wait(10, false);
            }
            pcm_->drop();
        }
        pcm_->close();
        std::lock_guard lk(m_);
        finished_ = true;
        answered_.notify_all();
        return {0, false, true};
    }
    // The device cannot go on: the owner hears it, then gets every buffer back.
    void fail(long err)
    {
        failed_ = true;
        std::lock_guard lk(m_);
        failCode_ = failureResult(err);
        ++generation_;
        if (!quit_) {
            if (inDev_)
                postTo(guard_, [ev = ev_, d = inDev_, c = failCode_] { ev->waveInFailed(d, c); });
            else
                postTo(guard_, [ev = ev_, d = outDev_, c = failCode_] { ev->waveOutFailed(d, c); });
        }
        while (!queue_.empty())
            giveBackFront();
        writeIndex_ = 0;
        filled_ = 0;
    }
    // Mends an underrun, an overrun or a suspend; false when the device will not come back.
    bool recover(long err)
    {
        if (err == -EPIPE || err == -ESTRPIPE) {
            if (pcm_->prepare() < 0)
                return false;
            if (setup_.input && pcm_->start() < 0)
                return false;
            return true;
        }
        return false;
    }
    int msFor(std::uint64_t frames) const
    {
        return static_cast<int>((frames * 1000 + setup_.rate - 1) / std::max(1u, setup_.rate));
    }
    std::uint64_t framesSince(Steady::time_point t0) const
    {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - t0).count();
        return static_cast<std::uint64_t>(std::max<long long>(0, us)) * setup_.rate / 1000000;
    }
    // True once a device that paces itself has had work and moved nothing for too long.
    bool stalled(bool moved, bool pending)
    {
        const std::int64_t now = pcm_->clockMs();
        if (moved || !pending || !setup_.selfPaced || lastMoveMs_ < 0) {
            lastMoveMs_ = now;
            return false;
        }
        return now - lastMoveMs_ > kStallMs;
    }

    // ---- playback ----

    // How far the device has played, in frames written since the open.
    bool played(std::uint64_t& out, bool pending)
    {
        // Dropped and not prepared yet: all that was written is gone, nothing more to hear.
        if (dropped_) {
            out = written_;
            return true;
        }
        if (!setup_.selfPaced) {
            out = std::min(written_, paceBase_ + framesSince(paceStart_));
            return true;
        }
        long d = pcm_->delay();
        if (d == -EPIPE || pcm_->state() == PcmState::Xrun) {
            // Ran dry: an underrun when samples were still waiting, else the end of a play.
            if (pending)
                ++xruns_;
            if (!recover(-EPIPE)) {
                fail(-EPIPE);
                return false;
            }
            d = 0;
        } else if (d == -ESTRPIPE) {
            if (!recover(d)) {
                fail(d);
                return false;
            }
            d = 0;
        } else if (d < 0 && pcm_->state() == PcmState::Prepared) {
            // Not started yet, nothing heard since the last look: a sound server's stream that is
            // still being set up cannot tell its delay. A dead device fails its next write, or
            // stalls.
            out = std::min(lastHeard_, written_);
            return true;
        } else if (d < 0) {
            fail(d);
            return false;
        }
        out = written_ - std::min<std::uint64_t>(written_, static_cast<std::uint64_t>(d));
        return true;
    }

    PcmWait serviceOutput()
    {
        const Requests rq = takeRequests();
        if (rq.quit)
            return finish();
        if (rq.drop && !failed_) {
            tail_ = false;
            // Prepared again only for samples to come: a stop is mostly followed by the close,
            // and a sound server makes a new stream at each prepare.
            pcm_->drop();
            dropped_ = true;
            paceBase_ = written_;
            paceStart_ = Steady::now();
        }
        answer(rq.seq);
        if (failed_)
            return {};

        std::uint64_t gen;
        bool unwritten;
        {
            std::lock_guard lk(m_);
            gen = generation_;
            unwritten = writeIndex_ < queue_.size();
        }
        if (!setup_.selfPaced && unwritten && paceIdle_) {
            // A paced device that ran out starts counting afresh where the new samples begin.
            paceIdle_ = false;
            paceBase_ = written_;
            paceStart_ = Steady::now();
        }
        std::uint64_t heard = 0;
        if (!played(heard, unwritten))
            return {};

        // Buffers heard to their end go back; then the next samples are taken.
        unsigned long frames = 0;
        std::uint64_t nextEnd = 0;
        {
            std::lock_guard lk(m_);
            if (generation_ != gen)
                return {0, false, false};
            markWrittenBuffers();
            while (!ends_.empty() && ends_.front() <= heard)
                giveBackFront();
            unwritten = writeIndex_ < queue_.size();
            std::uint64_t room = chunkFrames_;
            if (!setup_.selfPaced) {
                const std::uint64_t ahead = written_ - heard;
                room = ahead >= setup_.bufferFrames ? 0 : setup_.bufferFrames - ahead;
            }
            if (unwritten && room > 0)
                frames = copyOut(std::min<std::uint64_t>(room, chunkFrames_));
            nextEnd = ends_.empty() ? 0 : ends_.front();
        }

        bool moved = false;
        if (frames > 0 && dropped_) {
            if (pcm_->prepare() < 0) {
                fail(-EIO);
                return {};
            }
            dropped_ = false;
        }
        if (frames > 0) {
            const long put = pcm_->writei(scratch_.data(), frames);
            if (put >= 0) {
                tail_ = tail_ || put > 0;
                written_ += static_cast<std::uint64_t>(put);
                moved = put > 0;
                advanceWritten(gen, static_cast<std::uint64_t>(put));
            } else if (put == -EPIPE || put == -ESTRPIPE) {
                ++xruns_;
                if (!recover(put)) {
                    fail(put);
                    return {};
                }
                moved = true;  // tried again at once
            } else if (put != -EAGAIN) {
                fail(put);
                return {};
            }
        }
        {
            std::lock_guard lk(m_);
            unwritten = writeIndex_ < queue_.size();
            if (!queue_.empty() && ends_.size() == queue_.size())
                nextEnd = ends_.front();
        }
        // All there is sits in the device: it must play even below its start threshold.
        if (setup_.selfPaced && !unwritten && written_ > heard && pcm_->state() == PcmState::Prepared)
            pcm_->start();
        if (!setup_.selfPaced && !unwritten && heard >= written_)
            paceIdle_ = true;

        PcmWait w;
        if (moved && unwritten)
            w = {0, false, false};
        else if (unwritten)
            w = setup_.selfPaced ? PcmWait{100, true, false}
                                 : PcmWait{std::max(1, msFor(setup_.periodFrames)), false, false};
        else if (nextEnd > heard)
            w = {std::clamp(msFor(nextEnd - heard), 1, 100), false, false};
        else
            w = {-1, false, false};
        if (heard != lastHeard_)
            moved = true;
        lastHeard_ = heard;
        if (stalled(moved, unwritten || nextEnd > heard)) {
            fail(-EIO);
            return {};
        }
        return w;
    }
    // Copies the next samples (in the device's format) into the scratch; under the lock.
    unsigned long copyOut(std::uint64_t maxFrames)
    {
        unsigned long frames = 0;
        std::size_t index = writeIndex_;
        std::uint32_t offset = filled_;
        std::uint8_t* dst = scratch_.data();
        if (index < queue_.size()) {
            const WaveBuffer* b = queue_[index];
            const std::uint32_t usable = b->bufferLength - b->bufferLength % frameBytes_;
            const std::uint64_t left = offset < usable ? (usable - offset) / frameBytes_ : 0;
            // One buffer at a time, so that each one's end is known exactly.
            frames = static_cast<unsigned long>(std::min<std::uint64_t>(left, maxFrames));
            const std::uint8_t* src = b->data + offset;
            if (setup_.wide) {
                auto* wide = reinterpret_cast<std::int16_t*>(dst);
                for (std::size_t i = 0; i < frames * setup_.channels; ++i)
                    wide[i] = static_cast<std::int16_t>((src[i] - 128) << 8);
            } else {
                std::copy(src, src + frames * frameBytes_, dst);
            }
        }
        return frames;
    }
    void advanceWritten(std::uint64_t gen, std::uint64_t frames)
    {
        std::lock_guard lk(m_);
        if (generation_ != gen)
            return;
        filled_ += static_cast<std::uint32_t>(frames * frameBytes_);
        markWrittenBuffers();
    }
    // Buffers written to their end are known by the stream position at which they are heard.
    void markWrittenBuffers()
    {
        while (writeIndex_ < queue_.size()) {
            const WaveBuffer* b = queue_[writeIndex_];
            const std::uint32_t usable = b->bufferLength - b->bufferLength % frameBytes_;
            if (filled_ < usable)
                break;
            ends_.push_back(written_);
            ++writeIndex_;
            filled_ = 0;
        }
    }

    // ---- capture ----

    PcmWait serviceInput()
    {
        const Requests rq = takeRequests();
        if (rq.quit)
            return finish();
        if (!failed_) {
            if (rq.stop) {
                if (!setup_.selfPaced && running_)
                    readDue();
                pcm_->drop();
                running_ = false;
            }
            if (rq.start) {
                if (pcm_->prepare() < 0 || pcm_->start() < 0)
                    fail(-EIO);
                else {
                    running_ = true;
                    paceStart_ = Steady::now();
                    readSoFar_ = 0;
                }
            }
        }
        answer(rq.seq);
        if (failed_ || !running_)
            return {};

        std::uint64_t gen;
        {
            std::lock_guard lk(m_);
            gen = generation_;
        }
        unsigned long frames = chunkFrames_;
        if (!setup_.selfPaced) {
            const std::uint64_t due = framesSince(paceStart_) - std::min(readSoFar_, framesSince(paceStart_));
            if (due < setup_.periodFrames) {
                std::lock_guard lk(m_);
                // Wakes when the buffer being filled can be completed.
                std::uint64_t want = setup_.periodFrames;
                if (!queue_.empty())
                    want = std::max<std::uint64_t>(want, (queue_.front()->bufferLength - filled_) / frameBytes_);
                return {std::clamp(msFor(want - due), 1, 250), false, false};
            }
            frames = static_cast<unsigned long>(std::min<std::uint64_t>(due, chunkFrames_));
        }
        // Some plugins (null) hand back the buffer untouched: it must read as silence.
        if (!setup_.selfPaced)
            std::fill(scratch_.begin(), scratch_.begin() + static_cast<long>(frames * deviceFrameBytes_), silence_);
        const long got = pcm_->readi(scratch_.data(), frames);
        if (got >= 0) {
            readSoFar_ += static_cast<std::uint64_t>(got);
            deliver(gen, static_cast<unsigned long>(got));
            if (got > 0) {
                stalled(true, true);
                return {0, false, false};
            }
        } else if (got == -EPIPE || got == -ESTRPIPE) {
            ++xruns_;
            if (!recover(got)) {
                fail(got);
                return {};
            }
            stalled(true, true);  // a device that overran is running, however late its reader
            return {0, false, false};
        } else if (got != -EAGAIN) {
            fail(got);
            return {};
        }
        if (stalled(false, true)) {
            fail(-EIO);
            return {};
        }
        return {250, true, false};
    }
    // A paced device gives what its time has brought so far.
    void readDue()
    {
        std::uint64_t gen;
        {
            std::lock_guard lk(m_);
            gen = generation_;
        }
        const std::uint64_t now = framesSince(paceStart_);
        while (readSoFar_ < now) {
            const auto frames = static_cast<unsigned long>(std::min<std::uint64_t>(now - readSoFar_, chunkFrames_));
            std::fill(scratch_.begin(), scratch_.begin() + static_cast<long>(frames * deviceFrameBytes_), silence_);
            const long got = pcm_->readi(scratch_.data(), frames);
            if (got <= 0)
                break;
            readSoFar_ += static_cast<std::uint64_t>(got);
            deliver(gen, static_cast<unsigned long>(got));
        }
    }
    // Spreads what was read over the queued buffers; with none queued the samples are lost.
    void deliver(std::uint64_t gen, unsigned long frames)
    {
        std::lock_guard lk(m_);
        if (generation_ != gen)
            return;
        const std::uint8_t* src = scratch_.data();
        while (frames > 0 && !queue_.empty()) {
            WaveBuffer* b = queue_.front();
            const std::uint32_t room = (b->bufferLength - filled_) / frameBytes_;
            const auto n = static_cast<unsigned long>(std::min<std::uint64_t>(room, frames));
            std::uint8_t* dst = b->data + filled_;
            if (setup_.wide) {
                const auto* wide = reinterpret_cast<const std::int16_t*>(src);
                for (std::size_t i = 0; i < n * setup_.channels; ++i)
                    dst[i] = static_cast<std::uint8_t>((wide[i] >> 8) + 128);
            } else {
                std::copy(src, src + n * frameBytes_, dst);
            }
            src += n * deviceFrameBytes_;
            frames -= n;
            filled_ += n * frameBytes_;
            if (filled_ + frameBytes_ > b->bufferLength)
                giveBackFront();
        }
    }

    std::unique_ptr<Pcm> pcm_;
    PcmSetup setup_;
    WaveEvents* ev_;
    QObject* guard_;
    WaveInDevice* inDev_ = nullptr;
    WaveOutDevice* outDev_ = nullptr;
    std::uint32_t frameBytes_ = 1, deviceFrameBytes_ = 1;
    unsigned long chunkFrames_ = 1;
    std::uint8_t silence_ = 0;
    std::thread thread_;

    // Shared, under m_.
    std::mutex m_;
    std::condition_variable answered_;
    std::deque<WaveBuffer*> queue_;
    std::deque<std::uint64_t> ends_;  // playback: where each fully written buffer is heard to its end
    std::size_t writeIndex_ = 0;      // playback: the first buffer not fully written
    std::uint32_t filled_ = 0;        // bytes of that buffer written (playback) or of the front one filled (capture)
    std::uint64_t generation_ = 0;    // a reset or a failure took the queue
    bool wantStart_ = false, wantStop_ = false, wantDrop_ = false, quit_ = false;
    std::uint64_t asked_ = 0, done_ = 0;
    bool started_ = false, closed_ = false, finished_ = false, hung_ = false;
    int failCode_ = AudioOk;
    std::atomic<int> xruns_{0};

    // The service's own.
    std::vector<std::uint8_t> scratch_;
    bool failed_ = false, running_ = false, paceIdle_ = true, tail_ = false, driven_ = false;
    bool dropped_ = false;  // playback dropped, to be prepared before its next write
    std::uint64_t written_ = 0, lastHeard_ = 0, readSoFar_ = 0, paceBase_ = 0;
    Steady::time_point paceStart_ = Steady::now();
    std::int64_t lastMoveMs_ = -1;
};

class AlsaIn final : public WaveInDevice {
public:
    explicit AlsaIn(std::shared_ptr<Stream> s) : s_(std::move(s))
    {
        s_->setOwner(this, nullptr);
        s_->run(s_);
        s_->postOpened();
    }
    ~AlsaIn() override { s_->end(); }
    int prepare(WaveBuffer* b) override { return wavequeue::prepare(b); }
    int unprepare(WaveBuffer* b) override { return s_->unprepare(b); }
    int addBuffer(WaveBuffer* b) override { return s_->queue(b); }
    int start() override { return s_->startInput(); }
    int stop() override
    {
        s_->stopInput(false);
        return AudioOk;
    }
    int reset() override
    {
        s_->stopInput(true);
        return AudioOk;
    }
    int close() override { return s_->close(); }
    int xruns() const override { return s_->xruns(); }

private:
    std::shared_ptr<Stream> s_;
};

class AlsaOut final : public WaveOutDevice {
public:
    explicit AlsaOut(std::shared_ptr<Stream> s) : s_(std::move(s))
    {
        s_->setOwner(nullptr, this);
        s_->run(s_);
        s_->postOpened();
    }
    ~AlsaOut() override { s_->end(); }
    int prepare(WaveBuffer* b) override { return wavequeue::prepare(b); }
    int unprepare(WaveBuffer* b) override { return s_->unprepare(b); }
    int write(WaveBuffer* b) override { return s_->queue(b); }
    int reset() override
    {
        s_->dropOutput();
        return AudioOk;
    }
    int close() override { return s_->close(); }
    int xruns() const override { return s_->xruns(); }

private:
    std::shared_ptr<Stream> s_;
};

// ALSA prints every failed lookup of its configuration (a machine without a card has many);
// failures reach the operator through the result codes instead.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaWaveAudio final : public WaveAudio {
public:
    explicit AlsaWaveAudio(std::unique_ptr<PcmSystem> system) : system_(std::move(system))
    {
        snd_lib_error_set_handler(quietAlsa);
    }
    int inputCount() override { inputs_ = system_->list(true); return static_cast<int>(inputs_.size()); }
    int outputCount() override { outputs_ = system_->list(false); return static_cast<int>(outputs_.size()); }
    int inputName(int index, std::string& name) override { return nameOf(true, index, name); }
    int outputName(int index, std::string& name) override { return nameOf(false, index, name); }

    int openInput(int device, const WaveFormat& fmt, WaveEvents* events, std::unique_ptr<WaveInDevice>& out) override
    {
        std::shared_ptr<Stream> s;
        const int r = openStream(device, true, fmt, events, s);
        if (r != AudioOk) return r;
        out = std::make_unique<AlsaIn>(std::move(s));
        return AudioOk;
    }
    int openOutput(int device, const WaveFormat& fmt, WaveEvents* events, std::unique_ptr<WaveOutDevice>& out) override
    {
        std::shared_ptr<Stream> s;
        const int r = openStream(device, false, fmt, events, s);
        if (r != AudioOk) return r;
        out = std::make_unique<AlsaOut>(std::move(s));
        return AudioOk;
    }

private:
    // The list last counted, or a fresh one when none was.
    std::vector<PcmName>& listed(bool input)
    {
        auto& list = input ? inputs_ : outputs_;
        if (list.empty())
            list = system_->list(input);
        return list;
    }
    int nameOf(bool input, int index, std::string& name)
    {
        const auto& list = listed(input);
        if (index < 0 || index >= static_cast<int>(list.size())) return AudioBadDevice;
        name = list[static_cast<std::size_t>(index)].shown;
        return AudioOk;
    }
    int openStream(int device, bool input, const WaveFormat& fmt, WaveEvents* events, std::shared_ptr<Stream>& out)
    {
        if (fmt.formatTag != 1 || (fmt.bitsPerSample != 8 && fmt.bitsPerSample != 16) || fmt.channels < 1
            || fmt.channels > 2 || fmt.samplesPerSec == 0 || fmt.blockAlign != fmt.channels * fmt.bitsPerSample / 8)
            return AudioBadFormat;
        std::string name;
        if (device == -1) {
            name = "default";
        } else {
            const auto& list = listed(input);
            if (device < 0 || device >= static_cast<int>(list.size())) return AudioBadDevice;
            name = list[static_cast<std::size_t>(device)].pcm;
        }
        PcmSetup setup;
        setup.input = input;
        setup.channels = fmt.channels;
        setup.rate = fmt.samplesPerSec;
        setup.bits = fmt.bitsPerSample;
        std::unique_ptr<Pcm> pcm;
        // No stand-in for a device that is not there: the caller reports it.
        if (const int err = system_->open(name, setup, pcm); err < 0)
            return openResult(err);
        out = std::make_shared<Stream>(std::move(pcm), setup, fmt, events);
        return AudioOk;
    }

    std::unique_ptr<PcmSystem> system_;
    std::vector<PcmName> inputs_, outputs_;
};

} // namespace

std::unique_ptr<WaveAudio> makeAlsaWaveAudio() { return makeAlsaWaveAudio(makeAlsaPcmSystem()); }

std::unique_ptr<WaveAudio> makeAlsaWaveAudio(std::unique_ptr<PcmSystem> system)
{
    return std::make_unique<AlsaWaveAudio>(std::move(system));
}

} // namespace platform
