#pragma once
// The main window. Its controls are the station's settings; its fields hold the run-time state.
// Each group of handlers lives in the .cpp file of its own concern; this header keeps one
// section per concern so that the groups grow apart.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStringList>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QGroupBox>
#include <QString>
#include <QToolButton>
#include <array>
#include <functional>
#include <initializer_list>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/DtmfActions.h"
#include "automation/DtmfEntry.h"
#include "core/AudioTypes.h"
#include "platform/NamedObjects.h"
#include "platform/SerialLines.h"
#include "core/LptPort.h"
#include "core/Transmitter.h"
#include "platform/Timer.h"
#include "platform/WaveAudio.h"
#include "ui/TrackBar.h"
#include "ui/Texts.h"
#include "ui/Widgets.h"

class QGroupBox;
class QListWidget;
class QSpinBox;
class ClickLabel;
class TFormInfo;
class TFormWarning;
class TFormReInit;
class TFormPlan;

class TForm1 : public QMainWindow, public platform::WaveEvents, public keying::TxPorts {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // ---------------------------------------------------------------- program-wide state
    // Sound card and audio memory
    std::int8_t AudioMode = AudioIdle;
    int LastMmResult = 0;
    int WaveInDevice = -1;
    int WaveOutDevice = -1;
    platform::WaveFormat AudioFormat;
    std::vector<std::uint8_t> RecordBuffer;
    int RecordBufferSize = 11000000;
    int RecordedBytes = 0;
    int RecordingLength = 0;
    int ReplayLength = 0;
    std::array<std::vector<std::uint8_t>, 2> PlayBlocks;
    int PlayPosition = 0;
    int BlocksQueued = 0;
    int BlocksDone = 0;
    std::vector<std::uint8_t> WaveFileData;
    int WaveDataLength = 0;
    std::unique_ptr<platform::WaveOutDevice> FileWaveOut;
    bool MonitorOnly = false;
    bool CaptureBusy = false;

    // Plays, announcements and the marks around stopping capture
    QString FileToPlay;
    bool FilePlaying = false;
    bool KeyingForPlay = false;
    bool KeyingForReplay = false;
    bool ResumeCaptureAfterPlay = false;
    bool KeepTxAfterPlay = false;
    bool ReadoutContinues = false;
    bool StopForAnnouncement = false;
    bool StopForOpening = false;
    bool StopForClosing = false;
    bool StopForOverEnd = false;
    bool DtmfReplyPlaying = false;
    bool PingPlaying = false;
    bool ShuttingDown = false;
    bool StopByAutoTone = false;
    bool MuteMessageStarting = false;
    bool KInhibitedThisOver = false;
    bool ClosedDuringOver = false;
    bool BeaconPending = false;
    int Beacon2Counter = 0;
    int BeaconUnitFactor = 60;
    QString BeaconUnitMark = QStringLiteral("'");
    bool BeaconStoppedByInactivity = false;
    bool ChannelsFreeWhileListening = true;
    std::array<QString, 7> MessagePath;        // [1..6]
    std::array<bool, 7> MessageLoop{};         // [1..6]
    std::array<int, 7> MessagePeriod{5, 5, 5, 5, 5, 5, 5};  // [1..6], seconds
    int ActiveLoopMessage = 0;
    int MessageIndexEdited = 1;
    bool MessageTestPlay = false;
    bool PingArmed = false;
    std::optional<std::int64_t> LastKTime;  // monotonic ms
    bool HourPeerReady = false;
    bool HourAnnouncementAwaited = false;
    bool HourBeaconByDtmf = false;

    // Repeater, channels and over
    int ActivityState = 1;
    bool RepeaterOpen = false;
    bool RepeatMode = false;
    std::uint8_t ChannelSelector = 0;
    std::uint8_t SavedChannelSelector = 0;
    std::uint8_t LastOverChannels = 0;
    bool WaitingFreeChannel = false;
    bool CloseWithoutTimeout = false;
    bool UnkeyAfterAckClose = false;
    bool UnkeyAfterAckTone = false;
    int RecordTimeUsedMs = 0;
    bool ContinuousResume = false;
    bool RestartRecording = false;
    bool Muted = false;
    int TxDelayMs = 300;
    int RxDelayMs = 100;
    bool ToneDetected = false;
    QString DtmfKeyInBlock;
    std::uint8_t PeakLeft = 0;
    std::uint8_t PeakRight = 0;

    // Keying paths and ports
    QString ComPortName;
    QString ComDevicePath = QStringLiteral("    ");
    bool CarrierOn = false;
    int RepeaterOpenCount = 0;
    bool ActiveLowWarningSuppressed = false;
    std::uint16_t LptBaseAddress = 0;
    std::array<bool, 8> LptDataBits{};
    std::uint16_t LptEnabledAddress = 0;

    // DTMF commands, sequences and the line server
    // The code entry, under the names the other units use.
    dtmfcode::Entry DtmfEntry;
    QString& DtmfCode = DtmfEntry.code;
    int& DtmfSilentBlocks = DtmfEntry.silentBlocks;
    QString& DtmfPendingCode = DtmfEntry.pendingCode;
    int& DtmfPendingAction = DtmfEntry.pendingAction;
    int RunningSequences = 0;
    int SequenceStartBySchedule = 0;
    int SequenceStartByCommand = 0;
    // The code a program panel adds on OK; set when the editor opens the panel.
    QString EditedDtmfCode;
    std::array<QDateTime, 10> PlanLastRun;     // [1..9]
    bool SkipPriorityKeyOnce = false;
    bool ToneChangeByDtmf = false;
    std::array<bool, 11> TcpSlotUsed{};        // [1..10]
    bool TcpClientConnected = false;
    std::uint8_t TcpSquelchFlags = 0;
    std::array<std::uint64_t, 2> TcpSquelchRaisedBy{};  // the client that last raised each bit
    bool ServerBridgeDisabled = false;
    int KeepAliveTicks = 0;
    bool KeepAliveStopped = false;
    bool SmeterHold = false;
    QString SmeterValue;
    QString SmeterReply;
    QString FrequencyReply;

    // Start-up and interface
    bool SettingsFileExisted = false;
    bool LogFileExisted = false;
    bool ActivationDone = false;
    bool SettingsApplied = false;
    bool VersionCheckAtStart = false;
    std::array<QString, 11> StateTexts;
    QString AutoOnHint;

    // Shows ActivityState's text in PanelActionEnCours.
    void ShowActivityState(int state);
    // The text of ActivityState; while capture is lost, the loss stands for every state that
    // needs capture.
    QString ActivityStateText() const;
    // Every state but replaying, playing, loading or writing a wave file.
    static bool StateNeedsCapture(int state);

    // ---------------------------------------------------------------- controls
    QLabel* PanelLastError = nullptr;
    QLabel* PanelActionEnCours = nullptr;
    QToolButton* SpeedButtonAuto = nullptr;
    QLabel* LabelEtatMode = nullptr;
    QLabel* ImageSquelchOff = nullptr;
    QLabel* ImageRecordOff = nullptr;
    QLabel* ImageRecordOn = nullptr;
    QLabel* ImageLectureOff = nullptr;
    QLabel* ImageLectureOn = nullptr;
    QLabel* ImageRPTOn = nullptr;
    QLabel* ImageRPTOff = nullptr;
    QLabel* ImageTXOff = nullptr;
    QLabel* ImageTXOn = nullptr;
    QLabel* ImageTXOnLeft = nullptr;
    QLabel* ImageTXOnRight = nullptr;
    QLabel* LabelEtatLoop = nullptr;
    QLabel* LabelDureeMaxRecord = nullptr;
    QLineEdit* EditDelaiRecord = nullptr;
    UpDown* UpDownDelaiRecord = nullptr;
    QLineEdit* EditDureeRecord = nullptr;
    UpDown* UpDownDureeRecord = nullptr;
    QLineEdit* EditDureeRelecture = nullptr;
    QLineEdit* EditDelaiFermeture = nullptr;
    UpDown* UpDownDelaiFermeture = nullptr;
    QPushButton* ButtonStartRecord = nullptr;
    QPushButton* ButtonStopRecord = nullptr;
    QPushButton* ButtonStartRelecture = nullptr;
    QPushButton* ButtonStopRelecture = nullptr;
    QPushButton* ButtonEnregistrer = nullptr;       // hidden
    QPushButton* ButtonArretEnregistrer = nullptr;  // hidden
    QPushButton* ButtonMonitor = nullptr;           // hidden
    QCheckBox* CheckBoxTone = nullptr;
    QCheckBox* CheckBoxPing = nullptr;
    QCheckBox* CheckBoxMSG = nullptr;
    QCheckBox* CheckBoxReInit = nullptr;
    QCheckBox* CheckBoxKoffTrsp = nullptr;
    QAction* MenuUnifreq = nullptr;
    QAction* MenuDuplex = nullptr;
    QAction* MenuPrioriteGauche = nullptr;
    QAction* MenuprioriteDroit = nullptr;

    // Sound-card panel
    QFrame* PanelCarteSon = nullptr;
    QLabel* StaticTextCarteSon = nullptr;
    QFrame* PanelCom = nullptr;
    QFrame* PanelLPT = nullptr;
    QComboBox* ComboBoxChoixIn = nullptr;
    QComboBox* ComboBoxChoixOut = nullptr;
    QRadioButton* RadioButtonCarteMoi = nullptr;
    QRadioButton* RadioButtonCarteWin = nullptr;
    QPushButton* BitBtnOKCarteSon = nullptr;
    QAction* MenuCarteSon = nullptr;

    // Maximum record length
    QMenu* MenuMaxRecord = nullptr;
    QAction* MenuMaxRecord120s = nullptr;
    QAction* MenuMaxRecord180s = nullptr;
    QAction* MenuMaxRecord240s = nullptr;
    QAction* MenuMaxRecord300s = nullptr;
    QAction* MenumaxRecord900s = nullptr;

    // ---------------------------------------------------------------- timers
    platform::Timer TimerRecord;
    platform::Timer TimerSquelch;
    platform::Timer TimerProgress{100};
    platform::Timer TimerRPT;
    platform::Timer TimerWaitOut;
    platform::Timer TimerReInit;
    platform::Timer TimerLoopMessage;

    // ---------------------------------------------------------------- audio memory and capture
    std::unique_ptr<platform::WaveInDevice> CaptureDevice;
    std::array<std::vector<std::uint8_t>, 3> RecordBlocks;
    std::array<platform::WaveBuffer, 3> CaptureHeaders{};
    std::array<platform::WaveBuffer, 2> PlayHeaders{};
    bool SoundListsOnly = false;
    int SquelchTailMs = 0;

    // Allocation failure asks the application to end; tests see it here.
    bool TerminateRequested = false;

    bool Alloc_Mem();
    void Free_unlock();
    void ApplyMaxRecord(int seconds, bool resize);
    void MenuMaxRecord120sClick();
    void MenuMaxRecord180sClick();
    void MenuMaxRecord240sClick();
    void MenuMaxRecord300sClick();
    void MenumaxRecord900sClick();
    void ButtonStartRecordClick();
    void ButtonMonitorClick();
    void ButtonEnregistrerClick();
    void MMWimOpen();
    void MenuCarteSonClick();
    void BitBtnOKCarteSonClick();
    void RestartAudio();
    // Stops, resets, unprepares and closes whatever capture device is open; results ignored.
    void CloseCaptureDevice();

    // Wave-device messages, delivered on the window thread.
    void waveInOpened(platform::WaveInDevice*) override;
    void waveInData(platform::WaveInDevice*, platform::WaveBuffer*) override;
    void waveInClosed(platform::WaveInDevice*) override;
    void waveOutOpened(platform::WaveOutDevice*) override;
    void waveOutDone(platform::WaveOutDevice*, platform::WaveBuffer*) override;
    void waveInFailed(platform::WaveInDevice*, int code) override;
    void waveOutFailed(platform::WaveOutDevice*, int code) override;

    // ---------------------------------------------------------------- sound card failures
    // A device that failed for good ends what it served; a capture that cannot start, whoever
    // asked for it, is tried again until the card is back.
    // Each second: a deaf repeater loses every over, and an open that fails costs nothing.
    platform::Timer TimerSoundRetry{1000};
    bool SoundRetryReady = false;  // capture comes back ready to record
    bool CaptureLost = false;      // the loss is reported and capture has not run since
    void MMWimFailed(int code);
    void MMWomFailed(int code);
    void ReportSoundFailure(int code);
    void RestartCapture(bool ready);  // ready to record, or monitoring only
    void CaptureStartFailed();
    void CaptureBack();
    void TimerSoundRetryTimer();

    // ---------------------------------------------------------------- analysis and detectors
    // Analyses one channel's block: sets ToneDetected and DtmfKeyInBlock.
    void AnalyseBlock(const std::array<std::int8_t, 4410>& samples);
    // Analyses one channel for its opening tone; a DTMF key from it counts only when that
    // channel's DTMF box is ticked.
    void AnalyseChannelForTone(bool left);

    // Read and enabled by the tone option; the ping option writes its caption.

    // Last valid tone frequency typed, and the calibrations of the tone and DTMF frequencies.
    QString ToneFrequencyText = QStringLiteral("1750");
    double ToneCalibration = 1.0;
    double DtmfCalibration = 1.0;
    // Opening-tone state per channel; burst times are monotonic milliseconds.
    bool CtcssPrevLeft = false;
    bool CtcssPrevRight = false;
    bool BurstOnLeft = false;
    bool BurstOnRight = false;
    std::int64_t BurstStartLeft = 0;
    std::int64_t BurstStartRight = 0;
    std::int64_t BurstEndLeft = 0;
    std::int64_t BurstEndRight = 0;
    std::uint8_t SelectorBeforeBurst = 0;

    // The opening-tone rule of one channel after its analysis (or without one): the sub-audible
    // rule below 300 Hz, the burst rule from 300 Hz. It keeps or clears the channel's bit.
    void OpeningToneRule(bool left, bool analysed);
    void SubAudibleRule(bool left, bool analysed);
    void BurstRule(bool left);
    // Two different keys on the two channels: DtmfKeyInBlock and left both become empty.
    void DropConflictingDtmfKeys(QString& left);
    // With a DTMF box ticked: the block's key from both answers goes to CollectDtmfKey.
    void CollectBlockDtmfKey(const QString& left);

    QFrame* PanelTone = nullptr;
    QLabel* PanelToneTitre = nullptr;
    QPushButton* ButtonHelpTone = nullptr;
    QLabel* LabelToneFrequency = nullptr;
    QLineEdit* EditToneFrequency = nullptr;
    UpDown* UpDownToneFrequency = nullptr;
    QLabel* PanelSubAudible = nullptr;
    QLabel* LabelJitter = nullptr;
    class QSpinBox* SpinEditJitter = nullptr;
    QLabel* LabelSNRatio = nullptr;
    QLineEdit* EditSNRatio = nullptr;
    UpDown* UpDownSNRatio = nullptr;
    QSpinBox* SpinEditCorrection = nullptr;
    QLabel* LabelDTMFJitter = nullptr;
    QSpinBox* SpinEditJitterDTMF = nullptr;
    QLabel* LabelDTMFSNRatio = nullptr;
    QLineEdit* EditDTMFSNRatio = nullptr;
    UpDown* UpDownDTMFSNRatio = nullptr;
    QSpinBox* SpinEditDTMFCorrection = nullptr;
    QLabel* LabelMinTone = nullptr;
    QLineEdit* EditMinTone = nullptr;
    UpDown* UpDownMinTone = nullptr;
    QLabel* LabelMaxTone = nullptr;
    QLineEdit* EditMaxTone = nullptr;
    UpDown* UpDownMaxTone = nullptr;
    QPushButton* BitBtnOKTone = nullptr;
    QLabel* LabelEtatTone = nullptr;
    QLabel* PanelCTCSS = nullptr;

    void buildToneControls();
    void MenuToneClick();
    void EditToneFrequencyChange();
    void BitBtnOKToneClick();
    void UpDownMinToneClick();
    void UpDownMaxToneClick();
    void SpinEditCorrectionChange();
    void SpinEditDTMFCorrectionChange();
    void CheckBoxToneClick();

    // ---------------------------------------------------------------- capture block handler
    std::array<std::int8_t, 4410> AnalysisLeft{};
    std::array<std::int8_t, 4410> AnalysisRight{};
    void MMWimData(platform::WaveBuffer* block);
    // Steps after the block is queued again: mute input, branches and the tail.
    void CaptureBlockSteps();
    QProgressBar* ProgressBarLeft = nullptr;
    QProgressBar* ProgressBarRight = nullptr;

    // ---------------------------------------------------------------- signal sources and mute input
    // A slider at 127 or 128 keeps its channel inactive whatever the level.
    static bool LevelReachesSlider(int peak, int position) { return peak >= position && position <= 126; }
    // Reads the ticked source for one block into ChannelSelector (channel bits); duringOver
    // applies the mixed-mode masks. The bits read from a radio source also go to
    // radioSourceChannels (during an over only those of the parallel port).
    void ReadSignalSource(bool duringOver, std::uint8_t& radioSourceChannels);
    // The mute input, sampled once per capture block.
    void MuteInputStep();
    void MenuDetectionAudioClick();
    void MenuDetectionRadioClick();
    void MenuDetectionLPTClick();
    void MenuDetectionTCPIPClick();
    void MenuSquelchCTSActiveLowClick();
    void MenusquelchDSRactiveLowClick();
    void RadioButtonLPTbasClick();
    void RadioButtonLPThautClick();
    void MenuSimuCOMCDClick();
    void TrackBarLeftChange();
    void TrackBarRightChange();
    // Right button on a slider, named by the control under the mouse.
    void TrackBarRightButtonDown(const QString& controlName);
    void ImageMarkerLeftClick();
    void ImageMarkerRightClick();
    // Puts a marker image at its marker's place on its strip.
    void PlaceMarkerLeft();
    void PlaceMarkerRight();
    void CheckBoxMuteClick();
    void TimerRepeatMuteTimer();
    void TimerDelaiUnmuteTimer();
    // Stops capture and plays the mute or unmute message without a courtesy message after it.
    void PlayMuteMessage(const QString& file);

    int SliderLeft = 64;
    int SliderRight = 64;
    int MarkerLeft = 64;
    int MarkerRight = 64;
    int LptSquelchRight = 0;
    int LptSquelchLeft = 0;
    bool SimulatedDcd = false;
    bool UnmuteDelayElapsed = false;
    // The repeat period of the mute message is over: the next active block plays it again.
    bool MuteRepeatDue = false;
    platform::Timer TimerRepeatMute;
    platform::Timer TimerDelaiUnmute;

    QLabel* LabelEtatDetection = nullptr;
    TTrackBar* TrackBarLeft = nullptr;
    TTrackBar* TrackBarRight = nullptr;
    QFrame* PanelMarkerLeft = nullptr;
    QFrame* PanelMarkerRight = nullptr;
    QLabel* ImageMarkerLeft = nullptr;
    QLabel* ImageMarkerRight = nullptr;
    QRadioButton* RadioButtonLPTbas = nullptr;
    QRadioButton* RadioButtonLPThaut = nullptr;
    QLabel* ImageMute = nullptr;
    QLabel* Imagemuet = nullptr;
    // Created here until the panels of their own concerns are built.
    void buildSignalSourceControls();
    // The over's shorthands: the ticked source into ChannelSelector, and a channel's peak
    // against its slider.
    void ReadSignalSource(bool duringOver);
    bool LevelReachesSlider(bool left) const;
    std::uint8_t RadioSourceChannels = 0;

    // ---------------------------------------------------------------- over detection and start
    int ProgressTicks = 0;
    // The open-repeater step of the capture block handler.
    void OverStep();
    void OverStart();
    // The per-block channel decision; returns the left DTMF answer of the block.
    QString OverChannelDecision(bool duringOver);
    void OverIdentStep();
    QProgressBar* GaugeRecord = nullptr;

    // ---------------------------------------------------------------- end of an over
    void ButtonStopRecordClick();
    // What the stop does after the device is closed (replay length, end-of-over step).
    void StopRecordAfterClose();
    void ButtonArretEnregistrerClick();
    // The squelch delay and record length controls, locked while an over is recorded.
    void EnableRecordTimeControls(bool on);
    // Between the parts of a continuous recording, outside AUTO: the recording so far is kept.
    bool ContinuousRecordingHeld() const;
    void EditDureeRecordChange();
    void EditDelaiRecordChange();
    void UpDownDelaiRecordClick();
    void TimerRecordTimer();
    int RecordLengthMs = 30000;
    double ReplayRate = 1.0;
    void TimerSquelchTimer();
    void MenuTroncatureClick(int n);
    void MenuFullRecordClick();
    enum class OverEndSite { AfterStop, OverEnd, AfterReplay };
    // Beacon, courtesy message, or else the site's release, at the end of an over; true when
    // something plays (its own end then runs the rest).
    bool EndOfOverStep(OverEndSite site);
    // What ends an over at each site when nothing plays.
    void OverEndSiteRelease(OverEndSite site);
    void OverEndRelease();
    // The transmitters a kept keying stays on: the saved channels, or in the mixed modes the
    // repeater's side (2 on the left, 1 on the right).
    std::uint8_t KeptTxSelector() const;
    // TimerRPT restarted, with the ping loop when it is on and allowed.
    void RestartClosingDelay(bool pingAllowed = true);
    bool OverEndedAfterWait = false;
    int ReplaySeconds = 0;
    int TruncateMs = 0;
    bool EndedBySquelch = false;
    int StopPressCount = 0;
    std::array<QAction*, 11> MenuTroncature{};

    // ---------------------------------------------------------------- repeater state and modes
    void OpenRepeater();
    void TimerRPTTimer();
    void buildRepeaterControls();
    void SpeedButtonAutoClick();
    void MenuAutoClick();
    void TimerWaitOutTimer();
    void EditDelaiFermetureChange();
    void SpinEditWaitOutChange();
    void MenuUnifreqReplayClick();
    void MenuUnifreqWaitClick();
    void MenuDuplexTransponderClick();
    void MenuDuplexRepeaterClick();
    void MenuPrioriteGaucheClick();
    void MenuprioriteDroitClick();
    void MenuPrioriteClick();
    void MenuTXSafeOFFClick();
    void MenuTXSAFEONClick();
    void MenuInhibGaucheClick();
    void MenuInhibDroitClick();
    void ImageRPTOutClick();
    void ImageRPTOffClick();
    void ImageRPTOnClick();
    // Ticks one operating mode; false (with the refusal shown) across families in AUTO.
    bool SelectMode(QAction* item, QAction* family, bool repeat, const char* modeLine);
    void ShowRepeaterOpen(bool open);
    // AUTO as the state label shows it.
    bool AutoModeShown() const;
    // The mode items and their families, whose ticks only SelectMode sets; ModeTicks is what it
    // last set, put back before a menu click reaches it (the menu's radio groups tick on their own).
    std::array<QAction*, 9> ModeItems() const;
    std::array<bool, 9> ModeTicks{};
    QLabel* LabelCountRpt = nullptr;
    QLabel* LabelMode_Unifreq_Duplex = nullptr;
    QLabel* LabelTXmaxi = nullptr;
    QLabel* ImageInhibGauche = nullptr;
    QLabel* ImageInhibDroite = nullptr;
    QLabel* ImageRPTOut = nullptr;

    // ---------------------------------------------------------------- keying and the serial port
    // The keying state's one owner; the transmitter images show what it shows.
    keying::Transmitter Tx{*this};
    using TxImage = keying::TxImage;
    void ButtonTXONClick();
    void ButtonTXOFFClick();
    // The keying configuration as the controls hold it now.
    keying::TxSetup KeyingSetup() const;
    void MenuComNoneClick();
    // Drives a line to its keyed (on) or released level, as its active-low box says.
    void SetComLine(bool on, ComLine line) override;
    void ShowTxImage(keying::TxImage image) override;
    bool LptKeyingBit(int n) const override { return LptDataBits[static_cast<std::size_t>(n)]; }
    bool OpenComPort();
    void MenuComClick();
    void EnumerateComPorts();
    void MenuComPortClick();
    void ButtonOKCOMClick();
    void ListBoxPortClick();
    void CheckBoxDTRactiveLowClick();
    void CheckBoxRTSactiveLowClick();
    void MenuTXDelay100Click();
    void MenuTXDelay200Click();
    void MenuTXDelay300Click();
    void MenuTXDelay400Click();
    void MenuRXDelay100Click();
    void MenuRXDelay200Click();
    void MenuRXDelay300Click();
    void MenuRXDelay400Click();
    void MenuRXDelay500Click();
    void MenuPorteuseClick();
    void TimerTXMaxiTimer();
    // A click on the window itself.
    void FormClick();
    // The settings line "COM=": "NO", or a port name looked up in the list; false when no
    // entry bears that name.
    bool ApplyComSetting(const QString& value);
    bool ComPortOpen() const { return ComDevicePath != QStringLiteral("    "); }

    // Lowers both keying lines and drops the serial path's keyed state (port change and close).
    void ReleaseComPath();
    void ActiveLowBoxClick(QCheckBox* box);

    std::unique_ptr<platform::SerialPort> ComHandle;
    platform::Timer TimerTXMaxi{900000};
    QPushButton* ButtonTXON = nullptr;        // hidden
    QPushButton* ButtonTXOFF = nullptr;       // hidden
    QPushButton* ButtonOKCOM = nullptr;
    QLabel* LabelEtatCom = nullptr;
    QLabel* LabelCountTx = nullptr;
    QRadioButton* RadioButtonDTRRTS = nullptr;
    QRadioButton* RadioButtonDTR = nullptr;
    QRadioButton* RadioButtonRTS = nullptr;
    QCheckBox* CheckBoxDTRactiveLow = nullptr;
    QCheckBox* CheckBoxRTSactiveLow = nullptr;
    class QListWidget* ListBoxPort = nullptr;  // item 0: no port
    QCheckBox* CheckBoxPTTSleft = nullptr;
    QCheckBox* CheckBoxPTTSright = nullptr;
    QCheckBox* CheckBoxPTTLPTleft = nullptr;
    QCheckBox* CheckBoxPTTLPTright = nullptr;
    QLabel* StaticTextPTT = nullptr;
    class QGroupBox* GroupBoxPTTserveur = nullptr;
    class QGroupBox* GroupBoxPTTLPT = nullptr;
    void buildKeyingControls();

    // ---------------------------------------------------------------- saving a recording
    void buildSaveControls();
    void MenuSaveRecordClick();
    void ComboBoxFrequenceChange();
    void RadioButtonMono8LClick();
    void RadioButtonMono8RClick();
    void RadioButtonStereo8Click();
    void GroupBoxTextRecordClick();
    void BitBtnYesRecordClick();
    void BitBtnNoRecordClick();
    // The refusal text for a save now, or empty; writing tolerates a play in progress.
    QString SaveRefusal(bool writing) const;
    int SaveRateDivider = 1;
    std::uint8_t SaveChannels = 2;
    int SaveDataBytes = 0;
    QFrame* PanelSaveRecord = nullptr;
    QLabel* LabelValeurTailleFichier = nullptr;
    QComboBox* ComboBoxFrequence = nullptr;
    class QGroupBox* GroupBoxTextRecord = nullptr;
    QRadioButton* RadioButtonMono8L = nullptr;
    QRadioButton* RadioButtonMono8R = nullptr;
    QRadioButton* RadioButtonStereo8 = nullptr;
    QPushButton* BitBtnYesRecord = nullptr;
    QPushButton* BitBtnNoRecord = nullptr;
    QLabel* LabelTextRecord = nullptr;
    QLabel* LabelTailleFichier = nullptr;
    QLabel* LabelSamplingFrequency = nullptr;
    QLabel* LabelTextRecordContinue = nullptr;

    // ---------------------------------------------------------------- parallel port
    std::array<lpt::PortEntry, 3> LptPortTable;   // LPT1..LPT3
    std::uint8_t LptDriverPresent = 1;
    std::uint8_t LptDriverNeeded = 1;
    std::uint16_t LptDataRegister = 0;
    std::uint16_t LptControlValue = 0;
    int LptInitDataBits = 0;
    int LptLastError = 0;
    QString LptListHeader = QStringLiteral(
        "Enter a VALID address as a 4 hexadecimal character string.\r\nThis address must be associated "
        "to an existing LPT port.\r\nA non-valid address may generate a system error!\r\n");
    QString LptListTitle = QStringLiteral("Detected LPT ports:\r\n");
    QString LptDriverMissingText = QStringLiteral(
        "Ntport driver is not installed.\r\nIt is mandatory when controling an LPT port.\r\nPlease run "
        "zntportsetup.exe as administrator\r\nand restart UNIFREQ.");
    QString LptNotDetectedText = QStringLiteral(
        "This port address has not been detected by Unifreq.\r\nUsing it may rise system errors.\r\nDo you "
        "want really use it ?");

    QLabel* PanelTitreLPT = nullptr;
    QLineEdit* EditPin1 = nullptr;
    QLineEdit* EditPin14 = nullptr;
    QLineEdit* Editpin16 = nullptr;
    QLineEdit* EditPin17 = nullptr;
    QSpinBox* SpinEditPin1 = nullptr;
    QSpinBox* SpinEditPin14 = nullptr;
    QSpinBox* SpinEditPin16 = nullptr;
    QSpinBox* SpinEditPin17 = nullptr;
    QPushButton* ButtonTestPin1 = nullptr;
    QPushButton* ButtonTestPin14 = nullptr;
    QPushButton* ButtonTestPin16 = nullptr;
    QPushButton* ButtonTestPin17 = nullptr;
    QComboBox* ComboBoxPin1 = nullptr;
    QComboBox* ComboBoxPin14 = nullptr;
    QComboBox* ComboBoxPin16 = nullptr;
    QComboBox* ComboBoxPin17 = nullptr;
    QCheckBox* CheckBoxInitLPT = nullptr;
    QLineEdit* EditLPTx = nullptr;
    QPushButton* ButtonAutreLPT = nullptr;
    QPushButton* BitBtnLPTPort = nullptr;
    QToolButton* SpeedButtonBit0 = nullptr;
    QToolButton* SpeedButtonBit1 = nullptr;
    QToolButton* SpeedButtonbit2 = nullptr;
    QToolButton* SpeedButtonBit3 = nullptr;
    QToolButton* SpeedButtonBit4 = nullptr;
    QToolButton* SpeedButtonBit5 = nullptr;
    QToolButton* SpeedButtonbit6 = nullptr;
    QToolButton* SpeedButtonBit7 = nullptr;
    QLabel* LabelBitUp = nullptr;
    // Column titles over the control pins' rows.
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* LabelBitDown = nullptr;
    QLabel* LabelLPTD0D1 = nullptr;
    QGroupBox* GroupBoxLPTState = nullptr;
    QLabel* StaticTextPin10 = nullptr;
    QLabel* StaticTextPin11 = nullptr;
    QLabel* StaticTextPin12 = nullptr;
    QLabel* StaticTextPin13 = nullptr;
    QLabel* StaticTextPin15 = nullptr;
    QLabel* StaticText1 = nullptr;
    QPushButton* BitBtnActualize = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QLabel* LabelLPTpaper = nullptr;
    QLabel* LabelLPTack = nullptr;
    QPushButton* BitBtnFermerLPT = nullptr;
    platform::Timer TimerPin1;
    platform::Timer TimerPin14;
    platform::Timer TimerPin16;
    platform::Timer TimerPin17;

    void buildLptControls();
    // Start-up: the access check, the port table and the port in use.
    bool NtPortDriverInstalled();
    void DetectLptPorts(int count);
    void FindLptPorts();
    void GrantLptAccess();
    // Shutdown: gives the port back.
    void ReleaseLptAccess();
    bool IsWindows9x() const { return false; }
    void ShowLptTitle(const QString& word);
    // Status register of the port at address, 0xFFFF on a port error.
    std::uint16_t ReadLptStatus(std::uint16_t address);
    void MenuLPTClick();
    void BitBtnFermerLPTClick();
    void CheckBoxInitLPTClick();
    // D0 and D1 key the transmitters; the other bits' buttons toggle through ToggleLptDataBit.
    void SpeedButtonBit0Click() override;
    void SpeedButtonBit1Click() override;
    void BitBtnActualizeClick();
    void menulirelptClick();
    void ButtonAutreLPTClick();
    void BitBtnLPTPortClick();
    // Settings values of the port ("PORTLPT=", "LPT01=".."LPT17=", "BUSLPT=").
    void ApplyLptPortSetting(const QString& value);
    void ApplyLptPinSetting(int pin, int value);
    int LptPinSettingValue(int pin) const;
    void ApplyLptBusSetting(const QString& value);
    int LptBusSettingValue() const;
    // Control pin i (0..3: pins 1, 14, 16, 17).
    QComboBox* LptPinPolarityBox(int i) const;
    QSpinBox* LptPinLength(int i) const;
    platform::Timer& LptPinTimer(int i);
    QToolButton* LptBitButton(int n) const;
private:
    lpt::Polarity LptPinPolarity(int i) const;
    bool LptPortOk();
    // Pin i's bit of the control register set to `bit`, the other bits as read.
    void WriteLptControlPin(int i, bool bit);
    void TestLptPin(int i);
    void EndLptPulse(int i);
    void ToggleLptDataBit(int n);
    void ShowLptBit(int n);
public:
    // Caption of PanelTitreLPT: word + the port address.

    // ---------------------------------------------------------------- replay and output blocks
    std::unique_ptr<platform::WaveOutDevice> ReplayWaveOut;
    void ButtonStopRelectureClick();
    int ReplayLevel = 0;
    void ButtonStartRelectureClick();
    int FillReplayBlock(std::uint8_t* block);
    void MMWomOpen();
    void MMWomDone(platform::WaveOutDevice* dev, platform::WaveBuffer* header);
    void TimerProgressTimer();
    void EditNiveauSonoreChange();
    void buildOverControls();
    // Every open output device: unprepares both headers, resets and closes.
    void CloseOutputDevice(std::unique_ptr<platform::WaveOutDevice>& dev);
    void ReplayStartFailed();
    void ReleaseAndListen();
    // What follows the end of a play (a file, or a replay after its end-of-over step): the wait
    // for a free channel, the release or the kept transmitter, and capture again.
    // How an end differs: outside announcements do not take the acknowledgement's unkeying, may
    // restart the closing delay for a start by DTMF, and the clock arms the ping only with its loop.
    struct EndOfPlayOptions {
        bool ackUnkeys = true;
        bool restartDelayAnyway = false;
        bool pingAllowed = true;
    };
    void EndOfPlaySteps(const EndOfPlayOptions& options);
    void EndOfPlaySteps() { EndOfPlaySteps(EndOfPlayOptions{}); }
    bool HeaderPlaying = false;
    int ReplayStops = 0;
    QProgressBar* GaugeLecture = nullptr;
    UpDown* UpDownNiveauSonore = nullptr;
    QLineEdit* EditNiveauSonore = nullptr;

    // ---------------------------------------------------------------- wave-file player
    QPushButton* ButtonPlayWave = nullptr;  // hidden
    // Play-now buttons of the messages; each hint holds the button's file.
    // The file whose data WaveFileData holds; a request for exactly this path reads no file.
    QString LoadedWavePath;
    int LoadedWaveLength = 0;
    platform::WaveFormat FileWaveFormat;

    void buildPlayerControls();
    void ButtonPlayWaveClick();
    void PlayMessage(int n);
    // Plays FileToPlay as a message or the identification does: `standalone` (listening, or the
    // repeater closed) on its own, else by the card's state: idle on both sides, capturing after
    // `beforeFollowing` on the transmitters the images show, playing not at all.
    void PlayAnnouncementNow(bool standalone, const std::function<void()>& beforeFollowing = {});
    void PlayFileNow();
    void PlayFileNowResetChannel();
    void PlayAckDtmf();
    void PlayPing();
    // Stops capture, keys and waits the delay, then plays message n; `mark` is set meanwhile.
    // The acknowledgement, the refusal and the ping go through here.
    void PlayReplyMessage(int n, bool& mark);
    // Plays while capture records, on the transmitters that the images show keyed.
    void PlayFollowingTransmitter();
    // Copies the next bytes of the loaded data into the block; the count, 0 when none remain.
    int FillPlayBlock(std::vector<std::uint8_t>& block);
    // For the output-block handler while FilePlaying: queues the returned block again with the
    // next data (nothing when none remain) ...
    void RefillPlayBlock(platform::WaveBuffer* header);
    // ... and, after the last block, unprepares, resets and closes the file output, waits 50 ms
    // and clears FilePlaying.
    void CloseFilePlay();
    // The player's own steps.
    bool LoadWaveFile(const QString& file);
    bool PlayMustKey(const QString& file) const;
    void AbandonPlayStart(bool keyed);
    void ResumeCaptureAfterFailedPlay();
    // The one road of a play whose caller may have keyed the transmitter for it: runs `start`
    // (a click of ButtonPlayWave for FileToPlay). When no play starts (refused, no file, a file
    // missing, refused or too large, no sound output), `release` runs in its place; without
    // one, the end-of-play steps do, as if the play had ended at once: the transmitter released
    // (or kept where KeepTxAfterPlay says so) and capture restarted. False when it released;
    // true when a play holds the card (this one, or one that kept it out).
    bool PlayOrRelease(const std::function<void()>& release = {}, void (TForm1::*start)() = &TForm1::ButtonPlayWaveClick);
    // Copies up to one play block of the loaded wave data from PlayPosition; the byte count.

    // ---------------------------------------------------------------- DTMF commands
    // Takes DtmfKeyInBlock into the code: once per capture block, and from ButtonSimuDTMF.
    void CollectDtmfKey();
    // Looks the rested code up in ListBoxCodesDTMF and performs the action of its row.
    void ExecuteDtmfCode();
    // The refusal of an abandoned code (message 2), not held back by the mute input.
    void PlayNackDtmf();
    // Feeds the text of EditCodeDTMF to the code entry as one block's key.
    void ButtonSimuDTMFClick();
    void SimuDtmfClick();
    void QuitDTMFClick();
    void OuvrirRptClick();
    void buildDtmfCommandControls();
private:
    // Takes DtmfKeyInBlock into the entry (separateKey: see dtmfcode::TakeKey).
    void TakeDtmfKey(bool separateKey);
    // ButtonSimuDTMF gave a key and no capture block has come since.
    bool KeysInjectedSinceBlock = false;
    void PerformDtmfAction(const dtmfcode::Action& action, const QString& row);
    void ApplyDtmfValue(const dtmfcode::Action& action, int value);
    // A closed repeater opens on the channels given.
    void OpenRepeaterOn(std::uint8_t channels);
    // The acknowledgement; the marks that wait for its end go when it does not start.
    void AckDtmfCommand();
    int LongestDtmfRowCode() const;
public:

    // ---------------------------------------------------------------- DTMF code list editor
    void buildCodeListControls();
    void MenuDTMFClick();
    void BitBtnCloseDTMFClick();
    void BitBtnOKCodeDTMFClick();
    void SpeedButtonPrintDTMFClick();
    void MenuEnregistrerDTMFClick();
    // The OK buttons of the program panels: the edited code's row with the program's path.
    void ButtonOKAppliClick();
    void ButtonOKAppliCloseClick();
    // The list's rows, the header first.
    QStringList DtmfCodeRows() const;
    // Adds a row; from the first one the editor adds, the list is kept sorted.
    void AddDtmfCodeRow(const QString& row);
    // Sorts the list once the editor has added a row (the settings reader calls it too).
    void KeepDtmfCodesSorted();
    // Set by the first row the editor adds, for the rest of the run.
    bool DtmfCodesSorted = false;
    // The code whose row a program panel replaces on OK; empty for a new row. Held by code, not
    // by row number, so a list that changed meanwhile loses no other row.
    QString DtmfCodeToReplace;
    // The action checked with EditedDtmfCode when a program panel opened.
    QString EditedDtmfAction;
    // Hides both program panels and forgets what they were to add.
    void CloseProgramPanels();
    class QTextEdit* RichEditPrint = nullptr;  // hidden

    // ---------------------------------------------------------------- announcement panels (the pattern)
    // Every announcement panel works alike; a panel's own handlers call these.
    // A wave file of a panel: its edit and the play-now button whose hint names it.
    struct AnnouncementFile {
        QLineEdit* edit;
        QPushButton* hintButton;
    };
    // The menu item: shows `panel` and hides the other panels of the area, except `keep`.
    void ShowAnnouncementPanel(QWidget* panel, std::initializer_list<QWidget*> keep = {});
    // Browse: the picked path goes to FileToPlay; when the player would take it, the edit and the
    // hint := the path, else a box and PanelLastError tell why (`failText` when it cannot be
    // opened) and both are emptied. False when nothing was picked or the file was refused.
    bool BrowseAnnouncementFile(const AnnouncementFile& f, const char* failText = "InputOutputError");
    // Test: plays `file` while capture merely listens, else the refusal. True when it plays.
    bool TestAnnouncementFile(const QString& file);
    // OK: tests the files in order; the first refused one is emptied with its hint, the panel stays
    // open and false is returned; else the panel is hidden.
    bool AcceptAnnouncementFiles(QWidget* panel, std::initializer_list<AnnouncementFile> files);
    // The option's status label follows its box.
    static void ShowAnnouncementState(QCheckBox* box, QLabel* label, const char* on, const char* off);
    // A play-now button: plays the edit's file while capture merely listens. The courtesy button
    // leaves the loop timer running and writes "LOOP=NO". False when refused before the player.
    bool PlayNowAnnouncement(QLineEdit* edit, bool courtesy = false);
    // The right button released over a play-now button opens its panel.
    void OpenPanelOnRightRelease(QWidget* button, std::function<void()> open);
    // Why the player would refuse `path` ("Err n : " or "Err : " and the text), or empty;
    // `cannotOpen` is the text of a file that cannot be opened.
    QString WaveFileRefusal(const QString& path, const char* cannotOpen) const;
    // Browse and test buttons of one file.
    void ConnectAnnouncementFile(QPushButton* browse, QPushButton* test, AnnouncementFile f);
    // A loop message runs: its own state, never a label's caption.
    bool LoopMessageRuns() const;
    void buildAnnouncementHandlers();

    // ---------------------------------------------------------------- station messages
    // The opening and closing files for the current hour.
    void HELLOaJouer(QString& path);
    void GOODBYEaJouer(QString& path);
    void MenuOuvertureClick();
    void MenuFermetureClick();
    void MenuTransmissionClick();
    void MenuSTANDBYClick();
    void BitBtnOKOuvertureClick();
    void BitBtnOKFermetureClick();
    void BitBtnOKtransmettreClick();
    void BitBtnOKStandbyClick();
    void CheckBoxOuvertureClick();
    void CheckBoxFermetureClick();
    void CheckBoxTransmettreClick();
    void CheckBoxStandbyClick();
    void ButtonKClick();
    void ButtonHClick();
    void ButtonH2Click();
    void ButtonGClick();
    void ButtonG2Click();
    void ButtonSClick();
    void ButtonMClick();
    void ButtonUMClick();

    // ---------------------------------------------------------------- messages 1 to 6
    // Opens the messages panel on message n (the menu items and the right button on 1 to 6).
    void OpenMessagePanel(int n);
    void MenuMSG1Click() { OpenMessagePanel(1); }
    void MenuMSG2Click() { OpenMessagePanel(2); }
    void MenuMSG3Click() { OpenMessagePanel(3); }
    void MenuMSG4Click() { OpenMessagePanel(4); }
    void MenuMSG5Click() { OpenMessagePanel(5); }
    void MenuMSG6Click() { OpenMessagePanel(6); }
    void ButtonMSG1Click() { PlayMessage(1); }
    void ButtonMSG2Click() { PlayMessage(2); }
    void ButtonMSG3Click();
    void ButtonMSG4Click() { PlayMessage(4); }
    void ButtonMSG5Click() { PlayMessage(5); }
    void ButtonMSG6Click() { PlayMessage(6); }
    void EditFichierMessageXChange();
    void ButtonParcourirMessageXClick();
    void BitBtnTestMessageXClick();
    void BitBtnOKMessageXClick();
    void CheckBoxLoopMessageClick();
    void EditLoopMessageChange();
    void TimerLoopMessageTimer();
    // The play-now button of message n (ButtonMSG1..6).
    QPushButton* MessageButton(int n) const;
    // The loop box is being set to the message's state: its click handler does nothing once.
    bool LoopBoxSetFromMessage = false;

    // ---------------------------------------------------------------- identification and ping
    void MenuIdentClick();
    void ButtonParcourirIdentClick();
    void BitBtnTestIdentClick();
    void BitBtnOKIdentClick();
    void ButtonIdentClick();
    void CheckBoxIdentClick();
    void SpinEditPeriodIdentChange();
    void TimerIdentTimer();
    void CheckBoxPingClick();
    // The mute panel (its options are the mute input's).
    void MenuRelaisMuetClick();
    void BitBtnOKMuteClick();

    // ---------------------------------------------------------------- read-out
    void ButtonPlaySignalClick();

    // ---------------------------------------------------------------- hour announcements and clock program
    void ButtonBHClick();
    void TimerBHTimer();
    void TimerBHDoneTimer();
    void StartHourBeacon();
    // For a caller that stops capture first (a pending beacon).
    void StartHourBeaconDirect();
    // Keys and writes "TAMRICK_PLAY"; false when it refused.
    bool KeyAndSendPlay();
    void FinishHourBeacon();
    // Stops TimerBH, writes "TAMRICK_HELLO" and waits 2 s for the peer's ready answer; a ready
    // answer counts only while a hello is outstanding. The secondary beacon's test sends it too.
    void SendHourHello();
    bool HelloOutstanding = false;

    void ButtonBckClick();
    void StartClockProgram();
    void StartClockProgramDirect();
    // False when it refused or the program could not be started.
    bool LaunchClockProgram();
    void TimerHORAKTimer();
    void FinishClockProgram();
    void CloseClockProgram();
    const QString ClockLaunchParameters = QStringLiteral("-speak -close");
    int ClockPollsLeft = 0;
    // The running speaking clock, watched by its process id.
    qint64 ClockProcessId = 0;

    // Outside programs: the code list's two panels, the volume control and the companions.
    QPushButton* TestAppli = nullptr;
    void ButtonParcourirFileOpenClick();
    void ButtonCancelAppliClick();
    void TestAppliClick();
    void ButtonParcourirFileCloseClick();
    void ButtonCancelAppliCloseClick();
    void ButtonTestAppliCloseClick();
    void ButtonParcourirHORAKClick();
    void SpeedButtonHPClick();
    void ButtonTestDTMFClick();
    // Opens a document with the desktop's program, or starts a program without arguments;
    // false when neither could be done.
    bool RunOutsideProgram(const QString& path);
    void buildHourControls();
private:
    // The restoring steps that end an hour announcement (clock false) or the speaking clock.
    void FinishOutsideAnnouncement(bool clock);
    // The channel choice and the stop of capture that the direct starts and a beacon due during
    // capture share; false when capture was not running before.
    bool StopCaptureForOutsideAnnouncement();
    // The launch refused after a stop of capture made for it: capture runs again.
    void ResumeAfterRefusedLaunch(bool captureWasStopped);
    // StartHourBeacon and StartClockProgram: the channel and the stop of capture by the
    // station's state, then the launch; `direct` serves a closed repeater.
    void StartOutsideAnnouncement(bool (TForm1::*launch)(), void (TForm1::*direct)());
    // Refuses while capture runs ready to record; else stops capture and, with `key`, keys and
    // waits the transmitter delay. False when it refused.
    bool TakeCardAndKeyForOutside(bool key);
    // Its two halves, for a launch that has more to check before it keys.
    bool TakeCardForOutside();
    void KeyForOutside(bool key);
    // A DTMF start that started nothing must not count for the next manual one.
    void ForgetDtmfStartUnlessRunning();
    // Capture left stopped by the caller of a refused clock start runs again.
    void ResumeCaptureIfLeftStopped();
public:

    // ---------------------------------------------------------------- sequences
    // The plans' schedule check, at each minute tick of capture: the lowest-numbered due plan
    // starts when no sequence runs.
    void CheckPlanSchedules();
    // TimerReInit expired: RE-INIT starts after its time without activity, or waits a period more
    // while another sequence runs.
    void TimerREINITTimer();
    void MenuREINITClick();
    void MenuPlanClick(int plan);
    void MenuPlan1Click() { MenuPlanClick(1); }
    void MenuPlan2Click() { MenuPlanClick(2); }
    void MenuPlan3Click() { MenuPlanClick(3); }
    void MenuPlan4Click() { MenuPlanClick(4); }
    void MenuPlan5Click() { MenuPlanClick(5); }
    void MenuPlan6Click() { MenuPlanClick(6); }
    void MenuPlan7Click() { MenuPlanClick(7); }
    void MenuPlan8Click() { MenuPlanClick(8); }
    void MenuPlan9Click() { MenuPlanClick(9); }
    void buildSequenceControls();
    // The running sequence: "SQ0" RE-INIT, "SQ1" to "SQ9" the plans, "---" none.
    QLabel* PanelSEQ = nullptr;
    // When the schedules were last compared with the clock.
    QDateTime PreviousScheduleCheck;

    // ---------------------------------------------------------------- beacons
    void buildBeaconHandlers();
    void MenuBaliseClick();
    void MenuBalise2Click();
    void TimerBaliseTimer();
    // The main beacon file to play now: the second file inside its hours, else the main one.
    QString BaliseAJouer() const;
    // What a beacon plays: the kind of source travels beside the file, so no file name can be
    // taken for the hour announcement or the speaking clock.
    enum class BeaconSource { Wave, HourAnnouncement, SpeakingClock };
    struct BeaconChoice {
        BeaconSource source = BeaconSource::Wave;
        QString file;  // the wave source's file; empty: nothing to play
        bool due() const { return source != BeaconSource::Wave || !file.isEmpty(); }
    };
    // The beacon of this period: the main (or second) file, or the secondary source at its turn.
    BeaconChoice NextBeacon() const;
    // Starts the chosen beacon (FileToPlay and ChannelSelector set by the caller for a wave).
    void StartBeacon(const BeaconChoice& beacon);
    // The channels a beacon goes out on: the repeater's side only when so ticked, else both.
    std::uint8_t BeaconChannel() const;
    // After a played beacon: the secondary cycle moves on and the caption tells what comes next.
    void AdvanceBeaconCycle();
    // The caption's rule when an option changes: the cycle starts again from its first beacon.
    void RefreshBeaconCaption();
    // The inactivity stop shows in red; one mechanism only, so the colour always shows.
    void ShowBeaconHeld(bool held);
    // The mute has ended: a beacon whose period changed meanwhile starts its count again.
    void BeaconAfterMute();
    void EditPeriodeBaliseChange();
    void ComboBoxPeriodeBaliseChange();
    void CheckBoxBaliseClick();
    void CheckBoxBalise2Click();
    void CheckBoxBaliseRelaisClick();
    void SpinEditRecurrenceBalise2Change();
    void CheckBoxInactivityStopClick();
    void SpinEditInactivityStopChange();
    void TimerInactivityStopTimer();
    void BitBtnOKbaliseClick();
    void BitBtnOKbalise2Click();
    void ButtonParcourirBaliseClick();
    void ButtonParcourirBaliseBisClick();
    void ButtonParcourirBalise2Click();
    void BitBtnTestBaliseClick();
    void BitBtnTestBaliseBisClick();
    void BitBtnTestBalise2Click();
    void ButtonBClick();
    void ButtonBisClick();
    void ButtonB2Click();

    // ---------------------------------------------------------------- TCP/IP line server
    // Writes one line to every connected client; nothing without clients.
    void SendLineToClients(const QString& line) override;
    class TcpLineServer* IdTCPServer = nullptr;
    class TFormTCPIP* FormTCPIP = nullptr;
    std::array<std::uint64_t, 11> TcpPeerThreads{};  // [1..10], the client in each slot
    QPushButton* BitBtnServer = nullptr;
    void buildTcpServerControls();
    void BitBtnServerClick();
    void MenuTCPIPFreqClick();
    void MenuTCPIPSignalLClick();
    void MenuTCPIPSignalRClick();
    // The server's reports, on the window thread, in the order they happened for each client.
    void IdTCPServerConnect(std::uint64_t client);
    void IdTCPServerExecute(std::uint64_t client, const QString& line);
    void IdTCPServerReadFailed(std::uint64_t client);
    void IdTCPServerDisconnect(std::uint64_t client);
    // Adds audio time in fifths of a second to the keep-alive count; when it passes 300 it
    // restarts and "ZZZZZ" goes to the clients (from capture only while not stopped by DTMF).
    // True when the count restarted.
    bool CountKeepAlive(int fifths, bool fromCapture);
    // Lists the machine's local addresses in the server window, loopback first.
    void FillLocalAddresses();

    // ---------------------------------------------------------------- spoken frequency and S-meter read-out
    void buildReadoutControls();
    void TimerIPReadFreqTimer();
    void TimerIPReadSignalTimer();
    void MenuSimuSRadioClick();
    QString ReadoutDigits;
    int FreqIndex = 0;
    bool ScanningPending = false;
    int SmeterIndex = 0;
    // A read-out file of the "synthe" folder, by name.
    static QString ReadoutFile(const QString& name);
    // The player cannot take a read-out file now: something plays, or is being keyed.
    bool ReadoutPlayerBusy() const;
    // For every end of a play: true while a read-out has a file still to play after this one
    // (the transmitter stays keyed and capture stays stopped); otherwise ReadoutContinues is
    // cleared and the end of the play releases as after any announcement.
    bool ReadoutKeepsTransmitter();
    // Between two files of a read-out that will play nothing more (a request stopped it, a reply
    // said nothing): it ends as its last file would have, released and listening again.
    void EndIdleReadout();
private:
    bool ReadoutUnderWay() const;
    void FrequencyReadoutTick();
    void SmeterReadoutTick();
    void FrequencyReadoutStep();
    void SmeterReadoutStep();
    void PlayScanning(bool last);
    // Plays one file of the frequency's or the S-meter's read-out.
    void PlayReadoutFile(const QString& name, bool last, bool frequency);
public:

    // ---------------------------------------------------------------- hour-announcement channel
    void StartIpc();
    // False with the system's error text; the program then goes on without the channel.
    bool OpenSharedMemory(QString& error);
    void SendIpcMessage(const QString& text);
    // A text the listener received, on the window thread.
    void IpcTextReceived(const QString& text);
    // Wakes and joins the listener (quit).
    void StopIpc();
    std::unique_ptr<platform::NamedChannel> IpcChannel;
    std::unique_ptr<platform::ChannelListener> TListener;
    // Why the channel could not be had, for the log once the start has loaded it.
    QString IpcStartError;

    // ---------------------------------------------------------------- scheduled sequences

    // ---------------------------------------------------------------- version check
    void buildVersionCheckControls();
    void ApplicationEvents1Idle();
    void MenuInfoVersionClick();
    enum class VersionCheckSite { AtStart, AboutBox };
    // Starts a check in the background; its answer is reported as the site wants it.
    void StartVersionCheck(VersionCheckSite site);
    // The web server of the versions file ("VERSION_HOST=": a host, or host:port); none at design.
    QString VersionHost;
    class VersionFetch* VersionCheck = nullptr;
    bool IdleHandled = false;
private:
    void VersionCheckAnswer(VersionCheckSite site, const QString& listed);
public:

    // ---------------------------------------------------------------- help, about box and warning window

    // ---------------------------------------------------------------- start-up and shutdown
    std::array<QAction*, 11> TruncationItems{};
    bool InitLptRequested = false;
    // Hand-overs from other threads are dropped once this is set.
    bool HandOversClosed = false;
    bool ClosePathDone = false;
    // Runs before any window exists: the program's folder becomes the current folder.
    static void Unit1Initialization();
    void FormCreate();
    void FormActivate();
    void MenuQuitterClick();
    // False when the window must stay open.
    bool FormClose();
    // The session ends (SIGTERM, SIGINT, SIGHUP): the close path, which cannot be refused.
    void SessionEnd();
    void buildStartupControls();
    // A window of the program by name: this one, one of its children, or a top-level one.
    QWidget* FindWindow(const char* name) const;
    // A control by name in the named window (nullptr: this window), menu items included.
    QObject* FindControl(const char* window, const char* name) const;

protected:
    void closeEvent(class QCloseEvent* event) override;

public:
    // ---------------------------------------------------------------- settings file
    QStringList MemoFile;
    // Values read for controls that are absent, in file order, written back as read.
    std::map<std::string, std::vector<std::string>> KeptSettings;
    // Values that could not be applied now: written back while the control still shows what
    // the failed apply left.
    struct Unapplied {
        std::vector<QString> lines;
        std::vector<QString> leftBehind;
        bool taken = false;
    };
    std::map<std::string, Unapplied> UnappliedSettings;
    QString UnappliedReport;
    void save_configuration();
    void MenuSaveConfigurationClick();
    void ApplySettingsFile();
    // The header and every line of the writer's order, from the controls or from what was kept.
    QStringList BuildSettingsLines();
    void NoteUnapplied(const char* key, const QString& value);
    // A later line of the key applied after all: the report no longer names it.
    void ForgetUnapplied(const char* key);
    void SnapshotUnapplied();
    // Lines of the settings file left out for their length, by key, and an end not read:
    // shown with the start-up's other reports.
    void NoteSettingsCut(const QStringList& cutKeys, bool endCut);

    // ---------------------------------------------------------------- log
    QPlainTextEdit* MemoLog = nullptr;
    void AddToLog(const QString& text);
    void LoadLog();

    // ---------------------------------------------------------------- frame and languages
    // Texts of the current interface language (the tick of MenuEnglish), by id.
    QString Text(const char* id) const;
    Language CurrentLanguage() const;
    // Shows "Err : " + text with a beep, as every refused operator action does.
    void ShowRefusal(const QString& text);
    // Puts the controls the units built into the frame's groups.
    void placeConcernControls();
    QFrame* PanelPorts = nullptr;
    QLabel* PanelTitrePorts = nullptr;
    QPushButton* BitBtnClosePort = nullptr;
    void MenuPortClick();
    void BitBtnClosePortClick();
    // Places a configuration panel in the shared panel area, hidden.
    void AddConfigPanel(QWidget* panel);
    // Shows one panel of the area and hides every other one.
    void ShowConfigPanel(QWidget* panel);
    std::vector<QWidget*> ConfigPanels;

    void MenuFrancaisClick();
    void MenuEnglishClick();
    // Hands a key combination to the first menu item carrying it; false when none carries it.
    bool DispatchShortcut(const QKeySequence& keys);
    // Every menu item in menu order (an item before its sub-items), hidden ones included.
    std::vector<QAction*> MenuItemsInOrder;

    // Help, about box and warning window
    void MenuAideClick();
    void ButtonHelpBaliseClick() { MenuAideClick(); }
    void ButtonHelpBalise2Click() { MenuAideClick(); }
    void ButtonHelpDTMFClick() { MenuAideClick(); }
    void ButtonHelpToneClick() { MenuAideClick(); }
    void ButtonHelpActionsClick() { MenuAideClick(); }
    void ButtonHelpIdentClick() { MenuAideClick(); }
    void AboutClick();
    TFormInfo* FormInfo = nullptr;
    TFormWarning* FormWarning = nullptr;
    // Sequence windows: RE-INIT and plans [1..9].
    TFormReInit* FormReInit = nullptr;
    std::array<TFormPlan*, 10> FormPlan{};

    // Menu bar and the hidden menu
    QAction* MenuFichier = nullptr;
    QAction* MenuSaveRecord = nullptr;
    QAction* MenuTroncatureEnregistrement = nullptr;
    QAction* MenuTroncature0 = nullptr;
    QAction* MenuTroncature1 = nullptr;
    QAction* MenuTroncature2 = nullptr;
    QAction* MenuTroncature3 = nullptr;
    QAction* MenuTroncature4 = nullptr;
    QAction* MenuTroncature5 = nullptr;
    QAction* MenuTroncature6 = nullptr;
    QAction* MenuTroncature7 = nullptr;
    QAction* MenuTroncature8 = nullptr;
    QAction* MenuTroncature9 = nullptr;
    QAction* MenuTroncature10 = nullptr;
    QAction* MenuSaveConfiguration = nullptr;
    QAction* MenuEnregistrerDTMF = nullptr;
    QAction* MenuQuitter = nullptr;
    QAction* Menumode = nullptr;
    QAction* MenuUnifreqReplay = nullptr;
    QAction* MenuUnifreqWait = nullptr;
    QAction* Option1 = nullptr;
    QAction* MenuFullRecord = nullptr;
    QAction* MenuDuplexRepeater = nullptr;
    QAction* MenuDuplexTransponder = nullptr;
    QAction* MenuDuplexRepeTrans = nullptr;
    QAction* MenuPriorite = nullptr;
    QAction* MenuDetection = nullptr;
    QAction* MenuDetectionAudio = nullptr;
    QAction* MenuDetectionRadio = nullptr;
    QAction* MenuDetectionLPT = nullptr;
    QAction* MenuDetectionTCPIP = nullptr;
    QAction* MenuConfiguration = nullptr;
    QAction* MenuTone = nullptr;
    QAction* MenuDTMF = nullptr;
    QAction* MenuBalise = nullptr;
    QAction* MenuBalise2 = nullptr;
    QAction* MenuTransmission = nullptr;
    QAction* MenuOuverture = nullptr;
    QAction* MenuFermeture = nullptr;
    QAction* MenuSTANDBY = nullptr;
    QAction* MenuIdent = nullptr;
    QAction* MenuTXMAXIOFF = nullptr;
    QAction* MenuTXSafeOFF = nullptr;
    QAction* MenuTXSAFEON = nullptr;
    QAction* MenuREINIT = nullptr;
    QAction* MenuRelaisMuet = nullptr;
    QAction* MenuSeqPlan = nullptr;
    QAction* MenuPlan1 = nullptr;
    QAction* MenuPlan2 = nullptr;
    QAction* MenuPlan3 = nullptr;
    QAction* MenuPlan4 = nullptr;
    QAction* MenuPlan5 = nullptr;
    QAction* MenuPlan6 = nullptr;
    QAction* MenuPlan7 = nullptr;
    QAction* MenuPlan8 = nullptr;
    QAction* MenuPlan9 = nullptr;
    QAction* MenuMSG1 = nullptr;
    QAction* MenuMSG2 = nullptr;
    QAction* MenuMSG3 = nullptr;
    QAction* MenuMSG4 = nullptr;
    QAction* MenuMSG5 = nullptr;
    QAction* MenuMSG6 = nullptr;
    QAction* MenuCom = nullptr;
    QAction* MenuComPort = nullptr;
    QAction* MenuComNone = nullptr;
    QAction* MenuPort = nullptr;
    QAction* MenuSquelch = nullptr;
    QAction* MenuSquelchCTSActiveLow = nullptr;
    QAction* MenusquelchDSRactiveLow = nullptr;
    QAction* MenuLPT = nullptr;
    QAction* MenuTXDelay = nullptr;
    QAction* MenuTXDelay100 = nullptr;
    QAction* MenuTXDelay200 = nullptr;
    QAction* MenuTXDelay300 = nullptr;
    QAction* MenuTXDelay400 = nullptr;
    QAction* MenuRXDelay = nullptr;
    QAction* MenuRXDelay100 = nullptr;
    QAction* MenuRXDelay200 = nullptr;
    QAction* MenuRXDelay300 = nullptr;
    QAction* MenuRXDelay400 = nullptr;
    QAction* MenuRXDelay500 = nullptr;
    QAction* InhibitionCanal = nullptr;
    QAction* MenuInhibGauche = nullptr;
    QAction* MenuInhibDroit = nullptr;
    QAction* MenuLanguage = nullptr;
    QAction* MenuEnglish = nullptr;
    QAction* MenuFrancais = nullptr;
    QAction* MenuInfo = nullptr;
    QAction* MenuAide = nullptr;
    QAction* MenuAbout = nullptr;
    QAction* MenuInfoVersion = nullptr;
    QAction* MenusCaches = nullptr;
    QAction* MenuPorteuse = nullptr;
    QAction* MenuSimuDTMF = nullptr;
    QAction* MenuQuitDTMF = nullptr;
    QAction* MenuOuvrirRPT = nullptr;
    QAction* MenuTCPIPFreq = nullptr;
    QAction* MenuTCPIPSignalL = nullptr;
    QAction* MenuTCPIPSignalR = nullptr;
    QAction* MenuAuto = nullptr;
    QAction* MenuSimuSRadio = nullptr;
    QAction* menulirelpt = nullptr;
    QAction* MenuSimuCOMCD = nullptr;

    // Frame captions and status
    QGroupBox* GroupBoxControls = nullptr;
    QGroupBox* GroupBoxLecture = nullptr;
    QGroupBox* GroupBoxState = nullptr;
    QGroupBox* GroupBoxMessages = nullptr;
    QLabel* LabelDureeRecord = nullptr;
    QLabel* LabelDelaiMax = nullptr;
    QLabel* LabelCanalGauche = nullptr;
    QLabel* LabelCanalDroit = nullptr;
    QLabel* LabelNiveauSonore = nullptr;
    QLabel* LabelDureeRelecture = nullptr;
    QLabel* LabelDelaiFermeture = nullptr;
    ClickLabel* Image1 = nullptr;
    QToolButton* SpeedButtonHP = nullptr;
    QLabel* LabelEtatOuverture = nullptr;
    QLabel* LabelEtatFermeture = nullptr;
    QLabel* LabelEtatTransmettre = nullptr;
    QLabel* LabelEtatStandby = nullptr;
    QLabel* LabelEtatIdent = nullptr;
    QLabel* LabelEtatPing = nullptr;
    QLabel* LabelEtatBalise = nullptr;
    QString MessageTitlePrefix;

    // Play-now buttons of the "Messages" group
    QPushButton* ButtonB = nullptr;
    QPushButton* ButtonBis = nullptr;
    QPushButton* ButtonB2 = nullptr;
    QPushButton* ButtonBH = nullptr;
    QPushButton* ButtonBck = nullptr;
    QPushButton* ButtonK = nullptr;
    QPushButton* ButtonH = nullptr;
    QPushButton* ButtonH2 = nullptr;
    QPushButton* ButtonG = nullptr;
    QPushButton* ButtonG2 = nullptr;
    QPushButton* ButtonS = nullptr;
    QPushButton* ButtonM = nullptr;
    QPushButton* ButtonUM = nullptr;
    QPushButton* ButtonIdent = nullptr;
    QPushButton* ButtonMSG1 = nullptr;
    QPushButton* ButtonMSG2 = nullptr;
    QPushButton* ButtonMSG3 = nullptr;
    QPushButton* ButtonMSG4 = nullptr;
    QPushButton* ButtonMSG5 = nullptr;
    QPushButton* ButtonMSG6 = nullptr;
    QPushButton* Button1 = nullptr;           // the second "4"
    QPushButton* ButtonPlaySignal = nullptr;  // clicked from code

    // Opening, closing, courtesy and time-out panels
    QFrame* PanelOuverture = nullptr;
    QLabel* LabelOuverture = nullptr;
    QCheckBox* CheckBoxOuverture = nullptr;
    QLabel* LabelFichierOuverture = nullptr;
    QLineEdit* EditOuvertureFichier = nullptr;
    QPushButton* ButtonParcourirOuverture = nullptr;
    QPushButton* BitBtnTestOuverture = nullptr;
    QLabel* LabelFichierOuverture2 = nullptr;
    QLineEdit* EditOuverture2Fichier = nullptr;
    QPushButton* ButtonParcourirOuverture2 = nullptr;
    QPushButton* BitBtnTestOuverture2 = nullptr;
    QLabel* LabelPlageHoraireH2 = nullptr;
    QSpinBox* SpinEditDebutOuverture2 = nullptr;
    QSpinBox* SpinEditFinOuverture2 = nullptr;
    QPushButton* BitBtnOKOuverture = nullptr;
    QFrame* PanelFermeture = nullptr;
    QLabel* LabelFermeture = nullptr;
    QCheckBox* CheckBoxFermeture = nullptr;
    QLabel* LabelFermetureFichier = nullptr;
    QLineEdit* EditFermetureFichier = nullptr;
    QPushButton* ButtonParcourirFermeture = nullptr;
    QPushButton* BitBtnTestFermeture = nullptr;
    QLabel* LabelFermeture2Fichier = nullptr;
    QLineEdit* EditFermeture2Fichier = nullptr;
    QPushButton* ButtonParcourirFermeture2 = nullptr;
    QPushButton* BitBtnTestFermeture2 = nullptr;
    QLabel* LabelPlageHoraireG2 = nullptr;
    QSpinBox* SpinEditDebutFermeture2 = nullptr;
    QSpinBox* SpinEditFinFermeture2 = nullptr;
    QPushButton* BitBtnOKFermeture = nullptr;
    QFrame* PanelTransmettre = nullptr;
    QLabel* LabelTransmettre = nullptr;
    QCheckBox* CheckBoxTransmettre = nullptr;
    QLabel* LabelFichierTransmettre = nullptr;
    QLineEdit* EditFichierTransmettre = nullptr;
    QPushButton* ButtonParcourirTransmettre = nullptr;
    QPushButton* BitBtnTestTransmettre = nullptr;
    QCheckBox* CheckBoxSignal = nullptr;
    QLabel* LabelAntiBouclage = nullptr;
    QSpinBox* SpinEditAntiBouclage = nullptr;
    QLabel* LabelTransmettreBIS = nullptr;
    QFrame* PanelSimuSignal = nullptr;
    QCheckBox* CheckBoxSimuGauche = nullptr;
    QCheckBox* CheckBoxSimuDroit = nullptr;
    QPushButton* BitBtnOKtransmettre = nullptr;
    QFrame* PanelStandby = nullptr;
    QLabel* LabelStandby = nullptr;
    QCheckBox* CheckBoxStandby = nullptr;
    QCheckBox* CheckBoxStandByOffTRSP = nullptr;
    QLabel* LabelFichierStandby = nullptr;
    QLineEdit* EditStandbyFichier = nullptr;
    QPushButton* ButtonParcourirStandBy = nullptr;
    QPushButton* BitBtnTestStandBy = nullptr;
    QLabel* LabelWaitOut = nullptr;
    QSpinBox* SpinEditWaitOut = nullptr;
    QCheckBox* CheckBoxEndTimerOut = nullptr;
    QPushButton* BitBtnOKStandby = nullptr;

    // Messages 1 to 6
    QFrame* PanelMessageX = nullptr;
    QLabel* PanelTitreMessageX = nullptr;
    QLineEdit* EditFichierMessageX = nullptr;
    QPushButton* ButtonParcourirMessageX = nullptr;
    QPushButton* BitBtnTestMessageX = nullptr;
    QCheckBox* CheckBoxLoopMessage = nullptr;
    QLabel* LabelLoopMessage = nullptr;
    QLineEdit* EditLoopMessage = nullptr;
    UpDown* UpDownLoopMessage = nullptr;
    QCheckBox* CheckBoxTransmettreBIS = nullptr;
    QCheckBox* CheckBoxNACK = nullptr;
    QCheckBox* CheckBoxACK = nullptr;
    QCheckBox* CheckBoxEnTete = nullptr;
    QLabel* Label12 = nullptr;
    QPushButton* BitBtnOKMessageX = nullptr;

    // Identification and mute
    QFrame* PanelIdent = nullptr;
    QLabel* LabelPanelIdent = nullptr;
    QCheckBox* CheckBoxIdent = nullptr;
    QLabel* LabelPeriodeIdent = nullptr;
    QSpinBox* SpinEditPeriodIdent = nullptr;
    QLabel* LabelFichierIdent = nullptr;
    QLineEdit* EditFichierIdent = nullptr;
    QPushButton* ButtonParcourirIdent = nullptr;
    QPushButton* BitBtnTestIdent = nullptr;
    QPushButton* ButtonHelpIdent = nullptr;
    QPushButton* BitBtnOKIdent = nullptr;
    platform::Timer TimerIdent{60000};
    QFrame* PanelMute = nullptr;
    QLabel* LabelMute = nullptr;
    QCheckBox* CheckBoxMute = nullptr;
    QCheckBox* CheckBoxMuteMessage = nullptr;
    QLabel* LabelFichierMute = nullptr;
    QLineEdit* EditMuteFichier = nullptr;
    QPushButton* ButtonParcourirMute = nullptr;
    QPushButton* BitbtnTestMute = nullptr;
    QPushButton* BitBtnOKMute = nullptr;
    QLabel* LabelMuteRepeat = nullptr;
    QSpinBox* SpinEditMuteMessage = nullptr;
    QCheckBox* CheckBoxUnmuteMessage = nullptr;
    QLabel* LabelFichierUNMUTE = nullptr;
    QLineEdit* EditUnmuteFichier = nullptr;
    QPushButton* ButtonParcourirUnmute = nullptr;
    QPushButton* BitBtnTestUnmute = nullptr;
    QPushButton* BitBtnOKUnmute = nullptr;
    QLabel* LabelDelaiUnmute = nullptr;
    QSpinBox* SpinEditDelaiUnmute = nullptr;
    QLabel* LabelDelaiUnmute2 = nullptr;

    // Beacons
    QFrame* PanelBalise = nullptr;
    QLabel* LabelBalise = nullptr;
    QCheckBox* CheckBoxBalise = nullptr;
    QLabel* LabelPeriodeBalise = nullptr;
    QLineEdit* EditPeriodeBalise = nullptr;
    UpDown* UpDownPeriodeBalise = nullptr;
    QComboBox* ComboBoxPeriodeBalise = nullptr;
    QLabel* LabelFichierBalise = nullptr;
    QLineEdit* EditBaliseFichier = nullptr;
    QPushButton* ButtonParcourirBalise = nullptr;
    QPushButton* BitBtnTestBalise = nullptr;
    QLabel* LabelFichierBaliseBis = nullptr;
    QLineEdit* EditBaliseBisFichier = nullptr;
    QPushButton* ButtonParcourirBaliseBis = nullptr;
    QPushButton* BitBtnTestBaliseBis = nullptr;
    QLabel* LabelPlageHoraire = nullptr;
    QSpinBox* SpinEditDebutBaliseBis = nullptr;
    QSpinBox* SpinEditFinBaliseBis = nullptr;
    QCheckBox* CheckBoxBaliseRelais = nullptr;
    QCheckBox* CheckBoxBaliseCanal = nullptr;
    QCheckBox* CheckBoxBaliseRepeteur = nullptr;
    QCheckBox* CheckBoxInactivityStop = nullptr;
    QSpinBox* SpinEditInactivityStop = nullptr;
    QLabel* LabelInactivityStop = nullptr;
    QPushButton* ButtonHelpBalise = nullptr;
    QPushButton* BitBtnOKbalise = nullptr;
    QFrame* PanelBalise2 = nullptr;
    QLabel* LabelBalise2 = nullptr;
    QCheckBox* CheckBoxBalise2 = nullptr;
    QLabel* Label14 = nullptr;
    QSpinBox* SpinEditRecurrenceBalise2 = nullptr;
    QLabel* LabelRecurrenceB2 = nullptr;
    QRadioButton* RadioButtonB2Wave = nullptr;
    QRadioButton* RadioButtonB2Bh = nullptr;
    QRadioButton* RadioButtonHORAK = nullptr;
    QLineEdit* EditBalise2Fichier = nullptr;
    QPushButton* ButtonParcourirBalise2 = nullptr;
    QPushButton* BitBtnTestBalise2 = nullptr;
    QLineEdit* EditBaliseHORAK = nullptr;
    QPushButton* ButtonParcourirHORAK = nullptr;
    QCheckBox* CheckBoxB2Forcer = nullptr;
    QPushButton* ButtonHelpBalise2 = nullptr;
    QPushButton* BitBtnOKbalise2 = nullptr;
    // Both stopped at design; the start-up and the beacon options give them their periods.
    platform::Timer TimerBalise{600000};
    platform::Timer TimerInactivityStop{900000};
    // Hour announcement and speaking clock: each runs once per exchange.
    platform::Timer TimerBH{2000};
    platform::Timer TimerBHDone{120000};
    platform::Timer TimerHORAK{1000};
    // Frequency and S-meter read-out over the line server (the signal one runs from start-up).
    platform::Timer TimerIPReadFreq{1000};
    platform::Timer TimerIPReadSignal{1000};

    // DTMF code list and the outside programs
    QFrame* PanelDTMF = nullptr;
    QLabel* PanelTitreDTMF = nullptr;
    QLabel* LabelCodesDTMF = nullptr;
    QListWidget* ListBoxCodesDTMF = nullptr;
    QLabel* LabelCheckDTMF = nullptr;
    QCheckBox* CheckBoxDTMF = nullptr;
    QCheckBox* CheckBoxDTMFDroit = nullptr;
    QGroupBox* GroupBoxCodeDTMF = nullptr;
    QLabel* LabelCodeDTMF = nullptr;
    QLineEdit* EditCodeDTMF = nullptr;
    QComboBox* ComboBoxActionsDTMF = nullptr;
    QPushButton* BitBtnOKCodeDTMF = nullptr;
    QPushButton* ButtonSimuDTMF = nullptr;
    QLabel* PanelDTMFCourant = nullptr;
    QToolButton* SpeedButtonPrintDTMF = nullptr;
    QPushButton* ButtonHelpDTMF = nullptr;
    QPushButton* ButtonHelpActions = nullptr;
    QPushButton* ButtonTestDTMF = nullptr;
    QPushButton* BitBtnCloseDTMF = nullptr;
    QGroupBox* GroupBoxAppli = nullptr;
    QLineEdit* EditAppli = nullptr;
    QPushButton* ButtonParcourirFileOpen = nullptr;
    QPushButton* ButtonOKAppli = nullptr;
    QPushButton* ButtonCancelAppli = nullptr;
    QGroupBox* GroupBoxAppliClose = nullptr;
    QLineEdit* EditAppliClose = nullptr;
    QPushButton* ButtonParcourirFileClose = nullptr;
    QPushButton* ButtonTestAppliClose = nullptr;
    QPushButton* ButtonOKAppliClose = nullptr;
    QPushButton* ButtonCancelAppliClose = nullptr;

private:
    void buildFrameControls();
    void buildStationControls();
    void applyLanguage(Language lang);
    class QVBoxLayout* ConfigArea = nullptr;
    class QVBoxLayout* MainArea = nullptr;
    class QVBoxLayout* StatusArea = nullptr;
    class QHBoxLayout* StateRow = nullptr;
    QWidget* ConfigHome = nullptr;
    QWidget* Unplaced = nullptr;
    class ShortcutDispatcher* Shortcuts = nullptr;
    QObject* PanelWatcher = nullptr;
    friend class ConfigPanelWatcher;
    // Shows the area's own picture while no panel is open.
    void UpdateConfigHome();
public:

private:
    void buildControls();
};
