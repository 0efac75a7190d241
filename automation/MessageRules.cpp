#include "automation/MessageRules.h"

namespace messagerules {

QString hourWindowFile(const QString& first, const QString& second, int start, int end, int hour)
{
    if (second.isEmpty() || start == end)
        return first;
    const bool inside = start < end ? (start <= hour && hour < end) : (hour >= start || hour < end);
    return inside ? second : first;
}

} // namespace messagerules
