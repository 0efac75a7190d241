#pragma once
// Magnitude spectrum of one channel's 0.2 s analysis block: 4410 samples at 22050 Hz give 2205
// bins of 5 Hz. No window, no padding, no scaling: the detectors only compare magnitudes.
#include <array>
#include <cstdint>

namespace analysis {

constexpr int kAnalysisSamples = 4410;
constexpr int kSpectrumBins = 2205;

using AnalysisBlock = std::array<std::int8_t, kAnalysisSamples>;
using Magnitudes = std::array<double, kSpectrumBins>;

// One channel (0 left, 1 right) of an interleaved unsigned 8-bit stereo capture block, decimated
// by two without filtering: the second frame of each pair is kept, less 128. Frames missing from
// a short block read as silence.
void DecimateChannel(const std::uint8_t* block, int bytes, int channel, AnalysisBlock& out);

// FFT of the block. The transform is planned once per process and shared; each analyser owns
// its buffers, so analysers on different threads do not disturb one another.
class SpectrumAnalyser {
public:
    SpectrumAnalyser();
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    void magnitudes(const AnalysisBlock& x, Magnitudes& m);

private:
    double* in_;
    void* out_;
};

// The same magnitudes by the defining sum, term by term: the reference for the FFT.
void DirectSpectrum(const AnalysisBlock& x, Magnitudes& m);

} // namespace analysis
