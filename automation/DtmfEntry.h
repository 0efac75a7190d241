#pragma once
// DTMF codes without the window: the keys of the capture blocks become a code, a code finds its
// row of the code list, and a value sent after a code is read.
#include <QString>
#include <optional>

namespace dtmfcode {

// A code is tried after exactly this many keyless blocks (0.4 s) ...
constexpr int kTryAfterBlocks = 2;
// ... and abandoned at the keyless block after this many (the 26th, 5.2 s).
constexpr int kAbandonAfterBlocks = 25;
// A value is read from at most this many characters after its star.
constexpr int kMaxValueChars = 100;

// The entry of one code: the code so far, the keyless blocks since its last key, and the code
// and number of a matched action that waits for its value (0: none).
struct Entry {
    QString code;
    int silentBlocks = 0;
    QString pendingCode;
    int pendingAction = 0;
};

enum class KeyStep {
    None,       // nothing to show or do (no key, a held key, a count going on)
    Changed,    // the code changed: show it and echo the key
    Try,        // the code has rested: look it up
    Abandoned,  // the entry was dropped: refuse it
};

// Takes one block's key (empty: none). A code that would grow past maxCodeLength cannot match
// any row with its value and is abandoned, so a stuck detector cannot grow it without end.
// A separate key was sent on its own after the previous one with no block between them (keys
// injected while capture is stopped): it is appended, never taken for the previous one held.
KeyStep TakeKey(Entry& e, const QString& key, int maxCodeLength, bool separateKey = false);
// The longest code that can still match: a row's code, a star, a value and its closing star.
int MaxCodeLength(int longestRowCode);

// A row's code: its text before the first blank; empty when the row has no blank or starts
// with one (such rows are skipped).
QString RowCode(const QString& row);
// The number between the row's first "action " and its first "=", when it reads as one.
std::optional<int> RowAction(const QString& row);
// The program path between the row's first "[" and its first "]"; empty when there is none.
QString RowProgramPath(const QString& row);

enum class ValueStep { Drop, Wait, Apply };
struct ValueRead {
    ValueStep step;
    int value = 0;
};
// Reads the value sent after the pending code: the code, "*", the digits and "*". The value is
// looked for after the code itself, so a code that holds a star still takes its value.
ValueRead ReadValue(const QString& code, const QString& pendingCode);

// The silence delay of a value in ms: within 100..5000, to the nearest 100 with halves to even.
int SilenceDelayMs(int value);

} // namespace dtmfcode
