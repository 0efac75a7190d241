#pragma once
// The station messages' decisions that need no window.
#include <QString>

namespace messagerules {

// The opening or closing file at `hour` (0 to 23): the second one inside its window of whole
// hours start <= h < end (across midnight when start > end), else the first. The first also
// when the second is empty or start = end.
QString hourWindowFile(const QString& first, const QString& second, int start, int end, int hour);

} // namespace messagerules
