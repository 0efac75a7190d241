#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/LptPort.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ParallelPort.h"
#include "ui/TForm1.h"

using namespace platform;
using lpt::Polarity;

namespace {

constexpr std::uint16_t B = 0x378;

// Handler-level tests, not station scenarios: they key, release or read by hand without a
// running station, so the end-of-scenario idle check (tests/core/StationIdle.h) is not theirs.
struct Lpt : ::testing::Test {
    ScopedVirtualClock clock;
    ScopedStubDialogs dialogs;
    ScopedFakeParallelPort port;
    TForm1 form;

    // The start-up's steps with LPT1 at 378h.
    void start(std::uint8_t control = 0xE0)
    {
        port->addresses = {B, 0, 0};
        port->registers[B + 2] = control;
        form.FindLptPorts();
        form.GrantLptAccess();
        form.ShowLptTitle(QStringLiteral("PORT IMPRIMANTE  "));
    }
    std::vector<std::uint16_t> data() { return port->writesAt(B); }
    std::vector<std::uint16_t> control() { return port->writesAt(B + 2); }
    QColor background(QWidget* w) const { return w->palette().color(QPalette::Window); }
};

} // namespace

TEST(LptLogic, AddressesListingAndSettingsValues)
{
    EXPECT_EQ(lpt::parseHex(QStringLiteral("378")), 0x378);
    EXPECT_EQ(lpt::parseHex(QStringLiteral("bc00")), 0xBC00);
    EXPECT_EQ(lpt::parseHex(QStringLiteral("37G")), std::nullopt);
    EXPECT_EQ(lpt::parseHex(QString()), std::nullopt);
    EXPECT_TRUE(lpt::registersFit(0xFFFD));
    EXPECT_FALSE(lpt::registersFit(0xFFFE));

    lpt::PortTable t;
    EXPECT_EQ(lpt::listing(t), QStringLiteral("NONE"));
    EXPECT_EQ(lpt::chooseBase(t), 0);
    t[1] = {QStringLiteral("LPT2"), QStringLiteral("0278"), 0x278};
    t[2] = {QStringLiteral("LPT3"), QStringLiteral("03BC"), 0x3BC};
    EXPECT_EQ(lpt::listing(t), QStringLiteral("LPT2 : 0278 / LPT3 : 03BC / "));
    EXPECT_EQ(lpt::chooseBase(t), 0x278);
    t[1].address = 0xFFFF;   // its status and control registers would wrap to 0 and 1
    EXPECT_EQ(lpt::chooseBase(t), 0x3BC);

    for (const char* bad : {"300", "-1", "x", ""})
        EXPECT_EQ(lpt::parseBusSetting(QString::fromLatin1(bad)), 0) << bad;
    EXPECT_EQ(lpt::parseBusSetting(QStringLiteral("255")), 255);
    EXPECT_EQ(lpt::parsePinSetting(-700).polarity, Polarity::Negative);
    EXPECT_EQ(lpt::parsePinSetting(-700).lengthMs, 700);
    EXPECT_EQ(lpt::parsePinSetting(300).polarity, Polarity::Positive);
}

// pin, polarity, control bit at rest, control bit during the pulse
struct PinCase {
    int pin;
    Polarity polarity;
    bool idle, pulse;
};

TEST_F(Lpt, EachControlPinHasItsPolarityAtRestAndDuringThePulse)
{
    const PinCase cases[] = {
        {1, Polarity::Positive, 1, 0},  {1, Polarity::Negative, 0, 1},  {14, Polarity::Positive, 1, 0},
        {14, Polarity::Negative, 0, 1}, {16, Polarity::Positive, 0, 1}, {16, Polarity::Negative, 1, 0},
        {17, Polarity::Positive, 1, 0}, {17, Polarity::Negative, 0, 1},
    };
    start(0xA5);
    form.CheckBoxInitLPT->setChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pin " << c.pin << (c.polarity == Polarity::Positive ? " +" : " -"));
        const int i = lpt::pinIndex(c.pin);
        const std::uint16_t mask = lpt::pinMask(i);
        form.LptPinPolarityBox(i)->setCurrentIndex(c.polarity == Polarity::Positive ? 0 : 1);
        form.LptPinPolarityBox(i)->activated(form.LptPinPolarityBox(i)->currentIndex());  // the operator's pick
        const std::uint16_t rest = port->registers[B + 2];
        EXPECT_EQ((rest & mask) != 0, c.idle);
        EXPECT_EQ(rest & 0xF0, 0xA0) << "upper bits are written back as read";

        form.LptPinLength(i)->setValue(300);
        port->writes.clear();
        std::array{form.ButtonTestPin1, form.ButtonTestPin14, form.ButtonTestPin16,
                   form.ButtonTestPin17}[static_cast<std::size_t>(i)]->click();
        ASSERT_EQ(control().size(), 1u);
        EXPECT_EQ(control()[0], lpt::withBit(rest, mask, c.pulse)) << "only the pin's own bit moves";
        clock->advance(299);
        EXPECT_EQ(control().size(), 1u);
        clock->advance(1);
        ASSERT_EQ(control().size(), 2u);
        EXPECT_EQ(control()[1], rest);
        EXPECT_FALSE(form.LptPinTimer(i).enabled());
    }
    EXPECT_EQ(dialogs->beeps, 0);
}

TEST_F(Lpt, APulseIsNotLengthenedAndAFailedOneStartsNoTimer)
{
    start();
    form.ButtonTestPin17->click();
    clock->advance(300);
    form.ButtonTestPin17->click();
    EXPECT_EQ(dialogs->beeps, 1);
    EXPECT_EQ(control().size(), 1u);
    clock->advance(200);
    EXPECT_EQ(control().size(), 2u) << "the pulse ends 500 ms after the first click";

    // Pin 17's pulse ends at its own idle level whatever pin 1's polarity says.
    form.ComboBoxPin1->setCurrentIndex(0);
    form.ComboBoxPin17->setCurrentIndex(1);
    form.ButtonTestPin17->click();
    clock->advance(500);
    EXPECT_EQ(control().back() & 0x08, 0);

    port->failAccess = true;
    form.ButtonTestPin1->click();
    EXPECT_EQ(dialogs->beeps, 2);
    EXPECT_FALSE(form.TimerPin1.enabled());
}

TEST_F(Lpt, KeyingBitsFollowTheirButtons)
{
    start();
    form.SpeedButtonBit0Click();           // left transmitter keyed
    form.SpeedButtonBit1->click();         // right, as the operator clicks it
    EXPECT_EQ(data(), (std::vector<std::uint16_t>{0x01, 0x03}));
    EXPECT_TRUE(form.LptDataBits[0] && form.LptDataBits[1]);
    EXPECT_TRUE(form.SpeedButtonBit0->isChecked() && form.SpeedButtonBit1->isChecked());
    EXPECT_EQ(form.SpeedButtonBit1->palette().color(QPalette::ButtonText), QColor(Qt::red));
    form.SpeedButtonBit0Click();           // left released
    EXPECT_EQ(data().back(), 0x02);
    EXPECT_FALSE(form.LptDataBits[0]);
    EXPECT_FALSE(form.SpeedButtonBit0->isChecked());
    EXPECT_EQ(form.SpeedButtonBit0->palette().color(QPalette::ButtonText), QColor(Qt::black));
    EXPECT_EQ(form.LptBusSettingValue(), 2);
    EXPECT_EQ(dialogs->beeps, 0);
}

TEST_F(Lpt, AFailedBitWriteIsReportedAndLeavesTheTransmitterUnkeyed)
{
    start();
    port->failAccess = true;
    form.SpeedButtonBit0->click();
    EXPECT_EQ(dialogs->beeps, 1);
    EXPECT_EQ(form.PanelLastError->text(), QStringLiteral("LPT error"));
    EXPECT_FALSE(form.LptDataBits[0]);
    EXPECT_FALSE(form.SpeedButtonBit0->isChecked());
    EXPECT_EQ(form.LptDataRegister, 0);
    EXPECT_TRUE(data().empty());

    // Without a port a click changes nothing, the button included.
    TForm1 none;
    none.SpeedButtonBit1->click();
    EXPECT_FALSE(none.LptDataBits[1]);
    EXPECT_FALSE(none.SpeedButtonBit1->isChecked());
}

TEST_F(Lpt, StatusBitsAreReadAsSignalsAndShown)
{
    start();
    // status value, right active-low, right active-high, left active-low, left active-high
    struct Case {
        std::uint16_t reg;
        bool rightLow, rightHigh, leftLow, leftHigh;
    };
    const Case cases[] = {
        {0x00, true, false, true, false},
        {0x40, false, true, true, false},
        {0x20, true, false, false, true},
        {0x78, false, true, false, true},
    };
    for (const auto& c : cases) {
        port->registers[B + 1] = static_cast<std::uint8_t>(c.reg);
        const std::uint16_t s = form.ReadLptStatus(form.LptBaseAddress);
        EXPECT_EQ(s, c.reg);
        EXPECT_EQ((s & 0xFF40) == 0, c.rightLow);
        EXPECT_EQ((s & 0xFF40) == 64, c.rightHigh);
        EXPECT_EQ((s & 0xFF20) == 0, c.leftLow);
        EXPECT_EQ((s & 0xFF20) == 32, c.leftHigh);
    }

    port->registers[B + 1] = 0x48;
    form.BitBtnActualize->click();
    const QColor red(Qt::red), green(192, 220, 192);
    EXPECT_EQ(background(form.StaticTextPin10), red);
    EXPECT_EQ(background(form.StaticTextPin11), green);
    EXPECT_EQ(background(form.StaticTextPin12), green);
    EXPECT_EQ(background(form.StaticTextPin13), green);
    EXPECT_EQ(background(form.StaticTextPin15), red);
    form.menulirelpt->trigger();
    EXPECT_EQ(form.PanelLastError->text(), QStringLiteral("LPT+1=72"));

    // A port error is no signal at either level.
    port->failAccess = true;
    const std::uint16_t s = form.ReadLptStatus(form.LptBaseAddress);
    EXPECT_EQ(s, 0xFFFF);
    for (std::uint16_t v : {0, 64})
        EXPECT_NE(s & 0xFF40, v);
    for (std::uint16_t v : {0, 32})
        EXPECT_NE(s & 0xFF20, v);
    form.BitBtnActualizeClick();
    EXPECT_EQ(form.PanelLastError->text(), QStringLiteral("LPT error"));
    form.menulirelptClick();
    EXPECT_EQ(form.PanelLastError->text(), QStringLiteral("LPT+1=65535"));
}

TEST_F(Lpt, TheFramesMenuItemAndShortcutReachThePanelAndTheHiddenRead)
{
    start();
    port->registers[B + 1] = 0x48;
    form.MenuPort->trigger();
    form.MenuLPT->trigger();
    EXPECT_FALSE(form.PanelLPT->isHidden());
    EXPECT_TRUE(form.PanelPorts->isHidden()) << "one configuration panel at a time";
    EXPECT_EQ(background(form.StaticTextPin10), QColor(Qt::red)) << "the status is read as the panel shows";
    EXPECT_TRUE(form.DispatchShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+L"))));
    EXPECT_EQ(form.PanelLastError->text(), QStringLiteral("LPT+1=72"));
    form.BitBtnFermerLPT->click();
    EXPECT_TRUE(form.PanelLPT->isHidden());
}

TEST_F(Lpt, InitialisationWritesIdlePinsThenTheStoredBitsWithoutKeying)
{
    start(0xE0);
    form.LptInitDataBits = 0x07;      // D0, D1 and D2 stored
    form.CheckBoxInitLPT->setChecked(true);
    // Pins 1, 14, 17 Negative rest at 0, pin 16 Positive at 0.
    EXPECT_EQ(control(), (std::vector<std::uint16_t>{0xE0}));
    EXPECT_EQ(form.LptControlValue, 0xE0);
    EXPECT_EQ(data(), (std::vector<std::uint16_t>{0, 0, 4, 4, 4, 4, 4, 4}));
    EXPECT_FALSE(form.LptDataBits[0] || form.LptDataBits[1]) << "no transmitter keyed at start-up";
    EXPECT_TRUE(form.SpeedButtonbit2->isChecked());

    // Later, with the left transmitter keyed: a polarity change restores the bits but keeps
    // D0 where the keying logic put it.
    form.SpeedButtonBit0Click();
    port->writes.clear();
    form.LptInitDataBits = 0x01;
    form.ComboBoxPin16->setCurrentIndex(1);
    EXPECT_TRUE(port->writes.empty()) << "a polarity set from code does not initialise";
    form.ComboBoxPin16->activated(1);
    EXPECT_EQ(control(), (std::vector<std::uint16_t>{0xE4}));
    EXPECT_EQ(data().back(), 0x01);
    EXPECT_EQ(data().size(), 8u);

    // Unticking does nothing; a failing control write stops before the data bits.
    port->writes.clear();
    form.CheckBoxInitLPT->setChecked(false);
    EXPECT_TRUE(port->writes.empty());
    port->failAccess = true;
    form.CheckBoxInitLPT->setChecked(true);
    EXPECT_EQ(dialogs->beeps, 1);
    EXPECT_TRUE(form.LptDataBits[0]);
}

TEST_F(Lpt, AccessCoversTheThreeRegistersAndFollowsTheAddress)
{
    start();
    EXPECT_EQ(port->enableCalls, (std::vector<FakeParallelPort::Range>{{B, B + 2}}));
    EXPECT_EQ(form.LptEnabledAddress, B);
    EXPECT_EQ(form.PanelTitreLPT->text(), QStringLiteral("PORT IMPRIMANTE  0378h"));
    EXPECT_EQ(background(form.PanelTitreLPT), form.palette().color(QPalette::Highlight));

    form.GrantLptAccess();   // already granted: nothing
    EXPECT_EQ(port->enableCalls.size(), 1u);

    dialogs->answers = {Dialogs::Yes};
    form.EditLPTx->setText(QStringLiteral("278"));
    form.ButtonAutreLPT->click();
    EXPECT_EQ(dialogs->boxes.at(0).text, form.LptNotDetectedText);
    EXPECT_EQ(form.LptBaseAddress, 0x278);
    EXPECT_EQ(port->disableCalls, (std::vector<FakeParallelPort::Range>{{B, B + 2}}));
    EXPECT_EQ(port->enableCalls.back(), (FakeParallelPort::Range{0x278, 0x27A}));
    EXPECT_EQ(form.PanelTitreLPT->text(), QStringLiteral("PORT IMPRIMANTE  0278h"));

    form.ReleaseLptAccess();
    EXPECT_EQ(port->disableCalls.back(), (FakeParallelPort::Range{0x278, 0x27A}));
    EXPECT_EQ(form.LptEnabledAddress, 0);
}

TEST_F(Lpt, TypedAddress)
{
    start();
    const QString listing = form.LptListHeader + form.LptListTitle + QStringLiteral("LPT1 : 0378 / ");
    struct Case {
        const char* typed;
        std::deque<int> answers;
        std::vector<QString> boxes;
        std::uint16_t base;
    };
    const QString notDetected = form.LptNotDetectedText, error = QStringLiteral("LPT port address error");
    const Case cases[] = {
        {"", {}, {listing}, B},
        {"0000", {}, {listing}, B},
        {"0378", {}, {}, B},
        {"378", {Dialogs::No}, {notDetected}, B},        // not the detected text "0378"
        {"3BC", {Dialogs::Yes}, {notDetected}, 0x3BC},
        {"3XZ", {Dialogs::Yes}, {notDetected, error}, 0x3BC},
        {"FFFE", {Dialogs::Yes}, {notDetected, error}, 0x3BC},   // its registers would wrap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs->boxes.clear();
        dialogs->answers = c.answers;
        form.EditLPTx->setText(QString::fromLatin1(c.typed));
        form.ButtonAutreLPTClick();
        std::vector<QString> shown;
        for (const auto& b : dialogs->boxes)
            shown.push_back(b.text);
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(form.LptBaseAddress, c.base);
    }
    EXPECT_EQ(dialogs->beeps, 0);

    dialogs->boxes.clear();
    form.BitBtnLPTPort->click();
    EXPECT_EQ(dialogs->boxes.at(0).text, form.LptListTitle + QStringLiteral("LPT1 : 0378 / "));
}

TEST_F(Lpt, StoredAddress)
{
    start();
    port->addresses = {B, 0x278, 0};
    form.DetectLptPorts(3);
    form.ApplyLptPortSetting(QStringLiteral("632"));
    EXPECT_EQ(form.LptBaseAddress, 0x278);
    form.ApplyLptPortSetting(QStringLiteral("abc"));
    EXPECT_EQ(form.LptBaseAddress, 0x278);
    form.ApplyLptPortSetting(QStringLiteral("70000"));
    EXPECT_EQ(form.LptBaseAddress, 0x278);
    EXPECT_EQ(dialogs->boxes.at(0).text, QStringLiteral("LPT port address error"));
    dialogs->answers = {Dialogs::No};
    form.ApplyLptPortSetting(QStringLiteral("956"));   // 3BCh, not detected: asked
    EXPECT_EQ(dialogs->boxes.at(1).text, form.LptNotDetectedText);
    EXPECT_EQ(form.LptBaseAddress, 0x278);
    form.ApplyLptPortSetting(QStringLiteral("0"));
    EXPECT_EQ(form.LptBaseAddress, 0);

    form.ApplyLptPinSetting(16, -700);
    EXPECT_EQ(form.ComboBoxPin16->currentIndex(), 1);
    EXPECT_EQ(form.SpinEditPin16->value(), 700);
    form.ApplyLptPinSetting(1, 5000);
    EXPECT_EQ(form.SpinEditPin1->value(), 2000);
    EXPECT_EQ(form.LptPinSettingValue(1), 2000);
}

TEST_F(Lpt, FreshPanelWithoutAPort)
{
    form.FindLptPorts();
    form.ShowLptTitle(QStringLiteral("PORT IMPRIMANTE  "));
    EXPECT_EQ(form.LptBaseAddress, 0);
    EXPECT_EQ(form.PanelTitreLPT->text(), QStringLiteral("PORT IMPRIMANTE  0000h"));
    EXPECT_EQ(background(form.PanelTitreLPT), QColor(Qt::red));
    EXPECT_EQ(form.LptPinSettingValue(1), -500);
    EXPECT_EQ(form.LptPinSettingValue(14), -500);
    EXPECT_EQ(form.LptPinSettingValue(16), 500);
    EXPECT_EQ(form.LptPinSettingValue(17), -500);
    form.ButtonTestPin1->click();
    form.BitBtnActualize->click();
    form.SpeedButtonBit0Click();
    EXPECT_TRUE(port->writes.empty());
    EXPECT_TRUE(form.PanelLastError->text().isEmpty());

    form.MenuLPTClick();
    EXPECT_FALSE(form.PanelLPT->isHidden());
    EXPECT_TRUE(form.PanelCarteSon->isHidden());
    form.BitBtnFermerLPT->click();
    EXPECT_TRUE(form.PanelLPT->isHidden());
}

TEST_F(Lpt, MissingAccessShowsTheDriverText)
{
    port->installed = false;
    port->addresses = {B, 0, 0};
    form.FindLptPorts();
    form.GrantLptAccess();
    EXPECT_EQ(form.LptDriverPresent, 0);
    EXPECT_TRUE(port->enableCalls.empty());
    form.EditLPTx->setText(QStringLiteral("0378"));
    form.ButtonAutreLPT->click();
    EXPECT_EQ(dialogs->beeps, 1);
    EXPECT_EQ(dialogs->boxes.at(0).text, QStringLiteral("Ntport driver is not installed.\r\nIt is mandatory when controling "
                                                        "an LPT port.\r\nPlease run zntportsetup.exe as administrator\r\n"
                                                        "and restart UNIFREQ."));
    EXPECT_TRUE(form.EditLPTx->text().isEmpty());
    form.MenuFrancaisClick();
    form.ButtonAutreLPT->click();
    EXPECT_TRUE(dialogs->boxes.at(1).text.startsWith(QStringLiteral("Le driver de Ntport n'est pas install")));
    form.MenuEnglishClick();
    // Register access without a grant fails with its error, and the program goes on.
    EXPECT_EQ(form.ReadLptStatus(B), 0xFFFF);
    form.ApplyLptPortSetting(QStringLiteral("888"));
    EXPECT_EQ(form.LptBaseAddress, 0);
}

TEST(SystemParallelPort, ReadsKernelAddressesAndNeverTouchesAPortNotGranted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("parport0"));
    QDir(dir.path()).mkpath(QStringLiteral("parport2"));
    auto write = [&](const char* name, const char* text) {
        QFile f(dir.path() + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral("/base-addr"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("parport0", "888\t1912\n");
    write("parport2", "junk\n");
    SystemParallelPort port(dir.path());
    EXPECT_EQ(port.portAddress(1), 0x378);
    EXPECT_EQ(port.portAddress(2), 0);
    EXPECT_EQ(port.portAddress(3), 0);

    EXPECT_EQ(port.inport(0x379), 0xFFFF);
    QString why;
    EXPECT_NE(port.lastState(&why), 0);
    EXPECT_FALSE(why.isEmpty());
    port.outport(0x378, 1);
    EXPECT_NE(port.lastState(), 0);
}

TEST(SystemParallelPort, WithoutPortAccessTheStationRunsOn)
{
    if (SystemParallelPort().driverInstalled())
        GTEST_SKIP() << "this machine gives port access";
    ScopedVirtualClock clock;
    ScopedStubDialogs dialogs;
    TForm1 form;
    form.FindLptPorts();
    form.GrantLptAccess();
    EXPECT_EQ(form.LptDriverPresent, 0);
    form.ButtonAutreLPTClick();
    EXPECT_EQ(dialogs->boxes.at(0).text, form.LptDriverMissingText);
    form.LptBaseAddress = B;   // as a stored address left in use with no access
    form.SpeedButtonBit0Click();
    EXPECT_FALSE(form.LptDataBits[0]);
    EXPECT_EQ(form.ReadLptStatus(B), 0xFFFF);
}
