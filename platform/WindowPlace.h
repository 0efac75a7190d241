#pragma once
// A window's place and size as a settings file gives them, any numbers at all, brought onto
// a screen before any of them is used.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

struct WindowPlace {
    qint64 x = 0, y = 0;           // the frame's top left corner
    qint64 width = 0, height = 0;  // the inside of the frame
};

// The size between minimum (the area's, when that is smaller) and what the area holds with
// the frame; the frame's top left corner such that the window lies wholly on the area, frame
// included. A place already so is kept, and so is one whose frame hangs over an edge by no more
// than the frame's border (Windows leaves its sizing border off the screen), so the inside is
// always whole on the area; any other place is moved just enough. A window wider or taller
// than the area is cut to it and lies at its left or top edge, so a window larger than the area
// lies at its top left corner. frame: the frame around the inside.
QRect fitInto(const WindowPlace& wanted, const QSize& minimum, const QRect& area, const QMargins& frame = {});
// The same on the free area of the screen under the window's middle, or of the primary screen
// when no screen is there.
QRect fitOnScreen(const WindowPlace& wanted, const QSize& minimum, const QMargins& frame = {});
// Gives the window the place and size fitOnScreen makes of wanted, with the frame it has now
// (none before it is shown, or without a window manager).
void placeOnScreen(QWidget& window, const WindowPlace& wanted, const QSize& minimum);

} // namespace platform
