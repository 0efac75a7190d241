// Time of the analysis of one 0.2 s capture block, both channels, against the direct sum and
// against the bare FFT it rests on. Prints the real-time factor and the ratios at the end.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "core/AudioTypes.h"
#include "core/Detectors.h"
#include "core/BlockTransform.h"

using namespace analysis;

namespace {

// Left: a 1750 Hz burst; right: the DTMF key "5". Both over a little noise.
std::vector<std::uint8_t> CaptureBlock()
{
    std::vector<std::uint8_t> block(kCaptureBlockBytes);
    std::uint32_t state = 1;
    auto noise = [&] {
        state = state * 1664525u + 1013904223u;
        return 6.0 * (2.0 * (state >> 8) / double(1u << 24) - 1.0);
    };
    for (int i = 0; i < kCaptureBlockBytes / 2; ++i) {
        const double t = i / 44100.0;
        const double l = 60 * std::sin(2 * std::numbers::pi * 1750 * t) + noise();
        const double r = 45 * std::sin(2 * std::numbers::pi * 770 * t) + 45 * std::sin(2 * std::numbers::pi * 1336 * t) + noise();
        block[static_cast<std::size_t>(2 * i)] = static_cast<std::uint8_t>(128 + std::lround(l));
        block[static_cast<std::size_t>(2 * i + 1)] = static_cast<std::uint8_t>(128 + std::lround(r));
    }
    return block;
}

struct Answers {
    bool tone = false;
    char key = 0;
};

template <class Transform>
void AnalyseBothChannels(const std::vector<std::uint8_t>& block, Transform&& transform, Answers (&out)[2])
{
    static const ToneSettings tone;
    static const DtmfSettings dtmf;
    AnalysisBlock x;
    Magnitudes m;
    for (int ch = 0; ch < 2; ++ch) {
        DecimateChannel(block.data(), static_cast<int>(block.size()), ch, x);
        transform(x, m);
        out[ch].tone = ToneInSpectrum(m, tone);
        out[ch].key = DtmfKeyInSpectrum(m, dtmf);
    }
}

void BM_AnalyseCaptureBlock(benchmark::State& state)
{
    const auto block = CaptureBlock();
    SpectrumAnalyser analyser;
    Answers out[2];
    for (auto _ : state) {
        AnalyseBothChannels(block, [&](const AnalysisBlock& x, Magnitudes& m) { analyser.magnitudes(x, m); }, out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    if (!out[0].tone || out[1].key != '5')
        state.SkipWithError("the block was not analysed right");
    state.counters["x_real_time"] = benchmark::Counter(0.2, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AnalyseCaptureBlock);

void BM_DirectDftCaptureBlock(benchmark::State& state)
{
    const auto block = CaptureBlock();
    Answers out[2];
    for (auto _ : state) {
        AnalyseBothChannels(block, [](const AnalysisBlock& x, Magnitudes& m) { DirectSpectrum(x, m); }, out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    if (!out[0].tone || out[1].key != '5')
        state.SkipWithError("the block was not analysed right");
    state.counters["x_real_time"] = benchmark::Counter(0.2, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DirectDftCaptureBlock)->Unit(benchmark::kMillisecond);

// One 4410-point real transform and nothing else. Planned after the analyser's plan, the same
// problem with the same flags comes from FFTW's wisdom: the same algorithm is timed.
void BM_BareFft4410(benchmark::State& state)
{
    SpectrumAnalyser planFirst;
    double* in = fftw_alloc_real(kAnalysisSamples);
    fftw_complex* out = fftw_alloc_complex(kAnalysisSamples / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(kAnalysisSamples, in, out, FFTW_MEASURE);
    std::uint32_t s = 1;
    for (int n = 0; n < kAnalysisSamples; ++n) {
        s = s * 1664525u + 1013904223u;
        in[n] = static_cast<int>(s >> 24) - 128;
    }
    for (auto _ : state) {
        fftw_execute(plan);
        benchmark::DoNotOptimize(out[0][0]);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
}
BENCHMARK(BM_BareFft4410);

// Keeps the time per iteration of every run. With repetitions the summary takes the fastest:
// on a shared machine the slower runs measure the neighbours, not this code.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
                seconds[r.run_name.function_name].push_back(r.real_accumulated_time / static_cast<double>(r.iterations));
    }
    double fastest(const char* name) const
    {
        const auto it = seconds.find(name);
        return it == seconds.end() ? 0.0 : *std::min_element(it->second.begin(), it->second.end());
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto get = [&](const char* name) { return reporter.fastest(name); };
    const double fft = get("BM_AnalyseCaptureBlock"), direct = get("BM_DirectDftCaptureBlock"), bare = get("BM_BareFft4410");
    std::printf("\nOne 0.2 s capture block, both channels:\n");
    if (fft > 0)
        std::printf("  analysis with the FFT   %10.1f us   %8.0f x real time\n", fft * 1e6, 0.2 / fft);
    if (direct > 0)
        std::printf("  analysis with the DFT   %10.1f us   %8.1f x real time\n", direct * 1e6, 0.2 / direct);
    if (bare > 0)
        std::printf("  bare 4410-point FFT     %10.1f us   (one channel)\n", bare * 1e6);
    if (fft > 0 && direct > 0)
        std::printf("  direct DFT / FFT analysis       %8.1f\n", direct / fft);
    if (fft > 0 && bare > 0) {
        std::printf("  FFT analysis / one bare FFT     %8.2f\n", fft / bare);
        std::printf("  FFT analysis / two bare FFTs    %8.2f\n", fft / (2 * bare));
    }
    benchmark::Shutdown();
    return 0;
}
