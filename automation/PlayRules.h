#pragma once
// The player's decisions that need no window: whether a play keys the transmitter, and the tag
// that follows "Playing Wave file".
#include <QString>
#include <array>

#include "automation/WaveFile.h"

namespace playrules {

// The keying paths as the player finds them.
struct KeyingPaths {
    bool serialChosen = false;   // a port is selected (not the "none" item)
    bool serialKeyed = false;
    bool tcpTicked = false;      // either TCP/IP transmitter box
    bool tcpKeyed = false;
    bool lptTicked = false;      // either parallel-port transmitter box
    bool lptD0 = false, lptD1 = false;

    bool anyConfigured() const { return serialChosen || tcpTicked || lptTicked; }
    // At least one configured path is not keyed yet.
    bool anyReleased() const
    {
        return (serialChosen && !serialKeyed) || (tcpTicked && !tcpKeyed) || (lptTicked && !lptD0 && !lptD1);
    }
};

// The main beacon keys again and waits the delay even when every path is keyed already.
inline bool mustKey(const KeyingPaths& p, bool mainBeaconFile)
{
    return p.anyReleased() || (mainBeaconFile && p.anyConfigured());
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
