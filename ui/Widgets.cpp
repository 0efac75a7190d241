#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The size hint follows the text up to this many characters; a longer text is cut to fit.
constexpr qsizetype kHintChars = 40;
// A hover shows at most this much of a cut text: a tip is a few lines, not a page.
constexpr qsizetype kTipChars = 1000;

const QChar kEllipsis(0x2026);

// The text on one line, as the label shows it.
QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

} // namespace

int ElidedLabel::indentation() const
{
    // As a framed plain-text label indents its text.
    return indent() >= 0 ? indent() : frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
}

QRect ElidedLabel::textRect() const
{
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    if (a & Qt::AlignLeft)
        r.setLeft(r.left() + indentation());
    else if (a & Qt::AlignRight)
        r.setRight(r.right() - indentation());
    return r;
}

QSize ElidedLabel::hintFor(const QString& text) const
{
    const QMargins m = contentsMargins();
    const QFontMetrics fm = fontMetrics();
    return QSize(m.left() + m.right() + 2 * margin() + indentation() + fm.horizontalAdvance(text),
                 m.top() + m.bottom() + 2 * margin() + fm.height());
}

QSize ElidedLabel::minimumSizeHint() const { return hintFor(kEllipsis); }

QSize ElidedLabel::sizeHint() const
{
    return hintFor(oneLine(text().left(kHintChars))).expandedTo(minimumSizeHint());
}

QString ElidedLabel::shownText() const
{
    const int width = std::max(textRect().width(), 0);
    const QString whole = text();
    // No character is narrower than a pixel in practice: what lies beyond cannot show. A cut text
    // keeps a mark of the cut even if what is left fits.
    QString line = oneLine(whole.left(width + 1));
    if (line.size() < whole.size())
        line += kEllipsis;
    return fontMetrics().elidedText(line, Qt::ElideRight, width);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    style()->drawItemText(&p, textRect(), QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextSingleLine, palette(),
                          isEnabled(), shownText(), foregroundRole());
}

bool ElidedLabel::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString whole = text();
        if (shownText() == oneLine(whole))
            return QLabel::event(e);
        const QString tip = whole.size() > kTipChars ? whole.left(kTipChars) + kEllipsis : whole;
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal), this);
        return true;
    }
    return QLabel::event(e);
}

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
