#pragma once
// The keypad window: while a key is held, with the mouse or on the keyboard, its tone pair plays.
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "companions/keyburst/FreqComponent.h"
#include "companions/keyburst/Keys.h"

class QPushButton;

namespace keyburst {

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Keys and buttons, one each.
    QPushButton *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr;
    QPushButton *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr, *Button9 = nullptr;
    QPushButton *Button10 = nullptr, *Button11 = nullptr, *Button12 = nullptr, *Button13 = nullptr;
    QPushButton *Button14 = nullptr, *Button15 = nullptr, *Button16 = nullptr, *Button17 = nullptr;

    int SampleRate = 0;
    int KeyRowFrequency = 0, KeyColumnFrequency = 0;
    // Two images, so the one the sound card reads is freed only after its purge.
    std::array<std::unique_ptr<std::vector<std::uint8_t>>, 2> WaveSlots;
    int CurrentSlot = 1;
    int DataLength = 0;
    FreqList ComponentList;

    void BuildWave(int slot, const std::vector<const TfreqObj*>& components, int durationMs, int volume);
    void PlayLoop();
    void PlayBtnClick(QObject* sender);
    void StopBtnClick();
    void FreqbarChange(QObject* sender);
    void KeyTone(QObject* sender);
    void SelectKey(const DtmfKey& key, QObject* sender);

    void Button2MouseDown();
    void Button3MouseDown();
    void Button4MouseDown();
    void Button5MouseDown();
    void Button6MouseDown();
    void Button7MouseDown();
    void Button8MouseDown();
    void Button9MouseDown();
    void Button10MouseDown();
    void Button11MouseDown();
    void Button12MouseDown();
    void Button13MouseDown();
    void Button14MouseDown();
    void Button15MouseDown();
    void Button16MouseDown();
    void Button17MouseDown();
    void Button2MouseUp();
    // Keyboard codes as in the key table.
    void FormKeyDown(int virtualKey);
    void FormKeyUp(int virtualKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    bool isHeldKey(const QKeyEvent* event) const;
    std::array<QPushButton*, 16> buttons_{};
    // The keyboard key of the table that is down: its code, and how its release is recognised.
    int heldVirtualKey_ = 0;
    int heldQtKey_ = 0;
    quint32 heldScanCode_ = 0;
};

} // namespace keyburst
