#include "companions/sinefont/ToneSynth.h"

#include <cfenv>
#include <cmath>
#include <charconv>

namespace sinefont {

const std::array<DtmfPair, 17> DtmfPairs{{
    {0, 0},
    {697, 1209}, {697, 1336}, {697, 1477}, {697, 1633},
    {770, 1209}, {770, 1336}, {770, 1477}, {770, 1633},
    {852, 1209}, {852, 1336}, {852, 1477}, {852, 1633},
    {941, 1209}, {941, 1336}, {941, 1477}, {941, 1633},
}};

const std::array<char, 17> DtmfKeyChars{{'\0', '1', '2', '3', 'A', '4', '5', '6', 'B',
                                          '7', '8', '9', 'C', '*', '0', '#', 'D'}};

const std::array<double, 51> CtcssTones{{
    0.0,
    67.0,  69.3,  71.9,  74.4,  77.0,  79.7,  82.5,  85.4,  88.5,  91.5,
    94.8,  97.4,  100.0, 103.5, 107.2, 110.9, 114.8, 118.8, 123.0, 127.3,
    131.8, 136.5, 141.3, 146.2, 151.4, 156.7, 159.8, 162.2, 165.5, 167.9,
    171.3, 173.8, 177.3, 179.9, 183.5, 186.2, 189.9, 192.8, 196.6, 199.5,
    203.5, 206.5, 210.7, 218.1, 225.7, 229.1, 233.6, 241.8, 250.3, 254.1,
}};

int dtmfKeyOfChar(char c)
{
    if (c >= 'a' && c <= 'd')
        c = static_cast<char>(c - 'a' + 'A');
    for (int k = 1; k <= 16; ++k)
        if (DtmfKeyChars[static_cast<std::size_t>(k)] == c)
            return k;
    return 0;
}

long double DbToGain(int dB)
{
    if (dB == 0)
        return 1.0L;
    return std::pow(10.0L, -static_cast<long double>(dB) / 20.0L);
}

std::string MmErrorText(std::uint16_t code)
{
    switch (code) {
    case 0: return "no error";
    case 1: return "unspecified error";
    case 2: return "device ID out of range";
    case 3: return "driver failed enable";
    case 4: return "device already allocated";
    case 5: return "device handle is invalid";
    case 6: return "no device driver present";
    case 7: return " memory allocation error";
    case 8: return "function isn't supported";
    case 9: return "error value out of range";
    case 10: return "invalid flag passed";
    case 11: return "invalid parameter passed";
    case 32: return "unsupported wave format";
    case 33: case 65: return "still something playing";
    case 34: case 64: return "header not prepared";
    case 35: return "device is synchronous";
    case 66: return "no current map";
    case 67: return "hardware is still busy";
    case 68: return "port no longer connected";
    case 69: return "invalid setup";
    case 97: case 166: return "request not completed";
    case 129: return "time struct size";
    case 165: return "bad parameters";
    case 167: return "joystick is unplugged";
    case 257: return "file not found";
    case 258: return "out of memory";
    case 259: return "cannot open";
    case 260: return "cannot close";
    case 261: return "cannot read";
    case 262: return "cannot write";
    case 263: return "cannot seek";
    case 264: return "cannot expand file";
    case 265: return "chunk not found";
    case 266: return "file is unbuffered";
    default: return "invalid parameter passed to error translation routine!";
    }
}

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Nearest integer, ties to even, whatever rounding mode the caller left behind.
long double roundEven(long double v)
{
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double r = std::nearbyintl(v);
    std::fesetround(old);
    return r;
}

std::int16_t q16(long double v)
{
    const long double r = roundEven(v);
    return static_cast<std::int16_t>(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
}

} // namespace

void BuildSineTable(SineTable& t, double gain)
{
    t.assign(kTableSize, 0);
    const long double g = gain;
    t[8192] = q16(g * 32767.0L);
    t[24576] = static_cast<std::int16_t>(-t[8192]);
    for (int k = 1; k <= 8191; ++k) {
        const std::int16_t v = q16(std::sin(k * 2.0L * kPi / 32768.0L) * 32767.0L * g);
        t[k] = v;
        t[16384 - k] = v;
        t[16384 + k] = static_cast<std::int16_t>(-v);
        t[32768 - k] = static_cast<std::int16_t>(-v);
    }
}

bool playableFrequency(double frequency, long double correction)
{
    return std::fabs(static_cast<long double>(frequency) * correction) < kSampleRate / 2;
}

std::uint32_t phaseStep(double frequency, long double correction)
{
    const long double x = static_cast<long double>(frequency) * 1073741824.0L * correction / 44100.0L;
    if (!std::isfinite(x))
        return 0;
    // Only the low 30 bits count: reducing first is exact and keeps huge values in range.
    const long double r = roundEven(std::fmod(x, 1073741824.0L));
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(r)) & kPhaseMask;
}

void Oscillator(const SineTable& table, std::int16_t* buffer, int n, int channel, std::uint32_t& accumulator,
                double frequency, long double correction)
{
    const std::uint32_t step = phaseStep(frequency, correction);
    std::uint32_t acc = accumulator;
    std::int16_t* p = buffer + channel;
    for (int i = 0; i < n; ++i) {
        *p = table[acc >> 15];
        p += 2;
        acc = (acc + step) & kPhaseMask;
    }
    accumulator = acc;
}

void mixHalves(const std::int16_t* a, const std::int16_t* b, std::int16_t* out, int samples)
{
    for (int j = 0; j < samples; ++j)
        out[j] = static_cast<std::int16_t>((a[j] >> 1) + (b[j] >> 1));
}

ToneSynth::ToneSynth() : mixA_(2 * kBufferFrames), mixB_(2 * kBufferFrames)
{
    for (auto& t : SineTables)
        t.assign(kTableSize, 0);
}

void ToneSynth::EnsureSineTables(bool dtmf)
{
    const int count = dtmf ? 4 : 2;
    for (int i = 0; i < count; ++i) {
        if (TableValid[static_cast<std::size_t>(i)])
            continue;
        const bool left = (i % 2) == 0;
        const double gain = left ? LeftGain : RightGain;
        BuildSineTable(SineTables[static_cast<std::size_t>(i)], gain);
        TableValid[static_cast<std::size_t>(i)] = true;
        (left ? TableGainLeft : TableGainRight) = gain;
    }
}

bool ToneSynth::invalidateChangedGains()
{
    bool changed = false;
    if (TableGainLeft != LeftGain) {
        TableValid[0] = TableValid[2] = false;
        changed = true;
    }
    if (TableGainRight != RightGain) {
        TableValid[1] = TableValid[3] = false;
        changed = true;
    }
    return changed;
}

void ToneSynth::fill(std::int16_t* out, int n, bool dtmf, double tone1, double tone2)
{
    if (!dtmf) {
        Oscillator(SineTables[0], out, n, 0, PhaseAccumulators[0], tone1, CorrectionFactor);
        Oscillator(SineTables[1], out, n, 1, PhaseAccumulators[1], tone1, CorrectionFactor);
        return;
    }
    if (static_cast<int>(mixA_.size()) < 2 * n) {
        mixA_.resize(static_cast<std::size_t>(2 * n));
        mixB_.resize(static_cast<std::size_t>(2 * n));
    }
    Oscillator(SineTables[0], mixA_.data(), n, 0, PhaseAccumulators[0], tone1, CorrectionFactor);
    Oscillator(SineTables[1], mixA_.data(), n, 1, PhaseAccumulators[1], tone1, CorrectionFactor);
    Oscillator(SineTables[2], mixB_.data(), n, 0, PhaseAccumulators[2], tone2, CorrectionFactor);
    Oscillator(SineTables[3], mixB_.data(), n, 1, PhaseAccumulators[3], tone2, CorrectionFactor);
    mixHalves(mixA_.data(), mixB_.data(), out, 2 * n);
}

} // namespace sinefont

namespace sinefont {

bool parseDecimal(const std::string& text, double& value)
{
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    while (n > i && text[n - 1] == ' ')
        --n;
    const std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exp = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++exp;
        }
        if (exp == 0)
            return false;
    }
    if (i != n)
        return false;
    // from_chars ignores the locale, which Qt sets from the environment.
    std::size_t from = start;
    if (text[from] == '+')
        ++from;
    double v = 0;
    const auto r = std::from_chars(text.data() + from, text.data() + n, v);
    if (r.ec != std::errc() || r.ptr != text.data() + n)
        return false;
    if (!std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace sinefont
