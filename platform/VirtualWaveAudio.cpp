#include "platform/VirtualWaveAudio.h"

#include "platform/Clock.h"
#include "platform/WaveQueue.h"

#include <algorithm>

namespace platform {

namespace {

// Messages of a device are dropped once it is destroyed, as its owner has let go of it.
using Alive = std::shared_ptr<bool>;

void post(const Alive& alive, std::function<void()> fn)
{
    std::weak_ptr<bool> w = alive;
    clock().callAfter(0, [w, fn = std::move(fn)] {
        if (w.lock())
            fn();
    });
}

// Stream time of a device: due times come from a base and the bytes since, so they never drift.
struct Timeline {
    std::int64_t baseMs = 0;
    std::uint64_t bytes = 0;
    std::uint32_t rate = 88200;
    std::int64_t at(std::uint64_t b) const { return baseMs + static_cast<std::int64_t>(b * 1000 / rate); }
};

class VirtualIn final : public WaveInDevice {
public:
    VirtualIn(VirtualWaveAudio& card, const WaveFormat& fmt, WaveEvents* ev)
        : card_(card), fmt_(fmt), ev_(ev), alive_(std::make_shared<bool>(true))
    {
        tl_.rate = std::max<std::uint32_t>(1, fmt.avgBytesPerSec);
        ++card_.openInputs_;
        ++card_.stats.inputOpens;
        post(alive_, [this] { ev_->waveInOpened(this); });
    }
    ~VirtualIn() override
    {
        cancelFill();
        if (!closed_)
            --card_.openInputs_;
    }
    int prepare(WaveBuffer* b) override
    {
        if (int f = card_.takeFailure("prepare")) return f;
        return wavequeue::prepare(b);
    }
    int unprepare(WaveBuffer* b) override { return wavequeue::unprepare(b); }
    int addBuffer(WaveBuffer* b) override
    {
        if (int f = card_.takeFailure("addBuffer")) return f;
        if (int r = wavequeue::admit(b, closed_)) return r;
        b->bytesRecorded = 0;
        queue_.push_back(b);
        schedule();
        return AudioOk;
    }
    int start() override
    {
        if (int f = card_.takeFailure("start")) return f;
        if (closed_) return AudioInvalidHandle;
        if (!started_) {
            started_ = true;
            tl_ = Timeline{clock().monotonicMs(), 0, tl_.rate};
            schedule();
        }
        return AudioOk;
    }
    int stop() override
    {
        if (!started_) return AudioOk;
        returnFront();
        started_ = false;
        return AudioOk;
    }
    int reset() override
    {
        if (started_) returnFront();
        started_ = false;
        while (!queue_.empty()) giveBack(0);
        return AudioOk;
    }
    int close() override
    {
        if (int r = wavequeue::mayClose(closed_, queue_.empty())) return r;
        closed_ = true;
        --card_.openInputs_;
        ++card_.stats.inputCloses;
        post(alive_, [this] { ev_->waveInClosed(this); });
        return AudioOk;
    }

private:
    void cancelFill()
    {
        if (fillId_) clock().cancel(fillId_);
        fillId_ = 0;
    }
    void schedule()
    {
        if (!started_ || fillId_ || queue_.empty()) return;
        const auto now = clock().monotonicMs();
        if (tl_.at(tl_.bytes) < now)  // the card ran without a buffer: those samples are lost
            tl_ = Timeline{now, 0, tl_.rate};
        fillStartBytes_ = tl_.bytes;
        const auto due = tl_.at(tl_.bytes + queue_.front()->bufferLength);
        fillId_ = clock().callAfter(due - now, [this] {
            fillId_ = 0;
            tl_.bytes += queue_.front()->bufferLength;
            WaveBuffer* b = take(queue_.front()->bufferLength);
            schedule();
            // Last: the owner may close and destroy this device from its handler.
            ev_->waveInData(this, b);
        });
    }
    // The buffer being filled goes back with what the card heard so far.
    void returnFront()
    {
        if (queue_.empty()) return;
        std::uint32_t n = 0;
        if (fillId_) {
            const auto elapsed = std::max<std::int64_t>(0, clock().monotonicMs() - tl_.at(fillStartBytes_));
            n = static_cast<std::uint32_t>(elapsed * tl_.rate / 1000);
            n -= n % std::max<std::uint16_t>(1, fmt_.blockAlign);
            n = std::min(n, queue_.front()->bufferLength);
            tl_.bytes += n;
        }
        cancelFill();
        giveBack(n);
    }
    void giveBack(std::uint32_t bytes)
    {
        WaveBuffer* b = take(bytes);
        post(alive_, [this, b] { ev_->waveInData(this, b); });
    }
    WaveBuffer* take(std::uint32_t bytes)
    {
        WaveBuffer* b = queue_.front();
        queue_.pop_front();
        for (std::uint32_t i = 0; i < bytes; ++i) {
            if (card_.inputStream.empty()) {
                b->data[i] = 128;
            } else {
                b->data[i] = card_.inputStream.front();
                card_.inputStream.pop_front();
            }
        }
        b->bytesRecorded = bytes;
        wavequeue::markDone(b);
        return b;
    }

    VirtualWaveAudio& card_;
    WaveFormat fmt_;
    WaveEvents* ev_;
    Alive alive_;
    std::deque<WaveBuffer*> queue_;
    bool started_ = false, closed_ = false;
    std::uint64_t fillId_ = 0;
    std::uint64_t fillStartBytes_ = 0;
    Timeline tl_;
};

class VirtualOut final : public WaveOutDevice {
public:
    VirtualOut(VirtualWaveAudio& card, const WaveFormat& fmt, WaveEvents* ev)
        : card_(card), ev_(ev), alive_(std::make_shared<bool>(true))
    {
        tl_.rate = std::max<std::uint32_t>(1, fmt.avgBytesPerSec);
        ++card_.openOutputs_;
        ++card_.stats.outputOpens;
        post(alive_, [this] { ev_->waveOutOpened(this); });
    }
    ~VirtualOut() override
    {
        if (playId_) clock().cancel(playId_);
        if (!closed_) --card_.openOutputs_;
    }
    int prepare(WaveBuffer* b) override
    {
        if (int f = card_.takeFailure("prepareOut")) return f;
        return wavequeue::prepare(b);
    }
    int unprepare(WaveBuffer* b) override { return wavequeue::unprepare(b); }
    int write(WaveBuffer* b) override
    {
        if (int f = card_.takeFailure("write")) return f;
        if (int r = wavequeue::admit(b, closed_)) return r;
        queue_.push_back(b);
        playNext();
        return AudioOk;
    }
    int reset() override
    {
        if (playId_) clock().cancel(playId_);
        playId_ = 0;
        while (!queue_.empty()) {
            WaveBuffer* b = takeFront();
            post(alive_, [this, b] { ev_->waveOutDone(this, b); });
        }
        return AudioOk;
    }
    int close() override
    {
        if (int r = wavequeue::mayClose(closed_, queue_.empty())) return r;
        closed_ = true;
        --card_.openOutputs_;
        ++card_.stats.outputCloses;
        post(alive_, [this] { ev_->waveOutClosed(this); });
        return AudioOk;
    }

private:
    WaveBuffer* takeFront()
    {
        WaveBuffer* b = queue_.front();
        queue_.pop_front();
        wavequeue::markDone(b);
        return b;
    }
    void playNext()
    {
        if (playId_ || queue_.empty()) return;
        const auto now = clock().monotonicMs();
        if (tl_.at(tl_.bytes) < now)
            tl_ = Timeline{now, 0, tl_.rate};
        WaveBuffer* b = queue_.front();
        card_.played.push_back({tl_.at(tl_.bytes), std::vector<std::uint8_t>(b->data, b->data + b->bufferLength)});
        tl_.bytes += b->bufferLength;
        playId_ = clock().callAfter(tl_.at(tl_.bytes) - now, [this] {
            playId_ = 0;
            WaveBuffer* done = takeFront();
            playNext();
            ev_->waveOutDone(this, done);
        });
    }

    VirtualWaveAudio& card_;
    WaveEvents* ev_;
    Alive alive_;
    std::deque<WaveBuffer*> queue_;
    bool closed_ = false;
    std::uint64_t playId_ = 0;
    Timeline tl_;
};

} // namespace

std::vector<std::uint8_t> VirtualWaveAudio::playedBytes() const
{
    std::vector<std::uint8_t> all;
    for (const auto& w : played)
        all.insert(all.end(), w.bytes.begin(), w.bytes.end());
    return all;
}

int VirtualWaveAudio::takeFailure(const std::string& call)
{
    auto it = failOnce.find(call);
    if (it == failOnce.end())
        return AudioOk;
    const int code = it->second;
    failOnce.erase(it);
    return code;
}

int VirtualWaveAudio::inputName(int index, std::string& name)
{
    if (index < 0 || index >= inputCount()) return AudioBadDevice;
    name = inputs[static_cast<std::size_t>(index)].substr(0, 32);
    return AudioOk;
}

int VirtualWaveAudio::outputName(int index, std::string& name)
{
    if (index < 0 || index >= outputCount()) return AudioBadDevice;
    name = outputs[static_cast<std::size_t>(index)].substr(0, 32);
    return AudioOk;
}

int VirtualWaveAudio::openInput(int device, const WaveFormat& fmt, WaveEvents* events, std::unique_ptr<WaveInDevice>& out)
{
    if (int f = takeFailure("openInput")) return f;
    if (device < -1 || device >= inputCount()) return AudioBadDevice;
    if (openInputs_ > 0 || openOutputs_ > 0) return AudioAllocated;
    lastInputFormat = fmt;
    out = std::make_unique<VirtualIn>(*this, fmt, events);
    return AudioOk;
}

int VirtualWaveAudio::openOutput(int device, const WaveFormat& fmt, WaveEvents* events, std::unique_ptr<WaveOutDevice>& out)
{
    if (int f = takeFailure("openOutput")) return f;
    if (device < -1 || device >= outputCount()) return AudioBadDevice;
    stats.mostOutputsOpen = std::max(stats.mostOutputsOpen, openOutputs_ + 1);
    if (openOutputs_ > 0) return AudioAllocated;
    lastOutputFormat = fmt;
    out = std::make_unique<VirtualOut>(*this, fmt, events);
    return AudioOk;
}

} // namespace platform
