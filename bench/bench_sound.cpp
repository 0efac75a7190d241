// Measures the sound layer as users hear it: through a private PulseAudio server (recorded from
// its null sink's monitor) and on the simulated card that paces itself (its service woken up to
// 20 ms late), Sinefont's continuous tone for a minute (holes and underruns per minute, how long
// the stop takes), its 300 ms tones right after a stop (each one's length) and Keyburst's key
// release (sound after the key); and the share of one core that 20 s of listening costs Unifreq
// on ALSA's file device. Arguments choose the parts: pulse, sim, file (all when none is given).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "companions/keyburst/TForm1.h"
#include "companions/sinefont/MainForm.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SimulatedCard.h"
#include "tests/platform/PrivatePulse.h"
#include "ui/TForm1.h"

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void waitMs(int ms) { platform::DelayWithMessages(ms); }

// The share of one core the process uses while it waits ms with messages.
double cpuShareWaiting(int ms)
{
    const double cpu0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    waitMs(ms);
    return (cpuSeconds() - cpu0) / (static_cast<double>(t.nsecsElapsed()) / 1e9);
}

// The lengths of 300 ms tones, each one and the worst error, as "part: Sinefont 300 ms tone x5 (when): ...".
void printTones(const char* part, const char* when, const std::vector<double>& lengths, int holes)
{
    double worst = 0, sum = 0;
    std::string each;
    for (const double len : lengths) {
        worst = std::max(worst, std::abs(len - 300));
        sum += len - 300;
        char one[32];
        std::snprintf(one, sizeof one, "%s%.1f", each.empty() ? "" : " ", len);
        each += one;
    }
    std::printf("%s: Sinefont 300 ms tone x5 %s: %zu tones [%s] ms, mean length error %+.1f ms, worst %.1f ms, %d holes\n",
                part, when, lengths.size(), each.c_str(), lengths.empty() ? 0.0 : sum / static_cast<double>(lengths.size()),
                worst, holes);
    std::fflush(stdout);
}

// Edges of sound are recorded with a 2 ms latency: with the recorder's usual 20 ms the server
// mixes in 20 ms blocks, and where a tone's start and its stop fall in those blocks would make its
// length anything from 280 to 320 ms, whatever the layer does.
constexpr int kEdgeRecordingMs = 2;

// Five 300 ms tones through the server, 900 ms apart, right after what the form played before.
void pulseTones(sinefont::TForm1& form, pulsetest::PrivatePulse& pulse, const char* when)
{
    form.SpinEditDuree->setValue(300);
    pulse.startRecording(kEdgeRecordingMs);
    for (int i = 0; i < 5; ++i) {
        form.ButtonToneClick();
        waitMs(900);
    }
    std::vector<double> lengths;
    int holes = 0;
    for (const auto& s : pulsetest::stretches(pulse.stopRecording())) {
        lengths.push_back(s.lengthMs);
        holes += s.holes;
    }
    printTones("pulse", when, lengths, holes);
}

void pulsePart(pulsetest::PrivatePulse& pulse, const QString& folder)
{
    if (!pulse.ok()) {
        std::printf("pulse: skipped (%s)\n", pulse.why());
        return;
    }
    platform::ScopedStubDialogs dialogs;
    {
        sinefont::TForm1 form(folder);
        form.edtF1->setText(QStringLiteral("1000"));
        form.SpinEditDuree->setValue(0);
        pulse.startRecording();
        form.ButtonToneClick();
        waitMs(60000);
        const int xruns = form.WaveOut ? form.WaveOut->xruns() : -1;
        QElapsedTimer t;
        t.start();
        form.btnStartClick();
        const double stopMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
        const auto rec = pulsetest::stretches(pulse.stopRecording());
        int holes = 0;
        double longest = 0;
        for (const auto& s : rec) {
            holes += s.holes;
            longest = std::max(longest, s.lengthMs);
        }
        std::printf("pulse: Sinefont continuous tone, 60 s: %d holes, %d underruns counted by the layer (%zu stretches,"
                    " longest %.0f ms); stop took %.1f ms\n",
                    holes, xruns, rec.size(), longest, stopMs);
        std::fflush(stdout);

        pulseTones(form, pulse, "after the 60 s tone");

        // A shorter continuous tone before them too: the first tone after a stop is the one at risk.
        form.SpinEditDuree->setValue(0);
        form.ButtonToneClick();
        waitMs(3000);
        form.btnStartClick();
        pulseTones(form, pulse, "after a 3 s tone");
    }
    {
        keyburst::TForm1 pad;
        pulse.startRecording(kEdgeRecordingMs);
        double stopWorst = 0;
        for (int i = 0; i < 3; ++i) {
            pad.Button2MouseDown();
            waitMs(200);
            QElapsedTimer t;
            t.start();
            pad.Button2MouseUp();
            stopWorst = std::max(stopWorst, static_cast<double>(t.nsecsElapsed()) / 1e6);
            waitMs(2500);
        }
        const auto keys = pulsetest::stretches(pulse.stopRecording());
        double longest = 0;
        int keyHoles = 0;
        for (const auto& s : keys) {
            longest = std::max(longest, s.lengthMs);
            keyHoles += s.holes;
        }
        std::printf("pulse: Keyburst key held 200 ms x3: %zu sounds, longest %.0f ms, %d holes; release took at most %.1f ms\n",
                    keys.size(), longest, keyHoles, stopWorst);
    }
}

// Sound stretches the simulated card made heard, in card ms.
std::vector<pulsetest::Stretch> heardOn(const platform::SimulatedCard& card)
{
    std::vector<pulsetest::Stretch> all;
    for (const auto& seg : card.heard())
        for (auto st : pulsetest::stretches(seg.left)) {
            st.startMs += seg.startMs;
            all.push_back(st);
        }
    return all;
}

void simPart(const QString& folder)
{
    platform::ScopedVirtualClock clock;
    platform::ScopedSimulatedCard card;
    platform::ScopedStubDialogs dialogs;
    card->jitterMs = 20;
    card->keepHeard = true;
    sinefont::TForm1 form(folder);
    form.edtF1->setText(QStringLiteral("1000"));
    form.SpinEditDuree->setValue(0);
    form.ButtonToneClick();
    clock->advance(60000);
    const double stopAt = static_cast<double>(card->nowMs());
    QElapsedTimer t;
    t.start();
    form.btnStartClick();
    const double stopMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    clock->advance(1000);
    const auto tone = heardOn(*card);
    int holes = 0;
    for (const auto& st : tone)
        holes += st.holes;
    const double after = tone.empty() ? 0 : tone.back().startMs + tone.back().lengthMs - stopAt;
    std::printf("sim: Sinefont continuous tone, 60 s: %d underruns, %d holes; stop took %.2f ms, sound after it %.1f ms\n",
                card->underruns(), holes, stopMs, std::max(0.0, after));

    const std::size_t first = tone.size();
    form.SpinEditDuree->setValue(300);
    for (int i = 0; i < 5; ++i) {
        form.ButtonToneClick();
        clock->advance(900);
    }
    const auto all = heardOn(*card);
    std::vector<double> lengths;
    int holes5 = 0;
    for (std::size_t i = first; i < all.size(); ++i) {
        lengths.push_back(all[i].lengthMs);
        holes5 += all[i].holes;
    }
    printTones("sim", "after the 60 s tone", lengths, holes5);
}

// Re-queues every capture block at once: what the layer alone costs.
struct Requeue : platform::WaveEvents {
    void waveInData(platform::WaveInDevice* d, platform::WaveBuffer* b) override { d->addBuffer(b); }
};

void filePart(int index)
{
    platform::ScopedStubDialogs dialogs;
    if (index < 0) {
        std::printf("file: skipped (the file device is not listed)\n");
        return;
    }
    {
        Requeue sink;
        std::unique_ptr<platform::WaveInDevice> dev;
        std::array<std::vector<std::uint8_t>, 3> mem;
        std::array<platform::WaveBuffer, 3> bufs{};
        if (platform::waveAudio().openInput(index, platform::WaveFormat{}, &sink, dev) == platform::AudioOk) {
            for (std::size_t i = 0; i < 3; ++i) {
                mem[i].assign(17640, 128);
                bufs[i].data = mem[i].data();
                bufs[i].bufferLength = 17640;
                dev->prepare(&bufs[i]);
                dev->addBuffer(&bufs[i]);
            }
            dev->start();
            waitMs(500);
            const double share = cpuShareWaiting(20000);
            std::printf("file: the layer alone capturing 20 s on ALSA's file device: %.2f %% of one core\n", share * 100);
            dev->reset();
            for (auto& b : bufs)
                dev->unprepare(&b);
            dev->close();
        }
    }
    TForm1 form;
    if (!form.Alloc_Mem()) {
        std::printf("file: skipped (no audio memory)\n");
        return;
    }
    form.WaveInDevice = index;
    form.ButtonMonitorClick();
    waitMs(1000);
    const double share = cpuShareWaiting(20000);
    std::printf("file: Unifreq listening 20 s on ALSA's file device: %.2f %% of one core (%s)\n", share * 100,
                form.PanelLastError->text().isEmpty() ? "no error" : qPrintable(form.PanelLastError->text()));
    form.ButtonStopRecordClick();
}

int listedInput(const std::string& wanted)
{
    auto& audio = platform::waveAudio();
    const int n = audio.inputCount();
    for (int i = 0; i < n; ++i) {
        std::string name;
        if (audio.inputName(i, name) == platform::AudioOk && name == wanted)
            return i;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool pulse = argc < 2, sim = argc < 2, file = argc < 2;
    for (int i = 1; i < argc; ++i) {
        pulse |= std::strcmp(argv[i], "pulse") == 0;
        sim |= std::strcmp(argv[i], "sim") == 0;
        file |= std::strcmp(argv[i], "file") == 0;
    }
    // Silence for the file device to hear, long enough for the whole measure.
    QTemporaryDir data;
    QFile raw(data.filePath(QStringLiteral("in.raw")));
    if (!data.isValid() || !raw.open(QIODevice::WriteOnly))
        return 1;
    raw.write(QByteArray(30 * 88200, static_cast<char>(128)));
    raw.close();
    const QByteArray rxDevice = QStringLiteral("pcm.benchrx {\n type file\n slave.pcm null\n file \"/dev/null\"\n"
                                               " infile \"%1\"\n format \"raw\"\n}\n")
                                    .arg(raw.fileName())
                                    .toUtf8();
    pulsetest::PrivatePulse server(rxDevice);
    if (pulse)
        pulsePart(server, data.path());
    if (sim)
        simPart(data.path());
    if (file)
        filePart(listedInput("benchrx"));
    return 0;
}
