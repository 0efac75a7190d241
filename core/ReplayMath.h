#pragma once
// Arithmetic of the replay, free of any window: attenuation and the length to send back.
#include <cmath>
#include <cstdint>

// The replay level's attenuation of one unsigned 8-bit sample around the midpoint 128:
// level 0..4 is 0, -3, -6, -9 and -12 dB, made of shifts that each truncate on their own.
constexpr std::uint8_t AttenuateSample(std::uint8_t s, int level)
{
    const int v = s - 128;
    const int d = v < 0 ? -v : v;
    int a = d;
    switch (level) {
    case 1: a = (d >> 1) + (d >> 2); break;
    case 2: a = d >> 1; break;
    case 3: a = (d >> 1) - (d >> 3); break;
    case 4: a = d >> 2; break;
    default: return s;
    }
    return static_cast<std::uint8_t>(v < 0 ? 128 - a : 128 + a);
}

// Bytes of a recording of recordedBytes left after cutting tailMs and truncateMs at 88200 bytes
// per second, each cut rounded to whole bytes on its own; never below 0.
inline int ReplayBytesAfterCuts(int recordedBytes, int tailMs, int truncateMs)
{
    const int tail = static_cast<int>(std::nearbyint(tailMs * 88.2));
    const int trunc = static_cast<int>(std::nearbyint(truncateMs * 88.2));
    const long long n = static_cast<long long>(recordedBytes) - tail - trunc;
    return n > 0 ? static_cast<int>(n) : 0;
}

// Seconds shown for a replay: rounded, at least 1 for anything to replay.
inline int ReplaySecondsFor(int replayBytes, double rate)
{
    if (replayBytes <= 0)
        return 0;
    const int s = static_cast<int>(std::nearbyint(replayBytes * rate / 88200.0));
    return s < 1 ? 1 : s;
}
