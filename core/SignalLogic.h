#pragma once
// Channel bits from the radio sources: bit 1 (2) the left channel, bit 0 (1) the right one.
#include <cmath>
#include <cstdint>

namespace squelch {

// CTS keys the right channel, DSR the left; an active-low line counts when it is off.
inline std::uint8_t serialChannels(std::uint8_t modemStatus, bool ctsActiveLow, bool dsrActiveLow)
{
    const bool cts = (modemStatus & 16) != 0;
    const bool dsr = (modemStatus & 32) != 0;
    return static_cast<std::uint8_t>(((cts != ctsActiveLow) ? 1 : 0) | ((dsr != dsrActiveLow) ? 2 : 0));
}

// The masks keep the high byte, so the driver's error value 0xFFFF never reads as a signal.
inline std::uint8_t lptChannels(std::uint16_t status, int rightValue, int leftValue)
{
    return static_cast<std::uint8_t>(((status & 0xFF40) == rightValue ? 1 : 0) | ((status & 0xFF20) == leftValue ? 2 : 0));
}

// In the mixed mode with both transmitters keyed, the transponder side is not listened to.
inline std::uint8_t maskMixedMode(std::uint8_t bits, bool mixed, bool repeaterLeft, bool repeaterRight, bool bothKeyed)
{
    if (mixed && bothKeyed) {
        if (repeaterLeft)
            bits &= static_cast<std::uint8_t>(~1);
        if (repeaterRight)
            bits &= static_cast<std::uint8_t>(~2);
    }
    return bits;
}

// Left edge of a marker image centred on its place along its strip.
inline int markerLeftEdge(int stripWidth, int marker, int imageWidth)
{
    const double whole = std::trunc(static_cast<double>(stripWidth) * marker / 128.0);
    return static_cast<int>(std::nearbyint(whole - imageWidth / 2.0));
}

} // namespace squelch
