#pragma once
// What the parallel-port handlers compute without a window: the control-pin levels, the port
// table and its listing, addresses and the port's settings values.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace lpt {

enum class Polarity { Positive, Negative };

// The four control pins under test, in the order pin 1, 14, 16, 17.
constexpr std::array<int, 4> kPins{1, 14, 16, 17};
// Control register mask of pin index i (0..3).
constexpr std::uint16_t pinMask(int i) { return static_cast<std::uint16_t>(1u << i); }
// The index of a pin number, -1 when it is not a control pin.
int pinIndex(int pin);

// Control-bit value of a pin at rest and during its pulse. Strobe, AutoFeed and Select are
// inverted by the port hardware, Init is not; "Positive" is a high-going pulse on the connector.
bool idleBit(int pinIdx, Polarity p);
inline bool pulseBit(int pinIdx, Polarity p) { return !idleBit(pinIdx, p); }

inline std::uint16_t withBit(std::uint16_t v, std::uint16_t mask, bool on)
{
    return static_cast<std::uint16_t>(on ? (v | mask) : (v & ~mask));
}

// The control value that puts every pin at rest: the upper bits as read, the four pins at idle.
std::uint16_t idleControlValue(std::uint16_t read, const std::array<Polarity, 4>& polarities);

struct PortEntry {
    QString name;                         // "LPT1".."LPT3", empty when not found
    QString hex = QStringLiteral("0000");
    std::uint16_t address = 0;
};
using PortTable = std::array<PortEntry, 3>;

QString hex4(std::uint16_t v);

// Every address is of a port whose three registers lie below 0x10000.
constexpr bool registersFit(std::uint32_t base) { return base + 2 <= 0xFFFF; }

// The text read as a hexadecimal number; nullopt when it is not one. Kept to 16 bits.
std::optional<std::uint16_t> parseHex(const QString& text);

// LPT1 when found, else LPT2, else LPT3; 0 when none. An address whose registers would wrap
// past 0xFFFF is passed over.
std::uint16_t chooseBase(const PortTable& table);

// "name : hex / " per found port, or "NONE".
QString listing(const PortTable& table);

// The data bit n that the initialisation puts back. The keying bits D0 and D1 are only ever
// lowered by it: raising one would key a transmitter behind the keying logic's back.
bool initialDataBit(int n, int storedBits, bool current);

// Status register bits of the five input pins, in the order 10, 11, 12, 13, 15.
constexpr std::array<std::uint16_t, 5> kStatusMasks{0x40, 0x80, 0x20, 0x10, 0x08};

// Settings values. A pin line holds the pulse length, negative for a Negative pulse.
struct PinSetting {
    int lengthMs;
    Polarity polarity;
};
PinSetting parsePinSetting(int value);
int pinSettingValue(int lengthMs, Polarity p);
// The stored data bits: 0 when the text is not a number from 0 to 255.
int parseBusSetting(const QString& text);

} // namespace lpt
