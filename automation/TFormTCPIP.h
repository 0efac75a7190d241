#pragma once
// The line server's settings window: the local address to serve, the port, start and stop,
// and the server's status line.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <array>

class TForm1;

class TFormTCPIP : public QWidget {
    Q_OBJECT
public:
    explicit TFormTCPIP(TForm1& form, QWidget* parent = nullptr);

    enum class StopResult { Stopped, NotStopped, Declined };

    // Controls
    QListWidget* lbIPs = nullptr;
    QLineEdit* edtPort = nullptr;
    QPushButton* BitBtnServerOK = nullptr;
    QPushButton* btnStartServer = nullptr;  // hidden, clicked by code
    QPushButton* btnStopServer = nullptr;   // hidden, clicked by code
    QLabel* StatusServer = nullptr;
    QLabel* LabelHintServer = nullptr;
    QGroupBox* GroupBoxServer = nullptr;
    QLabel* Label1 = nullptr;

    // State of the server's start and stop
    bool ServerRunning = false;
    int ServerAddressIndex = -1;
    std::array<bool, 100> AddressServed{};
    QString ServerPortText = QStringLiteral("10988");
    QStringList ServerErrorList;
    bool StopConfirmed = false;
    bool ServerRestarting = false;

    // Texts of the current language, set by the language switch.
    QString TextRunningNotConnected = QStringLiteral(" running not connected");
    QString TextRunningConnected = QStringLiteral(" running and connected");
    QString TextStopped = QStringLiteral("Server is stopped");
    QString TextStopQuestion = QStringLiteral(
        "Caution, a client is still connected  and stopping the server may generate system errors! "
        "Are you sure to stop the server ?");

    void FillLocalAddresses();
    bool StartServer();
    StopResult StopServer();
    void btnStartServerClick();
    void btnStopServerClick();
    void BitBtnServerOKClick();
    void lbIPsClick();

    // The status line for a running server, with or without a client.
    void ShowRunning(bool connected);
    void ShowStopped();
    QString ServedAddress() const;
    bool Ticked(int i) const;
    void SetTicked(int i, bool on);

private:
    TForm1& Form1;
    // The result of the last StopServer, for the start that ran it.
    StopResult lastStop_ = StopResult::Stopped;
};
