#pragma once
// The squelch slider, which also answers the right mouse button, and a click hook for the
// images and strips that act as buttons.
#include <QSlider>
#include <functional>

class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr);

signals:
    void rightButtonDown();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// Runs a callback when the left button goes down on the watched widget.
class ClickHook : public QObject {
    Q_OBJECT
public:
    ClickHook(QWidget* watched, std::function<void()> onClick);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<void()> onClick_;
};

// Runs a callback after the watched widget changed size.
class ResizeHook : public QObject {
    Q_OBJECT
public:
    ResizeHook(QWidget* watched, std::function<void()> onResize);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<void()> onResize_;
};
