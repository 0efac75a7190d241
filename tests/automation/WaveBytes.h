#pragma once
// Wave files built byte by byte for the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace wavebytes {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(Bytes& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A chunk with its header; `length` overrides the real body length; `pad` adds the word-align byte.
inline Bytes chunk(const char* id, const Bytes& body, long long length = -1, bool pad = true)
{
    Bytes b(id, id + 4);
    put32(b, length < 0 ? static_cast<std::uint32_t>(body.size()) : static_cast<std::uint32_t>(length));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && body.size() % 2)
        b.push_back(0);
    return b;
}

struct Fmt {
    std::uint16_t tag = 1, channels = 2;
    std::uint32_t rate = 44100;
    long long avg = -1;  // -1: rate × align
    long long align = -1;  // -1: channels × bits / 8
    std::uint16_t bits = 8;
    Bytes extra;
};

inline Bytes fmtBody(const Fmt& f)
{
    const std::uint32_t align = f.align < 0 ? static_cast<std::uint32_t>((f.channels & 0xFF) * (f.bits / 8))
                                            : static_cast<std::uint32_t>(f.align);
    Bytes b;
    put16(b, f.tag);
    put16(b, f.channels);
    put32(b, f.rate);
    put32(b, f.avg < 0 ? f.rate * align : static_cast<std::uint32_t>(f.avg));
    put16(b, align);
    put16(b, f.bits);
    b.insert(b.end(), f.extra.begin(), f.extra.end());
    return b;
}

inline Bytes riff(const std::vector<Bytes>& chunks, const char* riffId = "RIFF", const char* waveId = "WAVE")
{
    Bytes b(riffId, riffId + 4);
    std::size_t n = 4;
    for (const auto& c : chunks)
        n += c.size();
    put32(b, static_cast<std::uint32_t>(n));
    b.insert(b.end(), waveId, waveId + 4);
    for (const auto& c : chunks)
        b.insert(b.end(), c.begin(), c.end());
    return b;
}

// Sound data that tells every byte's place apart.
inline Bytes ramp(std::size_t n, unsigned seed = 7)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>((i * 31 + seed + i / 251) & 0xFF);
    return b;
}

inline Bytes wave(const Fmt& f, const Bytes& data) { return riff({chunk("fmt ", fmtBody(f)), chunk("data", data)}); }

} // namespace wavebytes
