#pragma once
// The about box and the start-up warning window: separate windows, hidden and shown, never
// destroyed before the program ends.
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class TForm1;
class TLabelUrl;

class TFormInfo : public QWidget {
    Q_OBJECT
public:
    explicit TFormInfo(TForm1* form);
    QLabel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QCheckBox* CheckBoxVersion = nullptr;
    QPushButton* BitBtnNewRelease = nullptr;
    QPushButton* BitBtn1 = nullptr;
    TLabelUrl* LabelUrl1 = nullptr;

    // Renews the texts by the current language; runs at every showing.
    void FormShow();
    void BitBtn1Click();
    void CheckBoxVersionClick();
    void BitBtnNewReleaseClick();
    // The version check's failure text, in the language of the last showing.
    QString InternetFailureText = QStringLiteral("Internet failure");
protected:
    void showEvent(QShowEvent* e) override;
private:
    TForm1* form_;
};

class TFormWarning : public QWidget {
    Q_OBJECT
public:
    explicit TFormWarning(QWidget* parent);
    QLabel* StaticText1 = nullptr;
    QCheckBox* CheckBoxWarning = nullptr;
};
