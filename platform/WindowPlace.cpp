#include "platform/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

qint64 between(qint64 v, qint64 low, qint64 high) { return std::max(low, std::min(v, high)); }

struct Axis {
    qint64 wanted, length;  // the place and the inside's length asked for
    qint64 minimum;
    qint64 start, end;      // of the area
    qint64 before, after;   // the frame on either side of the inside
};

// The inside's length and the frame's place on one axis.
std::pair<qint64, qint64> fitAxis(const Axis& a, qint64 border)
{
    const qint64 most = std::max<qint64>(1, a.end - a.start - a.before - a.after);
    if (a.length > most || a.minimum > most)
        return {most, a.start};
    const qint64 length = std::max(a.length, a.minimum);
    const qint64 last = a.end - (a.before + length + a.after);
    if (a.wanted >= a.start - border && a.wanted <= last + border)
        return {length, a.wanted};
    return {length, between(a.wanted, a.start, last)};
}

} // namespace

QRect fitInto(const WindowPlace& wanted, const QSize& minimum, const QRect& area, const QMargins& frame)
{
    const qint64 border = std::max(0, std::min({frame.left(), frame.top(), frame.right(), frame.bottom()}));
    const auto [w, x] = fitAxis({wanted.x, wanted.width, minimum.width(), area.x(), qint64(area.x()) + area.width(),
                                 frame.left(), frame.right()},
                                border);
    const auto [h, y] = fitAxis({wanted.y, wanted.height, minimum.height(), area.y(), qint64(area.y()) + area.height(),
                                 frame.top(), frame.bottom()},
                                border);
    return QRect(int(x), int(y), int(w), int(h));
}

QRect fitOnScreen(const WindowPlace& wanted, const QSize& minimum, const QMargins& frame)
{
    const auto coordinate = [](qint64 v) { return int(between(v, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)); };
    const QPoint middle(coordinate(wanted.x + wanted.width / 2), coordinate(wanted.y + wanted.height / 2));
    const QScreen* screen = QGuiApplication::screenAt(middle);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize framed = minimum.grownBy(frame);
    return fitInto(wanted, minimum, screen ? screen->availableGeometry() : QRect(QPoint(0, 0), framed), frame);
}

void placeOnScreen(QWidget& window, const WindowPlace& wanted, const QSize& minimum)
{
    const QRect inside = window.geometry(), outside = window.frameGeometry();
    const QMargins frame(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                         outside.bottom() - inside.bottom());
    const QRect r = fitOnScreen(wanted, minimum, frame);
    window.resize(r.size());
    window.move(r.topLeft());
}

} // namespace platform
