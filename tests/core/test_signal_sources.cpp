#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/SignalLogic.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ParallelPort.h"
#include "platform/SerialLines.h"
#include "platform/VirtualWaveAudio.h"
#include "tests/automation/WaveBytes.h"
#include "ui/TForm1.h"

namespace {

const QString kPort = QStringLiteral("/dev/ttyUSB0");

// Handler-level tests, not station scenarios: they key, release or read by hand without a
// running station, so the end-of-scenario idle check (tests/core/StationIdle.h) is not theirs.
struct Sources : ::testing::Test {
    platform::ScopedVirtualClock clock;
    platform::ScopedVirtualWaveAudio card;
    platform::ScopedStubDialogs dialogs;
    platform::ScopedFakeSerialLines serial;
    platform::ScopedFakeParallelPort lpt;
    std::unique_ptr<TForm1> form;

    void SetUp() override
    {
        serial->add(kPort);
        form = std::make_unique<TForm1>();
    }
    platform::FakeSerialLines::Lines& lines() { return serial->at(kPort); }
    void openPort() { form->ApplyComSetting(kPort); }
    std::uint8_t read(bool duringOver, std::uint8_t* radio = nullptr)
    {
        std::uint8_t r = 0xEE;
        form->ReadSignalSource(duringOver, r);
        if (radio)
            *radio = r;
        return form->ChannelSelector;
    }
};

TEST(SquelchLogic, LevelAgainstSlider)
{
    EXPECT_TRUE(TForm1::LevelReachesSlider(64, 64));
    EXPECT_FALSE(TForm1::LevelReachesSlider(63, 64));
    EXPECT_TRUE(TForm1::LevelReachesSlider(128, 126));
    EXPECT_FALSE(TForm1::LevelReachesSlider(128, 127));
    EXPECT_FALSE(TForm1::LevelReachesSlider(128, 128));
    EXPECT_TRUE(TForm1::LevelReachesSlider(0, 0));
}

TEST(SquelchLogic, ParallelStatusBits)
{
    // Active low: status 0 under both masks is a signal on both channels.
    EXPECT_EQ(squelch::lptChannels(0x00, 0, 0), 3);
    EXPECT_EQ(squelch::lptChannels(0x40, 0, 0), 2);
    // The driver's error value never reads as a signal, whatever the polarity.
    EXPECT_EQ(squelch::lptChannels(0xFFFF, 0, 0), 0);
    EXPECT_EQ(squelch::lptChannels(0xFFFF, 64, 32), 0);
    EXPECT_EQ(squelch::lptChannels(0x60, 64, 32), 3);
    EXPECT_EQ(squelch::lptChannels(0x20, 64, 32), 2);
}

TEST(SquelchLogic, MarkerIsCentredOnItsPlace)
{
    EXPECT_EQ(squelch::markerLeftEdge(256, 64, 10), 123);
    EXPECT_EQ(squelch::markerLeftEdge(100, 80, 9), 58);   // 62 - 4.5 rounds to even
    EXPECT_EQ(squelch::markerLeftEdge(100, 0, 10), -5);
}

TEST_F(Sources, AudioSourceComparesEachChannelWithItsSlider)
{
    form->TrackBarLeft->setValue(40);
    form->TrackBarRight->setValue(127);
    EXPECT_EQ(form->SliderLeft, 40);
    form->PeakLeft = 40;
    form->PeakRight = 128;
    EXPECT_EQ(read(false), 2);
    form->PeakLeft = 39;
    EXPECT_EQ(read(true), 0);
}

TEST_F(Sources, SerialLinesGiveTheChannelsWithTheirActiveLevels)
{
    struct Row {
        bool cts, dsr, ctsLow, dsrLow;
        std::uint8_t bits;
    };
    const Row rows[] = {{true, false, false, false, 1}, {true, false, true, false, 0}, {false, true, false, false, 2},
                        {false, false, true, true, 3},  {true, true, false, true, 1}};
    form->MenuDetectionRadio->trigger();
    EXPECT_EQ(form->LabelEtatDetection->text(), "DETECT=RADIO COM");
    EXPECT_FALSE(form->MenuDetectionAudio->isChecked());
    form->MenuSquelchCTSActiveLow->trigger();   // a menu click toggles the tick once
    EXPECT_TRUE(form->MenuSquelchCTSActiveLow->isChecked());
    openPort();
    for (const auto& r : rows) {
        lines().cts = r.cts;
        lines().dsr = r.dsr;
        form->MenuSquelchCTSActiveLow->setChecked(r.ctsLow);
        form->MenusquelchDSRactiveLow->setChecked(r.dsrLow);
        std::uint8_t radio = 0;
        EXPECT_EQ(read(false, &radio), r.bits);
        EXPECT_EQ(radio, r.bits);
    }
}

TEST_F(Sources, MixedModeIgnoresTheTransponderSideDuringAnOverWhileBothAreKeyed)
{
    form->MenuDetectionTCPIPClick();
    form->TcpClientConnected = true;
    form->TcpSquelchFlags = 3;
    form->MenuDuplexRepeTrans->setChecked(true);
    form->MenuPrioriteGauche->setChecked(true);
    // Both transmitters keyed on the TCP/IP path (no client hears it).
    const keying::TxSetup both{.tcpLeft = true, .tcpRight = true};
    form->Tx.Key(both);
    std::uint8_t radio = 0;
    EXPECT_EQ(read(true, &radio), 2);
    EXPECT_EQ(radio, 0xEE);   // during an over only the parallel source keeps its bits
    EXPECT_EQ(read(false, &radio), 3);
    EXPECT_EQ(radio, 3);
    form->Tx.ReleaseTcpIp(both);
    EXPECT_EQ(read(true), 3);
    form->MenuPrioriteGauche->setChecked(false);
    form->MenuprioriteDroit->setChecked(true);
    form->Tx.Key(both);
    EXPECT_EQ(read(true), 1);

    form->TcpSquelchFlags = 2;   // "_LON"
    form->MenuDuplexRepeTrans->setChecked(false);
    EXPECT_EQ(read(false), 2);
}

TEST_F(Sources, ParallelStatusPinsGiveTheChannelsThroughThePort)
{
    struct Row {
        std::uint8_t status;
        bool activeHigh, portFails;
        std::uint8_t bits;
    };
    const Row rows[] = {
        {0x00, false, false, 3}, {0x40, false, false, 2}, {0x20, false, false, 1}, {0x78, false, false, 0},
        {0x60, true, false, 3},  {0x40, true, false, 1},  {0x9F, true, false, 0},
        {0x00, false, true, 0},  {0x60, true, true, 0},   // the port's error value is no signal
    };
    lpt->addresses = {0x378, 0, 0};
    form->FindLptPorts();
    form->GrantLptAccess();
    form->MenuDetectionLPT->trigger();
    EXPECT_EQ(form->LabelEtatDetection->text(), "DETECT=RADIO LPT");
    for (const auto& r : rows) {
        SCOPED_TRACE(int(r.status));
        lpt->registers[0x379] = r.status;
        lpt->failAccess = r.portFails;
        (r.activeHigh ? form->RadioButtonLPThaut : form->RadioButtonLPTbas)->setChecked(true);
        std::uint8_t radio = 0;
        EXPECT_EQ(read(false, &radio), r.bits);
        EXPECT_EQ(radio, r.bits);
        EXPECT_EQ(read(true, &radio), r.bits);
        EXPECT_EQ(radio, r.bits);   // the parallel source keeps its bits during an over too
    }
}

TEST_F(Sources, SimulationSwitchesCountOnlyWithTheSerialSourceAndBothPanelsShown)
{
    form->CheckBoxSimuGauche->setChecked(true);
    form->PeakLeft = form->PeakRight = 0;
    form->PanelTransmettre->show();
    form->PanelSimuSignal->show();
    EXPECT_EQ(read(false), 0);   // audio source
    form->MenuDetectionRadioClick();
    openPort();
    lines().cts = true;
    EXPECT_EQ(read(false), 2);
    form->PanelTransmettre->hide();
    EXPECT_EQ(read(false), 1);
}

TEST_F(Sources, ASourceThatCannotBeReadGivesNoSignal)
{
    form->MenuDetectionRadioClick();
    form->ChannelSelector = 3;
    EXPECT_EQ(read(false), 0);   // no port selected
    openPort();
    lines().cts = lines().dsr = true;
    EXPECT_EQ(read(true), 3);
    lines().statusFails = true;   // the adapter was pulled
    EXPECT_EQ(read(true), 0);

    form->MenuDetectionTCPIPClick();
    form->TcpSquelchFlags = 3;
    form->TcpClientConnected = false;   // the last client left
    form->ChannelSelector = 3;
    EXPECT_EQ(read(true), 0);

    form->MenuDetectionLPTClick();
    form->ChannelSelector = 3;
    std::uint8_t radio = 0xEE;
    EXPECT_EQ(read(true, &radio), 0);   // no parallel port
    EXPECT_EQ(radio, 0);
}

TEST_F(Sources, RightClickStoresTheMarkerAndAClickOnItRestoresTheSlider)
{
    form->resize(620, 500);
    form->show();
    form->TrackBarLeft->setValue(80);
    QTest::mouseClick(form->TrackBarLeft, Qt::RightButton);
    EXPECT_EQ(form->MarkerLeft, 80);
    EXPECT_EQ(form->MarkerRight, 64);
    EXPECT_EQ(form->ImageMarkerLeft->x(),
              squelch::markerLeftEdge(form->PanelMarkerLeft->width(), 80, form->ImageMarkerLeft->width()));
    EXPECT_EQ(form->TrackBarLeft->value(), 80);   // the right button does not move the slider
    form->TrackBarLeft->setValue(20);
    QTest::mouseClick(form->ImageMarkerLeft, Qt::LeftButton);
    EXPECT_EQ(form->TrackBarLeft->value(), 80);
    EXPECT_EQ(form->SliderLeft, 80);
}

TEST_F(Sources, LptPolarityButtonsSetTheCompareValues)
{
    form->RadioButtonLPThaut->setChecked(true);
    EXPECT_EQ(form->LptSquelchRight, 64);
    EXPECT_EQ(form->LptSquelchLeft, 32);
    form->RadioButtonLPTbas->setChecked(true);
    EXPECT_EQ(form->LptSquelchRight, 0);
    EXPECT_EQ(form->LptSquelchLeft, 0);
}

// The mute input, one capture block every 200 ms.
struct Mute : Sources {
    void SetUp() override
    {
        Sources::SetUp();
        openPort();
        form->CheckBoxMute->setChecked(true);
        form->CheckBoxMuteMessage->setChecked(true);
        form->EditMuteFichier->setText("mute.wav");
        form->CheckBoxUnmuteMessage->setChecked(true);
        form->EditUnmuteFichier->setText("unmute.wav");
    }
    // Runs one block's step and tells which message it started, if any.
    QString block()
    {
        form->FileToPlay.clear();
        form->MuteInputStep();
        clock->advance(200);
        return form->FileToPlay;
    }
};

TEST_F(Mute, MessageOnceThenEveryRepeatPeriodWhileTheMuteHolds)
{
    form->SpinEditMuteMessage->setValue(5);
    lines().dcd = true;
    EXPECT_EQ(block(), "mute.wav");
    EXPECT_TRUE(form->Muted);
    EXPECT_FALSE(form->MuteMessageStarting);
    EXPECT_FALSE(form->ImageMute->isHidden());   // the window starts in English
    EXPECT_TRUE(form->Imagemuet->isHidden());
    int plays = 1;
    // Ten minutes of active input: two repeats, and the mute never lifts between blocks.
    for (int i = 0; i < 3000; ++i) {
        if (block() == "mute.wav")
            ++plays;
        ASSERT_TRUE(form->Muted);
    }
    EXPECT_EQ(plays, 3);

    form->CheckBoxMute->setChecked(false);
    EXPECT_FALSE(form->TimerRepeatMute.running());
    EXPECT_EQ(block(), "");
    EXPECT_FALSE(form->Muted);
    EXPECT_TRUE(form->Imagemuet->isHidden());
}

TEST_F(Mute, UnmuteDelayKeepsTheMuteThenPlaysTheUnmuteMessage)
{
    form->SpinEditDelaiUnmute->setValue(10);
    lines().dcd = true;
    block();
    lines().dcd = false;
    const auto released = clock->monotonicMs();
    while (form->Muted && clock->monotonicMs() - released < 20000)
        EXPECT_EQ(block(), "");
    // The delay ran out inside the last block's wait; the next block unmutes with its message.
    EXPECT_EQ(clock->monotonicMs() - released, 10000);
    EXPECT_TRUE(form->UnmuteDelayElapsed);
    EXPECT_EQ(block(), "unmute.wav");
    EXPECT_FALSE(form->Muted);
    EXPECT_FALSE(form->UnmuteDelayElapsed);
    EXPECT_EQ(block(), "");
}

TEST_F(Mute, WithoutDelayTheFirstInactiveBlockUnmutes)
{
    lines().dcd = true;
    block();
    lines().dcd = false;
    EXPECT_EQ(block(), "unmute.wav");
    EXPECT_FALSE(form->Muted);
}

TEST_F(Mute, ActiveAgainRightAfterTheDelayMutesWithoutTheMessage)
{
    form->SpinEditDelaiUnmute->setValue(1);
    lines().dcd = true;
    block();
    lines().dcd = false;
    while (!form->UnmuteDelayElapsed)
        block();
    lines().dcd = true;
    EXPECT_EQ(block(), "");
    EXPECT_TRUE(form->Muted);
}

TEST_F(Mute, CarrierDetectCountsOnlyWithAPortChosenAndSimulationStandsIn)
{
    form->MenuSimuCOMCDClick();
    EXPECT_EQ(block(), "mute.wav");
    EXPECT_TRUE(form->Muted);
    form->MenuSimuCOMCDClick();
    lines().statusFails = true;
    lines().dcd = true;
    block();
    EXPECT_FALSE(form->Muted);   // a line that cannot be read is not a carrier

    lines().statusFails = false;
    form->ApplyComSetting("NO");
    EXPECT_EQ(block(), "");
    EXPECT_FALSE(form->Muted);
}

} // namespace

// The mute input on a listening station: the real capture blocks, the real player.
TEST_F(Sources, CarrierDetectPlaysTheMuteMessageAndHoldsTheTransmitterOff)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("mute.wav"));
    {
        const auto bytes = wavebytes::wave({1, 1, 11025, -1, -1, 8, {}}, wavebytes::ramp(5512, 1));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    form->FormActivate();
    clock->runDue();
    ASSERT_EQ(form->AudioMode, AudioCapturing);
    openPort();
    form->CheckBoxMute->setChecked(true);
    form->CheckBoxMuteMessage->setChecked(true);
    form->EditMuteFichier->setText(file);

    lines().dcd = true;
    clock->advance(200);
    EXPECT_TRUE(form->Muted);
    EXPECT_TRUE(form->FilePlaying);
    clock->advance(3000);
    EXPECT_FALSE(form->FilePlaying);
    EXPECT_FALSE(card->played.empty());
    EXPECT_EQ(form->AudioMode, AudioCapturing) << "listening again after the message";
    EXPECT_TRUE(form->Muted);
    EXPECT_FALSE(lines().dtr || lines().rts);
    const std::size_t played = card->played.size();

    form->ButtonTXONClick();   // nothing is keyed while muted
    EXPECT_FALSE(lines().dtr || lines().rts);
    EXPECT_FALSE(form->ImageTXOff->isHidden());
    clock->advance(2000);
    EXPECT_EQ(card->played.size(), played) << "the message plays once";

    lines().dcd = false;
    clock->advance(200);
    EXPECT_FALSE(form->Muted);
    EXPECT_TRUE(form->ImageMute->isHidden() && form->Imagemuet->isHidden());
}
