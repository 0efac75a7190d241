#pragma once
// A window's place and size as a settings file gives them, any numbers at all, brought onto
// a screen before any of them is used.
#include <QRect>
#include <QSize>

namespace platform {

struct WindowPlace {
    qint64 x = 0, y = 0;           // the frame's top left corner
    qint64 width = 0, height = 0;  // the inside of the frame
};

// The size between minimum (the area's, when that is smaller) and what the area holds with
// the frame; the place such that the top edge lies on the area and the window's middle too,
// so that it can always be taken and moved. frame: what the frame adds around the inside.
QRect fitInto(const WindowPlace& wanted, const QSize& minimum, const QRect& area, const QSize& frame = {});
// The same on the free area of the screen under the window's middle, or of the primary screen
// when no screen is there.
QRect fitOnScreen(const WindowPlace& wanted, const QSize& minimum, const QSize& frame = {});

} // namespace platform
