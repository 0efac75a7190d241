#pragma once
// The windows of the ten DTMF sequences: RE-INIT and the nine planned ones. Each holds an 18-row
// grid of codes with row 0 and column 0 fixed, as the settings lines address the cells.
#include <QWidget>

#include "platform/Timer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TFormSequence : public QWidget {
    Q_OBJECT
public:
    TFormSequence(QWidget* parent, const char* objectName, const char* gridName);
    QTableWidget* Grid = nullptr;
    QPushButton* ButtonTest = nullptr;
    QPushButton* Buttonlangue = nullptr;  // hidden
    platform::Timer TimerAttente{200};
    platform::Timer TimerBlanc{500};
    platform::Timer TimerMaxi{300000};
    // The runner is injecting a code key by key through the main window's ButtonSimuDTMF.
    bool SendingKeys = false;
    // Runs the sequence now (a DTMF command sets its bit of SequenceStartByCommand around it).
    void ButtonTestClick();
protected:
    class QVBoxLayout* Options = nullptr;
};

class TFormReInit : public TFormSequence {
    Q_OBJECT
public:
    explicit TFormReInit(QWidget* parent);
    QTableWidget*& StringGridReinit = Grid;
    QCheckBox* CheckBoxReInit = nullptr;
    QLabel* LabelReInit = nullptr;
    QSpinBox* SpinEditReInit = nullptr;
};

class TFormPlan : public TFormSequence {
    Q_OBJECT
public:
    TFormPlan(QWidget* parent, int planNumber);
    const int PlanNumber;
    QTableWidget*& StringGridPlan = Grid;
    QCheckBox* CheckBoxPlan = nullptr;
    QComboBox* ComboBoxJour = nullptr;
    QComboBox* ComboBoxHeure = nullptr;
    QComboBox* ComboBoxMin = nullptr;
};
