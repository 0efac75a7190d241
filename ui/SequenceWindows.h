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
class TForm1;
enum class Language;

class TFormSequence : public QWidget {
    Q_OBJECT
public:
    // sequenceNumber: 0 for RE-INIT, n for plan n; parent: the main window.
    TFormSequence(QWidget* parent, const char* objectName, const char* gridName, int sequenceNumber);
    QTableWidget* Grid = nullptr;
    QPushButton* ButtonTest = nullptr;
    QPushButton* Buttonlangue = nullptr;  // hidden
    platform::Timer TimerAttente{200};
    platform::Timer TimerBlanc{500};
    platform::Timer TimerMaxi{300000};

    // The runner: every start and every later step of a run is a click of ButtonTest (a DTMF
    // command or a schedule sets the sequence's bit of SequenceStartByCommand or
    // SequenceStartBySchedule around its click).
    void ButtonTestClick();
    void TimerAttenteTimer();
    void TimerBlancTimer();
    void TimerMaxiTimer();
    const int SequenceNumber;
    int SequenceBit() const { return 1 << SequenceNumber; }
    int NextRow = 1;   // 1: not started
    int NextChar = 1;  // 1-based, in the row's code
    // The runner is injecting a code key by key through the main window's ButtonSimuDTMF.
    bool SendingKeys = false;
    bool ExitLogPending = false;

    // Row numbers, then the texts in the main window's language.
    void FormShow();
    void ButtonlangueClick();
protected:
    void showEvent(class QShowEvent* e) override;
    TForm1& Main() const;
    virtual void applyTexts(Language lang) = 0;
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
    // The minutes without activity become the interval of the main window's TimerReInit.
    void SpinEditReInitChange();
protected:
    void applyTexts(Language lang) override;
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
protected:
    void applyTexts(Language lang) override;
};
