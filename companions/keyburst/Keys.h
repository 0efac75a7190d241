#pragma once
// The sixteen keys of the pad: their tone pairs, buttons and keyboard codes.
#include <array>

#include <QString>

namespace keyburst {

struct DtmfKey {
    char key;
    const char* button;  // object name of its button
    int row, column;     // Hz
    int virtualKey;      // keyboard code that selects it
    int x, y;            // button position on the window
};

// In pad order, row by row.
const std::array<DtmfKey, 16>& dtmfKeys();
// The key a keyboard code selects, or nullptr.
const DtmfKey* keyForVirtualKey(int virtualKey);
// The virtual-key code of a key as the window receives it, with the text it types (0 when it
// has none we know); the characters "#" and "*" give the codes of their keys in the table on any
// keyboard layout.
int virtualKeyOf(int qtKey, const QString& text, bool keypad);

} // namespace keyburst
