#include "platform/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

qint64 between(qint64 v, qint64 low, qint64 high) { return std::max(low, std::min(v, high)); }

} // namespace

QRect fitInto(const WindowPlace& wanted, const QSize& minimum, const QRect& area, const QSize& frame)
{
    const qint64 maxW = std::max<qint64>(1, qint64(area.width()) - frame.width());
    const qint64 maxH = std::max<qint64>(1, qint64(area.height()) - frame.height());
    const qint64 w = between(wanted.width, std::min<qint64>(minimum.width(), maxW), maxW);
    const qint64 h = between(wanted.height, std::min<qint64>(minimum.height(), maxH), maxH);
    const qint64 fw = w + frame.width(), fh = h + frame.height();
    const qint64 left = area.x(), top = area.y();
    const qint64 right = left + area.width(), bottom = top + area.height();
    const qint64 x = between(wanted.x, left - fw / 2, right - (fw + 1) / 2);
    const qint64 y = between(wanted.y, top, bottom - (fh + 1) / 2);
    return QRect(int(x), int(y), int(w), int(h));
}

QRect fitOnScreen(const WindowPlace& wanted, const QSize& minimum, const QSize& frame)
{
    const auto coordinate = [](qint64 v) { return int(between(v, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)); };
    const QPoint middle(coordinate(wanted.x + wanted.width / 2), coordinate(wanted.y + wanted.height / 2));
    const QScreen* screen = QGuiApplication::screenAt(middle);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return fitInto(wanted, minimum, screen ? screen->availableGeometry() : QRect(QPoint(0, 0), minimum + frame), frame);
}

} // namespace platform
