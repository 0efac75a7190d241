#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ParallelPort.h"
#include "platform/SerialLines.h"
#include "platform/VirtualWaveAudio.h"
#include "ui/TForm1.h"

namespace {

const QString kPortA = QStringLiteral("/dev/ttyS0");
const QString kPortB = QStringLiteral("/dev/ttyUSB0");
constexpr std::uint16_t kLpt = 0x378;

// Handler-level tests, not station scenarios: they key, release or read by hand without a
// running station, so the end-of-scenario idle check (tests/core/StationIdle.h) is not theirs.
struct Station : ::testing::Test {
    platform::ScopedVirtualClock clock;
    platform::ScopedVirtualWaveAudio card;
    platform::ScopedStubDialogs dialogs;
    platform::ScopedFakeSerialLines serial;
    platform::ScopedFakeParallelPort lpt;
    std::unique_ptr<TForm1> form;

    void SetUp() override
    {
        serial->add(kPortA);
        serial->add(kPortB);
        form = std::make_unique<TForm1>();
    }
    platform::FakeSerialLines::Lines& lines(const QString& p = kPortA) { return serial->at(p); }
    void choosePort(const QString& name)
    {
        for (int i = 0; i < form->ListBoxPort->count(); ++i)
            if (form->ListBoxPort->item(i)->text() == name)
                form->ListBoxPort->setCurrentRow(i);
        form->ListBoxPortClick();
    }
    // LPT1 at 378h, as the start-up finds and opens it.
    void parallelPort()
    {
        lpt->addresses = {kLpt, 0, 0};
        form->FindLptPorts();
        form->GrantLptAccess();
        ASSERT_EQ(form->LptBaseAddress, kLpt);
    }
    int dataRegister() { return lpt->registers[kLpt]; }
    void duplex()
    {
        form->MenuUnifreq->setChecked(false);
        form->MenuDuplex->setChecked(true);
    }
    QString shownImage() const
    {
        QString s;
        for (auto* l : {form->ImageTXOff, form->ImageTXOn, form->ImageTXOnLeft, form->ImageTXOnRight})
            if (!l->isHidden())
                s += l->objectName() + QLatin1Char(' ');
        return s.trimmed();
    }
};

TEST_F(Station, PortListKeepsSerialDevicesSortedAsTextAfterNoCom)
{
    EXPECT_EQ(platform::filterSerialDevicePaths({"/dev/ttyS10", "/dev/ttyS2", "/dev/pts/3", "/dev/ttyACM0", "/dev/ttyS1",
                                                  "/dev/ttyUSB", "/dev/tty0", "COM3", "/dev/ttyS1"}),
              (QStringList{"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyS10", "/dev/ttyS2"}));
    ASSERT_EQ(form->ListBoxPort->count(), 3);
    EXPECT_EQ(form->ListBoxPort->item(0)->text(), "No COM");
    EXPECT_EQ(form->ListBoxPort->item(1)->text(), kPortA);
    EXPECT_EQ(form->ListBoxPort->item(2)->text(), kPortB);
}

TEST_F(Station, OpeningDrivesBothLinesReleasedAtOnceAndClosingDropsThem)
{
    form->CheckBoxRTSactiveLow->setChecked(true);
    dialogs->boxes.clear();
    form->MenuComPortClick();
    choosePort(kPortA);
    EXPECT_TRUE(lines().open);
    EXPECT_FALSE(lines().dtr);
    EXPECT_TRUE(lines().rts);   // active low: released is high
    EXPECT_EQ(form->LabelEtatCom->text(), "COM=" + kPortA);
    EXPECT_TRUE(form->LabelEtatCom->isEnabled());
    EXPECT_FALSE(form->MenuComNone->isChecked());
    EXPECT_TRUE(form->PanelCom->isHidden());
    EXPECT_TRUE(dialogs->boxes.empty());

    choosePort("No COM");
    EXPECT_FALSE(lines().open);
    EXPECT_EQ(form->LabelEtatCom->text(), "COM=NO");
    EXPECT_FALSE(form->LabelEtatCom->isEnabled());
    EXPECT_TRUE(form->MenuComNone->isChecked());
    EXPECT_EQ(form->ComDevicePath, "    ");
}

TEST_F(Station, PortThatCannotOpenReportsAndLeavesNoPort)
{
    lines(kPortB).present = false;
    choosePort(kPortB);
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, " Port COM Error ");
    EXPECT_EQ(dialogs->boxes[0].icon, platform::Dialogs::Error);
    EXPECT_EQ(form->LabelEtatCom->text(), "COM=NO");
    EXPECT_FALSE(form->ComPortOpen());
    form->ButtonTXONClick();
    EXPECT_FALSE(form->Tx.ComPttOn());
}

TEST_F(Station, TheComPanelClosesOnItsButtonAndOnAClickOnTheWindow)
{
    form->MenuComPort->trigger();
    EXPECT_FALSE(form->PanelCom->isHidden());
    form->ButtonOKCOM->click();
    EXPECT_TRUE(form->PanelCom->isHidden());
    form->resize(620, 500);
    form->show();
    form->MenuComPort->trigger();
    QTest::mouseClick(form->PanelCom, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(form->PanelCom->isHidden()) << "a click inside the panel keeps it";
    ASSERT_EQ(form->centralWidget()->childAt(1, 1), nullptr);
    QTest::mouseClick(form->centralWidget(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(form->PanelCom->isHidden());
}

TEST_F(Station, ComSettingOpensAListedPortAndIgnoresAWindowsName)
{
    form->ApplyComSetting("COM3");
    EXPECT_FALSE(form->ComPortOpen());
    EXPECT_EQ(lines().opens + lines(kPortB).opens, 0);
    form->ApplyComSetting(kPortB);
    EXPECT_TRUE(lines(kPortB).open);
    EXPECT_EQ(form->ListBoxPort->currentRow(), 2);
    form->ApplyComSetting("NO");
    EXPECT_FALSE(lines(kPortB).open);
    EXPECT_EQ(form->ListBoxPort->currentRow(), 0);
}

// Single-frequency keying by the PTT choice: the physical levels while keyed and after release.
struct PttCase {
    const char* ptt;
    bool inhibLeft, inhibRight, dtrLow, rtsLow;
    bool keyedDtr, keyedRts;
    const char* image;
};

class PttTable : public Station, public ::testing::WithParamInterface<PttCase> {};

TEST_P(PttTable, KeysAndReleasesTheLines)
{
    const auto& c = GetParam();
    form->ActiveLowWarningSuppressed = true;
    form->CheckBoxDTRactiveLow->setChecked(c.dtrLow);
    form->ActiveLowWarningSuppressed = true;
    form->CheckBoxRTSactiveLow->setChecked(c.rtsLow);
    form->findChild<QRadioButton*>(QString::fromLatin1(c.ptt))->setChecked(true);
    form->MenuInhibGauche->setChecked(c.inhibLeft);
    form->MenuInhibDroit->setChecked(c.inhibRight);
    choosePort(kPortA);

    form->ButtonTXONClick();
    EXPECT_EQ(lines().dtr, c.keyedDtr);
    EXPECT_EQ(lines().rts, c.keyedRts);
    EXPECT_EQ(shownImage(), c.image);
    EXPECT_TRUE(form->Tx.ComPttOn());
    EXPECT_EQ(form->Tx.TxKeyCount(), 1);
    EXPECT_EQ(form->LabelCountTx->text(), "#1");
    form->ButtonTXONClick();
    EXPECT_EQ(form->Tx.TxKeyCount(), 1);   // already keyed: not counted again

    form->KInhibitedThisOver = true;
    form->ButtonTXOFFClick();
    EXPECT_EQ(lines().dtr, c.dtrLow);
    EXPECT_EQ(lines().rts, c.rtsLow);
    EXPECT_EQ(shownImage(), "ImageTXOff");
    EXPECT_FALSE(form->Tx.ComPttOn());
    EXPECT_FALSE(form->KInhibitedThisOver);
}

INSTANTIATE_TEST_SUITE_P(
    Keying, PttTable,
    ::testing::Values(PttCase{"RadioButtonDTRRTS", false, false, false, false, true, true, "ImageTXOn"},
                      PttCase{"RadioButtonDTR", false, false, false, false, true, false, "ImageTXOnLeft"},
                      PttCase{"RadioButtonRTS", false, false, false, false, false, true, "ImageTXOnRight"},
                      // An inhibited side is not raised; the other line is still lowered.
                      PttCase{"RadioButtonDTR", true, false, false, false, false, false, "ImageTXOnLeft"},
                      PttCase{"RadioButtonDTRRTS", false, true, false, false, true, false, "ImageTXOn"},
                      // Active low: keyed is the low level.
                      PttCase{"RadioButtonDTRRTS", false, false, true, false, false, true, "ImageTXOn"},
                      PttCase{"RadioButtonRTS", false, false, true, true, true, false, "ImageTXOnRight"}));

TEST_F(Station, DuplexKeysTheSidesTheSelectorNames)
{
    struct Row {
        std::uint8_t selector;
        bool dtr, rts;
        const char* image;
    };
    const Row rows[] = {{0, true, true, "ImageTXOn"},
                        {3, true, true, "ImageTXOn"},
                        {1, false, true, "ImageTXOnRight"},
                        {2, true, false, "ImageTXOnLeft"},
                        {4, false, false, "ImageTXOff"}};
    duplex();
    choosePort(kPortA);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.selector);
        form->ChannelSelector = r.selector;
        form->ButtonTXONClick();
        EXPECT_EQ(lines().dtr, r.dtr);
        EXPECT_EQ(lines().rts, r.rts);
        EXPECT_EQ(shownImage(), r.image);
        EXPECT_TRUE(form->Tx.ComPttOn());
        form->ButtonTXOFFClick();
    }
    EXPECT_EQ(form->Tx.TxKeyCount(), 4);
}

TEST_F(Station, ParallelBitsKeyTheSidesAndReleaseThroughTheirButtons)
{
    struct Row {
        bool unifreq;
        std::uint8_t selector;
        bool boxLeft, boxRight, inhibRight;
        int keyedData;   // D0 left, D1 right
        const char* image;
    };
    const Row rows[] = {
        {true, 1, true, true, false, 0x03, "ImageTXOn"},    // single frequency ignores the selector
        {true, 2, true, false, false, 0x01, "ImageTXOn"},
        {false, 0, true, true, false, 0x03, "ImageTXOn"},
        {false, 3, true, true, false, 0x03, "ImageTXOn"},
        {false, 1, true, true, false, 0x02, "ImageTXOnRight"},
        {false, 2, true, true, false, 0x01, "ImageTXOnLeft"},
        {false, 2, false, true, false, 0x00, "ImageTXOff"},  // no left bit to key
        {false, 1, true, true, true, 0x00, "ImageTXOff"},    // right inhibited: D1 stays low
    };
    parallelPort();
    form->MenuRXDelay200Click();
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << "unifreq " << r.unifreq << " selector " << int(r.selector));
        form->MenuUnifreq->setChecked(r.unifreq);
        form->MenuDuplex->setChecked(!r.unifreq);
        form->CheckBoxPTTLPTleft->setChecked(r.boxLeft);
        form->CheckBoxPTTLPTright->setChecked(r.boxRight);
        form->MenuInhibDroit->setChecked(r.inhibRight);
        form->ChannelSelector = r.selector;
        form->ButtonTXONClick();
        EXPECT_EQ(dataRegister(), r.keyedData);
        EXPECT_EQ(form->LptDataBits[0], (r.keyedData & 1) != 0);
        EXPECT_EQ(form->LptDataBits[1], (r.keyedData & 2) != 0);
        EXPECT_EQ(shownImage(), r.image);
        EXPECT_TRUE(form->Tx.ServerPttOn());
        EXPECT_FALSE(form->Tx.ComPttOn());

        const auto t0 = clock->monotonicMs();
        form->ButtonTXOFFClick();
        EXPECT_EQ(dataRegister(), 0);
        EXPECT_FALSE(form->LptDataBits[0] || form->LptDataBits[1]);
        EXPECT_EQ(shownImage(), "ImageTXOff");
        EXPECT_FALSE(form->Tx.ServerPttOn());
        EXPECT_EQ(clock->monotonicMs() - t0, 200);
    }
    // A bit is written only when it must change: nine bits keyed above, each once, and released once.
    EXPECT_EQ(lpt->writesAt(kLpt).size(), 18u);
}

TEST_F(Station, ParallelKeyingMovesFromOneSideToTheOtherAndAFailedBitShowsNoKeying)
{
    parallelPort();
    duplex();
    form->CheckBoxPTTLPTleft->setChecked(true);
    form->CheckBoxPTTLPTright->setChecked(true);
    form->ChannelSelector = 2;
    form->ButtonTXONClick();
    form->ChannelSelector = 1;
    form->ButtonTXONClick();   // the left side is released as the right one keys
    EXPECT_EQ(dataRegister(), 0x02);
    EXPECT_EQ(shownImage(), "ImageTXOnRight");
    EXPECT_EQ(form->Tx.TxKeyCount(), 1);
    form->ButtonTXOFFClick();

    lpt->failAccess = true;
    form->ButtonTXONClick();
    EXPECT_FALSE(form->LptDataBits[1]);
    EXPECT_EQ(shownImage(), "ImageTXOff");
    EXPECT_EQ(form->PanelLastError->text(), "LPT error");
}

TEST_F(Station, MutedKeyingChangesNothingButReleaseStillRuns)
{
    choosePort(kPortA);
    form->ButtonTXONClick();
    form->Muted = true;
    form->ButtonTXOFFClick();
    EXPECT_FALSE(lines().dtr);
    const int writes = lines().dtrWrites;
    form->ButtonTXONClick();
    EXPECT_EQ(lines().dtrWrites, writes);
    EXPECT_EQ(shownImage(), "ImageTXOff");
    EXPECT_FALSE(form->Tx.ComPttOn());
    EXPECT_EQ(form->Tx.TxKeyCount(), 1);
}

TEST_F(Station, ReleaseWaitsTheRxDelayOncePerPath)
{
    form->MenuRXDelay300Click();
    choosePort(kPortA);
    form->ButtonTXONClick();
    auto t0 = clock->monotonicMs();
    form->ButtonTXOFFClick();
    EXPECT_EQ(clock->monotonicMs() - t0, 300);

    // A release with nothing keyed on the serial or TCP/IP path and the parallel path configured
    // waits once, even though no bit was set.
    form->CheckBoxPTTLPTleft->setChecked(true);
    t0 = clock->monotonicMs();
    form->ButtonTXOFFClick();
    EXPECT_EQ(clock->monotonicMs() - t0, 300);

    form->CheckBoxPTTSleft->setChecked(true);
    form->ButtonTXONClick();
    EXPECT_TRUE(form->Tx.ServerPttOn());
    t0 = clock->monotonicMs();
    form->ButtonTXOFFClick();
    EXPECT_EQ(clock->monotonicMs() - t0, 900);
    EXPECT_FALSE(form->Tx.ServerPttOn());
}

TEST_F(Station, DelayMenusSetTheDelaysAndTheirTicks)
{
    EXPECT_EQ(form->TxDelayMs, 300);   // the design tick sits on 100 ms until an item is clicked
    EXPECT_TRUE(form->MenuTXDelay100->isChecked());
    EXPECT_EQ(form->RxDelayMs, 100);
    EXPECT_TRUE(form->MenuRXDelay100->isChecked());
    struct Item {
        QAction* TForm1::*item;
        int* ms;
        int value;
        QKeySequence keys;
    };
    const Item items[] = {
        {&TForm1::MenuTXDelay100, &form->TxDelayMs, 100, QKeySequence(Qt::CTRL | Qt::Key_F5)},
        {&TForm1::MenuTXDelay200, &form->TxDelayMs, 200, QKeySequence(Qt::CTRL | Qt::Key_F6)},
        {&TForm1::MenuTXDelay300, &form->TxDelayMs, 300, QKeySequence(Qt::CTRL | Qt::Key_F7)},
        {&TForm1::MenuTXDelay400, &form->TxDelayMs, 400, QKeySequence(Qt::CTRL | Qt::Key_F8)},
        {&TForm1::MenuRXDelay100, &form->RxDelayMs, 100, QKeySequence(Qt::SHIFT | Qt::Key_F8)},
        {&TForm1::MenuRXDelay200, &form->RxDelayMs, 200, QKeySequence(Qt::SHIFT | Qt::Key_F9)},
        {&TForm1::MenuRXDelay300, &form->RxDelayMs, 300, QKeySequence(Qt::SHIFT | Qt::Key_F10)},
        {&TForm1::MenuRXDelay400, &form->RxDelayMs, 400, QKeySequence(Qt::SHIFT | Qt::Key_F11)},
        {&TForm1::MenuRXDelay500, &form->RxDelayMs, 500, QKeySequence(Qt::SHIFT | Qt::Key_F12)},
    };
    // Clicked in reverse, so that each click moves both the value and the tick.
    for (auto it = std::rbegin(items); it != std::rend(items); ++it) {
        QAction* a = form.get()->*(it->item);
        SCOPED_TRACE(a->objectName().toStdString());
        *it->ms = 0;
        a->trigger();
        EXPECT_EQ(*it->ms, it->value);
        EXPECT_TRUE(a->isChecked());
        EXPECT_EQ(a->shortcut(), it->keys);
    }
    EXPECT_FALSE(form->MenuTXDelay400->isChecked());
    EXPECT_FALSE(form->MenuRXDelay500->isChecked());
}

TEST_F(Station, ActiveLowBoxDrivesTheLineAtOnceAndWarns)
{
    choosePort(kPortA);
    form->ButtonTXONClick();
    ASSERT_TRUE(lines().dtr);
    form->CheckBoxDTRactiveLow->setChecked(true);
    EXPECT_FALSE(lines().dtr);   // still keyed, now at the low level
    EXPECT_TRUE(lines().rts);
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].icon, platform::Dialogs::Warning);
    const QString warning = "WARNING ! When quitting UNIFREQ and freeing the COM port, DTR/RTS will be reset to LOW level !";
    EXPECT_EQ(dialogs->boxes[0].text, warning);
    EXPECT_EQ(form->PanelLastError->text(), warning);
    EXPECT_EQ(form->PanelLastError->toolTip(), warning);

    form->ActiveLowWarningSuppressed = true;
    form->CheckBoxRTSactiveLow->setChecked(true);
    EXPECT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_FALSE(form->ActiveLowWarningSuppressed);
    EXPECT_FALSE(lines().rts);

    form->CheckBoxDTRactiveLow->setChecked(false);
    form->CheckBoxRTSactiveLow->setChecked(false);
    EXPECT_TRUE(form->PanelLastError->text().isEmpty());
    EXPECT_TRUE(lines().dtr);
    EXPECT_TRUE(lines().rts);
}

TEST_F(Station, ChangingThePortWhileKeyedReleasesFirstAndShowsOneImage)
{
    duplex();
    choosePort(kPortA);
    form->ChannelSelector = 2;
    form->ButtonTXONClick();
    ASSERT_EQ(shownImage(), "ImageTXOnLeft");
    form->KInhibitedThisOver = true;
    choosePort(kPortB);
    EXPECT_FALSE(lines(kPortA).open);
    EXPECT_FALSE(lines(kPortA).dtr);
    EXPECT_EQ(shownImage(), "ImageTXOff");
    EXPECT_FALSE(form->Tx.ComPttOn());
    EXPECT_FALSE(form->KInhibitedThisOver);
    EXPECT_FALSE(lines(kPortB).dtr);

    // While something plays, the new port keys the transmitter on the air.
    form->AudioMode = AudioPlaying;
    choosePort(kPortA);
    EXPECT_TRUE(lines(kPortA).dtr);
    EXPECT_FALSE(lines(kPortA).rts);
    EXPECT_EQ(shownImage(), "ImageTXOnLeft");
    form->AudioMode = AudioIdle;
    form->MenuComNoneClick();
    EXPECT_EQ(shownImage(), "ImageTXOff");
}

TEST_F(Station, TxSafeCountsFromTheFirstKeyingInTheTransponderMode)
{
    duplex();
    form->MenuDuplexTransponder->setChecked(true);
    choosePort(kPortA);
    form->ButtonTXONClick();
    clock->advance(10 * 60000);
    form->ButtonTXONClick();   // keying again does not extend the limit
    clock->advance(5 * 60000 - 1);
    EXPECT_TRUE(lines().dtr);
    clock->advance(1);
    EXPECT_FALSE(lines().dtr);
    EXPECT_FALSE(form->TimerTXMaxi.enabled());

    form->ButtonTXONClick();
    EXPECT_TRUE(form->TimerTXMaxi.enabled());
    form->ButtonTXOFFClick();
    EXPECT_FALSE(form->TimerTXMaxi.enabled());

    form->LabelTXmaxi->setEnabled(false);
    form->ButtonTXONClick();
    EXPECT_FALSE(form->TimerTXMaxi.enabled());
}

TEST_F(Station, CarrierTogglesKeyingAndKeepTx)
{
    choosePort(kPortA);
    form->MenuPorteuse->trigger();
    EXPECT_TRUE(form->CarrierOn);
    EXPECT_TRUE(form->KeepTxAfterPlay);
    EXPECT_TRUE(lines().dtr);
    form->MenuPorteuseClick();
    EXPECT_FALSE(form->CarrierOn);
    EXPECT_FALSE(form->KeepTxAfterPlay);
    EXPECT_FALSE(lines().dtr);
}

} // namespace

TEST_F(Station, InhibitingASideWhileKeyedDropsItsLineAtOnceAndReleasingDoesNotRaiseIt)
{
    duplex();
    form->RadioButtonDTRRTS->setChecked(true);
    choosePort(kPortA);
    form->ChannelSelector = 3;
    form->ButtonTXONClick();
    ASSERT_TRUE(lines().dtr);
    ASSERT_TRUE(lines().rts);

    form->MenuInhibGauche->trigger();
    EXPECT_FALSE(lines().dtr);
    EXPECT_TRUE(lines().rts);
    form->MenuInhibGauche->trigger();
    EXPECT_FALSE(form->MenuInhibGauche->isChecked());
    EXPECT_FALSE(lines().dtr);

    form->MenuInhibDroit->trigger();
    EXPECT_FALSE(lines().rts);
    EXPECT_FALSE(form->ImageInhibDroite->isHidden());
}

TEST_F(Station, AKeyingDuringAReleasesWaitIsNotUndoneByTheReleasesNextStep)
{
    choosePort(kPortA);
    parallelPort();
    form->CheckBoxPTTLPTleft->setChecked(true);
    form->CheckBoxPTTLPTright->setChecked(true);
    duplex();
    form->ChannelSelector = 3;
    form->ButtonTXONClick();
    ASSERT_TRUE(lines().dtr && lines().rts);
    ASSERT_EQ(dataRegister() & 3, 3);

    // An over starts 50 ms into the serial path's RX delay and keys every path again.
    platform::clock().callAfter(50, [this] { form->ButtonTXONClick(); });
    form->ButtonTXOFFClick();
    EXPECT_TRUE(lines().dtr && lines().rts);
    EXPECT_EQ(dataRegister() & 3, 3) << "the parallel bits keyed by the over stay keyed";
    EXPECT_TRUE(form->Tx.ComPttOn());
    EXPECT_TRUE(form->Tx.ServerPttOn());
    EXPECT_EQ(shownImage(), QStringLiteral("ImageTXOn"));

    // With nothing keyed meanwhile a release drops every path.
    form->ButtonTXOFFClick();
    EXPECT_FALSE(lines().dtr || lines().rts);
    EXPECT_EQ(dataRegister() & 3, 0);
    EXPECT_FALSE(form->Tx.ComPttOn() || form->Tx.ServerPttOn());
    EXPECT_EQ(shownImage(), QStringLiteral("ImageTXOff"));
}

TEST_F(Station, DuringEachRxDelayThePathsReleasedSoFarAreReleased)
{
    choosePort(kPortA);
    parallelPort();
    form->CheckBoxPTTSleft->setChecked(true);
    form->CheckBoxPTTLPTleft->setChecked(true);
    duplex();
    form->ChannelSelector = 3;
    form->MenuRXDelay200Click();
    form->ButtonTXONClick();
    ASSERT_EQ(shownImage(), "ImageTXOn");

    // What a handler running in the middle of each of the three waits finds.
    QStringList seen;
    for (int at : {100, 300, 500})
        platform::clock().callAfter(at, [&] {
            seen << QStringLiteral("serial %1 server %2 DTR %3 D0 %4 %5")
                        .arg(form->Tx.ComPttOn())
                        .arg(form->Tx.ServerPttOn())
                        .arg(lines().dtr)
                        .arg(dataRegister() & 1)
                        .arg(shownImage());
        });
    form->ButtonTXOFFClick();
    EXPECT_EQ(seen, (QStringList{"serial 0 server 1 DTR 0 D0 1 ImageTXOff", "serial 0 server 0 DTR 0 D0 1 ImageTXOff",
                                 "serial 0 server 0 DTR 0 D0 0 ImageTXOff"}));
}
