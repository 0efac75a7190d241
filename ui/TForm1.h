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

    // ---------------------------------------------------------------- keying and the serial port
    void ButtonTXONClick();
    void ButtonTXOFFClick();
    void MenuComNoneClick();

    // ---------------------------------------------------------------- saving a recording

    // ---------------------------------------------------------------- parallel port
    void SpeedButtonBit0Click();
    void SpeedButtonBit1Click();
    // Caption of PanelTitreLPT: word + the port address.
    void ShowLptTitle(const QString& word);

    // ---------------------------------------------------------------- replay and output blocks
    std::unique_ptr<platform::WaveOutDevice> ReplayWaveOut;
    void ButtonStopRelectureClick();

    // ---------------------------------------------------------------- wave-file player
    void ButtonPlayWaveClick();
    void PlayMessage(int n);

    // ---------------------------------------------------------------- DTMF commands
    void CollectDtmfKey(const QString& key);

    // ---------------------------------------------------------------- beacons
    void BaliseAJouer();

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
    static constexpr const char* ProgramVersion = "2.5.4";
    // Texts of the current interface language (the tick of MenuEnglish), by id.
    QString Text(const char* id) const;
    Language CurrentLanguage() const;
    // Shows "Err : " + text with a beep, as every refused operator action does.
    void ShowRefusal(const QString& text);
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
