#pragma once
// The numbered DTMF actions as a table of kinds: each row names the control it acts on (by
// its object name, in the named window or the main one) and when the acknowledgement follows.
#include <cstddef>

namespace dtmfcode {

enum class ActionKind {
    Click,            // clicks the control
    LeaveAuto,        // only while AUTO is on: the priority key is skipped once, AUTO clicked
    ClickInManual,    // clicks it only while AUTO is off
    SetBox,           // ticks (state 1) or clears (state 0) a box, left alone when already so
    ClickToState,     // clicks a toggle only when it is not yet in the wanted state
    Flag,             // sets a program flag named by `control`
    OpenRepeater,     // opens a closed repeater on the channels in `state`
    CloseRepeater,    // the closing-delay step at once, without a time-out
    EndOver,          // the over's end by its length or time-out at once
    ToneOn,           // requires the opening tone
    Value,            // waits for a value and gives it to the control
    ValueInManual,    // the same, only while AUTO is off
    SendSequence,     // starts sequence `state` (0: RE-INIT) by command
    ReInitOff,        // clears the RE-INIT box and stops its timer
    RunProgram,       // starts the program named in the row
    CloseProgram,     // closes the program named in the row
    SaveSettings,     // writes the settings file
    HourBeacon,       // the hour announcement or clock program chosen as secondary beacon
    Smeter,           // asks for and speaks an S-meter value unless the courtesy message does
};

enum class Ack {
    No,          // never
    Yes,         // always, even when the control was already in the wanted state
    WhenDone,    // only when the condition held and the action was performed
    AfterValue,  // once the value has been applied
};

struct Action {
    int number;
    ActionKind kind;
    const char* window;   // nullptr: the main window
    const char* control;  // the control's object name (or the flag's name)
    int state;            // the wanted state, channels or sequence, as the kind says
    Ack ack;
};

// The action of a number, or nullptr for 0, a number above 144 and the numbers without one.
const Action* FindAction(int number);
// Every action, in number order.
const Action* Actions(std::size_t* count);

} // namespace dtmfcode
