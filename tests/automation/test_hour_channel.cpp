// Hour announcements against the test peer in a process of its own; the station on the virtual
// card and clock, the peer on real time.
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <climits>
#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "tests/core/OverFixture.h"
#include "tests/platform/HourPeer.h"

namespace {

// Another program of the same user, speaking the objects by hand: it shrinks the mapping and then
// pulses the event, as if it had written.
void shrinkTheMappingAndPulse(const platform::ChannelNames& names)
{
    const int map = ::shm_open(("/" + names.mapping).c_str(), O_RDWR, 0);
    ASSERT_GE(map, 0);
    EXPECT_EQ(::ftruncate(map, 0), 0);
    ::close(map);
    const int event = ::shm_open(("/" + names.event).c_str(), O_RDWR, 0);
    ASSERT_GE(event, 0);
    void* p = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, event, 0);
    ::close(event);
    ASSERT_NE(p, MAP_FAILED);
    auto* pulses = static_cast<std::uint32_t*>(p);
    std::atomic_ref<std::uint32_t>(*pulses).fetch_add(1);
    ::syscall(SYS_futex, pulses, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
    ::munmap(p, 4096);
}

class HourStation : public OverFixture {
protected:
    void SetUp() override
    {
        OverFixture::SetUp();
        form->PanelLastError->setText(QStringLiteral("the start-up's report"));
        form->StartIpc();
        ASSERT_TRUE(form->IpcChannel && form->IpcChannel->isOpen());
    }
    QString error() const { return form->PanelLastError->text(); }
    // The card reports a capture open on the virtual clock.
    bool listening()
    {
        clock->runDue();
        return form->AudioMode == AudioCapturing && form->MonitorOnly;
    }
    bool capturing()
    {
        clock->runDue();
        return form->AudioMode == AudioCapturing;
    }
    // Without a channel to write to, an announcement fails at once and ends after its wait.
    void ExpectAnAnnouncementToFailUnkeyed()
    {
        form->CheckBoxPTTLPTleft->setChecked(true);
        form->ButtonBH->click();
        EXPECT_EQ(error(), QStringLiteral("Echec d'écriture en mémoire partagée"));
        clock->advance(2000);
        EXPECT_EQ(error(), QStringLiteral("Err : NO TAMRICK"));
        EXPECT_EQ(keyedBits(), 0);
        EXPECT_TRUE(listening());
    }
};

} // namespace

TEST_F(HourStation, ReadyAndDoneKeyPlayAfterTheDelayAndRestoreTheStation)
{
    form->CheckBoxPTTLPTleft->setChecked(true);
    HourPeer peer({QStringLiteral("--ready-after"), QStringLiteral("50"), QStringLiteral("--done-after"), QStringLiteral("300")});
    // The notice went out before the peer listened, and it does not cover the start-up's report.
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(error(), QStringLiteral("the start-up's report"));
    const auto before = clock->monotonicMs();
    form->ButtonBH->click();
    ASSERT_TRUE(pumpUntil([&] { return form->HourAnnouncementAwaited; })) << error().toStdString();
    EXPECT_EQ(keyedBits(), 1);
    EXPECT_GE(clock->monotonicMs() - before, form->TxDelayMs + 200) << "the play is asked once the transmitter is up";
    EXPECT_TRUE(form->FilePlaying);
    EXPECT_EQ(form->AudioMode, AudioIdle) << "the card is the peer's while it speaks";
    EXPECT_TRUE(form->PanelActionEnCours->text().endsWith(QStringLiteral(" TAMRICK")));

    ASSERT_TRUE(pumpUntil([&] { return !form->FilePlaying; }));
    EXPECT_EQ(error(), QStringLiteral("TAMRICK_DONE_OK"));
    EXPECT_EQ(keyedBits(), 0);
    EXPECT_FALSE(form->HourAnnouncementAwaited);
    EXPECT_TRUE(listening());
    const QStringList log = peer.log();
    EXPECT_FALSE(log.contains(QStringLiteral("UNIFREQ connecté"))) << "written before the peer listened";
    ASSERT_TRUE(log.contains(QStringLiteral("TAMRICK_HELLO")) && log.contains(QStringLiteral("TAMRICK_PLAY")));
    EXPECT_LT(log.indexOf(QStringLiteral("TAMRICK_HELLO")), log.indexOf(QStringLiteral("TAMRICK_PLAY")));
}

// The peer answers on real time; the station's 2 s wait runs on the virtual clock, kept here in
// step with the real time since the hello.
TEST_F(HourStation, AReadyAnswerAnywhereInTheTwoSecondsKeys)
{
    struct Case {
        const char* name;
        QStringList options;
    };
    const Case cases[] = {
        {"ready at 1.9 s", {QStringLiteral("--ready-after"), QStringLiteral("1900")}},
        {"ready, then another text 50 ms later", {QStringLiteral("--follow"), QStringLiteral("peer idle")}},
    };
    form->CheckBoxPTTLPTleft->setChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HourPeer peer(c.options);
        QElapsedTimer real;
        const auto base = clock->monotonicMs();
        form->ButtonBH->click();
        real.start();
        ASSERT_TRUE(pumpUntil([&] {
            // What came in by now is handled before the clock reaches now.
            const auto now = base + real.elapsed();
            QCoreApplication::processEvents();
            if (clock->monotonicMs() < now)
                clock->advance(now - clock->monotonicMs());
            return form->HourAnnouncementAwaited || !form->TimerBH.running();
        }));
        ASSERT_TRUE(form->HourAnnouncementAwaited) << error().toStdString();
        EXPECT_EQ(keyedBits(), 1);
        ASSERT_TRUE(pumpUntil([&] { return !form->FilePlaying; }));
        EXPECT_EQ(keyedBits(), 0);
        EXPECT_TRUE(listening());
    }
}

// A pending beacon starts the announcement directly: no hello, capture stopped first and back
// ready to record in AUTO.
TEST_F(HourStation, ADirectStartFromAPendingBeaconPlaysAndResumesCapture)
{
    form->CheckBoxPTTLPTleft->setChecked(true);
    setAutoOn();
    HourPeer peer({QStringLiteral("--done-after"), QStringLiteral("200")});
    form->StartHourBeaconDirect();
    EXPECT_TRUE(form->HourAnnouncementAwaited);
    EXPECT_EQ(keyedBits(), 1);
    ASSERT_TRUE(pumpUntil([&] { return !form->FilePlaying; }));
    EXPECT_EQ(error(), QStringLiteral("TAMRICK_DONE_OK"));
    EXPECT_EQ(keyedBits(), 0);
    EXPECT_TRUE(capturing());
    EXPECT_FALSE(form->MonitorOnly);
    EXPECT_FALSE(peer.logged(QStringLiteral("TAMRICK_HELLO")));
}

TEST_F(HourStation, APeerThatIsNotReadyKeysNothing)
{
    struct Case {
        const char* name;
        QStringList options;
        QString shownBeforeTheWait;
    };
    const Case cases[] = {
        {"silent", {QStringLiteral("--silent")}, QStringLiteral("TAMRICK_HELLO")},
        {"occupied", {QStringLiteral("--occupied")}, QStringLiteral("TAMRICK_OCCUPIED")},
    };
    form->CheckBoxPTTLPTleft->setChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HourPeer peer(c.options);
        form->ButtonBH->click();
        ASSERT_TRUE(pumpUntil([&] { return peer.logged(QStringLiteral("TAMRICK_HELLO")) && error() == c.shownBeforeTheWait; }))
            << error().toStdString();
        QThread::msleep(300);  // an answer would be in by now
        QCoreApplication::processEvents();
        EXPECT_EQ(keyedBits(), 0);
        clock->advance(2000);
        EXPECT_EQ(error(), QStringLiteral("Err : NO TAMRICK"));
        EXPECT_EQ(keyedBits(), 0);
        EXPECT_FALSE(form->HourAnnouncementAwaited);
        EXPECT_TRUE(listening());
        EXPECT_FALSE(peer.logged(QStringLiteral("TAMRICK_PLAY")));
    }
}

// The secondary beacon's test button, with the hour source, asks the peer; its silence keys nothing.
TEST_F(HourStation, TheSecondaryBeaconsTestButtonSendsTheHello)
{
    form->RadioButtonB2Bh->setChecked(true);
    ASSERT_TRUE(listening());
    HourPeer peer({QStringLiteral("--silent")});
    form->BeaconPending = true;
    form->BitBtnTestBalise2->click();
    ASSERT_TRUE(pumpUntil([&] { return peer.logged(QStringLiteral("TAMRICK_HELLO")); }));
    EXPECT_TRUE(form->TimerBH.running());
    EXPECT_FALSE(form->BeaconPending);
    EXPECT_FALSE(form->FilePlaying) << "no wave file plays";
    clock->advance(2000);
    EXPECT_EQ(error(), QStringLiteral("Err : NO TAMRICK"));
    EXPECT_TRUE(listening());
    EXPECT_EQ(keyedBits(), 0);
}

TEST_F(HourStation, APeerThatNeverEndsIsReleasedAfterTwoMinutes)
{
    form->CheckBoxPTTLPTleft->setChecked(true);
    HourPeer peer({QStringLiteral("--no-done")});
    form->ButtonBH->click();
    ASSERT_TRUE(pumpUntil([&] { return form->HourAnnouncementAwaited; }));
    clock->advance(119000);
    EXPECT_EQ(keyedBits(), 1);
    EXPECT_TRUE(form->HourAnnouncementAwaited);
    clock->advance(1000);
    EXPECT_EQ(error(), QStringLiteral("TAMRICK_DONE_ERR"));
    EXPECT_EQ(keyedBits(), 0);
    EXPECT_FALSE(form->FilePlaying);
    EXPECT_TRUE(listening());
}

// Any local program can write the channel: only the answers to our own requests count.
TEST_F(HourStation, UnaskedAnswersChangeNothing)
{
    form->CheckBoxPTTLPTleft->setChecked(true);
    {
        HourPeer peer({QStringLiteral("--unsolicited"), QStringLiteral("TAMRICK_READY")});
        ASSERT_TRUE(pumpUntil([&] { return error() == QStringLiteral("TAMRICK_READY"); }));
        clock->advance(2000);
        EXPECT_EQ(keyedBits(), 0);
        EXPECT_FALSE(form->HourAnnouncementAwaited);
        EXPECT_FALSE(form->HourPeerReady);
    }
    // A late ready, after the 2 s wait for it ended, keys nothing either.
    {
        HourPeer peer({QStringLiteral("--ready-after"), QStringLiteral("400")});
        form->ButtonBH->click();
        ASSERT_TRUE(pumpUntil([&] { return peer.logged(QStringLiteral("TAMRICK_HELLO")); }));
        clock->advance(2000);
        ASSERT_EQ(error(), QStringLiteral("Err : NO TAMRICK"));
        ASSERT_TRUE(pumpUntil([&] { return error() == QStringLiteral("TAMRICK_READY"); }));
        EXPECT_EQ(keyedBits(), 0);
        EXPECT_FALSE(form->HourAnnouncementAwaited);
    }
    // An end nobody awaits does not cut a beacon that plays.
    form->FileToPlay = waveFile("beacon.wav", 3000);
    form->ButtonPlayWave->click();
    ASSERT_TRUE(form->FilePlaying);
    {
        HourPeer peer({QStringLiteral("--unsolicited"), QStringLiteral("TAMRICK_DONE")});
        ASSERT_TRUE(pumpUntil([&] { return error() == QStringLiteral("TAMRICK_DONE"); }));
        EXPECT_TRUE(form->FilePlaying);
        EXPECT_EQ(form->AudioMode, AudioPlaying);
        EXPECT_EQ(keyedBits(), 1);
    }
    clock->advance(5000);
    EXPECT_FALSE(form->FilePlaying);
    EXPECT_EQ(keyedBits(), 0);
}

TEST_F(HourStation, ADirectStartThatIsRefusedStartsCaptureAgain)
{
    struct Case {
        const char* name;
        void (TForm1::*start)();
        bool TForm1::*mark;
    };
    const Case cases[] = {
        {"hour, muted", &TForm1::StartHourBeaconDirect, &TForm1::Muted},
        {"hour, keying for a play", &TForm1::StartHourBeaconDirect, &TForm1::KeyingForPlay},
        {"hour, a file playing", &TForm1::StartHourBeaconDirect, &TForm1::FilePlaying},
        {"clock, muted", &TForm1::StartClockProgramDirect, &TForm1::Muted},
        {"clock, keying for a play", &TForm1::StartClockProgramDirect, &TForm1::KeyingForPlay},
    };
    form->EditBaliseHORAK->setText(waveFile("clock"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(capturing());
        form.get()->*c.mark = true;
        (form.get()->*c.start)();
        form.get()->*c.mark = false;
        EXPECT_TRUE(capturing());
        EXPECT_FALSE(form->HourAnnouncementAwaited);
        EXPECT_FALSE(form->FilePlaying);
        EXPECT_EQ(keyedBits(), 0);
    }
}

TEST_F(HourStation, NothingReceivedIsActedOnOnceTheProgramCloses)
{
    platform::NamedChannel other;
    std::string why;
    ASSERT_TRUE(other.open(platform::channelNames(), why)) << why;
    form->HourAnnouncementAwaited = true;
    form->HandOversClosed = true;
    ASSERT_TRUE(other.write("TAMRICK_DONE"));
    QThread::msleep(400);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->HourAnnouncementAwaited);
    EXPECT_NE(error(), QStringLiteral("TAMRICK_DONE_OK"));
    form->StopIpc();  // joins: a wait without limit would hang here
    form->HandOversClosed = false;
    ASSERT_TRUE(other.write("TAMRICK_DONE"));
    QThread::msleep(400);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->HourAnnouncementAwaited) << "the listener is gone";
    form->HourAnnouncementAwaited = false;
}

TEST_F(HourStation, TheStartNoticeReachesAPeerThatListensInTheEightBitCodePage)
{
    form->StopIpc();
    form->TListener.reset();
    form->IpcChannel.reset();
    HourPeer peer({});
    form->StartIpc();
    ASSERT_TRUE(pumpUntil([&] { return peer.logged(QStringLiteral("UNIFREQ connecté")); })) << peer.log().join('|').toStdString();
}

TEST_F(HourStation, WithoutTheChannelTheErrorIsShownAndAnnouncementsEndAfterTwoSeconds)
{
    form->StopIpc();
    form->TListener.reset();
    form->IpcChannel.reset();
    const platform::ChannelNames kept = platform::channelNames();
    platform::setChannelNames({"no/such", "no/such", "no/such"});  // a name the system refuses
    form->StartIpc();
    platform::setChannelNames(kept);
    EXPECT_TRUE(dialogs->boxes.empty());
    EXPECT_TRUE(error().contains(QStringLiteral("no/such"))) << error().toStdString();
    EXPECT_FALSE(form->IpcChannel);
    EXPECT_TRUE(listening()) << "the program goes on";

    ExpectAnAnnouncementToFailUnkeyed();
}

// Its lost pages would fault at the next read or write: both refuse instead, and the station
// goes on as without the channel.
TEST_F(HourStation, AMappingShrunkByAnotherProgramIsRefused)
{
    shrinkTheMappingAndPulse(platform::channelNames());
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(error(), QStringLiteral("the start-up's report")) << "nothing was received";

    ExpectAnAnnouncementToFailUnkeyed();
}

// Action 29 marks the announcement as its own and clicks Bh; when that starts nothing the mark
// goes, or a later manual Bh would restart the closing delay as if a code had started it.
TEST_F(HourStation, AnHourBeaconByDtmfThatStartsNothingLeavesNoMark)
{
    // Refused while a file plays.
    form->FilePlaying = true;
    form->HourBeaconByDtmf = true;
    form->ButtonBH->click();
    form->FilePlaying = false;
    EXPECT_FALSE(form->TimerBH.running());
    EXPECT_FALSE(form->HourBeaconByDtmf);
    // While the hello waits for its answer the mark stays; the end without a peer takes it.
    form->HourBeaconByDtmf = true;
    form->ButtonBH->click();
    EXPECT_TRUE(form->HourBeaconByDtmf);
    clock->advance(2000);
    EXPECT_EQ(error(), QStringLiteral("Err : NO TAMRICK"));
    EXPECT_FALSE(form->HourBeaconByDtmf);
}

// The beacon's two roads to the peer: its timer with the hour announcement as the secondary
// source (through a hello), and a beacon that fell due during an over (direct, at the over's end).
TEST_F(HourStation, TheSecondaryAndThePendingBeaconSpeakThroughThePeer)
{
    form->CheckBoxPTTLPTleft->setChecked(true);
    form->EditBaliseFichier->setText(waveFile("main.wav"));
    form->RadioButtonB2Bh->setChecked(true);
    form->CheckBoxBalise->setChecked(true);
    form->ComboBoxPeriodeBalise->setCurrentIndex(1);
    form->UpDownPeriodeBalise->setPosition(5);
    form->CheckBoxBalise2->setChecked(true);
    form->SpinEditRecurrenceBalise2->setValue(1);
    HourPeer peer({QStringLiteral("--done-after"), QStringLiteral("200")});
    // Moves the virtual clock until `until` holds.
    auto runUntil = [&](const std::function<bool()>& until) {
        for (int i = 0; i < 200 && !until(); ++i) {
            clock->advance(100);
            QCoreApplication::processEvents();
        }
        return until();
    };

    ASSERT_TRUE(runUntil([&] { return form->TimerBH.running(); }));
    ASSERT_TRUE(pumpUntil([&] { return form->HourAnnouncementAwaited; })) << error().toStdString();
    EXPECT_EQ(keyedBits(), 1);
    EXPECT_TRUE(peer.logged(QStringLiteral("TAMRICK_HELLO")));
    ASSERT_TRUE(pumpUntil([&] { return !form->FilePlaying; }));
    EXPECT_EQ(error(), QStringLiteral("TAMRICK_DONE_OK"));
    EXPECT_EQ(keyedBits(), 0);
    EXPECT_TRUE(listening());

    setAutoOn();
    form->BeaconPending = true;
    form->TimerBalise.stop();
    const int hellos = static_cast<int>(peer.log().count(QStringLiteral("TAMRICK_HELLO")));
    blocks(5, 1);
    squelch(0);
    ASSERT_TRUE(runUntil([&] { return form->HourAnnouncementAwaited; })) << error().toStdString();
    EXPECT_EQ(keyedBits(), 1);
    EXPECT_FALSE(form->BeaconPending);
    ASSERT_TRUE(pumpUntil([&] { return !form->FilePlaying; }));
    EXPECT_EQ(error(), QStringLiteral("TAMRICK_DONE_OK"));
    EXPECT_EQ(keyedBits(), 0);
    EXPECT_TRUE(capturing());
    EXPECT_FALSE(form->MonitorOnly);
    EXPECT_EQ(peer.log().count(QStringLiteral("TAMRICK_HELLO")), hellos) << "a pending beacon asks for no hello";
}
