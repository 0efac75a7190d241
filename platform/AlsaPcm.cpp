// ALSA's PCMs behind the layer's calls: non-blocking, woken through an eventfd beside the
// device's own descriptors.
#include "platform/AlsaPcm.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

class AlsaPcm final : public Pcm {
public:
    explicit AlsaPcm(snd_pcm_t* pcm) : pcm_(pcm), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~AlsaPcm() override
    {
        close();
        if (wake_ >= 0)
            ::close(wake_);
    }
    long writei(const void* data, unsigned long frames) override { return snd_pcm_writei(pcm_, data, frames); }
    long readi(void* data, unsigned long frames) override { return snd_pcm_readi(pcm_, data, frames); }
    long delay() override
    {
        snd_pcm_sframes_t d = 0;
        const int err = snd_pcm_delay(pcm_, &d);
        return err < 0 ? err : d;
    }
    PcmState state() override
    {
        switch (snd_pcm_state(pcm_)) {
        case SND_PCM_STATE_PREPARED: return PcmState::Prepared;
        case SND_PCM_STATE_RUNNING: return PcmState::Running;
        case SND_PCM_STATE_XRUN: return PcmState::Xrun;
        case SND_PCM_STATE_SUSPENDED: return PcmState::Suspended;
        case SND_PCM_STATE_DISCONNECTED: return PcmState::Disconnected;
        default: return PcmState::Other;
        }
    }
    int prepare() override { return snd_pcm_prepare(pcm_); }
    int start() override { return snd_pcm_start(pcm_); }
    int drop() override { return snd_pcm_drop(pcm_); }
    void close() override
    {
        if (pcm_)
            snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }
    void wait(int timeoutMs, bool device) override
    {
        pollfd fds[16];
        int n = 0;
        fds[n++] = {wake_, POLLIN, 0};
        int own = 0;
        if (device && pcm_) {
            own = snd_pcm_poll_descriptors(pcm_, fds + 1, 15);
            n += std::max(0, own);
        }
        if (poll(fds, static_cast<nfds_t>(n), timeoutMs) > 0 && (fds[0].revents & POLLIN)) {
            std::uint64_t v;
            [[maybe_unused]] auto r = ::read(wake_, &v, sizeof v);
        }
    }
    void wake() override
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto r = ::write(wake_, &one, sizeof one);
    }

private:
    snd_pcm_t* pcm_;
    int wake_;
};

// The null and file plugins, however deep in a chain of plugins, take samples at once.
bool pacesItself(snd_pcm_t* pcm)
{
    snd_output_t* out = nullptr;
    if (snd_output_buffer_open(&out) < 0)
        return true;
    snd_pcm_dump(pcm, out);
    char* text = nullptr;
    snd_output_buffer_string(out, &text);
    const std::string dump = text ? text : "";
    snd_output_close(out);
    return dump.find("Null PCM") == std::string::npos && dump.find("File PCM") == std::string::npos;
}

int configure(snd_pcm_t* pcm, PcmSetup& s)
{
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    int err = snd_pcm_hw_params_any(pcm, hw);
    if (err < 0)
        return err;
    if (snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0)
        return -EINVAL;
    s.wide = false;
    if (s.bits == 16) {
        if (snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE) < 0)
            return -EINVAL;
    } else if (snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_U8) < 0) {
        // A card without 8-bit unsigned gets 16-bit, converted by the layer.
        if (snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE) < 0)
            return -EINVAL;
        s.wide = true;
    }
    if (snd_pcm_hw_params_set_channels(pcm, hw, s.channels) < 0)
        return -EINVAL;
    // Only the rate asked for: another one would play off pitch.
    unsigned rate = s.rate;
    if (snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr) < 0 || rate != s.rate)
        return -EINVAL;
    // Playback keeps about 100 ms ahead of the device; capture may wait longer for its reader.
    unsigned bufferUs = s.input ? 500000 : 100000, periodUs = s.input ? 100000 : 25000;
    snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &bufferUs, nullptr);
    snd_pcm_hw_params_set_period_time_near(pcm, hw, &periodUs, nullptr);
    if ((err = snd_pcm_hw_params(pcm, hw)) < 0)
        return err;
    snd_pcm_uframes_t buffer = 0, period = 0;
    snd_pcm_get_params(pcm, &buffer, &period);
    s.bufferFrames = buffer;
    s.periodFrames = std::max<snd_pcm_uframes_t>(1, period);

    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    snd_pcm_sw_params_current(pcm, sw);
    snd_pcm_sw_params_set_avail_min(pcm, sw, period);
    // Playback starts once the buffer is full (or when the layer has nothing more to give).
    snd_pcm_sw_params_set_start_threshold(pcm, sw, s.input ? 1 : buffer);
    snd_pcm_sw_params(pcm, sw);
    s.selfPaced = pacesItself(pcm);
    return 0;
}

class AlsaPcmSystem final : public PcmSystem {
public:
    std::vector<PcmName> list(bool input) override
    {
        std::vector<PcmName> out;
        bool haveNull = false;
        void** hints = nullptr;
        if (snd_device_name_hint(-1, "pcm", &hints) >= 0 && hints) {
            for (void** h = hints; *h; ++h) {
                char* name = snd_device_name_get_hint(*h, "NAME");
                char* desc = snd_device_name_get_hint(*h, "DESC");
                char* ioid = snd_device_name_get_hint(*h, "IOID");
                const bool fits = !ioid || std::string(ioid) == (input ? "Input" : "Output");
                if (name && fits) {
                    const std::string n = name;
                    if (n.rfind("surround", 0) != 0 && n.rfind("iec958", 0) != 0) {
                        // A card's PCMs read "card name, device (pcm)"; plugins keep their own name.
                        std::string shown = n;
                        if (desc && n.find(':') != std::string::npos) {
                            const std::string d = desc;
                            shown = d.substr(0, d.find('\n')) + " (" + n + ")";
                        }
                        haveNull |= n == "null";
                        out.push_back({n, shown.substr(0, 32)});
                    }
                }
                free(name);
                free(desc);
                free(ioid);
            }
            snd_device_name_free_hint(hints);
        }
        // Whoever runs without a card chooses it like any other device.
        if (!haveNull)
            out.push_back({"null", "null"});
        return out;
    }
    int open(const std::string& name, PcmSetup& setup, std::unique_ptr<Pcm>& out) override
    {
        snd_pcm_t* pcm = nullptr;
        int err = snd_pcm_open(&pcm, name.c_str(), setup.input ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK,
                               SND_PCM_NONBLOCK);
        if (err < 0)
            return err;
        if ((err = configure(pcm, setup)) < 0) {
            snd_pcm_close(pcm);
            return err;
        }
        out = std::make_unique<AlsaPcm>(pcm);
        return 0;
    }
};

} // namespace

std::unique_ptr<PcmSystem> makeAlsaPcmSystem() { return std::make_unique<AlsaPcmSystem>(); }

} // namespace platform
