#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    for (auto* b : {up, down}) {
        b->setFixedSize(16, 11);
        b->setFocusPolicy(Qt::NoFocus);
        lay->addWidget(b);
    }
    connect(up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepBy(-1); });
    setFixedWidth(16);
}

void UpDown::setAssociate(QLineEdit* edit)
{
    associate_ = edit;
    if (associate_)
        associate_->setText(QString::number(position_));
}

void UpDown::setRange(int min, int max)
{
    min_ = min;
    max_ = max;
    if (position_ < min_ || position_ > max_)
        setPosition(position_);
}

void UpDown::setPosition(int v)
{
    v = std::clamp(v, min_, std::max(min_, max_));
    const bool changed = v != position_;
    position_ = v;
    if (associate_ && associate_->text() != QString::number(v))
        associate_->setText(QString::number(v));
    if (changed)
        emit positionChanged(v);
}

int UpDown::position() const
{
    if (associate_) {
        bool ok = false;
        const int v = associate_->text().trimmed().toInt(&ok);
        if (ok)
            return std::clamp(v, min_, std::max(min_, max_));
    }
    return position_;
}

void UpDown::stepBy(int steps) { setPosition(position() + steps * increment_); }
