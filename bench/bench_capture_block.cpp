// One capture block through the whole block handler, delivered by the virtual card: while the
// repeater waits for signals, and during a single-frequency over that is being recorded.
#include <benchmark/benchmark.h>

#include "bench/WindowBenchMain.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/VirtualWaveAudio.h"
#include "ui/TForm1.h"

namespace {

struct Station {
    platform::ScopedVirtualClock clock;
    platform::ScopedVirtualWaveAudio card;
    platform::ScopedStubDialogs dialogs;
    TForm1 form;
    Station()
    {
        form.FormActivate();
        form.SpeedButtonAuto->setChecked(true);
        form.LabelEtatMode->setText(QStringLiteral("AUTO=ON"));
        form.RepeaterOpen = true;
        form.ImageRPTOn->show();
        form.ImageRPTOff->hide();
        form.ButtonEnregistrerClick();
        clock->runDue();
    }
};

void BM_CaptureBlockQuiet(benchmark::State& state)
{
    Station s;
    for (auto _ : state) {
        s.form.ChannelSelector = 0;
        s.clock->advance(200);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CaptureBlockQuiet);

void BM_CaptureBlockDuringOver(benchmark::State& state)
{
    Station s;
    std::vector<std::uint8_t> voice(kCaptureBlockBytes);
    for (std::size_t i = 0; i < voice.size(); ++i)
        voice[i] = static_cast<std::uint8_t>(i * 7);
    for (auto _ : state) {
        s.card->feed(voice);
        s.form.ChannelSelector = 2;
        s.clock->advance(200);
        // Keep the over going and the recording inside its buffer.
        s.form.TimerRecord.stop();
        s.form.RecordedBytes = kCaptureBlockBytes;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CaptureBlockDuringOver);

} // namespace

int main(int argc, char** argv) { return runWindowBenchmarks(argc, argv); }
