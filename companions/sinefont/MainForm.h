#pragma once
// Sinefont's window: the tone engine's glue to the sound card, the panel and its handlers, and
// the settings file. Its own namespace keeps it apart from Unifreq's window of the same name.
#include <QMainWindow>
#include <QString>
#include <QUrl>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "companions/sinefont/MMTimer.h"
#include "companions/sinefont/ToneSynth.h"
#include "platform/Timer.h"
#include "platform/WaveAudio.h"
#include "platform/WindowPlace.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace sinefont {

class TForm1 : public QMainWindow, public platform::WaveEvents {
public:
    // programFolder: where the settings file and help pages are; the executable's folder by default.
    explicit TForm1(const QString& programFolder = QString(), QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- Sound engine ----
    ToneSynth Synth;
    platform::WaveFormat OutputFormat;
    int DtmfKey = 0;
    int ToneCode = 0;
    double Tone1Frequency = 0, Tone2Frequency = 0;
    std::array<std::vector<std::int16_t>, 2> OutputBuffers;
    std::array<platform::WaveBuffer, 2> WaveHeaders{};
    int BufferLengthMs = kBufferLengthMs;
    std::unique_ptr<platform::WaveOutDevice> WaveOut;
    bool TonePlaying = false;
    bool ToneStopping = false;
    bool ToneDeviceClosed = false;
    int BuffersWritten = 0, BuffersDone = 0;
    platform::Timer Timer1{1000};
    TMMTimer MMTimerDuree{10, TMMTimer::TIME_ONESHOT};
    TMMTimer MMTimerSpacing{100, TMMTimer::TIME_ONESHOT};

    void StartPlayback();
    void StopPlayback();
    void RestartIfPlaying();
    void UpdateLevels();
    void SpinEditCorrectionChange();
    void Timer1Timer();
    void OnWaveOutOpen();
    void OnWaveOutDone(platform::WaveBuffer* header);
    void OnWaveOutClose();

    // ---- Panel ----
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLineEdit* edtF1 = nullptr;
    QPushButton* ButtonTone = nullptr;
    QFrame* PanelClavier = nullptr;
    QLineEdit* EditDTMF = nullptr;
    QGroupBox* GroupBoxVolume = nullptr;
    QSlider* tkbLeftLevel = nullptr;
    QSlider* tkbRightLevel = nullptr;
    QLabel* lblLeftLevel = nullptr;
    QLabel* lblRightLevel = nullptr;
    QCheckBox* chkLeft = nullptr;
    QCheckBox* chkRight = nullptr;
    QPushButton* ButtonTone1750 = nullptr;
    QSpinBox* SpinEditDuree = nullptr;
    QSpinBox* SpinEditSpacing = nullptr;
    QGroupBox* GroupBoxCTCSS = nullptr;
    QGroupBox* GroupBoxDTMF = nullptr;
    QSpinBox* SpinEditCorrection = nullptr;
    QPushButton* btnStart = nullptr;
    QLabel* ImageLedOFF = nullptr;
    QLabel* ImageLEDON = nullptr;
    QPushButton* BitBtnStartSequence = nullptr;
    QPushButton* BitBtnStopSequence = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* BitBtnCloseDTMF = nullptr;
    // Key buttons by the key they select, 1 to 16 (Button1 ... ButtonD).
    std::array<QPushButton*, 17> KeyButtons{};
    std::array<QPushButton*, 51> CtcssButtons{};
    std::array<QCheckBox*, 11> PresetBoxes{};
    std::array<QLineEdit*, 11> PresetEdits{};
    QAction* Exit1 = nullptr;
    QAction* MenuReplaylastDTMF = nullptr;
    QAction* MenuClearLastSequence = nullptr;
    QAction* MenuPresetDTMF = nullptr;
    QAction* menuhelpen = nullptr;
    QAction* menuhelpfr = nullptr;

    int SelectedPreset = 0;
    QString SequenceLeft;

    void btnStartClick();
    void ButtonToneClick();
    void ButtonTone1750Click();
    void KeyButtonClick(int key);
    void CtcssButtonClick(int n);
    void EditDTMFKeyPress(QChar c);
    void edtF1Change();
    void tkbLeftLevelChange();
    void tkbRightLevelChange();
    void chkLeftClick();
    void MMTimerDureeTimer();
    void MMTimerSpacingTimer();
    void MenuReplaylastDTMFClick();
    void BitBtnStartSequenceMouseDown(Qt::MouseButton button);
    void BitBtnStopSequenceClick();
    void MenuPresetDTMFClick();
    void BitBtnCloseDTMFClick();
    void CheckBoxDTMFClick(int n);
    void SelectPreset(int n);
    void SanitizePresetEdit(int n);
    void MenuClearLastSequenceClick();
    void btnExitClick();
    void FormCloseQuery();

    // ---- Settings and start ----
    QString ProgramFolder;
    bool SettingsFileExisted = false;
    bool ActivatedOnce = false;
    // The window's size as built: no smaller window is taken from the file, where the screen
    // is large enough.
    QSize DesignSize;
    // Opens a help page; the desktop's handler for local files unless a test replaces it.
    std::function<void(const QUrl&)> openUrl;

    void FormActivate();
    void FormClose();
    void SaveSettings();
    void menuhelpenClick();
    void menuhelpfrClick();

protected:
    void waveOutOpened(platform::WaveOutDevice*) override { OnWaveOutOpen(); }
    void waveOutDone(platform::WaveOutDevice*, platform::WaveBuffer* b) override { OnWaveOutDone(b); }
    void waveOutClosed(platform::WaveOutDevice*) override { OnWaveOutClose(); }
    void waveOutFailed(platform::WaveOutDevice*, int) override { OnWaveOutFailed(); }
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormCreate();
    void buildControls();
    void EnsureSineTables();
    void SetBufferLengths();
    void FillAndWrite(platform::WaveBuffer& header);
    void closeDevice();
    // The card failed mid-tone: the tone ends as a stop would end it.
    void OnWaveOutFailed();
    void applySettingsLine(const QString& key, const QString& value);
    // The place and size the file gives, taken onto the screen once it is read.
    platform::WindowPlace placeRead_;

    // What the synthesis reads while a device is open, taken at its open.
    double synthTone1_ = 0, synthTone2_ = 0;
    bool synthDtmf_ = false;
    bool deviceOpened_ = false;   // the open message came
    bool closeRequested_ = false; // close asked of the device
    int inFlight_ = 0;            // buffers the device holds
    // A closed device is let go outside its own message.
    std::unique_ptr<platform::WaveOutDevice> retired_;
};

} // namespace sinefont
