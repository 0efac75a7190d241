#pragma once
// The station messages' decisions that need no window.
#include <QString>

namespace messagerules {

// The opening or closing file at `hour` (0 to 23): the second one inside its window of whole
// hours start <= h < end (across midnight when start > end), else the first. The first also
// when the second is empty or start = end.
QString hourWindowFile(const QString& first, const QString& second, int start, int end, int hour);

// A message period as read (seconds, kept and written back as it stands) as a timer interval:
// clamped to the up-down's 3 to 99 s, in milliseconds, so no value can overflow it.
int periodIntervalMs(int seconds);
// The same period in seconds, as the loop and ping labels show the one that runs.
int periodSeconds(int seconds);

} // namespace messagerules
