// The line server's glue on the main window: the client table, the lines sent and the tests
// run on each line received.
#include <QBoxLayout>

#include "automation/LineProtocol.h"
#include "automation/TFormTCPIP.h"
#include "automation/TcpLineServer.h"
#include "automation/Versions.h"
#include "ui/TForm1.h"

void TForm1::buildTcpServerControls()
{
    IdTCPServer = new TcpLineServer(this);
    IdTCPServer->setObjectName(QStringLiteral("IdTCPServer"));
    IdTCPServer->onConnect = [this](std::uint64_t c) { IdTCPServerConnect(c); };
    IdTCPServer->onLine = [this](std::uint64_t c, const std::string& line) {
        // Lines that come in while the program shuts down find no state to act on.
        if (!HandOversClosed)
            IdTCPServerExecute(c, lineproto::FromWire(line));
    };
    IdTCPServer->onReadFailed = [this](std::uint64_t c) { IdTCPServerReadFailed(c); };
    IdTCPServer->onDisconnect = [this](std::uint64_t c) { IdTCPServerDisconnect(c); };

    FormTCPIP = new TFormTCPIP(*this, this);
    FormTCPIP->FillLocalAddresses();

    BitBtnServer = new QPushButton(QStringLiteral("TCPIP"));
    BitBtnServer->setObjectName(QStringLiteral("BitBtnServer"));
    BitBtnServer->setToolTip(QStringLiteral("To initialize TCPIP server"));
    connect(BitBtnServer, &QPushButton::clicked, this, [this] { BitBtnServerClick(); });
    // At the end of the top row, beside the station's state.
    auto* root = centralWidget()->layout();
    auto* top = root && root->count() > 0 ? qobject_cast<QBoxLayout*>(root->itemAt(0)->layout()) : nullptr;
    if (top)
        top->addWidget(BitBtnServer);
    else if (root)
        root->addWidget(BitBtnServer);

    connect(MenuTCPIPFreq, &QAction::triggered, this, [this] { MenuTCPIPFreqClick(); });
    connect(MenuTCPIPSignalL, &QAction::triggered, this, [this] { MenuTCPIPSignalLClick(); });
    connect(MenuTCPIPSignalR, &QAction::triggered, this, [this] { MenuTCPIPSignalRClick(); });
}

void TForm1::BitBtnServerClick()
{
    FormTCPIP->show();
    FormTCPIP->raise();
}

void TForm1::SendLineToClients(const QString& line)
{
    if (!TcpClientConnected)
        return;
    const QByteArray bytes = lineproto::ToWire(line);
    // A client that cannot take the line is cut off by the server; the others still get it.
    for (std::size_t i = 1; i <= 10; ++i)
        if (TcpSlotUsed[i])
            IdTCPServer->writeLine(TcpPeerThreads[i], bytes);
}

void TForm1::MenuTCPIPFreqClick()
{
    if (!TcpClientConnected)
        return;
    for (std::size_t i = 1; i <= 10; ++i) {
        if (!TcpSlotUsed[i] || ServerBridgeDisabled)
            continue;
        FrequencyReply.clear();
        IdTCPServer->writeLine(TcpPeerThreads[i], QByteArrayLiteral("FREQUENCY"));
        TimerIPReadFreq.setInterval(1000);
        TimerIPReadFreq.stop();
    }
    EndIdleReadout();
}

namespace {

void requestSmeter(TForm1& f, const QByteArray& line)
{
    if (!f.TcpClientConnected)
        return;
    for (std::size_t i = 1; i <= 10; ++i) {
        if (!f.TcpSlotUsed[i] || f.ServerBridgeDisabled)
            continue;
        f.SmeterReply.clear();
        f.IdTCPServer->writeLine(f.TcpPeerThreads[i], line);
        f.TimerIPReadSignal.setInterval(1000);
        f.TimerIPReadSignal.stop();
    }
    f.EndIdleReadout();
}

} // namespace

void TForm1::MenuTCPIPSignalLClick() { requestSmeter(*this, QByteArrayLiteral("SMETER_L")); }

void TForm1::MenuTCPIPSignalRClick() { requestSmeter(*this, QByteArrayLiteral("SMETER_R")); }

void TForm1::IdTCPServerConnect(std::uint64_t client)
{
    for (std::size_t i = 1; i <= 10; ++i) {
        if (TcpSlotUsed[i])
            continue;
        TcpPeerThreads[i] = client;
        IdTCPServer->writeLine(client, QByteArray(lineproto::kGreeting) + versions::kProgramVersion);
        TcpSlotUsed[i] = true;
        TcpClientConnected = true;
        FormTCPIP->ShowRunning(true);
        return;
    }
    // A full table: the client stays connected, unseen by everything that sends.
}

void TForm1::IdTCPServerExecute(std::uint64_t client, const QString& line)
{
    PanelActionEnCours->setText(line);
    const std::string bytes = lineproto::ToWire(line).toStdString();
    const lineproto::LineTests t = lineproto::ClassifyLine(bytes);
    if (t.frequency) {
        FrequencyReply = line;
        TimerIPReadFreqTimer();
    }
    if (t.smeter) {
        SmeterReply = line;
        TimerIPReadSignalTimer();
    }
    if (t.squelch && MenuDetectionTCPIP->isChecked())
        TcpSquelchFlags = lineproto::ApplyClientSquelchLine(bytes, client, TcpSquelchFlags, TcpSquelchRaisedBy);
}

void TForm1::IdTCPServerReadFailed(std::uint64_t)
{
    FrequencyReply.clear();
    SmeterReply.clear();
}

void TForm1::IdTCPServerDisconnect(std::uint64_t client)
{
    bool anyLeft = false;
    for (std::size_t i = 1; i <= 10; ++i) {
        if (TcpSlotUsed[i] && TcpPeerThreads[i] == client) {
            TcpSlotUsed[i] = false;
            TcpPeerThreads[i] = 0;
        }
        anyLeft = anyLeft || TcpSlotUsed[i];
    }
    TcpClientConnected = anyLeft;
    // A receiver held open by a client that is gone would keep the station busy for good,
    // whatever the signal source is at the time it leaves.
    TcpSquelchFlags = lineproto::ReleaseClientSquelch(client, TcpSquelchFlags, TcpSquelchRaisedBy);
    if (anyLeft)
        return;
    if (MenuDetectionTCPIP->isChecked()) {
        TcpSquelchFlags = 0;
        TcpSquelchRaisedBy = {};
    }
    if (!FormTCPIP->ServerRestarting)
        FormTCPIP->ShowRunning(false);
}

bool TForm1::CountKeepAlive(int fifths, bool fromCapture)
{
    if (!lineproto::AdvanceKeepAlive(KeepAliveTicks, fifths))
        return false;
    if (!(fromCapture && KeepAliveStopped))
        SendLineToClients(QString::fromLatin1(lineproto::kKeepAlive));
    return true;
}

void TForm1::FillLocalAddresses() { FormTCPIP->FillLocalAddresses(); }
