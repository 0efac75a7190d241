#include "core/LptPort.h"

#include <algorithm>
#include <limits>

namespace lpt {

int pinIndex(int pin)
{
    for (int i = 0; i < 4; ++i)
        if (kPins[static_cast<std::size_t>(i)] == pin)
            return i;
    return -1;
}

bool idleBit(int pinIdx, Polarity p)
{
    const bool inverted = pinIdx != 2;   // pin 16 (Init) is the one the hardware leaves as is
    return inverted != (p == Polarity::Negative);
}

std::uint16_t idleControlValue(std::uint16_t read, const std::array<Polarity, 4>& polarities)
{
    std::uint16_t v = read & 0xFFF0;
    for (int i = 0; i < 4; ++i)
        v = withBit(v, pinMask(i), idleBit(i, polarities[static_cast<std::size_t>(i)]));
    return v;
}

QString hex4(std::uint16_t v) { return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper(); }

std::optional<std::uint16_t> parseHex(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    std::uint32_t v = 0;
    for (const QChar c : text) {
        const int d = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (d < 0)
            return std::nullopt;
        v = ((v << 4) | static_cast<std::uint32_t>(d)) & 0xFFFF;
    }
    return static_cast<std::uint16_t>(v);
}

std::uint16_t chooseBase(const PortTable& table)
{
    for (const auto& e : table)
        if (e.address != 0 && registersFit(e.address))
            return e.address;
    return 0;
}

QString listing(const PortTable& table)
{
    QString s;
    for (const auto& e : table)
        if (!e.name.isEmpty())
            s += e.name + QStringLiteral(" : ") + e.hex + QStringLiteral(" / ");
    return s.isEmpty() ? QStringLiteral("NONE") : s;
}

bool initialDataBit(int n, int storedBits, bool current)
{
    const bool stored = (storedBits >> n) & 1;
    return n < 2 ? stored && current : stored;
}

PinSetting parsePinSetting(int value)
{
    // The lowest number has no opposite: it is taken as the next one up.
    if (value < 0)
        return {-std::max(value, -std::numeric_limits<int>::max()), Polarity::Negative};
    return {value, Polarity::Positive};
}

int pinSettingValue(int lengthMs, Polarity p) { return p == Polarity::Positive ? lengthMs : -lengthMs; }

int parseBusSetting(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= 0 && v <= 255 ? v : 0;
}

} // namespace lpt
