// The parallel port: detection, the data bits, the status inputs and the control-pin pulses.
#include <QApplication>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/ParallelPort.h"
#include "ui/TForm1.h"

namespace {

const QString kTitleWord = QStringLiteral("PORT IMPRIMANTE  ");

void setBackground(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

int box(const QString& text, int buttons, platform::Dialogs::Icon icon)
{
    return platform::dialogs().messageBox(text, QApplication::applicationName(), buttons, icon);
}

} // namespace

// ---------------------------------------------------------------- start-up and access

bool TForm1::NtPortDriverInstalled() { return platform::parallelPort().driverInstalled(); }

void TForm1::DetectLptPorts(int count)
{
    auto& port = platform::parallelPort();
    for (int n = 1; n <= count && n <= 3; ++n) {
        auto& e = LptPortTable[static_cast<std::size_t>(n - 1)];
        e = lpt::PortEntry{};
        if (const std::uint16_t a = port.portAddress(n)) {
            e.name = QStringLiteral("LPT%1").arg(n);
            e.hex = lpt::hex4(a);
            e.address = a;
        }
    }
}

void TForm1::FindLptPorts()
{
    LptDriverPresent = NtPortDriverInstalled() ? 1 : 0;
    DetectLptPorts(3);
    LptBaseAddress = lpt::chooseBase(LptPortTable);
}

void TForm1::GrantLptAccess()
{
    const std::uint16_t b = LptBaseAddress;
    if (LptDriverPresent != 1 || LptDriverNeeded != 1 || b == 0 || LptEnabledAddress == b || !lpt::registersFit(b))
        return;
    auto& port = platform::parallelPort();
    ReleaseLptAccess();
    // The data, status and control registers: the base alone would leave two of them out.
    if (port.enablePorts(b, static_cast<std::uint16_t>(b + 2)))
        LptEnabledAddress = b;
    else
        LptLastError = port.lastState();
}

void TForm1::ReleaseLptAccess()
{
    if (LptEnabledAddress == 0 || IsWindows9x())
        return;
    platform::parallelPort().disablePorts(LptEnabledAddress, static_cast<std::uint16_t>(LptEnabledAddress + 2));
    LptEnabledAddress = 0;
}

void TForm1::ShowLptTitle(const QString& word)
{
    PanelTitreLPT->setText(word + lpt::hex4(LptBaseAddress) + QStringLiteral("h"));
    setBackground(PanelTitreLPT, LptBaseAddress != 0 ? palette().color(QPalette::Highlight) : QColor(Qt::red));
}

// The check after every register access: the result is kept, an error beeps.
bool TForm1::LptPortOk()
{
    LptLastError = platform::parallelPort().lastState();
    if (LptLastError != 0)
        platform::dialogs().beep();
    return LptLastError == 0;
}

// ---------------------------------------------------------------- panel

void TForm1::MenuLPTClick()
{
    ShowConfigPanel(PanelLPT);
    BitBtnActualizeClick();
}

void TForm1::BitBtnFermerLPTClick() { PanelLPT->hide(); }

void TForm1::BitBtnLPTPortClick()
{
    box(LptListTitle + lpt::listing(LptPortTable), platform::Dialogs::Ok, platform::Dialogs::Information);
}

void TForm1::ButtonAutreLPTClick()
{
    if (LptDriverNeeded == 1 && LptDriverPresent == 0) {
        platform::dialogs().beep();
        box(LptDriverMissingText, platform::Dialogs::Ok, platform::Dialogs::Error);
        EditLPTx->clear();
        return;
    }
    const QString t = EditLPTx->text();
    if (t.isEmpty() || t == QStringLiteral("0000")) {
        box(LptListHeader + LptListTitle + lpt::listing(LptPortTable), platform::Dialogs::Ok, platform::Dialogs::Warning);
        EditLPTx->clear();
        return;
    }
    const bool detected = std::any_of(LptPortTable.begin(), LptPortTable.end(), [&](const auto& e) { return e.hex == t; });
    if (!detected
        && box(LptNotDetectedText, platform::Dialogs::Yes | platform::Dialogs::No, platform::Dialogs::Warning)
               == platform::Dialogs::No) {
        EditLPTx->clear();
        return;
    }
    const auto a = lpt::parseHex(t);
    if (!a || !lpt::registersFit(*a)) {
        box(QStringLiteral("LPT port address error"), platform::Dialogs::Ok, platform::Dialogs::Error);
        return;
    }
    LptBaseAddress = *a;
    GrantLptAccess();
    ShowLptTitle(kTitleWord);
    BitBtnActualizeClick();
}

// ---------------------------------------------------------------- status inputs

std::uint16_t TForm1::ReadLptStatus(std::uint16_t address)
{
    std::uint16_t s = platform::parallelPort().inport(static_cast<std::uint16_t>(address + 1));
    if (!LptPortOk())
        s = 0xFFFF;
    return s;
}

void TForm1::BitBtnActualizeClick()
{
    if (LptBaseAddress == 0)
        return;
    const std::uint16_t s = ReadLptStatus(LptBaseAddress);
    if ((s & 0xFF00) == 0xFF00) {
        PanelLastError->setText(QStringLiteral("LPT error"));
        return;
    }
    QLabel* boxes[5] = {StaticTextPin10, StaticTextPin11, StaticTextPin12, StaticTextPin13, StaticTextPin15};
    for (int i = 0; i < 5; ++i)
        setBackground(boxes[i], (s & lpt::kStatusMasks[static_cast<std::size_t>(i)]) ? QColor(Qt::red)
                                                                                     : QColor(192, 220, 192));
}

void TForm1::menulirelptClick()
{
    if (LptBaseAddress == 0)
        return;
    PanelLastError->setText(QString());
    PanelLastError->setText(QStringLiteral("LPT+1=") + QString::number(ReadLptStatus(LptBaseAddress)));
}

// ---------------------------------------------------------------- control pins

QComboBox* TForm1::LptPinPolarityBox(int i) const
{
    return std::array{ComboBoxPin1, ComboBoxPin14, ComboBoxPin16, ComboBoxPin17}[static_cast<std::size_t>(i)];
}

QSpinBox* TForm1::LptPinLength(int i) const
{
    return std::array{SpinEditPin1, SpinEditPin14, SpinEditPin16, SpinEditPin17}[static_cast<std::size_t>(i)];
}

platform::Timer& TForm1::LptPinTimer(int i)
{
    return *std::array{&TimerPin1, &TimerPin14, &TimerPin16, &TimerPin17}[static_cast<std::size_t>(i)];
}

lpt::Polarity TForm1::LptPinPolarity(int i) const
{
    return LptPinPolarityBox(i)->currentIndex() == 0 ? lpt::Polarity::Positive : lpt::Polarity::Negative;
}

void TForm1::WriteLptControlPin(int i, bool bit)
{
    auto& port = platform::parallelPort();
    const auto control = static_cast<std::uint16_t>(LptBaseAddress + 2);
    LptControlValue = lpt::withBit(port.inport(control), lpt::pinMask(i), bit);
    port.outport(control, LptControlValue);
}

void TForm1::TestLptPin(int i)
{
    if (LptBaseAddress == 0)
        return;
    platform::Timer& timer = LptPinTimer(i);
    if (timer.enabled()) {
        platform::dialogs().beep();
        return;
    }
    WriteLptControlPin(i, lpt::pulseBit(i, LptPinPolarity(i)));
    if (!LptPortOk())
        return;
    timer.setInterval(LptPinLength(i)->value());
    timer.start();
}

void TForm1::EndLptPulse(int i)
{
    LptPinTimer(i).stop();
    if (LptBaseAddress == 0)
        return;
    WriteLptControlPin(i, lpt::idleBit(i, LptPinPolarity(i)));
}

void TForm1::CheckBoxInitLPTClick()
{
    const std::uint16_t b = LptBaseAddress;
    if (!CheckBoxInitLPT->isChecked() || b == 0)
        return;
    auto& port = platform::parallelPort();
    const auto control = static_cast<std::uint16_t>(b + 2);
    LptControlValue = lpt::idleControlValue(
        port.inport(control), {LptPinPolarity(0), LptPinPolarity(1), LptPinPolarity(2), LptPinPolarity(3)});
    port.outport(control, LptControlValue);
    if (!LptPortOk())
        return;
    // Each bit is set to its opposite so that its button's toggle writes the wanted level.
    for (int n = 0; n < 8; ++n) {
        const bool wanted = lpt::initialDataBit(n, LptInitDataBits, LptDataBits[static_cast<std::size_t>(n)]);
        LptDataBits[static_cast<std::size_t>(n)] = !wanted;
        ToggleLptDataBit(n);
    }
}

// ---------------------------------------------------------------- data bits

QToolButton* TForm1::LptBitButton(int n) const
{
    return std::array{SpeedButtonBit0, SpeedButtonBit1, SpeedButtonbit2, SpeedButtonBit3,
                      SpeedButtonBit4, SpeedButtonBit5, SpeedButtonbit6, SpeedButtonBit7}[static_cast<std::size_t>(n)];
}

void TForm1::ShowLptBit(int n)
{
    QToolButton* b = LptBitButton(n);
    const bool on = LptDataBits[static_cast<std::size_t>(n)];
    b->setChecked(on);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, on ? QColor(Qt::red) : QColor(Qt::black));
    b->setPalette(p);
}

void TForm1::ToggleLptDataBit(int n)
{
    auto& bit = LptDataBits[static_cast<std::size_t>(n)];
    const std::uint16_t b = LptBaseAddress;
    if (b == 0) {
        ShowLptBit(n);   // a click on the button must not leave it showing a level never written
        return;
    }
    const std::uint16_t before = LptDataRegister;
    const auto mask = static_cast<std::uint16_t>(1u << n);
    bit = !bit;
    LptDataRegister = lpt::withBit(LptDataRegister, mask, bit);
    platform::parallelPort().outport(b, LptDataRegister);
    if (!LptPortOk()) {
        // Nothing reached the port: the bit keeps the level last written, so a transmitter
        // whose keying failed is not shown keyed.
        LptDataRegister = before;
        bit = (before & mask) != 0;
        PanelLastError->setText(QStringLiteral("LPT error"));
    }
    ShowLptBit(n);
}

void TForm1::SpeedButtonBit0Click() { ToggleLptDataBit(0); }
void TForm1::SpeedButtonBit1Click() { ToggleLptDataBit(1); }

// ---------------------------------------------------------------- settings values

void TForm1::ApplyLptPortSetting(const QString& value)
{
    if (LptDriverNeeded == 1 && LptDriverPresent != 1) {
        LptBaseAddress = 0;
        return;
    }
    bool ok = false;
    const qlonglong v = value.trimmed().toLongLong(&ok);
    if (!ok)
        return;
    if (v == 0) {
        LptBaseAddress = 0;
        return;
    }
    for (const auto& e : LptPortTable)
        if (e.address != 0 && v == e.address) {
            LptBaseAddress = e.address;
            return;
        }
    // A stored address that is no port address at all is refused like a typed one.
    if (v < 0 || !lpt::registersFit(static_cast<std::uint32_t>(std::min<qlonglong>(v, 0x10000)))) {
        box(QStringLiteral("LPT port address error"), platform::Dialogs::Ok, platform::Dialogs::Error);
        return;
    }
    EditLPTx->setText(lpt::hex4(static_cast<std::uint16_t>(v)));
    ButtonAutreLPTClick();
}

void TForm1::ApplyLptPinSetting(int pin, int value)
{
    const int i = lpt::pinIndex(pin);
    if (i < 0)
        return;
    const auto s = lpt::parsePinSetting(value);
    LptPinLength(i)->setValue(s.lengthMs);
    LptPinPolarityBox(i)->setCurrentIndex(s.polarity == lpt::Polarity::Positive ? 0 : 1);
}

int TForm1::LptPinSettingValue(int pin) const
{
    const int i = lpt::pinIndex(pin);
    return i < 0 ? 0 : lpt::pinSettingValue(LptPinLength(i)->value(), LptPinPolarity(i));
}

void TForm1::ApplyLptBusSetting(const QString& value) { LptInitDataBits = lpt::parseBusSetting(value); }

int TForm1::LptBusSettingValue() const
{
    int v = 0;
    for (int n = 0; n < 8; ++n)
        if (LptDataBits[static_cast<std::size_t>(n)])
            v |= 1 << n;
    return v;
}
