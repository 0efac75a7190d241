// What the start-up does with the line server and the parallel port it finds in the settings.
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <functional>
#include <vector>

#include "automation/TFormTCPIP.h"
#include "automation/TcpLineServer.h"
#include "platform/ParallelPort.h"
#include "tests/platform/UsedUpDescriptors.h"
#include "tests/ui/StartupFixture.h"

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A way the program can end, as the operator or the system ends it.
struct WayOut {
    const char* name;
    std::function<void(TForm1&, platform::StubDialogs&)> end;
};
const WayOut kSessionEnd{"session end", [](TForm1& f, platform::StubDialogs&) { f.SessionEnd(); }};
const WayOut kWindowClosed{"window closed", [](TForm1& f, platform::StubDialogs&) { EXPECT_TRUE(f.FormClose()); }};

} // namespace

TEST_F(StartupTest, ATickedAddressStartsTheServerThatOkLeavesAloneAndQuitStops)
{
    const quint16 port = freePort();
    writeSettings({QStringLiteral("TCPIP_PORT=%1").arg(port), QStringLiteral("IP_CHECKED=127.0.0.1")});
    TForm1& f = start();
    TFormTCPIP& w = *f.FormTCPIP;
    ASSERT_TRUE(w.ServerRunning) << w.ServerErrorList.join(' ').toStdString();
    EXPECT_EQ(f.IdTCPServer->serverPort(), port);
    EXPECT_EQ(w.ServerAddressIndex, 0);
    EXPECT_EQ(w.StatusServer->text(), QStringLiteral("Server 127.0.0.1 running not connected"));
    EXPECT_TRUE(w.AddressServed[0]);
    EXPECT_EQ(w.ServerPortText, QString::number(port));

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.canReadLine(); }, 5000));
    EXPECT_EQ(client.readLine(), "Connected to UNIFREQ V2.5.4\r\n");

    // The address and port served at start: OK has nothing to do, so nothing is asked.
    const auto boxes = dialogs->boxes.size();
    w.BitBtnServerOK->click();
    EXPECT_EQ(dialogs->boxes.size(), boxes);
    EXPECT_TRUE(f.TcpClientConnected);

    dialogs->answers.push_back(platform::Dialogs::Yes);
    f.MenuQuitterClick();
    ASSERT_EQ(dialogs->boxes.size(), boxes + 1);
    EXPECT_TRUE(dialogs->boxes.back().text.startsWith(QStringLiteral("Caution, a client is still connected")));
    EXPECT_FALSE(w.ServerRunning);
    EXPECT_FALSE(f.IdTCPServer->listening());
    form.reset();
}

TEST_F(StartupTest, WithoutATickedAddressTheServerStaysStopped)
{
    writeSettings({QStringLiteral("TCPIP_PORT=%1").arg(freePort()), QStringLiteral("IP_CHECKED=192.0.2.1")});
    TForm1& f = start();
    EXPECT_FALSE(f.FormTCPIP->ServerRunning);
    EXPECT_FALSE(f.IdTCPServer->listening());
    EXPECT_EQ(f.FormTCPIP->ServerAddressIndex, -1);
    EXPECT_EQ(f.FormTCPIP->lbIPs->item(0)->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(f.FormTCPIP->StatusServer->text(), QStringLiteral("Server is stopped"));
    for (const auto& box : dialogs->boxes)
        EXPECT_FALSE(box.text.startsWith(QStringLiteral("Cannot proceed"))) << "nothing is asked of the operator";
    form.reset();
}

TEST_F(StartupTest, InitialisationAtStartRestoresTheStoredBitsButKeysNothing)
{
    platform::ScopedFakeParallelPort lpt;
    constexpr std::uint16_t B = 0x378;
    lpt->addresses = {B, 0, 0};
    lpt->registers[B + 2] = 0xE0;
    writeSettings({QStringLiteral("BUSLPT=7"), QStringLiteral("INITLPT=1")});
    TForm1& f = start();
    EXPECT_EQ(f.LptBaseAddress, B);
    EXPECT_TRUE(f.CheckBoxInitLPT->isChecked());
    EXPECT_EQ(lpt->writesAt(B + 2), (std::vector<std::uint16_t>{0xE0}));
    EXPECT_EQ(lpt->writesAt(B).size(), 8u);
    EXPECT_EQ(lpt->registers[B], 4) << "D2 restored; D0 and D1 belong to the keying";
    EXPECT_FALSE(f.LptDataBits[0] || f.LptDataBits[1]);
    EXPECT_TRUE(f.SpeedButtonbit2->isChecked());
    form.reset();
}

// Keyed through the line server, the program ends: by Quit (its stop question answered either
// way), by the session's end, or by closing the window (the server then ends with the program).
// The radio-control client, reading until its connection closes, must hear the release last.
TEST_F(StartupTest, EveryWayOutTellsTheClientsTheTransmitterIsReleasedBeforeTheyAreCut)
{
    const WayOut ways[] = {
        {"quit, stop confirmed", [](TForm1& f, platform::StubDialogs& d) { d.answers.push_back(platform::Dialogs::Yes); f.MenuQuitterClick(); }},
        {"quit, stop declined", [](TForm1& f, platform::StubDialogs& d) { d.answers.push_back(platform::Dialogs::No); f.MenuQuitterClick(); }},
        kSessionEnd,
        kWindowClosed,
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        const quint16 port = freePort();
        writeSettings({QStringLiteral("TCPIP_PORT=%1").arg(port), QStringLiteral("IP_CHECKED=127.0.0.1"), QStringLiteral("PTTS=LEFT")});
        TForm1& f = start();
        ASSERT_TRUE(f.FormTCPIP->ServerRunning);
        QTcpSocket clients[2];
        for (QTcpSocket& c : clients) {
            c.connectToHost(QHostAddress::LocalHost, port);
            ASSERT_TRUE(QTest::qWaitFor([&] { return c.canReadLine(); }, 5000));
            EXPECT_EQ(c.readLine(), "Connected to UNIFREQ V2.5.4\r\n");
        }
        f.ButtonTXONClick();
        ASSERT_TRUE(f.Tx.ServerPttOn());
        for (QTcpSocket& c : clients) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return c.canReadLine(); }, 5000));
            EXPECT_EQ(c.readLine(), "TRANSMIT_L\r\n");
        }

        way.end(f, *dialogs);
        EXPECT_FALSE(f.Tx.ServerPttOn());
        form.reset();
        for (QTcpSocket& c : clients) {
            QByteArray heard;
            const bool closed = QTest::qWaitFor([&] {
                heard += c.readAll();
                return c.state() == QAbstractSocket::UnconnectedState;
            }, 5000);
            heard += c.readAll();
            EXPECT_TRUE(closed) << "the connection stayed open";
            EXPECT_EQ(heard.toStdString(), "RECEIVE_L\r\n");
        }
    }
}

// The radio-control clients hold every descriptor left when the program ends: the settings are
// still saved and "Quit" logged, and the clients still hear the release.
TEST_F(StartupTest, EveryWayOutSavesAndLogsWhenClientsHoldEveryDescriptor)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' own checks need descriptors while none is left";
#endif
    const WayOut ways[] = {
        {"quit", [](TForm1& f, platform::StubDialogs& d) { d.answers.push_back(platform::Dialogs::Yes); f.MenuQuitterClick(); }},
        kSessionEnd,
        kWindowClosed,
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        const quint16 port = freePort();
        writeSettings({QStringLiteral("TCPIP_PORT=%1").arg(port), QStringLiteral("IP_CHECKED=127.0.0.1"), QStringLiteral("PTTS=LEFT")});
        TForm1& f = start();
        ASSERT_TRUE(f.FormTCPIP->ServerRunning);
        f.UpDownDureeRecord->setPosition(70);

        UsedUpDescriptors descriptors;
        ASSERT_TRUE(descriptors.ok());
        // Room for six clients, each a descriptor here and one in the server.
        descriptors.leave(12);
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int i = 0; i < 6; ++i) {
            clients.push_back(std::make_unique<QTcpSocket>());
            clients.back()->connectToHost(QHostAddress::LocalHost, port);
            ASSERT_TRUE(QTest::qWaitFor([&] { return clients.back()->canReadLine(); }, 5000));
            EXPECT_EQ(clients.back()->readLine(), "Connected to UNIFREQ V2.5.4\r\n");
        }
        descriptors.takeTheRest();
        f.ButtonTXONClick();
        for (auto& c : clients) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return c->canReadLine(); }, 5000));
            EXPECT_EQ(c->readLine(), "TRANSMIT_L\r\n");
        }

        way.end(f, *dialogs);
        ASSERT_TRUE(descriptors.giveBack());
        EXPECT_EQ(descriptors.error(), EMFILE);
        EXPECT_FALSE(f.Tx.ServerPttOn());
        form.reset();
        for (auto& c : clients) {
            QByteArray heard;
            const bool closed = QTest::qWaitFor([&] {
                heard += c->readAll();
                return c->state() == QAbstractSocket::UnconnectedState;
            }, 5000);
            heard += c->readAll();
            EXPECT_TRUE(closed) << "the connection stayed open";
            EXPECT_EQ(heard.toStdString(), "RECEIVE_L\r\n");
        }
        EXPECT_TRUE(settingsLines().contains(QStringLiteral("RECORD_LENGTH=70")));
        EXPECT_TRUE(read(settings::kLogFile).endsWith(" Quit\r\n"));
    }
}
