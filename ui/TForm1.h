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
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioTypes.h"
#include "platform/SerialLines.h"
#include "core/LptPort.h"
#include "platform/Timer.h"
#include "platform/WaveAudio.h"
#include "ui/TrackBar.h"
#include "ui/Widgets.h"

class TForm1 : public QMainWindow, public platform::WaveEvents {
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
    QDateTime LastKTime;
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
    bool ComPttOn = false;
    bool ServerPttOn = false;
    bool CarrierOn = false;
    int TxKeyCount = 0;
    int RepeaterOpenCount = 0;
    bool ActiveLowWarningSuppressed = false;
    std::uint16_t LptBaseAddress = 0;
    std::array<bool, 8> LptDataBits{};
    std::uint16_t LptEnabledAddress = 0;

    // DTMF commands, sequences and the line server
    QString DtmfCode;
    int DtmfSilentBlocks = 0;
    QString DtmfPendingCode;
    int DtmfPendingAction = 0;
    int RunningSequences = 0;
    int SequenceStartBySchedule = 0;
    int SequenceStartByCommand = 0;
    QString EditedDtmfCode;
    int DtmfRowToReplace = -1;
    std::array<QDateTime, 10> PlanLastRun;     // [1..9]
    bool SkipPriorityKeyOnce = false;
    bool ToneChangeByDtmf = false;
    std::array<bool, 11> TcpSlotUsed{};        // [1..10]
    bool TcpClientConnected = false;
    std::uint8_t TcpSquelchFlags = 0;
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

    // ---------------------------------------------------------------- analysis and detectors
    // Analyses one channel's block: sets ToneDetected and DtmfKeyInBlock.
    void AnalyseBlock(const std::array<std::int8_t, 4410>& samples);

    // Read and enabled by the tone option; the ping option writes its caption.
    QLabel* LabelEtatPing = nullptr;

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
    QAction* MenuTone = nullptr;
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

    QMenu* MenuDetection = nullptr;
    QAction* MenuDetectionAudio = nullptr;
    QAction* MenuDetectionRadio = nullptr;
    QAction* MenuDetectionLPT = nullptr;
    QAction* MenuDetectionTCPIP = nullptr;
    QLabel* LabelEtatDetection = nullptr;
    QMenu* MenuSquelch = nullptr;
    QAction* MenuSquelchCTSActiveLow = nullptr;
    QAction* MenusquelchDSRactiveLow = nullptr;
    QAction* MenuSimuCOMCD = nullptr;
    TTrackBar* TrackBarLeft = nullptr;
    TTrackBar* TrackBarRight = nullptr;
    QFrame* PanelMarkerLeft = nullptr;
    QFrame* PanelMarkerRight = nullptr;
    QLabel* ImageMarkerLeft = nullptr;
    QLabel* ImageMarkerRight = nullptr;
    QRadioButton* RadioButtonLPTbas = nullptr;
    QRadioButton* RadioButtonLPThaut = nullptr;
    QCheckBox* CheckBoxMute = nullptr;
    QLabel* ImageMute = nullptr;
    QLabel* Imagemuet = nullptr;
    // Created here until the panels of their own concerns are built.
    QFrame* PanelTransmettre = nullptr;
    QFrame* PanelSimuSignal = nullptr;
    QCheckBox* CheckBoxSimuGauche = nullptr;
    QCheckBox* CheckBoxSimuDroit = nullptr;
    QFrame* PanelMute = nullptr;
    QCheckBox* CheckBoxMuteMessage = nullptr;
    QLineEdit* EditMuteFichier = nullptr;
    QSpinBox* SpinEditMuteMessage = nullptr;
    QCheckBox* CheckBoxUnmuteMessage = nullptr;
    QLineEdit* EditUnmuteFichier = nullptr;
    QSpinBox* SpinEditDelaiUnmute = nullptr;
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
    QLabel* LabelDureeRecord = nullptr;
    QCheckBox* CheckBoxStandByOffTRSP = nullptr;
    QAction* MenuFullRecord = nullptr;

    // ---------------------------------------------------------------- end of an over
    void ButtonStopRecordClick();
    // What the stop does after the device is closed (replay length, end-of-over step).
    void StopRecordAfterClose();
    void ButtonArretEnregistrerClick();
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
    // Beacon, courtesy message or release at the end of an over; true when something plays.
    bool EndOfOverStep(OverEndSite site);
    void OverEndRelease();
    // TimerRPT restarted, with the ping loop when it is on.
    void RestartClosingDelay();
    bool OverEndedAfterWait = false;
    int ReplaySeconds = 0;
    int TruncateMs = 0;
    bool EndedBySquelch = false;
    bool WaitReplay = false;
    int StopPressCount = 0;
    std::array<QAction*, 11> MenuTroncature{};
    QMenu* MenuTroncatureGroup = nullptr;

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
    QLabel* LabelCountRpt = nullptr;
    QLabel* LabelMode_Unifreq_Duplex = nullptr;
    QLabel* LabelTXmaxi = nullptr;
    QLabel* ImageInhibGauche = nullptr;
    QLabel* ImageInhibDroite = nullptr;
    QSpinBox* SpinEditWaitOut = nullptr;
    QCheckBox* CheckBoxEndTimerOut = nullptr;
    QAction* MenuAuto = nullptr;
    QAction* MenuTXSAFEON = nullptr;
    QAction* MenuTXSafeOFF = nullptr;
    QAction* MenuInhibGauche = nullptr;
    QAction* MenuInhibDroit = nullptr;
    QLabel* ImageRPTOut = nullptr;
    QAction* MenuUnifreqReplay = nullptr;
    QAction* MenuUnifreqWait = nullptr;
    QAction* MenuDuplexTransponder = nullptr;
    QAction* MenuDuplexRepeater = nullptr;
    QMenu* MenuDuplexRepeTrans = nullptr;
    QAction* MenuPriorite = nullptr;

    // ---------------------------------------------------------------- keying and the serial port
    void ButtonTXONClick();
    void ButtonTXOFFClick();
    void MenuComNoneClick();
    enum ComLine { LineDtr, LineRts };
    // Drives a line to its keyed (on) or released level, as its active-low box says.
    void SetComLine(bool on, ComLine line);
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
    // The settings line "COM=": "NO", or a port name looked up in the list.
    void ApplyComSetting(const QString& value);
    bool ComPortOpen() const { return ComDevicePath != QStringLiteral("    "); }

    enum TxImage { TxBoth, TxLeft, TxRight };
    // Shows one keyed image; a keying counts when the released image was shown.
    void ShowTxImage(TxImage which);
    void ShowTxReleased();
    void CountTxKeying();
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
    QAction* MenuComPort = nullptr;
    QAction* MenuComNone = nullptr;           // hidden
    QAction* MenuPorteuse = nullptr;          // hidden
    QMenu* MenuTXDelay = nullptr;
    QAction* MenuTXDelay100 = nullptr;
    QAction* MenuTXDelay200 = nullptr;
    QAction* MenuTXDelay300 = nullptr;
    QAction* MenuTXDelay400 = nullptr;
    QMenu* MenuRXDelay = nullptr;
    QAction* MenuRXDelay100 = nullptr;
    QAction* MenuRXDelay200 = nullptr;
    QAction* MenuRXDelay300 = nullptr;
    QAction* MenuRXDelay400 = nullptr;
    QAction* MenuRXDelay500 = nullptr;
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
    QAction* MenuEnglish = nullptr;
    QAction* MenuFrancais = nullptr;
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
    std::uint8_t SaveBits = 8;
    int SaveDataBytes = 0;
    QAction* MenuSaveRecord = nullptr;
    QFrame* PanelSaveRecord = nullptr;
    QLabel* LabelValeurTailleFichier = nullptr;
    QComboBox* ComboBoxFrequence = nullptr;
    class QGroupBox* GroupBoxTextRecord = nullptr;
    QRadioButton* RadioButtonMono8L = nullptr;
    QRadioButton* RadioButtonMono8R = nullptr;
    QRadioButton* RadioButtonStereo8 = nullptr;
    QPushButton* BitBtnYesRecord = nullptr;
    QPushButton* BitBtnNoRecord = nullptr;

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

    QAction* MenuLPT = nullptr;
    QAction* menulirelpt = nullptr;             // hidden, Ctrl+Alt+L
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
    void ButtonTestPin1Click();
    void ButtonTestPin14Click();
    void ButtonTestPin16Click();
    void ButtonTestPin17Click();
    void TimerPin1Timer();
    void TimerPin14Timer();
    void TimerPin16Timer();
    void TimerPin17Timer();
    void CheckBoxInitLPTClick();
    void SpeedButtonBit0Click();
    void SpeedButtonBit1Click();
    // The status register at address + 1; 0xFFFF on a driver error.
    void SpeedButtonbit2Click();
    void SpeedButtonBit3Click();
    void SpeedButtonBit4Click();
    void SpeedButtonBit5Click();
    void SpeedButtonbit6Click();
    void SpeedButtonBit7Click();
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
    void TestLptPin(int i);
    void EndLptPulse(int i);
    void ToggleLptDataBit(int n);
    void ShowLptBit(int n);
public:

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
    void KeepAliveFromPlay();
    bool KeyingPathNotKeyed() const;
    void ReplayStartFailed();
    void ReleaseAndListen();
    bool HeaderPlaying = false;
    int ReplayStops = 0;
    QProgressBar* GaugeLecture = nullptr;
    UpDown* UpDownNiveauSonore = nullptr;
    QLineEdit* EditNiveauSonore = nullptr;
    QCheckBox* CheckBoxEnTete = nullptr;

    // ---------------------------------------------------------------- wave-file player
    QPushButton* ButtonPlayWave = nullptr;  // hidden
    // Play-now buttons of the messages; each hint holds the button's file.
    QPushButton* ButtonK = nullptr;
    QPushButton* ButtonH = nullptr;
    QPushButton* ButtonH2 = nullptr;
    QPushButton* ButtonG = nullptr;
    QPushButton* ButtonG2 = nullptr;
    QPushButton* ButtonS = nullptr;
    QPushButton* ButtonM = nullptr;
    QPushButton* ButtonUM = nullptr;
    QCheckBox* CheckBoxACK = nullptr;
    // The file whose data WaveFileData holds; a request for exactly this path reads no file.
    QString LoadedWavePath;
    int LoadedWaveLength = 0;
    platform::WaveFormat FileWaveFormat;

    void buildPlayerControls();
    void ButtonPlayWaveClick();
    void PlayMessage(int n);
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
    bool AnyKeyingPathReleased() const;
    void AbandonPlayStart(bool keyed);
    void ResumeCaptureAfterFailedPlay();
    // Copies up to one play block of the loaded wave data from PlayPosition; the byte count.

    // ---------------------------------------------------------------- DTMF commands
    void CollectDtmfKey(const QString& key);
    // DTMF decoding on the left and the right channel.
    QCheckBox* CheckBoxDTMF = nullptr;
    QCheckBox* CheckBoxDTMFDroit = nullptr;

    // ---------------------------------------------------------------- station messages
    QCheckBox* CheckBoxTransmettre = nullptr;
    QLineEdit* EditFichierTransmettre = nullptr;
    QCheckBox* CheckBoxTransmettreBIS = nullptr;
    QSpinBox* SpinEditAntiBouclage = nullptr;
    QCheckBox* CheckBoxStandby = nullptr;
    QLineEdit* EditStandbyFichier = nullptr;
    QCheckBox* CheckBoxOuverture = nullptr;
    QCheckBox* CheckBoxFermeture = nullptr;
    // The opening and closing files for the current hour.
    void HELLOaJouer(QString& path);
    void GOODBYEaJouer(QString& path);

    // ---------------------------------------------------------------- messages 1 to 6
    void ButtonMSG3Click();

    // ---------------------------------------------------------------- identification and ping
    QCheckBox* CheckBoxIdent = nullptr;
    QSpinBox* SpinEditPeriodIdent = nullptr;
    platform::Timer TimerIdent;

    // ---------------------------------------------------------------- read-out
    void ButtonPlaySignalClick();
    QCheckBox* CheckBoxSignal = nullptr;

    // ---------------------------------------------------------------- hour announcements and clock program
    void StartHourBeaconDirect();
    void StartClockProgramDirect();

    // ---------------------------------------------------------------- sequences
    // Compares the schedules of sequences 1 to 9 with the time of day.
    void CheckSequenceSchedules();

    // ---------------------------------------------------------------- beacons
    void ComboBoxPeriodeBaliseChange();
    platform::Timer TimerBalise;
    platform::Timer TimerInactivityStop;
    QLineEdit* EditBaliseFichier = nullptr;
    QLineEdit* EditBalise2Fichier = nullptr;
    QLineEdit* EditBaliseBisFichier = nullptr;
    QPushButton* ButtonB = nullptr;   // hint: the main beacon's file
    QPushButton* ButtonB2 = nullptr;  // hint: the secondary beacon's file
    // The main beacon file to play now.
    QString BaliseAJouer();
    QCheckBox* CheckBoxBalise = nullptr;
    QCheckBox* CheckBoxBalise2 = nullptr;
    QCheckBox* CheckBoxBaliseRelais = nullptr;
    QCheckBox* CheckBoxB2Forcer = nullptr;
    QCheckBox* CheckBoxBaliseRepeteur = nullptr;
    QCheckBox* CheckBoxInactivityStop = nullptr;
    QSpinBox* SpinEditInactivityStop = nullptr;
    QSpinBox* SpinEditRecurrenceBalise2 = nullptr;
    QRadioButton* RadioButtonB2Bh = nullptr;
    QRadioButton* RadioButtonHORAK = nullptr;
    QRadioButton* RadioButtonB2Wave = nullptr;
    QLineEdit* EditPeriodeBalise = nullptr;
    QLabel* LabelEtatBalise = nullptr;

    // ---------------------------------------------------------------- TCP/IP line server
    // Writes one line to every connected client; nothing without clients.
    void SendLineToClients(const QString& line);
    class TcpLineServer* IdTCPServer = nullptr;
    class TFormTCPIP* FormTCPIP = nullptr;
    std::array<std::uint64_t, 11> TcpPeerThreads{};  // [1..10], the client in each slot
    QPushButton* BitBtnServer = nullptr;
    QAction* MenuTCPIPFreq = nullptr;     // hidden
    QAction* MenuTCPIPSignalL = nullptr;  // hidden
    QAction* MenuTCPIPSignalR = nullptr;  // hidden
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

    // ---------------------------------------------------------------- spoken frequency and S-meter read-out
    platform::Timer TimerIPReadFreq;
    platform::Timer TimerIPReadSignal;
    void TimerIPReadFreqTimer();
    void TimerIPReadSignalTimer();
    QStringList ServerErrorList;
    bool ServerRunning = false;
    std::vector<bool> AddressServed;
    int ServerAddressIndex = 0;
    QString ServerPortText;
    void FillLocalAddresses();
    void CreateFormTCPIP();

    // ---------------------------------------------------------------- hour-announcement channel
    void StartIpc();

    // ---------------------------------------------------------------- scheduled sequences
    void CreateFormReInit();
    void CreateFormPlan(int n);

    // ---------------------------------------------------------------- version check
    void ApplicationEvents1Idle();

    // ---------------------------------------------------------------- help, about box and warning window
    void CreateFormInfo();
    void CreateFormWarning();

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
    void SnapshotUnapplied();

    // ---------------------------------------------------------------- log
    QPlainTextEdit* MemoLog = nullptr;
    // A log that could not be read at start is not overwritten.
    bool LogWriteBlocked = false;
    void AddToLog(const QString& text);
    void LoadLog();

    // ---------------------------------------------------------------- frame and languages
    // Texts of the current interface language, by id.
    QString Text(const char* id) const;
    // Shows "Err : " + text with a beep, as every refused operator action does.
    void ShowRefusal(const QString& text);
    // Places a configuration panel in the shared panel area, hidden.
    void AddConfigPanel(QFrame* panel);

private:
    void buildControls();
    class QVBoxLayout* ConfigArea = nullptr;
};
