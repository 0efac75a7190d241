// Hour announcements spoken by an outside program over the shared-memory channel, and the
// speaking-clock program started and watched until it ends.
#include "ui/TForm1.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "automation/LineProtocol.h"
#include "platform/Clock.h"
#include "platform/Shell.h"

namespace {

const QString kHello = QStringLiteral("TAMRICK_HELLO");
const QString kPlay = QStringLiteral("TAMRICK_PLAY");

} // namespace

// ------------------------------------------------------------------ the channel

void TForm1::StartIpc()
{
    QString error;
    if (!OpenSharedMemory(error)) {
        // Any local user can take a name first: a box would hold the whole start until someone
        // answers it, so the refusal is shown and logged and the station runs without the channel.
        IpcStartError = error;
        PanelLastError->setText(error);
        return;
    }
    // The notice goes out before the listener starts: shown back, it would cover the start-up's
    // own report in the error panel.
    SendIpcMessage(QStringLiteral("UNIFREQ") + QStringLiteral(" connecté"));
    TListener = std::make_unique<platform::ChannelListener>(*IpcChannel, [this](std::string bytes) {
        const QString text = lineproto::FromWire(bytes);
        QMetaObject::invokeMethod(this, [this, text] { IpcTextReceived(text); }, Qt::QueuedConnection);
    });
}

bool TForm1::OpenSharedMemory(QString& error)
{
    auto channel = std::make_unique<platform::NamedChannel>();
    std::string why;
    if (!channel->open(platform::channelNames(), why)) {
        error = QString::fromLocal8Bit(why);
        return false;
    }
    IpcChannel = std::move(channel);
    return true;
}

void TForm1::StopIpc()
{
    if (TListener)
        TListener->stop();
}

void TForm1::SendIpcMessage(const QString& text)
{
    const QByteArray bytes = lineproto::ToWire(text);
    if (!IpcChannel || !IpcChannel->write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        PanelLastError->setText(QStringLiteral("Echec d'écriture en mémoire partagée"));
}

void TForm1::IpcTextReceived(const QString& text)
{
    if (HandOversClosed)
        return;
    PanelLastError->setText(text);
    if (text.contains(QLatin1String("TAMRICK_OCCUPIED"))) {
        if (HourAnnouncementAwaited) {
            PanelLastError->setText(QStringLiteral("TAMRICK_DONE_ERR"));
            FinishHourBeacon();
        } else {
            HourPeerReady = false;
        }
    }
    // Only an answer to our own hello may key the transmitter.
    if (text.contains(QLatin1String("TAMRICK_READY")) && HelloOutstanding) {
        HourPeerReady = true;
        TimerBH.stop();
        TimerBHTimer();
    }
    // An end nobody awaits would cut whatever else plays.
    if (text.contains(QLatin1String("TAMRICK_DONE")) && HourAnnouncementAwaited) {
        PanelLastError->setText(QStringLiteral("TAMRICK_DONE_OK"));
        FinishHourBeacon();
    }
}

// ------------------------------------------------------------------ the exchange

void TForm1::SendHourHello()
{
    TimerBH.stop();
    SendIpcMessage(kHello);
    HelloOutstanding = true;
    TimerBH.start();
}

void TForm1::ButtonBHClick()
{
    if (FilePlaying || HourPeerReady) {
        ForgetDtmfStartUnlessRunning();
        return;
    }
    SendHourHello();
}

void TForm1::TimerBHTimer()
{
    TimerBH.stop();
    HelloOutstanding = false;
    if (HourPeerReady) {
        HourPeerReady = false;
        StartHourBeacon();
        ForgetDtmfStartUnlessRunning();
    } else {
        PanelLastError->setText(QStringLiteral("Err : NO TAMRICK"));
        FinishHourBeacon();
    }
}

void TForm1::TimerBHDoneTimer()
{
    TimerBHDone.stop();
    PanelLastError->setText(QStringLiteral("TAMRICK_DONE_ERR"));
    FinishHourBeacon();
}

bool TForm1::StopCaptureForOutsideAnnouncement()
{
    const bool capturing = AudioMode == AudioCapturing;
    StopForAnnouncement = true;
    ResumeCaptureAfterPlay = true;
    ButtonStopRecordClick();
    if (!Tx.OnAir())
        KeepTxAfterPlay = false;
    ChannelSelector = BeaconChannel();
    return capturing;
}

void TForm1::ResumeAfterRefusedLaunch(bool captureWasStopped)
{
    if (captureWasStopped && AudioMode == AudioIdle)
        ResumeCaptureAfterFailedPlay();
}

void TForm1::StartOutsideAnnouncement(bool (TForm1::*launch)(), void (TForm1::*direct)())
{
    if (MonitorOnly) {
        ChannelSelector = 0;
        (this->*launch)();
        return;
    }
    if (!RepeaterOpen) {
        (this->*direct)();
        return;
    }
    if (AudioMode == AudioIdle) {
        if (KeyingForReplay || KeyingForPlay)
            return;
        ChannelSelector = BeaconChannel();
        KeepTxAfterPlay = false;
        (this->*launch)();
    } else if (AudioMode == AudioCapturing) {
        const bool stopped = StopCaptureForOutsideAnnouncement();
        const bool started = (this->*launch)();
        StopForAnnouncement = false;
        if (!started)
            ResumeAfterRefusedLaunch(stopped);
    }
}

void TForm1::StartHourBeacon() { StartOutsideAnnouncement(&TForm1::KeyAndSendPlay, &TForm1::StartHourBeaconDirect); }

void TForm1::StartHourBeaconDirect()
{
    const bool stopped = StopCaptureForOutsideAnnouncement();
    HourPeerReady = false;
    const bool started = KeyAndSendPlay();
    StopForAnnouncement = false;
    if (!started)
        ResumeAfterRefusedLaunch(stopped);
}

bool TForm1::TakeCardAndKeyForOutside(bool key)
{
    if (!TakeCardForOutside())
        return false;
    KeyForOutside(key);
    return true;
}

bool TForm1::TakeCardForOutside()
{
    if (!MonitorOnly && AudioMode != AudioIdle) {
        ShowRefusal(Text("StopToPlay"));
        ButtonStartRecordClick();
        return false;
    }
    ButtonStopRecordClick();
    MonitorOnly = false;
    return true;
}

void TForm1::KeyForOutside(bool key)
{
    if (!key)
        return;
    KeyingForPlay = true;
    ButtonTXONClick();
    QCoreApplication::processEvents();
    platform::DelayWithMessages(TxDelayMs);
}

bool TForm1::KeyAndSendPlay()
{
    if (Muted || KeyingForPlay || FilePlaying || !TakeCardAndKeyForOutside(keying::Transmitter::AnyPathConfigured(KeyingSetup())))
        return false;
    platform::DelayWithMessages(200);
    if (HandOversClosed) {
        KeyingForPlay = false;
        return false;
    }
    SendIpcMessage(kPlay);
    PanelLastError->setText(kPlay);
    HourAnnouncementAwaited = true;
    FilePlaying = true;
    ActivityState = 5;
    PanelActionEnCours->setText(StateTexts[5] + QStringLiteral(" TAMRICK"));
    KeyingForPlay = false;
    TimerBHDone.stop();
    TimerBHDone.start();
    return true;
}

void TForm1::FinishHourBeacon() { FinishOutsideAnnouncement(false); }

void TForm1::FinishOutsideAnnouncement(bool clock)
{
    AudioMode = AudioIdle;
    if (!clock) {
        HourPeerReady = false;
        HourAnnouncementAwaited = false;
    }
    FilePlaying = false;
    (clock ? TimerHORAK : TimerBHDone).stop();

    // The DTMF mark goes with an end that restores the station, not with a wait for a free
    // channel or a read-out that goes on.
    const bool restores = !WaitingFreeChannel && !(ReadoutContinues && ReadoutUnderWay());
    EndOfPlaySteps({false, HourBeaconByDtmf, !clock || MessageLoop[5]});
    if (restores)
        HourBeaconByDtmf = false;
}

// ------------------------------------------------------------------ the speaking clock

void TForm1::ForgetDtmfStartUnlessRunning()
{
    if (!TimerBH.running() && !HourPeerReady && !HourAnnouncementAwaited && !TimerHORAK.running())
        HourBeaconByDtmf = false;
}

void TForm1::ButtonBckClick()
{
    if (FilePlaying || HourAnnouncementAwaited || EditBaliseHORAK->text().isEmpty()) {
        ForgetDtmfStartUnlessRunning();
        ResumeCaptureIfLeftStopped();
        return;
    }
    ActiveLoopMessage = 0;
    LabelEtatLoop->setEnabled(false);
    LabelEtatLoop->setText(QStringLiteral("LOOP=NO"));
    ChannelSelector = 0;
    const QString path = EditBaliseHORAK->text();
    if (!QFileInfo(path).isFile()) {
        PanelLastError->setText(QStringLiteral("Err: Horacle not found"));
        ForgetDtmfStartUnlessRunning();
        ResumeCaptureIfLeftStopped();
        return;
    }
    if (platform::IsProcessRunning(QFileInfo(path).fileName())) {
        PanelLastError->setText(QStringLiteral("Err : Horacle already open"));
        CloseClockProgram();
    }
    StartClockProgram();
    ForgetDtmfStartUnlessRunning();
}

void TForm1::ResumeCaptureIfLeftStopped()
{
    // A beacon stops capture before it asks for the clock: nothing else would start it again.
    if (AudioMode == AudioIdle && !FilePlaying && !KeyingForPlay && !KeyingForReplay && !HourAnnouncementAwaited)
        ResumeCaptureAfterFailedPlay();
}

void TForm1::StartClockProgram() { StartOutsideAnnouncement(&TForm1::LaunchClockProgram, &TForm1::StartClockProgramDirect); }

void TForm1::StartClockProgramDirect()
{
    if (Muted)
        return;
    const bool stopped = StopCaptureForOutsideAnnouncement();
    const bool started = LaunchClockProgram();
    StopForAnnouncement = false;
    if (!started)
        ResumeAfterRefusedLaunch(stopped);
}

bool TForm1::LaunchClockProgram()
{
    // Keyed first, so that the program's first words are on the air.
    const bool keyed = PlayMustKey(FileToPlay);
    if (KeyingForPlay || !TakeCardForOutside())
        return false;
    // Read at every launch: a beacon pending after an over comes here without the button. Read
    // once: the transmitter delay lets the panel change it before the start.
    const QString path = EditBaliseHORAK->text();
    // A program that cannot run would leave the transmitter keyed with nothing said.
    if (const int problem = platform::shell().startProblem(path)) {
        AbandonPlayStart(false);
        PanelLastError->setText(QStringLiteral("error #%1").arg(problem));
        return false;
    }
    KeyForOutside(keyed);
    if (HandOversClosed) {
        KeyingForPlay = false;
        return false;
    }
    const auto started = platform::shell().start(path, ClockLaunchParameters.split(QLatin1Char(' ')));
    if (!started.ok) {
        AbandonPlayStart(keyed);
        PanelLastError->setText(QStringLiteral("error #%1").arg(started.error));
        return false;
    }
    ClockProcessId = started.pid;
    PanelLastError->setText(QStringLiteral("Opening Horacle"));
    FilePlaying = true;
    ActivityState = 5;
    PanelActionEnCours->setText(StateTexts[5] + QStringLiteral(" Horacle"));
    KeyingForPlay = false;
    ClockPollsLeft = 10;
    TimerHORAK.stop();
    TimerHORAK.start();
    return true;
}

void TForm1::TimerHORAKTimer()
{
    TimerHORAK.stop();
    // The process the start gave, not a name: a script runs as its interpreter.
    if (platform::shell().running(ClockProcessId)) {
        PanelLastError->setText(QStringLiteral("Horacle running"));
        if (--ClockPollsLeft < 1)
            FinishClockProgram();
        else
            TimerHORAK.start();
    } else {
        PanelLastError->setText(QStringLiteral("Horacle over"));
        FinishClockProgram();
    }
}

void TForm1::FinishClockProgram() { FinishOutsideAnnouncement(true); }

void TForm1::CloseClockProgram()
{
    // The whole path is tried only when the name found nothing, so one copy goes at a time.
    const QString path = EditBaliseHORAK->text();
    if (!platform::KillProcessByName(QFileInfo(path).fileName()))
        platform::KillProcessByName(path);
    PanelLastError->setText(QStringLiteral("Horacle closed"));
}
