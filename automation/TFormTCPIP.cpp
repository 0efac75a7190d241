#include "automation/TFormTCPIP.h"

#include <QApplication>
#include <QGridLayout>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "automation/TcpLineServer.h"
#include "platform/Dialogs.h"
#include "ui/TForm1.h"

namespace {


void message(const QString& text)
{
    platform::dialogs().messageBox(text, QApplication::applicationName(), platform::Dialogs::Ok,
                                   platform::Dialogs::Error);
}

} // namespace

TFormTCPIP::TFormTCPIP(TForm1& form, QWidget* parent) : QWidget(parent, Qt::Window), Form1(form)
{
    setObjectName(QStringLiteral("FormTCPIP"));
    setWindowTitle(QStringLiteral("UNIFREQ"));
    auto* root = new QVBoxLayout(this);
    GroupBoxServer = named(new QGroupBox(QStringLiteral("TCPIP Server")), "GroupBoxServer");
    auto* g = new QGridLayout(GroupBoxServer);
    lbIPs = named(new QListWidget, "lbIPs");
    edtPort = named(new QLineEdit(QStringLiteral("10901")), "edtPort");
    edtPort->setMaximumWidth(80);
    BitBtnServerOK = named(new QPushButton(QStringLiteral("OK")), "BitBtnServerOK");
    btnStartServer = named(new QPushButton(QStringLiteral("Start")), "btnStartServer");
    btnStopServer = named(new QPushButton(QStringLiteral("Stop")), "btnStopServer");
    LabelHintServer = named(new QLabel(QStringLiteral("Please check or uncheck an IP then OK to start or to stop the server")),
                            "LabelHintServer");
    LabelHintServer->setWordWrap(true);
    Label1 = named(new QLabel, "Label1");
    g->addWidget(lbIPs, 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Port")), 1, 0);
    g->addWidget(edtPort, 1, 1);
    g->addWidget(Label1, 1, 2);
    g->addWidget(LabelHintServer, 2, 0, 1, 3);
    g->addWidget(BitBtnServerOK, 3, 2);
    g->addWidget(btnStartServer, 3, 0);
    g->addWidget(btnStopServer, 3, 1);
    btnStartServer->hide();
    btnStopServer->hide();
    root->addWidget(GroupBoxServer);
    StatusServer = named(new QLabel(TextStopped), "StatusServer");
    StatusServer->setFrameShape(QFrame::Panel);
    StatusServer->setFrameShadow(QFrame::Sunken);
    root->addWidget(StatusServer);

    connect(lbIPs, &QListWidget::itemChanged, this, [this] { lbIPsClick(); });
    connect(BitBtnServerOK, &QPushButton::clicked, this, [this] { BitBtnServerOKClick(); });
    connect(btnStartServer, &QPushButton::clicked, this, [this] { btnStartServerClick(); });
    connect(btnStopServer, &QPushButton::clicked, this, [this] { btnStopServerClick(); });
    resize(320, 300);
}

bool TFormTCPIP::Ticked(int i) const
{
    auto* item = lbIPs->item(i);
    return item && item->checkState() == Qt::Checked;
}

void TFormTCPIP::SetTicked(int i, bool on)
{
    if (auto* item = lbIPs->item(i)) {
        const QSignalBlocker block(lbIPs);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

QString TFormTCPIP::ServedAddress() const
{
    auto* item = lbIPs->item(ServerAddressIndex);
    return item ? item->text() : QString();
}

void TFormTCPIP::ShowRunning(bool connected)
{
    StatusServer->setText(QStringLiteral("Server ") + ServedAddress() +
                          (connected ? TextRunningConnected : TextRunningNotConnected));
}

void TFormTCPIP::ShowStopped() { StatusServer->setText(TextStopped); }

void TFormTCPIP::FillLocalAddresses()
{
    const QSignalBlocker block(lbIPs);
    lbIPs->clear();
    ServerAddressIndex = -1;
    QStringList list;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            list << a.toString();
    // Loopback first, so a client on this machine is always one tick away.
    const QString loopback = QStringLiteral("127.0.0.1");
    list.removeDuplicates();
    list.removeAll(loopback);
    list.prepend(loopback);
    for (const QString& s : list) {
        auto* item = new QListWidgetItem(s, lbIPs);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TFormTCPIP::lbIPsClick()
{
    std::vector<int> ticked;
    for (int i = 0; i < lbIPs->count(); ++i)
        if (Ticked(i))
            ticked.push_back(i);
    if (ticked.empty()) {
        ServerAddressIndex = -1;
        return;
    }
    if (ticked.size() == 1) {
        ServerAddressIndex = ticked.front();
        return;
    }
    // The newly ticked address takes over from the one chosen before.
    int keep = ticked.back();
    for (int i : ticked)
        if (i != ServerAddressIndex) {
            keep = i;
            break;
        }
    for (int i : ticked)
        if (i != keep)
            SetTicked(i, false);
    ServerAddressIndex = keep;
}

TFormTCPIP::StopResult TFormTCPIP::StopServer()
{
    StopConfirmed = false;
    if (Form1.TcpClientConnected) {
        const int answer = platform::dialogs().messageBox(TextStopQuestion, QApplication::applicationName(),
                                                          platform::Dialogs::Yes | platform::Dialogs::No,
                                                          platform::Dialogs::Question);
        if (answer != platform::Dialogs::Yes)
            return StopResult::Declined;
        StopConfirmed = true;
    }
    Form1.IdTCPServer->deactivate();
    Form1.IdTCPServer->clearBindings();
    if (Form1.IdTCPServer->listening())
        return StopResult::NotStopped;
    ShowStopped();
    ServerRunning = false;
    Form1.TcpSlotUsed.fill(false);
    Form1.TcpPeerThreads.fill(0);
    Form1.TcpClientConnected = false;
    return StopResult::Stopped;
}

bool TFormTCPIP::StartServer()
{
    lastStop_ = StopServer();
    if (lastStop_ != StopResult::Stopped) {
        if (lastStop_ == StopResult::NotStopped)
            ServerErrorList << QStringLiteral("Error stopping server");
        return false;
    }
    TcpLineServer& server = *Form1.IdTCPServer;
    server.clearBindings();
    bool isNumber = false;
    const uint port = edtPort->text().trimmed().toUInt(&isNumber);
    if (!isNumber || port > 65535) {
        ServerErrorList << QStringLiteral("'%1' is not a valid port number").arg(edtPort->text());
        ServerRunning = false;
        return false;
    }
    for (int i = 0; i < lbIPs->count(); ++i)
        if (Ticked(i))
            server.addBinding(lbIPs->item(i)->text(), static_cast<std::uint16_t>(port));
    QStringList errors;
    if (server.activate(errors)) {
        ShowRunning(false);
        ServerRunning = true;
        return true;
    }
    ServerErrorList << errors;
    ShowStopped();
    ServerRunning = false;
    Form1.TcpSlotUsed.fill(false);
    Form1.TcpPeerThreads.fill(0);
    Form1.TcpClientConnected = false;
    return false;
}

void TFormTCPIP::btnStopServerClick()
{
    ServerErrorList.clear();
    lastStop_ = StopResult::Stopped;
    if (!ServerRunning)
        return;
    lastStop_ = StopServer();
    if (lastStop_ != StopResult::NotStopped)
        return;
    if (StopConfirmed) {
        ShowStopped();
        ServerRunning = false;
        Form1.TcpClientConnected = false;
    } else {
        message(QStringLiteral("Error stopping server ") + QStringLiteral("\n\n") + ServerErrorList.join('\n'));
    }
}

void TFormTCPIP::btnStartServerClick()
{
    bool any = false;
    for (int i = 0; i < lbIPs->count(); ++i)
        any = any || Ticked(i);
    if (!any) {
        message(QStringLiteral("Cannot proceed until you select at least one IP to bind!"));
        return;
    }
    ServerErrorList.clear();
    if (!StartServer() && lastStop_ != StopResult::Declined)
        message(QStringLiteral("Error starting server") + QStringLiteral("\n\n") + ServerErrorList.join('\n'));
}

void TFormTCPIP::BitBtnServerOKClick()
{
    const int idx = ServerAddressIndex;
    const bool served = idx >= 0 && idx < static_cast<int>(AddressServed.size()) &&
                        AddressServed[static_cast<std::size_t>(idx)];
    if (served && ServerPortText == edtPort->text())
        return;
    if (idx < 0 && !ServerRunning)
        return;
    ServerRestarting = true;
    btnStopServer->click();
    if (lastStop_ == StopResult::Declined) {
        // The server keeps running as it was, and so does its status line.
        ServerRestarting = false;
        return;
    }
    AddressServed.fill(false);
    if (idx < 0)
        return;  // stopped; the status stays until an OK starts the server again
    ServerRestarting = false;
    SetTicked(idx, true);
    if (idx < static_cast<int>(AddressServed.size()))
        AddressServed[static_cast<std::size_t>(idx)] = true;
    ServerPortText = edtPort->text();
    btnStartServer->click();
}
