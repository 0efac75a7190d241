#include "ui/TrackBar.h"

#include <QMouseEvent>

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void TTrackBar::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        emit rightButtonDown();
        e->accept();
        return;
    }
    QSlider::mousePressEvent(e);
}

ClickHook::ClickHook(QWidget* watched, std::function<void()> onClick)
    : QObject(watched), onClick_(std::move(onClick))
{
    watched->installEventFilter(this);
}

bool ClickHook::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        onClick_();
        return true;
    }
    return QObject::eventFilter(o, e);
}

ResizeHook::ResizeHook(QWidget* watched, std::function<void()> onResize)
    : QObject(watched), onResize_(std::move(onResize))
{
    watched->installEventFilter(this);
}

bool ResizeHook::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Resize)
        onResize_();
    return QObject::eventFilter(o, e);
}
