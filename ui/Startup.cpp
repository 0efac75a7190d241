// Start-up activation and shutdown.
#include "ui/Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPrinter>
#include <QSocketNotifier>
#include <QSlider>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

#include "automation/CodeList.h"
#include "automation/TFormTCPIP.h"
#include "automation/TcpLineServer.h"
#include "automation/VersionCheck.h"
#include "automation/Versions.h"
#include "platform/AtomicFile.h"
#include "platform/FolderLock.h"
#include "platform/RegularFile.h"
#include "platform/Dialogs.h"
#include "platform/Timer.h"
#include "platform/WindowPlace.h"
#include "ui/ControlAccess.h"
#include "ui/ProgramFiles.h"
#include "ui/SettingsCodec.h"
#include "ui/TForm1.h"

namespace {

bool g_settingsFileExisted = false;
bool g_logFileExisted = false;
bool g_inMessageLoop = false;
int g_signalFds[2] = {-1, -1};
struct SessionSignal {
    int number;
    bool taken = false;
    struct sigaction before {};
};
SessionSignal g_sessionSignals[] = {{SIGTERM}, {SIGINT}, {SIGHUP}};
QSocketNotifier* g_signalNotifier = nullptr;

extern "C" void onSessionSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_signalFds[0], &byte, 1);
    errno = saved;
}

bool g_programRunning = false;

// The end's save and its log entries take a descriptor each, one after the other; by then the
// line server's clients may hold every other one.
int g_reservedFd = -1;

void reserveDescriptor()
{
    if (g_reservedFd < 0)
        g_reservedFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// The settings saved, when the start-up applied them, and "Quit" logged after a failed save's
// own entry, whatever descriptors are left.
void saveAndLogQuit(TForm1& f)
{
    if (g_reservedFd >= 0) {
        ::close(g_reservedFd);
        g_reservedFd = -1;
    }
    if (f.SettingsApplied)
        f.save_configuration();
    f.AddToLog(QStringLiteral("Quit"));
    reserveDescriptor();
}

// Whether the close path runs inside a loop of its own (a message box, a file dialog, a wait),
// or before the main loop started.
bool nestedLoop() { return !g_inMessageLoop || QThread::currentThread()->loopLevel() > 1; }

// Once the close path has saved and released everything, the program ends. From a nested loop
// it ends right here: returning into the interrupted handler would run the rest of it, which
// may key a transmitter again, and quitting would not close the box anyway.
void requestTerminate(TForm1& form)
{
    form.TerminateRequested = true;
    if (!g_programRunning)
        return;
    if (nestedLoop()) {
        // Nothing is destroyed on this way out: the lines sent last must still reach the clients.
        if (form.IdTCPServer)
            form.IdTCPServer->flushClients();
        std::fflush(nullptr);
        ::_exit(0);
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

// A session that ends has nobody to answer: every question gets its Yes.
class UnattendedDialogs final : public platform::Dialogs {
public:
    int messageBox(const QString&, const QString&, int buttons, Icon) override
    {
        return (buttons & Yes) ? Yes : (buttons & Ok) ? Ok : buttons;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, bool, const QString&) override { return {}; }
    std::unique_ptr<QPrinter> printDialog() override { return nullptr; }
    void beep() override {}
};

// The steps quit and close share: AUTO released, capture and playback stopped, memory freed,
// every keying path let go and the port access given back.
void releaseEverything(TForm1& f)
{
    f.SpeedButtonAuto->setChecked(false);
    f.TimerRecord.stop();
    f.TimerSquelch.stop();
    f.TimerProgress.stop();
    for (QWidget* w : std::initializer_list<QWidget*>{f.UpDownDelaiRecord, f.UpDownDureeRecord, f.EditDelaiRecord, f.EditDureeRecord,
                                                      f.ButtonStopRecord, f.ButtonStopRelecture, f.ButtonStartRecord, f.ButtonStartRelecture})
        w->setEnabled(true);
    f.ShuttingDown = true;
    // Nothing may fire, nor come in from another thread, while the audio memory goes.
    f.HandOversClosed = true;
    f.StopIpc();
    // Its connection and its file go now: from a nested wait the program ends without unwinding.
    f.VersionCheck->cancel();
    platform::Timer::stopAll();
    f.ButtonStopRecordClick();
    f.ButtonStopRelectureClick();
    platform::Timer::stopAll();
    f.Free_unlock();
    if (f.ComDevicePath != QLatin1String("    "))
        f.MenuComNoneClick();
    f.Tx.ReleaseAtShutdown(f.KeyingSetup());
    f.ReleaseLptAccess();
}

} // namespace

// ------------------------------------------------------------------ program start

void TForm1::Unit1Initialization()
{
    QDir::setCurrent(ProgramFolder());
    const QString file = ProgramFile(settings::kSettingsFile);
    const QString temp = ProgramFile(settings::kSettingsTemp);
    // A save that was written whole but not renamed is the newest settings. Its bytes go into
    // a file made anew, so that a link left at the temporary name never becomes the settings.
    if (QByteArray bytes; platform::readRegularFile(temp, bytes, static_cast<qint64>(settings::kSettingsMaxBytes), false)
                              == platform::ReadResult::Ok
                          && settings::looksComplete(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        platform::replaceFileThrough(temp, file, bytes, 0444);
    g_settingsFileExisted = QFile::exists(file);
    g_logFileExisted = QFile::exists(ProgramFile(settings::kLogFile));
}

namespace {

// A second copy in the folder would rewrite the first one's log and settings from its own memory.
// It says why and ends, at once on a signal: nothing of it needs saving.
int refuseSecondCopy()
{
    const QString text = QStringLiteral("Unifreq is already running in this folder:\n%1\nOnly one copy can run per folder; this one ends.")
                             .arg(QDir::toNativeSeparators(ProgramFolder()));
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        platform::dialogs().messageBox(text, QStringLiteral("UNIFREQ"), platform::Dialogs::Ok, platform::Dialogs::Error);
    return 1;
}

} // namespace

int ProgramMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Before anything in the folder is read or written.
    const platform::FolderLock folderLock(ProgramFolder());
    if (folderLock.state() == platform::FolderLock::State::TakenElsewhere)
        return refuseSecondCopy();
    if (folderLock.state() == platform::FolderLock::State::Unavailable)
        std::fprintf(stderr, "Unifreq: the folder %s cannot be locked (%s); a second copy started in it would not be refused.\n",
                     QFile::encodeName(ProgramFolder()).constData(), std::strerror(folderLock.error()));
    TForm1::Unit1Initialization();
    QApplication::setApplicationName(QStringLiteral("Unifreq"));
    int result = 0;
    {
        // The other windows are made with the main window's controls; none of them is
        // needed by its creation handler.
        TForm1 form;
        g_programRunning = true;
        form.FormCreate();
        InstallSessionEndSignals(form);
        form.show();
        form.FormActivate();
        // The first idle moment, once.
        QTimer::singleShot(0, &form, [&form] { form.ApplicationEvents1Idle(); });
        if (!form.TerminateRequested) {
            g_inMessageLoop = true;
            result = QApplication::exec();
            g_inMessageLoop = false;
        }
        RemoveSessionEndSignals();
        g_programRunning = false;
    }
    return result;
}

void InstallSessionEndSignals(TForm1& form)
{
    RemoveSessionEndSignals();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFds) != 0)
        return;
    for (int fd : g_signalFds)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    g_signalNotifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, &form);
    QObject::connect(g_signalNotifier, &QSocketNotifier::activated, &form, [&form] {
        char buf[16];
        while (::read(g_signalFds[1], buf, sizeof buf) > 0) {
        }
        form.SessionEnd();
    });
    struct sigaction sa {};
    sa.sa_handler = onSessionSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (SessionSignal& s : g_sessionSignals) {
        ::sigaction(s.number, nullptr, &s.before);
        // Started with it ignored (nohup, a background job of a script), the program keeps it
        // ignored, as the shell's convention has it; SIGTERM always ends the session.
        s.taken = s.number == SIGTERM || s.before.sa_handler != SIG_IGN;
        if (s.taken)
            ::sigaction(s.number, &sa, nullptr);
    }
}

void RemoveSessionEndSignals()
{
    if (g_signalFds[0] < 0)
        return;
    for (SessionSignal& s : g_sessionSignals)
        if (std::exchange(s.taken, false))
            ::sigaction(s.number, &s.before, nullptr);
    delete g_signalNotifier;
    g_signalNotifier = nullptr;
    for (int& fd : g_signalFds) {
        ::close(fd);
        fd = -1;
    }
}

void TForm1::buildStartupControls()
{
    MemoLog = new QPlainTextEdit(this);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoLog->setPlainText(QStringLiteral("Log"));
    MemoLog->hide();

    // The frame's items; their shortcuts go through the frame's dispatcher.
    connect(MenuSaveConfiguration, &QAction::triggered, this, [this] { MenuSaveConfigurationClick(); });
    connect(MenuQuitter, &QAction::triggered, this, [this] { MenuQuitterClick(); });
    // Positions are those of the window's inside: they read back the same whatever frame the
    // platform adds, and whenever it adds it.
    setGeometry(QRect(QPoint(14, 12), size()));
}

QWidget* TForm1::FindWindow(const char* name) const
{
    const QString n = QString::fromLatin1(name);
    if (objectName() == n)
        return const_cast<TForm1*>(this);
    if (auto* w = findChild<QWidget*>(n); w && w->isWindow())
        return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == n)
            return w;
    return nullptr;
}

QObject* TForm1::FindControl(const char* window, const char* name) const
{
    const QString n = QString::fromLatin1(name);
    QWidget* win = window ? FindWindow(window) : const_cast<TForm1*>(this);
    if (!win)
        return nullptr;
    for (QObject* o : win->findChildren<QObject*>(n)) {
        // A control of another window that happens to live under this one is not ours.
        if (auto* w = qobject_cast<QWidget*>(o); w && w->window() != win)
            continue;
        return o;
    }
    return nullptr;
}

void TForm1::FormCreate()
{
    SettingsFileExisted = g_settingsFileExisted;
    LogFileExisted = g_logFileExisted;
    reserveDescriptor();
    StartIpc();
    for (int i = 0; i <= 10; ++i)
        TruncationItems[static_cast<std::size_t>(i)] =
            qobject_cast<QAction*>(FindControl(nullptr, QStringLiteral("MenuTroncature%1").arg(i).toLatin1().constData()));
}

// ------------------------------------------------------------------ activation

void TForm1::FormActivate()
{
    if (ActivationDone)
        return;
    ActivationDone = true;
    QDir::setCurrent(ProgramFolder());

    if (LogFileExisted)
        LoadLog();
    AddToLog(QStringLiteral("Start"));
    if (!IpcStartError.isEmpty())
        AddToLog(IpcStartError);

    EnumerateComPorts();
    FindLptPorts();

    MessageIndexEdited = 1;
    LoadedWavePath.clear();
    LoadedWaveLength = 0;
    if (QObject* codes = FindControl(nullptr, "ListBoxCodesDTMF")) {
        controls::clearItems(codes);
        controls::addItem(codes, QLatin1String(codelist::kHeaderRow));
    }
    if (QObject* about = FindControl("FormInfo", "Label1"))
        controls::setText(about, QStringLiteral("UNIFREQ  V") + QString::fromLatin1(versions::kProgramVersion));

    if (QObject* english = FindControl(nullptr, "MenuEnglish"))
        controls::click(english);

    for (int n = 1; n <= 6; ++n) {
        MessagePath[static_cast<std::size_t>(n)].clear();
        MessageLoop[static_cast<std::size_t>(n)] = false;
        MessagePeriod[static_cast<std::size_t>(n)] = 5;
    }

    TcpSlotUsed.fill(false);
    TcpPeerThreads.fill(0);
    FormTCPIP->ServerErrorList.clear();
    FillLocalAddresses();
    FormTCPIP->ServerRunning = false;
    TcpClientConnected = false;
    FormTCPIP->ShowStopped();

    UnappliedSettings.clear();
    UnappliedReport.clear();
    InitLptRequested = false;
    bool apply = true;
    if (SettingsFileExisted) {
        // A file that cannot be read is left alone, as an empty one: nothing rewrites it.
        const auto read = ReadBoundedTextLines(ProgramFile(settings::kSettingsFile));
        MemoFile = read ? read->lines : QStringList{};
        if (read)
            NoteSettingsCut(read->cutKeys, read->endCut);
        apply = !MemoFile.isEmpty();
        if (apply)
            ApplySettingsFile();
    } else {
        KeptSettings.clear();
    }

    if (apply) {
        SettingsApplied = true;

        SoundListsOnly = true;
        MenuCarteSonClick();
        SoundListsOnly = false;
        if (RadioButtonCarteMoi->isChecked()) {
            if (ComboBoxChoixIn->currentIndex() < 0 && WaveInDevice >= 0)
                NoteUnapplied("ISOUND=", QString::number(WaveInDevice));
            if (ComboBoxChoixOut->currentIndex() < 0 && WaveOutDevice >= 0)
                NoteUnapplied("OSOUND=", QString::number(WaveOutDevice));
        }

        if (auto* image = qobject_cast<QWidget*>(FindControl(nullptr, "Image1")))
            resize(settings::roundHalfEven(image->width() * 620 / 64.0), settings::roundHalfEven(image->height() * 500 / 64.0));
        // Only a place on the screen is used, and so saved again; the size stays unless the
        // screen is smaller.
        platform::placeOnScreen(*this, {x(), y(), width(), height()}, size());
        ShowLptTitle(QStringLiteral("PORT IMPRIMANTE  "));
        if (LptDriverPresent && LptDriverNeeded && LptBaseAddress != 0)
            GrantLptAccess();

        if (LabelEtatMode->text() == QLatin1String("AUTO=OFF")) {
            RepeaterOpen = true;
            ImageRPTOn->show();
            ImageRPTOff->hide();
            SpeedButtonAuto->setToolTip(StateTexts[0]);
        } else {
            QObject* toneLabel = FindControl(nullptr, "LabelEtatTone");
            const bool toneOff = toneLabel ? controls::text(toneLabel) == QLatin1String("TONE=OFF") : !CheckBoxTone->isChecked();
            if (!toneOff) {
                RepeaterOpen = false;
                ImageRPTOff->show();
                ImageRPTOn->hide();
            } else {
                RepeaterOpen = true;
                ImageRPTOn->show();
                ImageRPTOff->hide();
                if (!TimerWaitOut.enabled())
                    ShowActivityState(2);
            }
        }
    }

    if (InitLptRequested) {
        QObject* init = FindControl(nullptr, "CheckBoxInitLPT");
        if (init && LptBaseAddress != 0)
            controls::setChecked(init, true);
        else if (init)
            NoteUnapplied("INITLPT=", QStringLiteral("1"));
    }

    // A number from its control, or as kept from the file, or its design value.
    auto settingNumber = [this](const char* key) {
        const settings::KeyDef* d = settings::findKey(key);
        if (QObject* c = d->kind == settings::Kind::EditNumber ? FindControl(d->window, d->control2) : FindControl(d->window, d->control))
            return controls::number(c);
        if (const auto it = KeptSettings.find(key); it != KeptSettings.end() && !it->second.empty())
            if (const auto n = settings::parseNumber(it->second.back()))
                return *n;
        return settings::parseNumber(d->def).value_or(0);
    };

    const int toneFrequency = settingNumber("F_TONE=");
    ToneFrequencyText = QString::number(toneFrequency);
    ToneCalibration = 1 + settingNumber("F_TONE_CALIBRATION=") / 1000.0;
    DtmfCalibration = 1 + settingNumber("F_DTMF_CALIBRATION=") / 1000.0;
    if (toneFrequency < 300) {
        if (auto* up = qobject_cast<UpDown*>(FindControl(nullptr, "UpDownToneFrequency")))
            up->setIncrement(1);
        if (QObject* panel = FindControl(nullptr, "PanelSubAudible"))
            controls::setText(panel, QStringLiteral("Sub-audible"));
        for (const char* name : {"UpDownMinTone", "UpDownMaxTone", "EditMinTone", "EditMaxTone"})
            if (QObject* c = FindControl(nullptr, name))
                controls::setEnabled(c, false);
        if (CheckBoxTone->isChecked())
            if (QObject* label = FindControl(nullptr, "LabelEtatTone"))
                controls::setText(label, QStringLiteral("TONE=ON (CTCSS)"));
    }

    for (const char* name : {"TrackBarLeft", "TrackBarRight"})
        if (auto* slider = qobject_cast<QSlider*>(FindControl(nullptr, name))) {
            slider->setTickInterval(16);
            slider->setTickPosition(QSlider::TicksBelow);
        }

    TimerRecord.setInterval(UpDownDureeRecord->position() * 1000);
    RecordLengthMs = TimerRecord.interval();
    TimerSquelch.setInterval(UpDownDelaiRecord->position());
    ComboBoxPeriodeBaliseChange();
    TimerBalise.setInterval(settingNumber("EVERY=") * 1000 * BeaconUnitFactor);
    TimerReInit.setInterval(settingNumber("TREINIT=") * 60000);
    TimerRPT.setInterval(UpDownDelaiFermeture->position() * 1000);
    const int waitOut = settingNumber("TIMEROUT_WAIT=");
    TimerWaitOut.setInterval(waitOut == 0 ? 1000 : waitOut * 60000);

    AudioMode = AudioIdle;
    BeaconStoppedByInactivity = false;
    TimerInactivityStop.stop();
    ShowBeaconHeld(false);
    SpeedButtonAuto->setEnabled(true);
    ImageRecordOff->show();
    ImageLectureOff->show();
    ImageRecordOn->hide();
    ImageSquelchOff->hide();
    ImageLectureOn->hide();
    ResumeCaptureAfterPlay = false;
    ReplayLevel = settings::roundHalfEven(-settingNumber("SOUND_LEVEL=") / 3.0);
    ReplayRate = 1.0;
    ProgressTicks = 0;
    SaveRateDivider = 1;
    SaveChannels = 2;
    Tx.ResetKeyCount();
    RepeaterOpenCount = 0;
    ChannelSelector = 0;
    SavedChannelSelector = 0;

    if (!Alloc_Mem())
        return;
    AudioFormat = platform::WaveFormat{};
    AudioFormat.formatTag = 1;
    AudioFormat.channels = 2;
    AudioFormat.samplesPerSec = 44100;
    AudioFormat.avgBytesPerSec = 88200;
    AudioFormat.blockAlign = 2;
    AudioFormat.bitsPerSample = 8;
    AudioFormat.extraSize = 0;

    QObject* warningBox = FindControl("FormWarning", "CheckBoxWarning");
    if (!(warningBox && controls::isChecked(warningBox)))
        if (QWidget* warning = FindWindow("FormWarning"))
            warning->show();

    if (LabelEtatMode->text() == QLatin1String("AUTO=ON"))
        SpeedButtonAuto->click();
    else
        ButtonMonitorClick();

    TFormTCPIP& server = *FormTCPIP;
    server.AddressServed.fill(false);
    bool anyTicked = false;
    for (int i = 0; i < server.lbIPs->count(); ++i) {
        const bool ticked = server.Ticked(i);
        if (i < static_cast<int>(server.AddressServed.size()))
            server.AddressServed[static_cast<std::size_t>(i)] = ticked;
        anyTicked = anyTicked || ticked;
    }
    if (anyTicked && !server.edtPort->text().isEmpty())
        server.btnStartServer->click();
    server.ServerPortText = server.edtPort->text();

    // The sound-card lists emptied the panel since the channel was refused.
    if (!IpcStartError.isEmpty())
        PanelLastError->setText(PanelLastError->text().isEmpty() ? IpcStartError : PanelLastError->text() + QLatin1Char(' ') + IpcStartError);

    // Values that could not be applied now are shown, and go back to the file as they were.
    SnapshotUnapplied();
    if (!UnappliedReport.isEmpty())
        PanelLastError->setText(PanelLastError->text() + UnappliedReport);
}

// ------------------------------------------------------------------ shutdown

void TForm1::MenuQuitterClick()
{
    if (FilePlaying || ClosePathDone)
        return;
    ClosePathDone = true;
    saveAndLogQuit(*this);
    releaseEverything(*this);
    if (FormTCPIP->ServerRunning)
        FormTCPIP->btnStopServer->click();
    requestTerminate(*this);
}

bool TForm1::FormClose()
{
    if (ClosePathDone)
        return true;
    if (FilePlaying)
        return false;
    ClosePathDone = true;
    saveAndLogQuit(*this);
    releaseEverything(*this);
    return true;
}

void TForm1::SessionEnd()
{
    // The close path ran already and waits on something (the stop question of Quit, say):
    // the session's end does not wait with it.
    if (ClosePathDone) {
        requestTerminate(*this);
        return;
    }
    ClosePathDone = true;
    platform::Dialogs& attended = platform::dialogs();
    UnattendedDialogs unattended;
    platform::installDialogs(&unattended);
    saveAndLogQuit(*this);
    releaseEverything(*this);
    if (QObject* stop = FindControl("FormTCPIP", "btnStopServer"))
        controls::click(stop);
    platform::installDialogs(&attended);
    requestTerminate(*this);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closed from within a nested loop, the program ends as Quit does.
    if (g_programRunning && nestedLoop())
        requestTerminate(*this);
}
