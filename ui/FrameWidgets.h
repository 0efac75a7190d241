#pragma once
// Small widgets of the window frame: a picture that can be clicked, a web link and a wrapping
// check box; and the hints' display.
#include <QCheckBox>
#include <QLabel>
#include <QString>
#include <functional>

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// Shows a web address and opens it when clicked. OnClick is free for the user of the label and
// runs first; OnUrlClick is the label's own opener.
class TLabelUrl : public QLabel {
    Q_OBJECT
public:
    explicit TLabelUrl(QWidget* parent = nullptr);
    QString Url() const { return url_; }
    void SetUrl(const QString& url);
    std::function<void(TLabelUrl*)> OnClick;
    std::function<void(TLabelUrl*)> OnUrlClick;
    // What a click of the mouse does.
    void Click();
protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
private:
    void openUrl();
    QString url_;
};

// A check box whose caption wraps onto further lines in a narrow panel.
class WrapCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
private:
    int indicatorSpace() const;
    QRect textRect(int width) const;
};

// Shows the hints of the application's widgets as plain text: hints carry file names and
// settings values, which must never be read as markup. The hint itself stays as it was set.
class PlainToolTips : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
