// Feeds arbitrary bytes to the wave-file reader: it must refuse or accept without a fault, and
// what it accepts must be self-consistent.
#include <cstdlib>

#include "automation/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    wavefile::MemorySource src(data, size);
    std::vector<std::uint8_t> out{1, 2, 3};
    const auto r = wavefile::read(src, out);
    if (r.error == wavefile::Error::None) {
        if (out.size() != r.dataLength || out.empty() || r.dataLength > size)
            std::abort();
        const auto& f = r.format;
        if ((f.channels != 1 && f.channels != 2) || (f.bitsPerSample != 8 && f.bitsPerSample != 16)
            || f.blockAlign != f.channels * f.bitsPerSample / 8 || f.avgBytesPerSec != f.samplesPerSec * f.blockAlign)
            std::abort();
    } else if (!out.empty() && out != std::vector<std::uint8_t>{1, 2, 3}) {
        std::abort();
    }
    return 0;
}
