// A radio-control client on loopback drives a station that runs on the virtual card and clock.
#include "tests/core/OverFixture.h"

#include "tests/automation/LineClient.h"
#include "tests/automation/ReadoutFiles.h"

namespace {

class TcpStation : public OverFixture {
protected:
    LineClient line;
    QTcpSocket& client = line.socket;

    void SetUp() override
    {
        OverFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(line.connect(*form));
        form->MenuDetectionTCPIP->trigger();
        setAutoOn();
    }
    void TearDown() override
    {
        ExpectReleasedAtEnd();
        // What the radio-control program was told last, side by side, must be "receive".
        QTest::qWait(20);
        while (client.canReadLine())
            heard(client.readLine());
        EXPECT_FALSE(wireKeyed[0]) << "the client was left with TRANSMIT_L";
        EXPECT_FALSE(wireKeyed[1]) << "the client was left with TRANSMIT_R";
        client.abort();
        OverFixture::TearDown();
    }
    void quietChannels() override
    {
        OverFixture::quietChannels();
        if (client.state() == QAbstractSocket::ConnectedState && form->TcpSquelchFlags != 0) {
            client.write("SQUELCH_LOFF\nSQUELCH_ROFF\n");
            client.flush();
            EXPECT_TRUE(QTest::qWaitFor([&] { return form->TcpSquelchFlags == 0; }, 5000));
        }
    }

    QByteArray nextLine()
    {
        if (!QTest::qWaitFor([&] { return client.canReadLine(); }, 5000))
            return "(nothing)";
        return heard(client.readLine());
    }
    // The keying lines the client has read so far: [0] left, [1] right.
    bool wireKeyed[2] = {false, false};
    QByteArray heard(const QByteArray& line)
    {
        for (int side = 0; side < 2; ++side) {
            const char c = side == 0 ? 'L' : 'R';
            if (line.startsWith(QByteArray("TRANSMIT_") + c))
                wireKeyed[side] = true;
            else if (line.startsWith(QByteArray("RECEIVE_") + c))
                wireKeyed[side] = false;
        }
        return line;
    }
    // Sends one line and waits until the server has shown it.
    void send(const QByteArray& line)
    {
        client.write(line + "\n");
        client.flush();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->PanelActionEnCours->text() == QString::fromLatin1(line); }, 5000));
    }
    void capture(int n)
    {
        for (int i = 0; i < n; ++i)
            clock->advance(200);
    }
};

} // namespace

TEST_F(TcpStation, SquelchLinesStartAndEndAnOverAndItsSmeterIsAsked)
{
    form->CheckBoxTransmettre->setChecked(true);
    form->CheckBoxSignal->setChecked(true);
    capture(2);
    ASSERT_TRUE(form->ImageRecordOn->isHidden());

    send("SQUELCH_LON");
    EXPECT_EQ(form->TcpSquelchFlags, 2);
    capture(1);
    EXPECT_FALSE(form->ImageRecordOn->isHidden()) << "the left squelch line opened an over";
    EXPECT_EQ(form->ActivityState, 3);
    EXPECT_EQ(form->RadioSourceChannels, 2);
    EXPECT_TRUE(form->SmeterHold);
    EXPECT_EQ(nextLine(), "SMETER_L\r\n");

    // The squelch closing lets the silence timer run.
    send("SQUELCH_LOFF");
    capture(1);
    EXPECT_EQ(form->ChannelSelector, 0);
    EXPECT_TRUE(form->TimerSquelch.running());

    // The last client leaving quiets the channel for good.
    send("SQUELCH_RON");
    capture(1);
    EXPECT_EQ(form->ChannelSelector, 1);
    EXPECT_FALSE(form->TimerSquelch.running());
    client.abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->TcpClientConnected; }, 5000));
    EXPECT_EQ(form->TcpSquelchFlags, 0);
    capture(1);
    EXPECT_TRUE(form->TimerSquelch.running());
}

// The fixture's client stays on as a monitor; the program that drives the radios vanishes while
// it holds the left squelch open.
TEST_F(TcpStation, AClientThatVanishesHoldingItsSquelchLetsTheChannelFallQuiet)
{
    form->CheckBoxPTTLPTleft->setChecked(true);
    form->CheckBoxTransmettre->setChecked(true);
    form->UpDownDureeRecord->setPosition(10);  // a held squelch would replay 10 s of nothing again and again
    LineClient radios;
    ASSERT_NO_FATAL_FAILURE(radios.join(*form));
    capture(2);
    radios.socket.write("SQUELCH_LON\n");
    radios.socket.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TcpSquelchFlags == 2; }, 5000));
    capture(5);
    ASSERT_FALSE(form->ImageRecordOn->isHidden()) << "the left squelch opened an over";

    radios.socket.abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->IdTCPServer->clientCount() == 1; }, 5000));
    EXPECT_TRUE(form->TcpClientConnected);
    EXPECT_EQ(form->TcpSquelchFlags, 0);
    // Once the over it left open is replayed, a minute passes without keying.
    const int keyings = form->Tx.TxKeyCount();
    capture(300);
    EXPECT_LE(form->Tx.TxKeyCount() - keyings, 1) << "replays of a channel held open by nobody";
    EXPECT_EQ(form->ChannelSelector, 0);
    EXPECT_TRUE(form->ImageRecordOn->isHidden());
    EXPECT_EQ(keyedBits(), 0);
    EXPECT_EQ(form->AudioMode, AudioCapturing);
}

TEST_F(TcpStation, CaptureSendsTheKeepAliveUntilDtmfStopsIt)
{
    capture(300);
    QTest::qWait(20);
    EXPECT_FALSE(client.canReadLine());
    capture(1);
    EXPECT_EQ(nextLine(), "ZZZZZ\r\n");

    form->KeepAliveStopped = true;
    capture(301);
    QTest::qWait(50);
    EXPECT_FALSE(client.canReadLine());
    EXPECT_EQ(form->KeepAliveTicks, 0) << "the count goes on; only the line stays home";
}

TEST_F(TcpStation, TheClientsFrequencyAndSmeterAreSpokenOnTheAir)
{
    readoutfiles::writeAll(programFolder.path());
    form->CheckBoxPTTLPTleft->setChecked(true);
    std::size_t from = card->played.size();
    int keyings = form->Tx.TxKeyCount();
    // The read-out shows its own state at once: wait for the reply itself.
    auto reply = [&](const QByteArray& line, QString TForm1::*stored) {
        client.write(line + "\n");
        client.flush();
        ASSERT_TRUE(QTest::qWaitFor([&] { return (*form).*stored == QString::fromLatin1(line); }, 5000));
    };
    // A frequency that comes before any request is spoken too.
    reply("145.500000", &TForm1::FrequencyReply);
    EXPECT_NE(keyedBits(), 0);
    capture(20);
    EXPECT_EQ(readoutfiles::spoken(card->played, from), (QStringList{"1", "4", "5", "5", "0", "0", "on"}));
    EXPECT_EQ(form->Tx.TxKeyCount() - keyings, 1);
    EXPECT_EQ(keyedBits(), 0);
    EXPECT_EQ(form->AudioMode, AudioCapturing);

    from = card->played.size();
    keyings = form->Tx.TxKeyCount();
    form->MenuTCPIPSignalLClick();
    EXPECT_EQ(nextLine(), "SMETER_L\r\n");
    reply("S5L", &TForm1::SmeterReply);
    capture(10);
    EXPECT_EQ(readoutfiles::spoken(card->played, from), (QStringList{"s", "5"}));
    EXPECT_EQ(form->Tx.TxKeyCount() - keyings, 1);
    EXPECT_EQ(keyedBits(), 0);
    EXPECT_EQ(form->AudioMode, AudioCapturing);
}

TEST_F(TcpStation, TheSmeterAskedAtTheStartOfAnOverReplacesItsCourtesyMessage)
{
    readoutfiles::writeAll(programFolder.path());
    form->CheckBoxPTTLPTleft->setChecked(true);
    form->CheckBoxTransmettre->setChecked(true);
    form->CheckBoxSignal->setChecked(true);
    form->EditFichierTransmettre->setText(waveFile("k.wav"));
    capture(2);
    send("SQUELCH_LON");
    capture(3);
    ASSERT_TRUE(form->SmeterHold);
    ASSERT_EQ(nextLine(), "SMETER_L\r\n");
    const std::size_t from = card->played.size();
    send("S7L");
    EXPECT_EQ(form->PanelLastError->text(), "S7");
    send("SQUELCH_LOFF");
    capture(40);
    const QStringList said = readoutfiles::spoken(card->played, from);
    ASSERT_GE(said.size(), 3);
    EXPECT_EQ(said.mid(said.size() - 2), (QStringList{"s", "7"})) << "after the replay, in place of the courtesy message";
    EXPECT_EQ(said.count("s"), 1);
    EXPECT_FALSE(form->SmeterHold);
    EXPECT_EQ(keyedBits(), 0);
    EXPECT_EQ(form->AudioMode, AudioCapturing);
}
