#include "automation/MessageRules.h"

#include <algorithm>

namespace messagerules {

QString hourWindowFile(const QString& first, const QString& second, int start, int end, int hour)
{
    if (second.isEmpty() || start == end)
        return first;
    const bool inside = start < end ? (start <= hour && hour < end) : (hour >= start || hour < end);
    return inside ? second : first;
}

} // namespace messagerules

int messagerules::periodSeconds(int seconds) { return std::clamp(seconds, 3, 99); }

int messagerules::periodIntervalMs(int seconds) { return periodSeconds(seconds) * 1000; }
