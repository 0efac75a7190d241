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

    // ---------------------------------------------------------------- capture block handler
    std::array<std::int8_t, 4410> AnalysisLeft{};
    std::array<std::int8_t, 4410> AnalysisRight{};
    void MMWimData(platform::WaveBuffer* block);
    // Steps after the block is queued again: mute input, branches and the tail.
    void CaptureBlockSteps();

    // ---------------------------------------------------------------- signal sources and mute input

    // ---------------------------------------------------------------- over detection and start

    // ---------------------------------------------------------------- end of an over
    void ButtonStopRecordClick();
    // What the stop does after the device is closed (replay length, end-of-over step).
    void StopRecordAfterClose();
    void EditDureeRecordChange();
    void TimerRecordTimer();

    // ---------------------------------------------------------------- repeater state and modes
    void OpenRepeater();
    void TimerRPTTimer();
    QAction* MenuDuplexTransponder = nullptr;
    QAction* MenuDuplexRepeTrans = nullptr;

    // ---------------------------------------------------------------- keying and the serial port
    void ButtonTXONClick();
    void ButtonTXOFFClick();
    void MenuComNoneClick();
    class QListWidget* ListBoxPort = nullptr;  // item 0: no port
    QCheckBox* CheckBoxPTTSleft = nullptr;
    QCheckBox* CheckBoxPTTSright = nullptr;
    QCheckBox* CheckBoxPTTLPTleft = nullptr;
    QCheckBox* CheckBoxPTTLPTright = nullptr;

    // ---------------------------------------------------------------- saving a recording

    // ---------------------------------------------------------------- parallel port
    void SpeedButtonBit0Click();
    void SpeedButtonBit1Click();

    // ---------------------------------------------------------------- replay and output blocks
    std::unique_ptr<platform::WaveOutDevice> ReplayWaveOut;
    void ButtonStopRelectureClick();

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

    // ---------------------------------------------------------------- DTMF commands
    void CollectDtmfKey(const QString& key);

    // ---------------------------------------------------------------- beacons
    void BaliseAJouer();
    QLineEdit* EditBaliseFichier = nullptr;
    QLineEdit* EditBalise2Fichier = nullptr;
    QLineEdit* EditBaliseBisFichier = nullptr;
    QPushButton* ButtonB = nullptr;   // hint: the main beacon's file
    QPushButton* ButtonB2 = nullptr;  // hint: the secondary beacon's file

    // ---------------------------------------------------------------- TCP/IP line server
    // Writes one line to every connected client; nothing without clients.
    void SendLineToClients(const QString& line);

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
