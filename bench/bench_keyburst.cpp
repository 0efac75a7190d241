// Keyburst's key press: the one-second tone image built before the sound can start, alone and
// as the press runs it on the window (the sound layer a recorder, so only the building counts).
#include <benchmark/benchmark.h>

#include "bench/WindowBenchMain.h"
#include "companions/keyburst/TForm1.h"
#include "companions/keyburst/WaveImage.h"
#include "platform/LoopSound.h"

namespace {

void BM_KeyImage(benchmark::State& state)
{
    keyburst::TfreqObj row(770, 0, 500, keyburst::Sine), column(1336, 1, 500, keyburst::Sine);
    for (auto _ : state) {
        keyburst::BuiltWave w = keyburst::buildWaveImage({&row, &column}, 1000, 100, 80000);
        benchmark::DoNotOptimize(w.image.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_KeyImage)->Unit(benchmark::kMillisecond);

// From the press to the sound handed over, and its release.
void BM_KeyPressToSound(benchmark::State& state)
{
    platform::ScopedRecordingLoopSound sound;
    keyburst::TForm1 pad;
    for (auto _ : state) {
        pad.Button6MouseDown();
        state.PauseTiming();
        pad.Button2MouseUp();
        sound->calls.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeyPressToSound)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runWindowBenchmarks(argc, argv); }
