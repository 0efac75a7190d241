// The line server on real sockets, loopback only; every wait is bounded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <memory>
#include <vector>

#include "automation/TFormTCPIP.h"
#include "automation/TcpLineServer.h"
#include "platform/Dialogs.h"
#include "tests/platform/UsedUpDescriptors.h"
#include "ui/TForm1.h"

using platform::Dialogs;

namespace {

constexpr int kWaitMs = 5000;

bool waitFor(const std::function<bool()>& pred) { return QTest::qWaitFor(pred, kWaitMs); }

// A port nobody listens on right now.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

struct LineServer : ::testing::Test {
    platform::ScopedStubDialogs dialogs;
    TForm1 form;
    TFormTCPIP& w = *form.FormTCPIP;
    std::vector<std::unique_ptr<QTcpSocket>> clients;

    void SetUp() override
    {
        ASSERT_EQ(w.lbIPs->item(0)->text(), "127.0.0.1");
        w.edtPort->setText(QStringLiteral("0"));  // the system picks the port
        startOn(0);
    }

    void startOn(int entry)
    {
        w.SetTicked(entry, true);
        w.lbIPsClick();
        w.btnStartServer->click();
        ASSERT_TRUE(w.ServerRunning) << w.ServerErrorList.join(' ').toStdString();
    }

    quint16 port() const { return form.IdTCPServer->serverPort(); }

    QTcpSocket& connectClient(const QHostAddress& to = QHostAddress::LocalHost)
    {
        clients.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket& s = *clients.back();
        s.connectToHost(to, port());
        EXPECT_TRUE(waitFor([&] { return s.state() == QAbstractSocket::ConnectedState; }));
        return s;
    }

    // The next line with its ending, as it came over the wire.
    static QByteArray nextLine(QTcpSocket& s)
    {
        if (!waitFor([&] { return s.canReadLine(); }))
            return "(nothing)";
        return s.readLine();
    }

    void send(QTcpSocket& s, const QByteArray& bytes)
    {
        s.write(bytes);
        s.flush();
    }

    // Lets the server take in what was sent; a line is seen once PanelActionEnCours shows it.
    bool seen(const QString& line)
    {
        return waitFor([&] { return form.PanelActionEnCours->text() == line; });
    }
};

} // namespace

TEST_F(LineServer, GreetsTheClientThatTakesASlot)
{
    EXPECT_EQ(w.StatusServer->text(), "Server 127.0.0.1 running not connected");
    EXPECT_FALSE(form.TcpClientConnected);
    QTcpSocket& c = connectClient();
    EXPECT_EQ(nextLine(c), "Connected to UNIFREQ V2.5.4\r\n");
    EXPECT_TRUE(form.TcpClientConnected);
    EXPECT_TRUE(form.TcpSlotUsed[1]);
    EXPECT_FALSE(form.TcpSlotUsed[2]);
    EXPECT_EQ(w.StatusServer->text(), "Server 127.0.0.1 running and connected");
}

TEST_F(LineServer, LinesGoToTheTenClientsOfTheTableAndNotToTheEleventh)
{
    for (int i = 0; i < 11; ++i)
        connectClient();
    ASSERT_TRUE(waitFor([&] { return form.IdTCPServer->clientCount() == 11; }));
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(nextLine(*clients[i]), "Connected to UNIFREQ V2.5.4\r\n") << i;
    for (std::size_t slot = 1; slot <= 10; ++slot)
        EXPECT_TRUE(form.TcpSlotUsed[slot]);

    form.SendLineToClients(QStringLiteral("TRANSMIT_L"));
    form.SendLineToClients(QStringLiteral("RECEIVE_L"));
    form.KeepAliveStopped = true;
    EXPECT_TRUE(form.CountKeepAlive(301, true));  // stopped by DTMF: capture sends nothing
    EXPECT_FALSE(form.CountKeepAlive(300, false));
    EXPECT_TRUE(form.CountKeepAlive(1, false));  // a played block always sends it
    form.SendLineToClients(QStringLiteral("#"));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(nextLine(*clients[i]), "TRANSMIT_L\r\n") << i;
        EXPECT_EQ(nextLine(*clients[i]), "RECEIVE_L\r\n") << i;
        EXPECT_EQ(nextLine(*clients[i]), "ZZZZZ\r\n") << i;
        EXPECT_EQ(nextLine(*clients[i]), "#\r\n") << i;
    }
    QTest::qWait(50);
    EXPECT_EQ(clients[10]->bytesAvailable(), 0);

    // The eleventh is still heard.
    form.MenuDetectionTCPIP->setChecked(true);
    send(*clients[10], "SQUELCH_RON\n");
    EXPECT_TRUE(waitFor([&] { return form.TcpSquelchFlags == 1; }));

    // A freed slot goes to the next newcomer, who is greeted.
    clients[3]->disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return !form.TcpSlotUsed[4]; }));
    QTcpSocket& late = connectClient();
    EXPECT_EQ(nextLine(late), "Connected to UNIFREQ V2.5.4\r\n");
    EXPECT_TRUE(form.TcpSlotUsed[4]);
}

TEST_F(LineServer, RequestsGoOutUnlessTheBridgeIsClosed)
{
    QTcpSocket& c = connectClient();
    nextLine(c);
    form.FrequencyReply = QStringLiteral("old");
    form.TimerIPReadFreq.setInterval(50);
    form.TimerIPReadFreq.start();
    form.MenuTCPIPFreq->trigger();
    form.MenuTCPIPSignalL->trigger();
    form.MenuTCPIPSignalR->trigger();
    EXPECT_EQ(nextLine(c), "FREQUENCY\r\n");
    EXPECT_EQ(nextLine(c), "SMETER_L\r\n");
    EXPECT_EQ(nextLine(c), "SMETER_R\r\n");
    EXPECT_EQ(form.FrequencyReply, "");
    EXPECT_EQ(form.TimerIPReadFreq.interval(), 1000);
    EXPECT_FALSE(form.TimerIPReadFreq.enabled());
    EXPECT_EQ(form.TimerIPReadSignal.interval(), 1000);

    form.ServerBridgeDisabled = true;
    form.MenuTCPIPFreq->trigger();
    form.SendLineToClients(QStringLiteral("RECEIVE_R"));  // keying lines pass all the same
    EXPECT_EQ(nextLine(c), "RECEIVE_R\r\n");
}

TEST_F(LineServer, ReceivedLinesAreShownAndTested)
{
    QTcpSocket& c = connectClient();
    nextLine(c);

    // Squelch lines count only with the TCP/IP signal source.
    send(c, "SQUELCH_LON\r\n");
    ASSERT_TRUE(seen("SQUELCH_LON"));
    EXPECT_EQ(form.TcpSquelchFlags, 0);
    form.MenuDetectionTCPIP->setChecked(true);
    send(c, "SQUELCH_LON\r\nSQUELCH_RON_LOFF\n");
    ASSERT_TRUE(seen("SQUELCH_RON_LOFF"));
    EXPECT_EQ(form.TcpSquelchFlags, 1);

    send(c, "145.500000\r\n");
    ASSERT_TRUE(seen("145.500000"));
    EXPECT_EQ(form.FrequencyReply, "145.500000");
    send(c, "145.5\nS7X\nS7R\n");
    ASSERT_TRUE(seen("S7R"));
    EXPECT_EQ(form.FrequencyReply, "145.500000");
    EXPECT_EQ(form.SmeterReply, "S7R");

    // 8-bit text in the original code page, split across writes.
    send(c, "\xE9t");
    QTest::qWait(20);
    send(c, "\xE9\n");
    EXPECT_TRUE(seen(QString::fromUtf8("été")));
}

TEST_F(LineServer, AClientLeavingQuietsTheSquelchItHeldAndTheLastOneQuietsAll)
{
    form.MenuDetectionTCPIP->setChecked(true);
    QTcpSocket& a = connectClient();
    QTcpSocket& b = connectClient();
    nextLine(a);
    nextLine(b);
    send(a, "SQUELCH_LON_RON\n145.500000\nS5L\n");
    ASSERT_TRUE(seen("S5L"));
    ASSERT_EQ(form.TcpSquelchFlags, 3);
    send(b, "SQUELCH_RON\n");  // the right receiver is b's from now on
    ASSERT_TRUE(seen("SQUELCH_RON"));
    form.ReadSignalSource(false);
    EXPECT_EQ(form.ChannelSelector, 3);
    EXPECT_EQ(form.RadioSourceChannels, 3);

    // a vanishes: any failed read clears the replies, and the left receiver, a's alone, falls.
    a.abort();
    ASSERT_TRUE(waitFor([&] { return !form.TcpSlotUsed[1]; }));
    EXPECT_EQ(form.FrequencyReply, "");
    EXPECT_EQ(form.SmeterReply, "");
    EXPECT_EQ(form.TcpSquelchFlags, 1);
    form.ReadSignalSource(true);
    EXPECT_EQ(form.ChannelSelector, 1);
    EXPECT_TRUE(form.TcpClientConnected);
    EXPECT_EQ(w.StatusServer->text(), "Server 127.0.0.1 running and connected");

    // A raiser leaving while another signal source is chosen takes its bit all the same, so
    // that coming back to TCP/IP finds no receiver held open by nobody.
    QTcpSocket& c = connectClient();
    nextLine(c);
    send(c, "SQUELCH_LON\n");
    ASSERT_TRUE(seen("SQUELCH_LON"));
    ASSERT_EQ(form.TcpSquelchFlags, 3);
    form.MenuDetectionLPT->setChecked(true);
    c.abort();
    ASSERT_TRUE(waitFor([&] { return !form.TcpSlotUsed[1]; }));
    EXPECT_EQ(form.TcpSquelchFlags, 1);
    form.MenuDetectionTCPIP->setChecked(true);

    // The last one out quiets both, its own and any other.
    form.TcpSquelchFlags = 3;
    b.abort();
    ASSERT_TRUE(waitFor([&] { return !form.TcpClientConnected; }));
    EXPECT_EQ(form.TcpSquelchFlags, 0);
    form.ReadSignalSource(true);
    EXPECT_EQ(form.ChannelSelector, 0);
    EXPECT_EQ(w.StatusServer->text(), "Server 127.0.0.1 running not connected");
    EXPECT_EQ(form.IdTCPServer->clientCount(), 0);
}

TEST_F(LineServer, ALineBeyondTheLimitCutsItsClientOff)
{
    QTcpSocket& c = connectClient();
    QTcpSocket& other = connectClient();
    nextLine(c);
    nextLine(other);
    send(c, "S7R\n" + QByteArray(4096, 'x'));
    ASSERT_TRUE(seen("S7R"));
    QTest::qWait(50);
    EXPECT_EQ(c.state(), QAbstractSocket::ConnectedState);  // 4096 bytes still make a line

    send(c, "x");
    EXPECT_TRUE(waitFor([&] { return c.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_FALSE(form.TcpSlotUsed[1]);
    EXPECT_EQ(form.SmeterReply, "");
    EXPECT_EQ(form.IdTCPServer->clientCount(), 1);
    // The others are served as before.
    send(other, "S3L\n");
    EXPECT_TRUE(seen("S3L"));
}

TEST_F(LineServer, AThousandVisitsLeaveNothingBehind)
{
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 10; ++i)
            connectClient();
        ASSERT_TRUE(waitFor([&] { return form.IdTCPServer->clientCount() == 10; })) << round;
        for (auto& c : clients)
            if (round % 2)
                c->abort();
            else
                c->disconnectFromHost();
        ASSERT_TRUE(waitFor([&] { return form.IdTCPServer->clientCount() == 0; })) << round;
        clients.clear();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.IdTCPServer->findChildren<QTcpSocket*>().isEmpty());
    EXPECT_FALSE(form.TcpClientConnected);
    for (std::size_t slot = 1; slot <= 10; ++slot)
        EXPECT_FALSE(form.TcpSlotUsed[slot]);
    EXPECT_EQ(w.StatusServer->text(), "Server 127.0.0.1 running not connected");
    // Still serving.
    EXPECT_EQ(nextLine(connectClient()), "Connected to UNIFREQ V2.5.4\r\n");
}

TEST_F(LineServer, StoppingWithAClientAsksFirst)
{
    QTcpSocket& c = connectClient();
    nextLine(c);
    dialogs->answers.push_back(Dialogs::No);
    w.btnStopServer->click();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text,
              "Caution, a client is still connected  and stopping the server may generate system errors! "
              "Are you sure to stop the server ?");
    EXPECT_EQ(dialogs->boxes[0].buttons, Dialogs::Yes | Dialogs::No);
    EXPECT_TRUE(w.ServerRunning);
    form.SendLineToClients(QStringLiteral("TRANSMIT_R"));
    EXPECT_EQ(nextLine(c), "TRANSMIT_R\r\n");

    dialogs->answers.push_back(Dialogs::Yes);
    w.btnStopServer->click();
    EXPECT_FALSE(w.ServerRunning);
    EXPECT_FALSE(form.IdTCPServer->listening());
    EXPECT_FALSE(form.TcpClientConnected);
    EXPECT_EQ(w.StatusServer->text(), "Server is stopped");
    EXPECT_TRUE(waitFor([&] { return c.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(dialogs->boxes.size(), 2u);
}

TEST_F(LineServer, OkAppliesANewAddressOrPortAndNothingElse)
{
    // Start-up served entry 0 on the port typed.
    w.AddressServed[0] = true;
    w.ServerPortText = w.edtPort->text();
    const quint16 before = port();
    w.BitBtnServerOK->click();
    EXPECT_EQ(port(), before);
    EXPECT_TRUE(dialogs->boxes.empty());

    const quint16 p = freePort();
    w.edtPort->setText(QString::number(p));
    w.BitBtnServerOK->click();
    EXPECT_TRUE(w.ServerRunning);
    EXPECT_EQ(port(), p);
    EXPECT_EQ(w.ServerPortText, QString::number(p));

    // A second address: ticking it unticks the first, and OK moves the server there.
    auto* item = new QListWidgetItem(QStringLiteral("127.0.0.2"), w.lbIPs);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const int second = w.lbIPs->row(item);
    item->setCheckState(Qt::Checked);  // as the operator's click
    EXPECT_FALSE(w.Ticked(0));
    EXPECT_EQ(w.ServerAddressIndex, second);
    QTcpSocket& c = connectClient(QHostAddress(QStringLiteral("127.0.0.1")));
    nextLine(c);
    dialogs->answers.push_back(Dialogs::No);  // the client is asked about first: declined
    w.BitBtnServerOK->click();
    EXPECT_TRUE(form.TcpClientConnected);
    EXPECT_EQ(w.StatusServer->text(), "Server 127.0.0.2 running and connected");
    dialogs->answers.push_back(Dialogs::Yes);
    w.BitBtnServerOK->click();
    EXPECT_TRUE(w.ServerRunning);
    EXPECT_EQ(w.StatusServer->text(), "Server 127.0.0.2 running not connected");
    EXPECT_TRUE(w.AddressServed[static_cast<std::size_t>(second)]);
    EXPECT_FALSE(w.AddressServed[0]);
    EXPECT_EQ(nextLine(connectClient(QHostAddress(QStringLiteral("127.0.0.2")))), "Connected to UNIFREQ V2.5.4\r\n");

    // Unticking the only address and OK stops the server.
    dialogs->answers.push_back(Dialogs::Yes);
    item->setCheckState(Qt::Unchecked);
    EXPECT_EQ(w.ServerAddressIndex, -1);
    w.BitBtnServerOK->click();
    EXPECT_FALSE(w.ServerRunning);
    EXPECT_FALSE(form.IdTCPServer->listening());
    EXPECT_EQ(w.StatusServer->text(), "Server is stopped");
}

TEST_F(LineServer, StartErrorsAreReportedAndLeaveTheServerStopped)
{
    w.btnStopServer->click();
    ASSERT_FALSE(w.ServerRunning);

    // No address ticked: the server does not start.
    w.SetTicked(0, false);
    w.lbIPsClick();
    w.btnStartServer->click();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "Cannot proceed until you select at least one IP to bind!");
    EXPECT_FALSE(w.ServerRunning);
    EXPECT_FALSE(form.IdTCPServer->listening());

    w.SetTicked(0, true);
    w.lbIPsClick();
    w.edtPort->setText(QStringLiteral("10x01"));
    w.btnStartServer->click();
    ASSERT_EQ(dialogs->boxes.size(), 2u);
    EXPECT_EQ(dialogs->boxes[1].text, "Error starting server\n\n'10x01' is not a valid port number");
    EXPECT_FALSE(w.ServerRunning);
    EXPECT_EQ(w.StatusServer->text(), "Server is stopped");

    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    w.edtPort->setText(QString::number(squatter.serverPort()));
    w.btnStartServer->click();
    ASSERT_EQ(dialogs->boxes.size(), 3u);
    EXPECT_TRUE(dialogs->boxes[2].text.startsWith("Error starting server\n\n127.0.0.1:")) << dialogs->boxes[2].text.toStdString();
    EXPECT_FALSE(w.ServerRunning);
    EXPECT_FALSE(form.IdTCPServer->listening());
    EXPECT_EQ(w.StatusServer->text(), "Server is stopped");
}

// A handler that waits while messages run (a play, a keying delay) must not reorder what one
// client did, nor lose its end.
TEST(TcpLineServerOrder, AClientsEventsKeepTheirOrderAcrossANestedWait)
{
    TcpLineServer server;
    server.addBinding(QStringLiteral("127.0.0.1"), 0);
    QStringList errors;
    ASSERT_TRUE(server.activate(errors));
    std::vector<std::string> seen;
    bool waited = false;
    QTcpSocket client;
    server.onConnect = [&](std::uint64_t) { seen.push_back("connect"); };
    server.onLine = [&](std::uint64_t, const std::string& l) {
        seen.push_back(l);
        if (!waited) {
            waited = true;
            client.write("b\nc\n");
            client.flush();
            client.disconnectFromHost();
            QTest::qWait(150);
        }
    };
    server.onReadFailed = [&](std::uint64_t) { seen.push_back("failed"); };
    server.onDisconnect = [&](std::uint64_t) { seen.push_back("gone"); };
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    client.write("a\n");
    ASSERT_TRUE(waitFor([&] { return !seen.empty() && seen.back() == "gone"; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"connect", "a", "b", "c", "failed", "gone"}));
    EXPECT_EQ(server.clientCount(), 0);
}

TEST(TcpLineServerOrder, StoppingInsideAHandlerEndsEveryClientOnce)
{
    TcpLineServer server;
    server.addBinding(QStringLiteral("127.0.0.1"), 0);
    QStringList errors;
    ASSERT_TRUE(server.activate(errors));
    int gone = 0, lines = 0;
    server.onLine = [&](std::uint64_t, const std::string&) {
        ++lines;
        server.deactivate();
        EXPECT_FALSE(server.writeLine(1, "late"));
    };
    server.onDisconnect = [&](std::uint64_t) { ++gone; };
    QTcpSocket a, b;
    for (QTcpSocket* s : {&a, &b})
        s->connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(waitFor([&] { return server.clientCount() == 2; }));
    a.write("x\ny\n");
    ASSERT_TRUE(waitFor([&] { return gone == 2; }));
    QTest::qWait(50);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(gone, 2);
    EXPECT_FALSE(server.listening());
    EXPECT_EQ(server.clientCount(), 0);
}

TEST_F(LineServer, KeyingOverTcpTellsEveryClient)
{
    QTcpSocket& a = connectClient();
    QTcpSocket& b = connectClient();
    ASSERT_EQ(nextLine(a), "Connected to UNIFREQ V2.5.4\r\n");
    ASSERT_EQ(nextLine(b), "Connected to UNIFREQ V2.5.4\r\n");
    form.TxDelayMs = 10;
    form.RxDelayMs = 10;
    form.CheckBoxPTTSleft->setChecked(true);
    form.CheckBoxPTTSright->setChecked(true);
    form.ButtonTXONClick();
    for (QTcpSocket* c : {&a, &b}) {
        EXPECT_EQ(nextLine(*c), "TRANSMIT_L\r\n");
        EXPECT_EQ(nextLine(*c), "TRANSMIT_R\r\n");
    }
    EXPECT_TRUE(form.Tx.ServerPttOn());
    form.ButtonTXOFFClick();
    for (QTcpSocket* c : {&a, &b}) {
        EXPECT_EQ(nextLine(*c), "RECEIVE_L\r\n");
        EXPECT_EQ(nextLine(*c), "RECEIVE_R\r\n");
    }
    EXPECT_FALSE(form.Tx.ServerPttOn());

    // Duplex: the selector's side transmits and the other one is told to receive; an inhibited
    // side is not keyed but is still released.
    form.MenuUnifreq->setChecked(false);
    form.MenuDuplex->setChecked(true);
    form.ChannelSelector = 1;
    form.ButtonTXONClick();
    EXPECT_EQ(nextLine(a), "TRANSMIT_R\r\n");
    EXPECT_EQ(nextLine(a), "RECEIVE_L\r\n");
    EXPECT_FALSE(form.ImageTXOnRight->isHidden());
    form.MenuInhibGauche->setChecked(true);
    form.ChannelSelector = 2;
    form.ButtonTXONClick();
    EXPECT_EQ(nextLine(a), "RECEIVE_R\r\n");
    EXPECT_FALSE(form.ImageTXOnLeft->isHidden());
    form.ButtonTXOFFClick();
    EXPECT_EQ(nextLine(a), "RECEIVE_L\r\n");
    EXPECT_EQ(nextLine(a), "RECEIVE_R\r\n");
    QTest::qWait(20);
    EXPECT_EQ(a.bytesAvailable(), 0);
}

TEST_F(LineServer, TheWindowAndItsTextsFollowTheInterfaceLanguage)
{
    form.MenuFrancaisClick();
    EXPECT_EQ(w.LabelHintServer->text(), QString::fromUtf8("Cocher ou décocher une IP puis OK pour démarrer ou arrèter le serveur"));
    EXPECT_EQ(w.GroupBoxServer->title(), QStringLiteral("Serveur TCPIP"));
    QTcpSocket& c = connectClient();
    nextLine(c);
    EXPECT_EQ(w.StatusServer->text(), QString::fromUtf8("Server 127.0.0.1 actif et connecté"));
    dialogs->answers.push_back(Dialogs::Yes);
    w.btnStopServer->click();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, QString::fromUtf8("Attention, un client est connecté et arrèter le serveur peut générer "
                                                        "des erreurs système ! Etes-vous sûr d'arrèter le serveur ?"));
    EXPECT_EQ(w.StatusServer->text(), QString::fromUtf8("Serveur arrèté"));

    form.MenuEnglishClick();
    EXPECT_EQ(w.LabelHintServer->text(), QStringLiteral("Please check or uncheck an IP then OK to start or to stop the server"));
    EXPECT_EQ(w.GroupBoxServer->title(), QStringLiteral("TCPIP Server"));
    w.btnStartServer->click();
    EXPECT_EQ(w.StatusServer->text(), QStringLiteral("Server 127.0.0.1 running not connected"));
}

TEST_F(LineServer, ClientsWithoutASlotAreHeldToASmallBound)
{
    const int beyond = TcpLineServer::kMaxClients + 5;
    for (int i = 0; i < beyond; ++i)
        connectClient();
    // The newest beyond the bound are closed; the ten of the table and the others stay.
    ASSERT_TRUE(waitFor([&] {
        int closed = 0;
        for (auto& c : clients)
            closed += c->state() == QAbstractSocket::UnconnectedState;
        return closed == 5;
    }));
    EXPECT_EQ(form.IdTCPServer->clientCount(), TcpLineServer::kMaxClients);
    for (int i = 0; i < beyond; ++i)
        EXPECT_EQ(clients[static_cast<std::size_t>(i)]->state() == QAbstractSocket::ConnectedState, i < TcpLineServer::kMaxClients) << i;
    for (std::size_t slot = 1; slot <= 10; ++slot)
        EXPECT_TRUE(form.TcpSlotUsed[slot]);
    // A slot freed is taken again by the next newcomer.
    clients[0]->disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return !form.TcpSlotUsed[1]; }));
    QTcpSocket& late = connectClient();
    EXPECT_EQ(nextLine(late), "Connected to UNIFREQ V2.5.4\r\n");
    EXPECT_TRUE(form.TcpSlotUsed[1]);
}

namespace {

// Process CPU time, in ms.
long cpuMs()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000L + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000L;
}

} // namespace

TEST_F(LineServer, WithoutDescriptorsAcceptingPausesAndResumesWhenTheyAreBack)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' own checks need descriptors while none is left";
#endif
    // One client is served, then forty wait in the server's backlog (blocking connects: no
    // event of the server's runs meanwhile), and then the process's descriptors are all taken.
    QTcpSocket& first = connectClient();
    ASSERT_EQ(nextLine(first), "Connected to UNIFREQ V2.5.4\r\n");
    std::vector<int> waiting;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 40; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        waiting.push_back(fd);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0) << i;
    }
    UsedUpDescriptors descriptors;
    ASSERT_TRUE(descriptors.ok());
    // A bounded window with nothing else to do: the failed accepts must not keep a core busy.
    const long attemptsBefore = form.IdTCPServer->acceptAttempts();
    const long cpuBefore = cpuMs();
    QTest::qWait(1000);
    const long cpu = cpuMs() - cpuBefore;
    const long attempts = form.IdTCPServer->acceptAttempts() - attemptsBefore;
    const int takenWithout = form.IdTCPServer->clientCount();
    const bool listening = form.IdTCPServer->listening();
    ASSERT_TRUE(descriptors.giveBack());
    EXPECT_EQ(descriptors.error(), EMFILE);
    EXPECT_EQ(takenWithout, 1);
    EXPECT_TRUE(listening);
    EXPECT_LE(attempts, 1 + 1000 / TcpLineServer::kAcceptPauseMs + 2) << "accept calls in 1 s";
    EXPECT_LT(cpu, 250) << "ms of CPU in 1 s";
    // Descriptors are back: the waiting clients are taken, the table's ten greeted.
    ASSERT_TRUE(waitFor([&] { return form.IdTCPServer->clientCount() == TcpLineServer::kMaxClients; }));
    for (std::size_t slot = 1; slot <= 10; ++slot)
        EXPECT_TRUE(form.TcpSlotUsed[slot]);
    char greeting[64] = {};
    EXPECT_TRUE(waitFor([&] { return ::recv(waiting[0], greeting, sizeof greeting - 1, MSG_DONTWAIT) > 0; }));
    EXPECT_STREQ(greeting, "Connected to UNIFREQ V2.5.4\r\n");
    for (int fd : waiting)
        ::close(fd);
}
