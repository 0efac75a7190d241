#pragma once
// Sinefont's sound engine without any window: the tables of keys and tones, the quarter-
// symmetric sine tables, the 30-bit phase-accumulator oscillator and the DTMF mix.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sinefont {

constexpr int kSampleRate = 44100;
constexpr int kTableSize = 32768;
constexpr std::uint32_t kPhaseMask = (1u << 30) - 1;
constexpr int kBufferLengthMs = 250;
// Bytes filled and played per buffer: 250 ms of 16-bit stereo.
constexpr int kBufferBytes = kBufferLengthMs * kSampleRate / 1000 * 4;
constexpr int kBufferFrames = kBufferBytes / 4;

struct DtmfPair {
    double row, column;
};

// Indexed by key 1 to 16 in the keypad's order, row by row; entry 0 is unused.
extern const std::array<DtmfPair, 17> DtmfPairs;
extern const std::array<char, 17> DtmfKeyChars;
// Indexed by tone number 1 to 50; entry 0 is unused.
extern const std::array<double, 51> CtcssTones;

// The key (1 to 16) of a typed character, either case; 0 for any other character.
int dtmfKeyOfChar(char c);

long double DbToGain(int dB);

// Text of a multimedia error code.
std::string MmErrorText(std::uint16_t code);

using SineTable = std::vector<std::int16_t>;
void BuildSineTable(SineTable& table, double gain);

// Whether the format can play a frequency once corrected: below half the sample rate, as a
// higher one would sound as its alias.
bool playableFrequency(double frequency, long double correction);

// Phase step of a frequency, as the oscillator adds it to its 30-bit accumulator.
std::uint32_t phaseStep(double frequency, long double correction);

// Writes n samples of one channel (0 left, 1 right) of an interleaved stereo buffer.
void Oscillator(const SineTable& table, std::int16_t* buffer, int n, int channel, std::uint32_t& accumulator,
                double frequency, long double correction);

// out[j] = a[j]/2 + b[j]/2, each half rounded toward minus infinity.
void mixHalves(const std::int16_t* a, const std::int16_t* b, std::int16_t* out, int samples);

// The four tables and accumulators: 0 tone 1 left, 1 tone 1 right, 2 tone 2 left, 3 tone 2 right.
class ToneSynth {
public:
    ToneSynth();

    double LeftGain = 0, RightGain = 0;
    long double CorrectionFactor = 1.0L;
    std::array<SineTable, 4> SineTables;
    std::array<bool, 4> TableValid{};
    double TableGainLeft = -1.0, TableGainRight = -1.0;
    std::array<std::uint32_t, 4> PhaseAccumulators{};

    // Builds the tables that are not valid: all four for a DTMF key, else tables 0 and 1.
    void EnsureSineTables(bool dtmf);
    // Clears the tables whose side's gain changed; true when any did.
    bool invalidateChangedGains();
    void resetPhases() { PhaseAccumulators = {}; }
    // Fills n interleaved frames with one tone, or with the mix of two tones when dtmf.
    void fill(std::int16_t* out, int n, bool dtmf, double tone1, double tone2);

private:
    std::vector<std::int16_t> mixA_, mixB_;
};

} // namespace sinefont

namespace sinefont {
// A decimal number with "." as separator (optional sign and exponent, blanks around allowed).
bool parseDecimal(const std::string& text, double& value);
} // namespace sinefont
