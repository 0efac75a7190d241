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
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QString>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/AudioTypes.h"
#include "platform/Timer.h"
#include "platform/WaveAudio.h"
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
    // Opening-tone rules applied to one channel's bit of ChannelSelector (2 left, 1 right).
    void SubAudibleRule(std::uint8_t bit);
    void BurstRule(std::uint8_t bit);
    bool CtcssPrevLeft = false;
    bool CtcssPrevRight = false;
    bool BurstOnLeft = false;
    bool BurstOnRight = false;
    QCheckBox* CheckBoxDTMF = nullptr;
    QCheckBox* CheckBoxDTMFDroit = nullptr;
    UpDown* UpDownToneFrequency = nullptr;
    QLabel* PanelCTCSS = nullptr;

    // ---------------------------------------------------------------- capture block handler
    std::array<std::int8_t, 4410> AnalysisLeft{};
    std::array<std::int8_t, 4410> AnalysisRight{};
    void MMWimData(platform::WaveBuffer* block);
    // Steps after the block is queued again: mute input, branches and the tail.
    void CaptureBlockSteps();
    QProgressBar* ProgressBarLeft = nullptr;
    QProgressBar* ProgressBarRight = nullptr;

    // ---------------------------------------------------------------- signal sources and mute input
    // Reads the chosen source into ChannelSelector (and RadioSourceChannels); duringOver applies
    // the mixed-mode masks. A source that cannot be read leaves ChannelSelector as it was.
    void ReadSignalSource(bool duringOver);
    class QSlider* TrackBarLeft = nullptr;
    class QSlider* TrackBarRight = nullptr;
    // The channel's peak reaches its squelch slider (left or right).
    bool LevelReachesSlider(bool left) const;
    void MuteInputStep();
    std::uint8_t RadioSourceChannels = 0;
    QAction* MenuDetectionRadio = nullptr;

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
    double ReplayRate = 1.0;
    int ReplaySeconds = 0;
    int TruncateMs = 0;
    bool EndedBySquelch = false;
    int RecordLengthMs = 30000;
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
    enum class ComLine { DTR, RTS };
    // Raises or lowers one line of the open serial port; nothing without a port.
    void SetComLine(bool level, ComLine line);
    platform::Timer TimerTXMaxi;
    class QListWidget* ListBoxPort = nullptr;
    QCheckBox* CheckBoxPTTSleft = nullptr;
    QCheckBox* CheckBoxPTTSright = nullptr;
    QCheckBox* CheckBoxPTTLPTleft = nullptr;
    QCheckBox* CheckBoxPTTLPTright = nullptr;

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
    void SpeedButtonBit0Click();
    void SpeedButtonBit1Click();

    // ---------------------------------------------------------------- replay and output blocks
    std::unique_ptr<platform::WaveOutDevice> ReplayWaveOut;
    void ButtonStopRelectureClick();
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
    int ReplayLevel = 0;
    bool HeaderPlaying = false;
    int ReplayStops = 0;
    QProgressBar* GaugeLecture = nullptr;
    UpDown* UpDownNiveauSonore = nullptr;
    QLineEdit* EditNiveauSonore = nullptr;
    QCheckBox* CheckBoxEnTete = nullptr;

    // ---------------------------------------------------------------- wave-file player
    void ButtonPlayWaveClick();
    void PlayMessage(int n);
    // Copies up to one play block of the loaded wave data from PlayPosition; the byte count.
    int FillPlayBlock(std::uint8_t* block);

    // ---------------------------------------------------------------- DTMF commands
    void CollectDtmfKey(const QString& key);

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
    QLineEdit* EditBaliseFichier = nullptr;
    QLineEdit* EditBalise2Fichier = nullptr;
    QLineEdit* EditBaliseBisFichier = nullptr;
    QLineEdit* EditPeriodeBalise = nullptr;
    QLabel* LabelEtatBalise = nullptr;
    platform::Timer TimerInactivityStop;

    // ---------------------------------------------------------------- TCP/IP line server
    // Writes one line to every connected client; nothing without clients.
    void SendLineToClients(const QString& line);
    void MenuTCPIPSignalLClick();
    void MenuTCPIPSignalRClick();

    // ---------------------------------------------------------------- start-up and shutdown
    void FormActivate();

    // ---------------------------------------------------------------- settings file
    void save_configuration();

    // ---------------------------------------------------------------- log
    void AddToLog(const QString& text);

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
