// Feeds arbitrary bytes to the wave-file reader: it must refuse or accept without a fault, and
// what it accepts must be self-consistent.
#include "automation/WaveFile.h"
#include "fuzz/FuzzTarget.h"

UNIFREQ_FUZZ_TARGET(wavefile)
{
    wavefile::MemorySource src(data, size);
    std::vector<std::uint8_t> out{1, 2, 3};
    const auto r = wavefile::read(src, out);
    if (r.error == wavefile::Error::None) {
        FUZZ_CHECK(out.size() == r.dataLength && !out.empty() && r.dataLength <= size);
        const auto& f = r.format;
        FUZZ_CHECK((f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16));
        FUZZ_CHECK(f.blockAlign == f.channels * f.bitsPerSample / 8 && f.avgBytesPerSec == f.samplesPerSec * f.blockAlign);
    } else {
        FUZZ_CHECK(out.empty() || out == (std::vector<std::uint8_t>{1, 2, 3}));
    }
    return 0;
}
