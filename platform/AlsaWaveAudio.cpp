// The sound-card layer on ALSA: one thread per open device, which only moves samples and posts
// the device's messages to the window thread.
#include "platform/WaveAudio.h"
#include "platform/WaveQueue.h"

#include <alsa/asoundlib.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

namespace {

using Steady = std::chrono::steady_clock;

struct DeviceName {
    std::string pcm;   // what snd_pcm_open takes
    std::string shown; // what the operator sees
};

// PCM names ALSA offers for one direction, in its own order.
std::vector<DeviceName> listPcms(bool input)
{
    std::vector<DeviceName> out;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints)
        return out;
    for (void** h = hints; *h; ++h) {
        char* name = snd_device_name_get_hint(*h, "NAME");
        char* desc = snd_device_name_get_hint(*h, "DESC");
        char* ioid = snd_device_name_get_hint(*h, "IOID");
        const bool fits = !ioid || std::string(ioid) == (input ? "Input" : "Output");
        if (name && fits) {
            std::string n = name;
            if (n.rfind("surround", 0) != 0 && n.rfind("iec958", 0) != 0) {
                // A card's PCMs read "card name, device (pcm)"; plugins keep their own name.
                std::string shown = n;
                if (desc && n.find(':') != std::string::npos) {
                    std::string d = desc;
                    shown = d.substr(0, d.find('\n')) + " (" + n + ")";
                }
                out.push_back({n, shown.substr(0, 32)});
            }
        }
        free(name);
        free(desc);
        free(ioid);
    }
    snd_device_name_free_hint(hints);
    return out;
}

int alsaToResult(int err)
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

// Opens name with the format; when the card has no 8-bit unsigned, 16-bit is used and converted.
int openPcm(const std::string& name, bool input, const WaveFormat& fmt, snd_pcm_t*& pcm, bool& convert16)
{
    convert16 = false;
    const auto stream = input ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
    int err = snd_pcm_open(&pcm, name.c_str(), stream, 0);
    if (err < 0)
        return err;
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    snd_pcm_hw_params_any(pcm, hw);
    snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
    snd_pcm_format_t want = fmt.bitsPerSample == 16 ? SND_PCM_FORMAT_S16_LE : SND_PCM_FORMAT_U8;
    if (snd_pcm_hw_params_set_format(pcm, hw, want) < 0) {
        if (want != SND_PCM_FORMAT_U8 || snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE) < 0) {
            snd_pcm_close(pcm);
            return -EINVAL;
        }
        convert16 = true;
    }
    unsigned rate = fmt.samplesPerSec;
    if ((err = snd_pcm_hw_params_set_channels(pcm, hw, fmt.channels)) < 0
        || (err = snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr)) < 0) {
        snd_pcm_close(pcm);
        return err;
    }
    unsigned bufferUs = 250000, periodUs = 10000;
    snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &bufferUs, nullptr);
    snd_pcm_hw_params_set_period_time_near(pcm, hw, &periodUs, nullptr);
    if ((err = snd_pcm_hw_params(pcm, hw)) < 0) {
        snd_pcm_close(pcm);
        return err;
    }
    return 0;
}

// Posts fn to the window thread; dropped once the device is gone.
template <class Fn>
void postTo(QObject* guard, Fn fn)
{
    QMetaObject::invokeMethod(guard, [g = QPointer<QObject>(guard), fn = std::move(fn)] { if (g) fn(); },
                              Qt::QueuedConnection);
}

// Shared by both directions: the buffer queue, the thread and the pacing of a device that
// does not pace itself (ALSA's null and file plugins hand over samples at once).
class AlsaDevice {
protected:
    AlsaDevice(snd_pcm_t* pcm, const WaveFormat& fmt, bool convert16, WaveEvents* ev)
        : pcm_(pcm), fmt_(fmt), convert16_(convert16), ev_(ev), guard_(new QObject)
    {
        if (QCoreApplication::instance())
            guard_->moveToThread(QCoreApplication::instance()->thread());
        frameBytes_ = std::max<std::uint32_t>(1, fmt.blockAlign);
    }
    ~AlsaDevice()
    {
        {
            std::lock_guard lk(m_);
            quit_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable())
            thread_.join();
        if (pcm_)
            snd_pcm_close(pcm_);
        // Gone at once, with the messages still queued for it: none may reach the owner with a
        // device that no longer exists (a new one could even stand at the same address).
        if (guard_->thread() == QThread::currentThread())
            delete guard_;
        else
            guard_->deleteLater();
    }

    int unprepareBuffer(WaveBuffer* b)
    {
        std::lock_guard lk(m_);
        return wavequeue::unprepare(b);
    }
    // Marks the device closed and posts closed(); refused while buffers are queued.
    template <class Closed>
    int closeDevice(Closed closed)
    {
        std::lock_guard lk(m_);
        if (int r = wavequeue::mayClose(closed_, queue_.empty())) return r;
        closed_ = true;
        postTo(guard_, std::move(closed));
        return AudioOk;
    }
    // Takes the front buffer off the queue, done, with filled_ bytes.
    WaveBuffer* takeFrontLocked()
    {
        WaveBuffer* b = queue_.front();
        queue_.pop_front();
        filled_ = 0;
        wavequeue::markDone(b);
        return b;
    }

    // Counts frames more moved and waits until the stream time they reach.
    void pace(std::uint64_t frames)
    {
        paced_ += frames;
        const auto due = t0_ + std::chrono::microseconds(paced_ * 1000000ull / std::max<std::uint32_t>(1, fmt_.samplesPerSec));
        const auto now = Steady::now();
        if (due > now + std::chrono::milliseconds(2))
            std::this_thread::sleep_until(due);
        else if (now - due > std::chrono::milliseconds(500)) {
            // Far behind (the card stalled or we were stopped): start counting afresh.
            t0_ = now;
            paced_ = 0;
        }
    }

    snd_pcm_t* pcm_;
    WaveFormat fmt_;
    bool convert16_;
    WaveEvents* ev_;
    std::uint32_t frameBytes_;
    QObject* guard_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<WaveBuffer*> queue_;
    std::uint32_t filled_ = 0;  // bytes of the front buffer done
    bool running_ = false, quit_ = false, closed_ = false;
    std::thread thread_;
    Steady::time_point t0_;
    std::uint64_t paced_ = 0;
};

class AlsaIn final : public WaveInDevice, AlsaDevice {
public:
    AlsaIn(snd_pcm_t* pcm, const WaveFormat& fmt, bool convert16, WaveEvents* ev)
        : AlsaDevice(pcm, fmt, convert16, ev)
    {
        thread_ = std::thread([this] { loop(); });
        postTo(guard_, [ev, self = this] { ev->waveInOpened(self); });
    }

    int prepare(WaveBuffer* b) override { return wavequeue::prepare(b); }
    int unprepare(WaveBuffer* b) override { return unprepareBuffer(b); }
    int addBuffer(WaveBuffer* b) override
    {
        std::lock_guard lk(m_);
        if (int r = wavequeue::admit(b, closed_)) return r;
        b->bytesRecorded = 0;
        queue_.push_back(b);
        cv_.notify_all();
        return AudioOk;
    }
    int start() override
    {
        std::lock_guard lk(m_);
        if (closed_) return AudioInvalidHandle;
        if (!running_) {
            snd_pcm_prepare(pcm_);
            snd_pcm_start(pcm_);
            running_ = true;
            t0_ = Steady::now();
            paced_ = 0;
        }
        cv_.notify_all();
        return AudioOk;
    }
    int stop() override
    {
        std::unique_lock lk(m_);
        stopLocked(lk, false);
        return AudioOk;
    }
    int reset() override
    {
        std::unique_lock lk(m_);
        stopLocked(lk, true);
        return AudioOk;
    }
    int close() override
    {
        return closeDevice([ev = ev_, self = this] { ev->waveInClosed(self); });
    }

private:
    void stopLocked(std::unique_lock<std::mutex>& lk, bool all)
    {
        // Wait for the thread to leave its read, so no buffer is written behind our back.
        running_ = false;
        cv_.wait(lk, [this] { return !inRead_; });
        if (snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING)
            snd_pcm_drop(pcm_);
        if (!queue_.empty() && filled_ > 0)
            giveBackLocked();
        while (all && !queue_.empty())
            giveBackLocked();
    }
    void giveBackLocked()
    {
        queue_.front()->bytesRecorded = filled_;
        WaveBuffer* b = takeFrontLocked();
        postTo(guard_, [ev = ev_, self = this, b] { ev->waveInData(self, b); });
    }
    void loop()
    {
        const std::uint32_t chunkFrames = std::max<std::uint32_t>(1, fmt_.samplesPerSec / 100);
        std::vector<std::int16_t> wide;
        std::unique_lock lk(m_);
        while (!quit_) {
            cv_.wait(lk, [this] { return quit_ || (running_ && !queue_.empty()); });
            if (quit_) break;
            WaveBuffer* b = queue_.front();
            const std::uint32_t room = (b->bufferLength - filled_) / frameBytes_;
            const std::uint32_t frames = std::min(room, chunkFrames);
            std::uint8_t* dst = b->data + filled_;
            inRead_ = true;
            lk.unlock();
            snd_pcm_sframes_t got;
            // Some plugins (null) hand back the buffer untouched: it must read as silence.
            if (convert16_) {
                wide.assign(static_cast<std::size_t>(frames) * fmt_.channels, 0);
                got = snd_pcm_readi(pcm_, wide.data(), frames);
                for (snd_pcm_sframes_t i = 0; i < got * fmt_.channels; ++i)
                    dst[i] = static_cast<std::uint8_t>((wide[static_cast<std::size_t>(i)] >> 8) + 128);
            } else {
                std::fill(dst, dst + static_cast<std::size_t>(frames) * frameBytes_, fmt_.bitsPerSample == 8 ? 128 : 0);
                got = snd_pcm_readi(pcm_, dst, frames);
            }
            if (got == -EPIPE || got == -ESTRPIPE || got == -EBADFD) {
                // Overrun: samples are lost, capture goes on.
                snd_pcm_prepare(pcm_);
                snd_pcm_start(pcm_);
                got = 0;
            } else if (got < 0) {
                snd_pcm_recover(pcm_, static_cast<int>(got), 1);
                got = 0;
            }
            if (got > 0)
                pace(static_cast<std::uint64_t>(got));
            lk.lock();
            inRead_ = false;
            cv_.notify_all();
            if (!running_ || queue_.empty() || queue_.front() != b)
                continue;
            filled_ += static_cast<std::uint32_t>(got) * frameBytes_;
            if (filled_ + frameBytes_ > b->bufferLength)
                giveBackLocked();
        }
    }

    bool inRead_ = false;
};

class AlsaOut final : public WaveOutDevice, AlsaDevice {
public:
    AlsaOut(snd_pcm_t* pcm, const WaveFormat& fmt, bool convert16, WaveEvents* ev)
        : AlsaDevice(pcm, fmt, convert16, ev)
    {
        snd_pcm_prepare(pcm_);
        running_ = true;
        t0_ = Steady::now();
        thread_ = std::thread([this] { loop(); });
        postTo(guard_, [ev, self = this] { ev->waveOutOpened(self); });
    }
    int prepare(WaveBuffer* b) override { return wavequeue::prepare(b); }
    int unprepare(WaveBuffer* b) override { return unprepareBuffer(b); }
    int write(WaveBuffer* b) override
    {
        std::lock_guard lk(m_);
        if (int r = wavequeue::admit(b, closed_)) return r;
        if (queue_.empty() && idleSince_ != Steady::time_point{}) {
            t0_ = Steady::now();
            paced_ = 0;
        }
        queue_.push_back(b);
        cv_.notify_all();
        return AudioOk;
    }
    int reset() override
    {
        std::unique_lock lk(m_);
        cv_.wait(lk, [this] { return !inWrite_; });
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
        while (!queue_.empty())
            giveBackLocked();
        return AudioOk;
    }
    int close() override
    {
        return closeDevice([ev = ev_, self = this] { ev->waveOutClosed(self); });
    }

private:
    void giveBackLocked()
    {
        WaveBuffer* b = takeFrontLocked();
        if (queue_.empty())
            idleSince_ = Steady::now();
        postTo(guard_, [ev = ev_, self = this, b] { ev->waveOutDone(self, b); });
    }
    void loop()
    {
        const std::uint32_t chunkFrames = std::max<std::uint32_t>(1, fmt_.samplesPerSec / 100);
        std::vector<std::int16_t> wide;
        std::unique_lock lk(m_);
        while (!quit_) {
            cv_.wait(lk, [this] { return quit_ || !queue_.empty(); });
            if (quit_) break;
            WaveBuffer* b = queue_.front();
            const std::uint32_t frames = std::min((b->bufferLength - filled_) / frameBytes_, chunkFrames);
            const std::uint8_t* src = b->data + filled_;
            inWrite_ = true;
            lk.unlock();
            snd_pcm_sframes_t put = 0;
            if (frames > 0) {
                if (convert16_) {
                    wide.resize(static_cast<std::size_t>(frames) * fmt_.channels);
                    for (std::size_t i = 0; i < wide.size(); ++i)
                        wide[i] = static_cast<std::int16_t>((src[i] - 128) << 8);
                    put = snd_pcm_writei(pcm_, wide.data(), frames);
                } else {
                    put = snd_pcm_writei(pcm_, src, frames);
                }
                if (put < 0) {
                    snd_pcm_recover(pcm_, static_cast<int>(put), 1);
                    put = 0;
                }
                pace(static_cast<std::uint64_t>(put));
            }
            lk.lock();
            inWrite_ = false;
            cv_.notify_all();
            if (queue_.empty() || queue_.front() != b)
                continue;
            filled_ += static_cast<std::uint32_t>(put) * frameBytes_;
            if (frames == 0 || filled_ + frameBytes_ > b->bufferLength)
                giveBackLocked();
        }
    }

    bool inWrite_ = false;
    Steady::time_point idleSince_{};
};

// ALSA prints every failed lookup of its configuration (a machine without a card has many);
// failures reach the operator through the result codes instead.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaWaveAudio final : public WaveAudio {
public:
    AlsaWaveAudio() { snd_lib_error_set_handler(quietAlsa); }
    int inputCount() override { inputs_ = listPcms(true); return static_cast<int>(inputs_.size()); }
    int outputCount() override { outputs_ = listPcms(false); return static_cast<int>(outputs_.size()); }
    int inputName(int index, std::string& name) override { return nameOf(true, index, name); }
    int outputName(int index, std::string& name) override { return nameOf(false, index, name); }

    int openInput(int device, const WaveFormat& fmt, WaveEvents* events, std::unique_ptr<WaveInDevice>& out) override
    {
        snd_pcm_t* pcm = nullptr;
        bool conv = false;
        const int r = openNamed(device, true, fmt, pcm, conv);
        if (r != AudioOk) return r;
        out = std::make_unique<AlsaIn>(pcm, fmt, conv, events);
        return AudioOk;
    }
    int openOutput(int device, const WaveFormat& fmt, WaveEvents* events, std::unique_ptr<WaveOutDevice>& out) override
    {
        snd_pcm_t* pcm = nullptr;
        bool conv = false;
        const int r = openNamed(device, false, fmt, pcm, conv);
        if (r != AudioOk) return r;
        out = std::make_unique<AlsaOut>(pcm, fmt, conv, events);
        return AudioOk;
    }

private:
    // The list last counted, or a fresh one when none was.
    std::vector<DeviceName>& listed(bool input)
    {
        auto& list = input ? inputs_ : outputs_;
        if (list.empty())
            list = listPcms(input);
        return list;
    }
    int nameOf(bool input, int index, std::string& name)
    {
        const auto& list = listed(input);
        if (index < 0 || index >= static_cast<int>(list.size())) return AudioBadDevice;
        name = list[static_cast<std::size_t>(index)].shown;
        return AudioOk;
    }
    int openNamed(int device, bool input, const WaveFormat& fmt, snd_pcm_t*& pcm, bool& conv)
    {
        if (fmt.formatTag != 1 || (fmt.bitsPerSample != 8 && fmt.bitsPerSample != 16) || fmt.channels < 1
            || fmt.channels > 2 || fmt.samplesPerSec == 0)
            return AudioBadFormat;
        std::string name;
        if (device == -1) {
            name = "default";
        } else {
            const auto& list = listed(input);
            if (device < 0 || device >= static_cast<int>(list.size())) return AudioBadDevice;
            name = list[static_cast<std::size_t>(device)].pcm;
        }
        int err = openPcm(name, input, fmt, pcm, conv);
        // A machine without a sound card has no "default" at all: its default is the null device.
        if (err == -ENOENT && device == -1)
            err = openPcm("null", input, fmt, pcm, conv);
        return err < 0 ? alsaToResult(err) : AudioOk;
    }

    std::vector<DeviceName> inputs_, outputs_;
};

} // namespace

std::unique_ptr<WaveAudio> makeAlsaWaveAudio() { return std::make_unique<AlsaWaveAudio>(); }

} // namespace platform
