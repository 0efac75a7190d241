#pragma once
// Small controls that behave as the station logic expects of them.
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <type_traits>

// Gives a control its name, which the language tables and the settings find it by. A named
// label may be given outside text (a peer's line, a file name, a settings value): it shows
// its text as it stands, never as markup.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QLabel, W>)
        w->setTextFormat(Qt::PlainText);
    return w;
}

// A one-line label for text from outside. However long its text, it asks the layout for no more
// than the room of a short line, so that a peer's line or a file name never widens the window;
// it shows what fits, cut with an ellipsis. text() keeps the whole text for the program, and
// while the text is cut, hovering shows it (unless the label has a hint of its own).
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // What the label shows of its text at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

private:
    int indentation() const;
    QRect textRect() const;
    // The size that shows this text on one line.
    QSize hintFor(const QString& text) const;
};

// Arrow buttons bound to an edit: setting the position writes the edit's text, which runs the
// edit's change handler.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    void setAssociate(QLineEdit* edit);
    QLineEdit* associate() const { return associate_; }
    void setRange(int min, int max);
    void setMin(int v) { setRange(v, max_); }
    void setMax(int v) { setRange(min_, v); }
    int min() const { return min_; }
    int max() const { return max_; }
    void setIncrement(int v) { increment_ = v; }
    int increment() const { return increment_; }
    // The position is clamped to the range; the edit shows it.
    void setPosition(int v);
    // Reads the edit back, as the position follows what the operator typed.
    int position() const;
    void stepBy(int steps);

signals:
    void positionChanged(int);

private:
    QLineEdit* associate_ = nullptr;
    int min_ = 0, max_ = 100, position_ = 0, increment_ = 1;
};
