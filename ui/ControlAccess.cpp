#include "ui/ControlAccess.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>

#include "ui/Widgets.h"

namespace controls {

bool isChecked(const QObject* c)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(c))
        return b->isChecked();
    if (auto* a = qobject_cast<const QAction*>(c))
        return a->isChecked();
    return false;
}

void setChecked(QObject* c, bool on)
{
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        b->setChecked(on);
    else if (auto* a = qobject_cast<QAction*>(c))
        a->setChecked(on);
}

void click(QObject* c)
{
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        b->click();
    else if (auto* a = qobject_cast<QAction*>(c))
        a->trigger();
}

void clickFromCode(QObject* c)
{
    auto* b = qobject_cast<QAbstractButton*>(c);
    if (!b || b->isEnabled()) {
        click(c);
        return;
    }
    // click() refuses a disabled button: do what it does, without that check.
    if (b->isCheckable())
        b->setChecked(!b->isChecked());
    emit b->clicked(b->isChecked());
}

void runToggled(QObject* c)
{
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        emit b->toggled(b->isChecked());
}

bool isEnabled(const QObject* c)
{
    if (auto* w = qobject_cast<const QWidget*>(c))
        return w->isEnabled();
    if (auto* a = qobject_cast<const QAction*>(c))
        return a->isEnabled();
    return false;
}

void setEnabled(QObject* c, bool on)
{
    if (auto* w = qobject_cast<QWidget*>(c))
        w->setEnabled(on);
    else if (auto* a = qobject_cast<QAction*>(c))
        a->setEnabled(on);
}

int number(const QObject* c, int otherwise)
{
    if (auto* u = qobject_cast<const UpDown*>(c))
        return u->position();
    if (auto* s = qobject_cast<const QSpinBox*>(c))
        return s->value();
    if (auto* s = qobject_cast<const QAbstractSlider*>(c))
        return s->value();
    if (auto* b = qobject_cast<const QComboBox*>(c))
        return b->currentIndex();
    if (auto* l = qobject_cast<const QListWidget*>(c))
        return l->currentRow();
    return otherwise;
}

void setNumber(QObject* c, int v)
{
    if (auto* u = qobject_cast<UpDown*>(c))
        u->setPosition(v);
    else if (auto* s = qobject_cast<QSpinBox*>(c))
        s->setValue(v);
    else if (auto* s = qobject_cast<QAbstractSlider*>(c))
        s->setValue(v);
    else if (auto* b = qobject_cast<QComboBox*>(c))
        // -1 is a choice of its own: none (a plan without a day or an hour never runs).
        b->setCurrentIndex(b->count() == 0 || v == -1 ? -1 : std::clamp(v, 0, b->count() - 1));
}

int maximum(const QObject* c, int otherwise)
{
    if (auto* u = qobject_cast<const UpDown*>(c))
        return u->max();
    if (auto* s = qobject_cast<const QSpinBox*>(c))
        return s->maximum();
    if (auto* s = qobject_cast<const QAbstractSlider*>(c))
        return s->maximum();
    return otherwise;
}

QString text(const QObject* c)
{
    if (auto* e = qobject_cast<const QLineEdit*>(c))
        return e->text();
    if (auto* l = qobject_cast<const QLabel*>(c))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(c))
        return b->text();
    if (auto* a = qobject_cast<const QAction*>(c))
        return a->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(c))
        return p->toPlainText();
    if (auto* s = qobject_cast<const QStatusBar*>(c))
        return s->currentMessage();
    if (auto* s = qobject_cast<const QSpinBox*>(c))
        return s->text();
    if (auto* b = qobject_cast<const QComboBox*>(c))
        return b->currentText();
    return {};
}

void setText(QObject* c, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(c))
        e->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(c))
        l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(c))
        b->setText(t);
    else if (auto* a = qobject_cast<QAction*>(c))
        a->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(c))
        p->setPlainText(t);
    else if (auto* s = qobject_cast<QStatusBar*>(c))
        s->showMessage(t);
}

void setHint(QObject* c, const QString& t)
{
    if (auto* w = qobject_cast<QWidget*>(c))
        w->setToolTip(t);
    else if (auto* a = qobject_cast<QAction*>(c))
        a->setToolTip(t);
}

int count(const QObject* c)
{
    if (auto* l = qobject_cast<const QListWidget*>(c))
        return l->count();
    if (auto* b = qobject_cast<const QComboBox*>(c))
        return b->count();
    return 0;
}

QString itemText(const QObject* c, int i)
{
    if (auto* l = qobject_cast<const QListWidget*>(c))
        return l->item(i) ? l->item(i)->text() : QString();
    if (auto* b = qobject_cast<const QComboBox*>(c))
        return b->itemText(i);
    return {};
}

void addItem(QObject* c, const QString& t)
{
    if (auto* l = qobject_cast<QListWidget*>(c))
        l->addItem(t);
    else if (auto* b = qobject_cast<QComboBox*>(c))
        b->addItem(t);
}

void clearItems(QObject* c)
{
    if (auto* l = qobject_cast<QListWidget*>(c))
        l->clear();
    else if (auto* b = qobject_cast<QComboBox*>(c))
        b->clear();
}

bool itemChecked(const QObject* c, int i)
{
    auto* l = qobject_cast<const QListWidget*>(c);
    return l && l->item(i) && l->item(i)->checkState() == Qt::Checked;
}

void setItemChecked(QObject* c, int i, bool on)
{
    if (auto* l = qobject_cast<QListWidget*>(c); l && l->item(i))
        l->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void setCurrentRow(QObject* c, int i)
{
    if (auto* l = qobject_cast<QListWidget*>(c))
        l->setCurrentRow(i);
    else if (auto* b = qobject_cast<QComboBox*>(c))
        b->setCurrentIndex(i);
}

int currentRow(const QObject* c) { return number(c, -1); }

QString cell(const QObject* grid, int column, int row)
{
    auto* t = qobject_cast<const QTableWidget*>(grid);
    if (!t || !t->item(row, column))
        return {};
    return t->item(row, column)->text();
}

void setCell(QObject* grid, int column, int row, const QString& text)
{
    auto* t = qobject_cast<QTableWidget*>(grid);
    if (!t || row >= t->rowCount() || column >= t->columnCount())
        return;
    if (auto* it = t->item(row, column))
        it->setText(text);
    else
        t->setItem(row, column, new QTableWidgetItem(text));
}

} // namespace controls
