#include "core/BlockTransform.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace analysis {

void DecimateChannel(const std::uint8_t* block, int bytes, int channel, AnalysisBlock& out)
{
    // Whole frames only; frame 2n+1 of the pair n sits at byte 4n+2 (left) or 4n+3 (right).
    const int present = std::clamp(bytes / 4, 0, kAnalysisSamples);
    std::int8_t* o = out.data();
    int n = 0;
#if defined(__SSE2__)
    // Sixteen samples from 64 bytes: the wanted byte of each 32-bit group, less 128.
    const __m128i shift = _mm_cvtsi32_si128(8 * (2 + channel));
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    for (; n + 16 <= present; n += 16) {
        const std::uint8_t* p = block + 4 * n;
        __m128i w[4];
        for (int j = 0; j < 4; ++j)
            w[j] = _mm_and_si128(_mm_srl_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j)), shift), low);
        const __m128i bytes16 = _mm_packus_epi16(_mm_packs_epi32(w[0], w[1]), _mm_packs_epi32(w[2], w[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + n), _mm_xor_si128(bytes16, bias));
    }
#endif
    for (; n < present; ++n)
        o[n] = static_cast<std::int8_t>(block[4 * n + 2 + channel] - 128);
    for (; n < kAnalysisSamples; ++n)
        o[n] = 0;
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

#if defined(__x86_64__)
bool hasAvx2()
{
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

// Four bins at a time where the processor has it; returns the bins done.
__attribute__((target("avx2"))) int magnitudesAvx2(const fftw_complex* out, double* m)
{
    int k = 0;
    for (; k + 4 <= kSpectrumBins; k += 4) {
        const __m256d a = _mm256_loadu_pd(out[k]);      // re0 im0 re1 im1
        const __m256d b = _mm256_loadu_pd(out[k + 2]);  // re2 im2 re3 im3
        // |X0|², |X2|², |X1|², |X3|², put back in order.
        const __m256d sq = _mm256_hadd_pd(_mm256_mul_pd(a, a), _mm256_mul_pd(b, b));
        _mm256_storeu_pd(m + k, _mm256_permute4x64_pd(_mm256_sqrt_pd(sq), 0xD8));
    }
    return k;
}
#endif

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
    int n = 0;
#if defined(__SSE2__)
    // Sign-extend sixteen samples at a time to 32 bits, then convert them two by two.
    for (; n + 16 <= kAnalysisSamples; n += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x.data() + n));
        const __m128i h[2] = {_mm_srai_epi16(_mm_unpacklo_epi8(v, v), 8), _mm_srai_epi16(_mm_unpackhi_epi8(v, v), 8)};
        for (int i = 0; i < 2; ++i) {
            const __m128i q[2] = {_mm_srai_epi32(_mm_unpacklo_epi16(h[i], h[i]), 16),
                                  _mm_srai_epi32(_mm_unpackhi_epi16(h[i], h[i]), 16)};
            for (int j = 0; j < 2; ++j) {
                double* d = in_ + n + 8 * i + 4 * j;
                _mm_store_pd(d, _mm_cvtepi32_pd(q[j]));
                _mm_store_pd(d + 2, _mm_cvtepi32_pd(_mm_shuffle_epi32(q[j], 0x4E)));
            }
        }
    }
#endif
    for (; n < kAnalysisSamples; ++n)
        in_[n] = x[static_cast<std::size_t>(n)];
    auto* out = static_cast<fftw_complex*>(out_);
    // Buffers from fftw_alloc_* share the plan's alignment, as the new-array call requires.
    fftw_execute_dft_r2c(sharedPlan(), in_, out);
    int k = 0;
#if defined(__x86_64__)
    if (hasAvx2()) {
        k = magnitudesAvx2(out, m.data());
    }
#endif
#if defined(__SSE2__)
    // Two bins at a time: the scalar square root, kept for errno, would cost as much as the FFT.
    for (; k + 1 < kSpectrumBins; k += 2) {
        const __m128d a = _mm_load_pd(out[k]);
        const __m128d b = _mm_load_pd(out[k + 1]);
        const __m128d re = _mm_unpacklo_pd(a, b);
        const __m128d im = _mm_unpackhi_pd(a, b);
        _mm_storeu_pd(&m[static_cast<std::size_t>(k)], _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(re, re), _mm_mul_pd(im, im))));
    }
#endif
    for (; k < kSpectrumBins; ++k)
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
