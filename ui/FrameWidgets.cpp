#include "ui/FrameWidgets.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QTextDocument>
#include <QToolTip>

#include "platform/Shell.h"

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}

TLabelUrl::TLabelUrl(QWidget* parent) : QLabel(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    setPalette(pal);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setText(QStringLiteral("Http://"));
    OnUrlClick = [this](TLabelUrl*) { openUrl(); };
}

void TLabelUrl::SetUrl(const QString& url)
{
    url_ = url;
    setText(url);
}

void TLabelUrl::Click()
{
    if (OnClick)
        OnClick(this);
    if (OnUrlClick)
        OnUrlClick(this);
}

void TLabelUrl::openUrl() { platform::shell().open(url_); }

void TLabelUrl::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Click();
    QLabel::mouseReleaseEvent(e);
}

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

int WrapCheckBox::indicatorSpace() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this) + 2;
}

QRect WrapCheckBox::textRect(int width) const
{
    const int avail = std::max(20, width - indicatorSpace());
    return fontMetrics().boundingRect(QRect(0, 0, avail, 10000), Qt::TextWordWrap | Qt::TextShowMnemonic, text());
}

QSize WrapCheckBox::sizeHint() const
{
    // Prefers one line up to a moderate width, then wraps.
    const QRect one = fontMetrics().boundingRect(QRect(0, 0, 10000, 1000), Qt::TextShowMnemonic, text());
    const int w = std::min(one.width(), 300) + indicatorSpace();
    return {w, heightForWidth(w)};
}

QSize WrapCheckBox::minimumSizeHint() const
{
    // The height that a given width needs comes from heightForWidth.
    return {indicatorSpace() + 60, heightForWidth(280)};
}

int WrapCheckBox::heightForWidth(int w) const
{
    const int ind = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    return std::max(ind + 4, textRect(w).height() + 4);
}

void WrapCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    const int ind = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    opt.rect = QRect(0, 2, style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this), ind);
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, opt);
    const QRect tr(indicatorSpace(), 2, width() - indicatorSpace(), height() - 2);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(tr, Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop, text());
    if (hasFocus()) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = tr.adjusted(-1, -1, 1, 1) & rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, fr);
    }
}

bool PlainToolTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    const QString hint = w->toolTip();
    if (hint.isEmpty())
        return false;  // Qt hides the tip, or asks the parent
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), Qt::convertFromPlainText(hint, Qt::WhiteSpacePre), w,
                       QRect(), w->toolTipDuration());
    return true;
}
