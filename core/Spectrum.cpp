#include "core/Spectrum.h"

#include <fftw3.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace analysis {

void DecimateChannel(const std::uint8_t* block, int bytes, int channel, AnalysisBlock& out)
{
    for (int n = 0; n < kAnalysisSamples; ++n) {
        const int at = 2 * (2 * n + 1) + channel;
        out[static_cast<std::size_t>(n)] = static_cast<std::int8_t>(at < bytes ? block[at] - 128 : 0);
    }
}

namespace {

// FFTW's planner is not thread-safe: the plan is made once (a function-local static is built
// under the language's own lock) and only executed after.
fftw_plan sharedPlan()
{
    static const fftw_plan plan = [] {
        double* in = fftw_alloc_real(kAnalysisSamples);
        fftw_complex* out = fftw_alloc_complex(kAnalysisSamples / 2 + 1);
        fftw_plan p = fftw_plan_dft_r2c_1d(kAnalysisSamples, in, out, FFTW_MEASURE);
        fftw_free(in);
        fftw_free(out);
        return p;
    }();
    return plan;
}

} // namespace

SpectrumAnalyser::SpectrumAnalyser()
    : in_(fftw_alloc_real(kAnalysisSamples)), out_(fftw_alloc_complex(kAnalysisSamples / 2 + 1))
{
    sharedPlan();
}

SpectrumAnalyser::~SpectrumAnalyser()
{
    fftw_free(in_);
    fftw_free(out_);
}

void SpectrumAnalyser::magnitudes(const AnalysisBlock& x, Magnitudes& m)
{
    for (int n = 0; n < kAnalysisSamples; ++n)
        in_[n] = x[static_cast<std::size_t>(n)];
    auto* out = static_cast<fftw_complex*>(out_);
    // Buffers from fftw_alloc_* share the plan's alignment, as the new-array call requires.
    fftw_execute_dft_r2c(sharedPlan(), in_, out);
    for (int k = 0; k < kSpectrumBins; ++k)
        m[static_cast<std::size_t>(k)] = std::sqrt(out[k][0] * out[k][0] + out[k][1] * out[k][1]);
}

void DirectSpectrum(const AnalysisBlock& x, Magnitudes& m)
{
    // k·n is taken modulo the length so that every twiddle comes from one exact table.
    static const std::vector<std::pair<double, double>> twiddle = [] {
        std::vector<std::pair<double, double>> t(kAnalysisSamples);
        for (int i = 0; i < kAnalysisSamples; ++i) {
            const double a = 2.0 * std::numbers::pi * i / kAnalysisSamples;
            t[static_cast<std::size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return t;
    }();
    for (int k = 0; k < kSpectrumBins; ++k) {
        double re = 0.0, im = 0.0;
        int idx = 0;
        for (int n = 0; n < kAnalysisSamples; ++n) {
            const double v = x[static_cast<std::size_t>(n)];
            re += v * twiddle[static_cast<std::size_t>(idx)].first;
            im -= v * twiddle[static_cast<std::size_t>(idx)].second;
            idx += k;
            if (idx >= kAnalysisSamples)
                idx -= kAnalysisSamples;
        }
        m[static_cast<std::size_t>(k)] = std::sqrt(re * re + im * im);
    }
}

} // namespace analysis
