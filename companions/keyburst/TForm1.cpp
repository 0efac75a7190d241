#include "companions/keyburst/TForm1.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include <cmath>

#include "companions/keyburst/WaveImage.h"
#include "platform/Dialogs.h"
#include "platform/LoopSound.h"

namespace keyburst {

namespace {

const DtmfKey& keyOf(char c)
{
    for (const auto& k : dtmfKeys())
        if (k.key == c)
            return k;
    return dtmfKeys().front();
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("DTMF"));
    setFixedSize(145, 135);
    // The window takes every key itself, before any button could.
    setFocusPolicy(Qt::StrongFocus);

    QPushButton** members[] = {&Button2, &Button3, &Button4, &Button14, &Button5, &Button6, &Button7, &Button15,
                               &Button8, &Button9, &Button10, &Button16, &Button11, &Button12, &Button13, &Button17};
    for (std::size_t i = 0; i < dtmfKeys().size(); ++i) {
        const DtmfKey& k = dtmfKeys()[i];
        auto* b = new QPushButton(QString(QChar::fromLatin1(k.key)), this);
        b->setObjectName(QString::fromLatin1(k.button));
        b->setGeometry(k.x, k.y, 25, 25);
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
        *members[i] = b;
        buttons_[i] = b;
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    CurrentSlot = 1;
    SampleRate = 80000;
    StopBtnClick();
    ComponentList.add(std::make_unique<TfreqObj>(697, 0, 500, Sine), true);
    ComponentList.add(std::make_unique<TfreqObj>(1209, 1, 500, Sine), true);
}

void TForm1::BuildWave(int slot, const std::vector<const TfreqObj*>& components, int durationMs, int volume)
{
    BuiltWave w = buildWaveImage(components, durationMs, volume, SampleRate);
    if (w.beep)
        platform::dialogs().beep();
    DataLength = w.dataLength;
    WaveSlots[static_cast<std::size_t>(slot)] = std::make_unique<std::vector<std::uint8_t>>(std::move(w.image));
}

void TForm1::PlayLoop()
{
    const auto& image = WaveSlots[static_cast<std::size_t>(CurrentSlot)];
    if (image)
        platform::loopSound().play(image->data(), image->size());
}

void TForm1::PlayBtnClick(QObject*)
{
    const auto components = ComponentList.enabled();
    if (components.empty()) {
        StopBtnClick();
        return;
    }
    const int newSlot = (CurrentSlot + 1) % 2;
    BuildWave(newSlot, components, 1000, 100);
    StopBtnClick();
    CurrentSlot = newSlot;
    PlayLoop();
}

void TForm1::StopBtnClick()
{
    platform::loopSound().purge();
    WaveSlots[static_cast<std::size_t>(CurrentSlot)].reset();
}

void TForm1::FreqbarChange(QObject* sender)
{
    if (!sender || ComponentList.count() < 2)
        return;
    const int wanted[2] = {KeyRowFrequency, KeyColumnFrequency};
    for (int i = 0; i < 2; ++i) {
        TfreqObj& c = ComponentList.object(i);
        const long double ratio = static_cast<long double>(wanted[i]) / c.BaseFrequency;
        c.Frequency = static_cast<int>(std::nearbyint(c.BaseFrequency * ratio));
        c.Describe();
        ComponentList.setText(i, c.Description);
    }
}

void TForm1::KeyTone(QObject* sender)
{
    FreqbarChange(sender);
    PlayBtnClick(sender);
}

void TForm1::SelectKey(const DtmfKey& key, QObject* sender)
{
    KeyRowFrequency = key.row;
    KeyColumnFrequency = key.column;
    KeyTone(sender);
}

void TForm1::Button2MouseDown() { SelectKey(keyOf('1'), Button2); }
void TForm1::Button3MouseDown() { SelectKey(keyOf('2'), Button3); }
void TForm1::Button4MouseDown() { SelectKey(keyOf('3'), Button4); }
void TForm1::Button5MouseDown() { SelectKey(keyOf('4'), Button5); }
void TForm1::Button6MouseDown() { SelectKey(keyOf('5'), Button6); }
void TForm1::Button7MouseDown() { SelectKey(keyOf('6'), Button7); }
void TForm1::Button8MouseDown() { SelectKey(keyOf('7'), Button8); }
void TForm1::Button9MouseDown() { SelectKey(keyOf('8'), Button9); }
void TForm1::Button10MouseDown() { SelectKey(keyOf('9'), Button10); }
void TForm1::Button11MouseDown() { SelectKey(keyOf('*'), Button11); }
void TForm1::Button12MouseDown() { SelectKey(keyOf('0'), Button12); }
void TForm1::Button13MouseDown() { SelectKey(keyOf('#'), Button13); }
void TForm1::Button14MouseDown() { SelectKey(keyOf('A'), Button14); }
void TForm1::Button15MouseDown() { SelectKey(keyOf('B'), Button15); }
void TForm1::Button16MouseDown() { SelectKey(keyOf('C'), Button16); }
void TForm1::Button17MouseDown() { SelectKey(keyOf('D'), Button17); }

void TForm1::Button2MouseUp() { StopBtnClick(); }

void TForm1::FormKeyDown(int virtualKey)
{
    if (const DtmfKey* k = keyForVirtualKey(virtualKey))
        SelectKey(*k, this);
}

void TForm1::FormKeyUp(int) { StopBtnClick(); }

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    using Down = void (TForm1::*)();
    static const Down downs[16] = {
        &TForm1::Button2MouseDown,  &TForm1::Button3MouseDown,  &TForm1::Button4MouseDown,  &TForm1::Button14MouseDown,
        &TForm1::Button5MouseDown,  &TForm1::Button6MouseDown,  &TForm1::Button7MouseDown,  &TForm1::Button15MouseDown,
        &TForm1::Button8MouseDown,  &TForm1::Button9MouseDown,  &TForm1::Button10MouseDown, &TForm1::Button16MouseDown,
        &TForm1::Button11MouseDown, &TForm1::Button12MouseDown, &TForm1::Button13MouseDown, &TForm1::Button17MouseDown};
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease) {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            if (buttons_[i] != watched)
                continue;
            // The button still shows itself pressed and released.
            if (type == QEvent::MouseButtonRelease)
                Button2MouseUp();
            else
                (this->*downs[i])();
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::isHeldKey(const QKeyEvent* event) const
{
    if (heldVirtualKey_ == 0)
        return false;
    // The same physical key, even when a modifier released meanwhile changed its character.
    if (heldScanCode_ != 0 && event->nativeScanCode() == heldScanCode_)
        return true;
    return event->key() == heldQtKey_;
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    const int virtualKey = virtualKeyOf(event->key(), event->text(), event->modifiers() & Qt::KeypadModifier);
    if (!event->isAutoRepeat()) {
        if (keyForVirtualKey(virtualKey)) {
            heldVirtualKey_ = virtualKey;
            heldQtKey_ = event->key();
            heldScanCode_ = event->nativeScanCode();
        }
        FormKeyDown(virtualKey);
    } else if (isHeldKey(event) && !WaveSlots[static_cast<std::size_t>(CurrentSlot)]) {
        // A held key is one press, its sound looping by itself; only when another key's release
        // stopped it does a repeat of the key still down bring it back.
        FormKeyDown(heldVirtualKey_);
    }
    event->accept();
}

void TForm1::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat()) {
        if (isHeldKey(event))
            heldVirtualKey_ = 0;
        FormKeyUp(virtualKeyOf(event->key(), event->text(), event->modifiers() & Qt::KeypadModifier));
    }
    event->accept();
}

} // namespace keyburst
