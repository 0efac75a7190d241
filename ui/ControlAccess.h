#pragma once
// Reads and sets a control by its kind, whatever class its owner chose for it, so that a
// setting reaches the control through the same signal the operator's change sends.
#include <QObject>
#include <QString>
#include <QStringList>

namespace controls {

bool isChecked(const QObject* c);
// Check boxes and radio buttons send toggled, menu items toggled: their handlers run.
void setChecked(QObject* c, bool on);
// Buttons are clicked, menu items triggered.
void click(QObject* c);
// A click from code: a button's click handler runs even while the button is disabled; a menu
// item keeps refusing while it is disabled.
void clickFromCode(QObject* c);
// Sends toggled(true) once more, as running a box's click handler after ticking it.
void runToggled(QObject* c);
bool isEnabled(const QObject* c);
void setEnabled(QObject* c, bool on);
// Up-down position, spin value, slider position, combo index, list row.
int number(const QObject* c, int otherwise = 0);
// The control keeps the number inside its own range.
void setNumber(QObject* c, int v);
int maximum(const QObject* c, int otherwise = 0);
// Edit text, label or button caption, status text.
QString text(const QObject* c);
void setText(QObject* c, const QString& t);
void setHint(QObject* c, const QString& t);

// List controls (list boxes, check lists).
int count(const QObject* c);
QString itemText(const QObject* c, int i);
void addItem(QObject* c, const QString& t);
void clearItems(QObject* c);
bool itemChecked(const QObject* c, int i);
void setItemChecked(QObject* c, int i, bool on);
void setCurrentRow(QObject* c, int i);
int currentRow(const QObject* c);

// Grid cells by column and row, the fixed titles at column 0 and row 0.
QString cell(const QObject* grid, int column, int row);
void setCell(QObject* grid, int column, int row, const QString& t);

} // namespace controls
