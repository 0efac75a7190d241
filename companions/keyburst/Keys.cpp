#include "companions/keyburst/Keys.h"

#include <QtCore/qnamespace.h>

namespace keyburst {

const std::array<DtmfKey, 16>& dtmfKeys()
{
    static const std::array<DtmfKey, 16> keys{{
        {'1', "Button2", 697, 1209, 49, 8, 8},
        {'2', "Button3", 697, 1336, 50, 40, 8},
        {'3', "Button4", 697, 1477, 51, 72, 8},
        {'A', "Button14", 697, 1633, 65, 112, 8},
        {'4', "Button5", 770, 1209, 52, 8, 40},
        {'5', "Button6", 770, 1336, 53, 40, 40},
        {'6', "Button7", 770, 1477, 54, 72, 40},
        {'B', "Button15", 770, 1633, 66, 112, 40},
        {'7', "Button8", 852, 1209, 55, 8, 72},
        {'8', "Button9", 852, 1336, 56, 40, 72},
        {'9', "Button10", 852, 1477, 57, 72, 72},
        {'C', "Button16", 852, 1633, 67, 112, 72},
        {'*', "Button11", 941, 1209, 106, 8, 104},
        {'0', "Button12", 941, 1336, 48, 40, 104},
        {'#', "Button13", 941, 1477, 222, 72, 104},
        {'D', "Button17", 941, 1633, 68, 112, 104},
    }};
    return keys;
}

const DtmfKey* keyForVirtualKey(int virtualKey)
{
    for (const auto& k : dtmfKeys())
        if (k.virtualKey == virtualKey)
            return &k;
    return nullptr;
}

int virtualKeyOf(int qtKey, const QString& text, bool keypad)
{
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return 96 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: return 0;
        }
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey;  // same codes
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    // "#" and "*" wherever the layout puts them (Shift+3 and Shift+8 on a US keyboard). The quote
    // keys are not "#": on a French keyboard they are the 3 and 4 keys unshifted.
    if (qtKey == Qt::Key_NumberSign || text == QLatin1String("#"))
        return 222;
    if (qtKey == Qt::Key_Asterisk || text == QLatin1String("*"))
        return 106;
    return 0;
}

} // namespace keyburst
