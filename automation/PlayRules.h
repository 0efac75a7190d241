#pragma once
// The player's decisions that need no window: whether a play keys the transmitter, and the tag
// that follows "Playing Wave file".
#include <QString>
#include <array>

#include "automation/WaveFile.h"

namespace playrules {

// A play keys when a configured path is not keyed yet (`anyReleased`); the main beacon keys
// again and waits the delay even when every configured path is keyed already.
inline bool mustKey(bool anyReleased, bool anyConfigured, bool mainBeaconFile)
{
    return anyReleased || (mainBeaconFile && anyConfigured);
}

// Hints of the play-now buttons, in the order their tags are appended.
constexpr int kTaggedButtons = 10;
const std::array<const char*, kTaggedButtons>& tagTexts();

// " MSG" + n while a numbered message is active; else the tag of every button whose hint is the
// file, in table order.
QString activityTag(int activeLoopMessage, const QString& file, const std::array<QString, kTaggedButtons>& hints);

// The language text id of a file the player refuses (after "Err : ", or "Err n : " when the file
// cannot be opened).
const char* errorTextId(wavefile::Error e);

} // namespace playrules
