// The wave-file player and the routines that prepare a play for the announcements.
#include "ui/TForm1.h"

#include <QFile>
#include <QListWidget>
#include <algorithm>
#include <cstring>
#include <functional>

#include "automation/MessageRules.h"
#include "automation/PlayRules.h"
#include "automation/WaveFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

void TForm1::buildPlayerControls()
{
    // The hidden button other units click to play FileToPlay.
    ButtonPlayWave = named(new QPushButton(QStringLiteral("Play Wave fictif"), centralWidget()), "ButtonPlayWave");
    ButtonPlayWave->hide();
    connect(ButtonPlayWave, &QPushButton::clicked, this, [this] { ButtonPlayWaveClick(); });
}

namespace {

playrules::KeyingPaths keyingPaths(const TForm1& f)
{
    playrules::KeyingPaths p;
    p.serialChosen = f.ListBoxPort->currentRow() >= 1;
    p.serialKeyed = f.ComPttOn;
    p.tcpTicked = f.CheckBoxPTTSleft->isChecked() || f.CheckBoxPTTSright->isChecked();
    p.tcpKeyed = f.ServerPttOn;
    p.lptTicked = f.CheckBoxPTTLPTleft->isChecked() || f.CheckBoxPTTLPTright->isChecked();
    p.lptD0 = f.LptDataBits[0];
    p.lptD1 = f.LptDataBits[1];
    return p;
}

} // namespace

bool TForm1::AnyKeyingPathReleased() const { return keyingPaths(*this).anyReleased(); }
bool TForm1::AnyKeyingPathConfigured() const { return keyingPaths(*this).anyConfigured(); }

bool TForm1::PlayMustKey(const QString& file) const
{
    return playrules::mustKey(keyingPaths(*this), file == ButtonB->toolTip());
}

bool TForm1::LoadWaveFile(const QString& file)
{
    const auto r = wavefile::readFile(QFile::encodeName(file).toStdString(), WaveFileData, [this] { ShowActivityState(7); });
    if (r.error != wavefile::Error::None) {
        if (r.error == wavefile::Error::CannotOpen)
            PanelLastError->setText(QStringLiteral("Err %1 : ").arg(r.systemError) + Text("FileError"));
        else
            PanelLastError->setText(QStringLiteral("Err : ") + Text(playrules::errorTextId(r.error)));
        // The data went at the resize: nothing is loaded any more.
        if (WaveFileData.empty()) {
            LoadedWavePath.clear();
            LoadedWaveLength = 0;
            WaveDataLength = 0;
        }
        return false;
    }
    LoadedWavePath = file;
    LoadedWaveLength = static_cast<int>(r.dataLength);
    WaveDataLength = LoadedWaveLength;
    FileWaveFormat = platform::WaveFormat{};
    FileWaveFormat.formatTag = 1;
    FileWaveFormat.channels = r.format.channels;
    FileWaveFormat.samplesPerSec = r.format.samplesPerSec;
    FileWaveFormat.avgBytesPerSec = r.format.avgBytesPerSec;
    FileWaveFormat.blockAlign = r.format.blockAlign;
    FileWaveFormat.bitsPerSample = r.format.bitsPerSample;
    FileWaveFormat.extraSize = 0;
    return true;
}

void TForm1::ResumeCaptureAfterFailedPlay()
{
    // As the end of a play would: ready to record in AUTO, else listening.
    ResumeCaptureAfterPlay = false;
    MonitorOnly = false;
    if (SpeedButtonAuto->isChecked())
        ButtonStartRecordClick();
    else
        ButtonMonitorClick();
}

void TForm1::AbandonPlayStart(bool keyed)
{
    if (keyed)
        ButtonTXOFFClick();
    if (FileWaveOut) {
        FileWaveOut->reset();
        for (auto& h : PlayHeaders)
            FileWaveOut->unprepare(&h);
        FileWaveOut->close();
        // Its late messages must not reach a play that no longer exists.
        FileWaveOut.reset();
    }
    KeyingForPlay = false;
    if (!FilePlaying)
        AudioMode = AudioIdle;  // the opened message may have marked the card playing
    ResumeCaptureAfterFailedPlay();
}

bool TForm1::PlayOrRelease(const std::function<void()>& release, void (TForm1::*start)())
{
    (this->*start)();
    // Kept out by another play or an hour announcement: the transmitter is theirs to release.
    if (FilePlaying || KeyingForPlay || HourAnnouncementAwaited)
        return true;
    if (release)
        release();
    else
        EndOfPlaySteps();
    return false;
}

void TForm1::ButtonPlayWaveClick()
{
    if (FilePlaying || HourAnnouncementAwaited || KeyingForPlay)
        return;
    // Taken once: a writer running during the transmitter delay cannot change what plays.
    const QString file = FileToPlay;
    if (file.isEmpty()) {
        ShowRefusal(Text("NothingToPlay"));
        ButtonStartRecordClick();
        return;
    }
    if (!MonitorOnly && AudioMode != AudioIdle) {
        ShowRefusal(Text("StopToPlay"));
        ButtonStartRecordClick();
        return;
    }

    if (file == LoadedWavePath && WaveFileData.size() == static_cast<std::size_t>(LoadedWaveLength)) {
        WaveDataLength = LoadedWaveLength;
    } else if (!LoadWaveFile(file)) {
        ButtonStartRecordClick();
        return;
    }

    ButtonStopRecordClick();
    MonitorOnly = false;

    LastMmResult = platform::waveAudio().openOutput(WaveOutDevice, FileWaveFormat, this, FileWaveOut);
    if (LastMmResult != platform::AudioOk) {
        FileWaveOut.reset();
        PanelLastError->setText(QStringLiteral("Err %1 : ").arg(LastMmResult) + Text("CannotOpenSoundCard"));
        LabelEtatLoop->setEnabled(false);
        LabelEtatLoop->setText(QStringLiteral("MSG=NO"));
        TimerLoopMessage.stop();
        ActiveLoopMessage = 0;
        ResumeCaptureAfterFailedPlay();
        return;
    }

    const bool keyed = PlayMustKey(file);
    if (keyed) {
        KeyingForPlay = true;
        ButtonTXONClick();
        platform::DelayWithMessages(0);
        platform::DelayWithMessages(TxDelayMs);
        FileToPlay = file;
    }
    // A stop or a change of sound card during the wait may have taken the output or the blocks.
    if (!FileWaveOut || PlayBlocks[0].size() < kPlayBlockBytes || PlayBlocks[1].size() < kPlayBlockBytes) {
        AbandonPlayStart(keyed);
        return;
    }

    PlayPosition = 0;
    BlocksQueued = 0;
    BlocksDone = 0;
    int counts[2] = {FillPlayBlock(PlayBlocks[0]), 0};
    if (PlayPosition < WaveDataLength)
        counts[1] = FillPlayBlock(PlayBlocks[1]);
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && counts[1] <= 0)
            break;
        auto& h = PlayHeaders[static_cast<std::size_t>(i)];
        h = platform::WaveBuffer{};
        h.data = PlayBlocks[static_cast<std::size_t>(i)].data();
        h.bufferLength = static_cast<std::uint32_t>(counts[i]);
        h.loops = 1;
        LastMmResult = FileWaveOut->prepare(&h);
        const char* step = "HeaderOutPreparation";
        if (LastMmResult == platform::AudioOk) {
            LastMmResult = FileWaveOut->write(&h);
            step = "WaveOutWrite";
        }
        if (LastMmResult != platform::AudioOk) {
            const int code = LastMmResult;
            PanelLastError->setText(QStringLiteral("Err %1 : ").arg(code) + Text(step));
            AbandonPlayStart(keyed);
            LastMmResult = code;
            return;
        }
        BlocksQueued = i + 1;
    }

    FilePlaying = true;
    ShowActivityState(5);
    std::array<QString, playrules::kTaggedButtons> hints;
    const std::array<QPushButton*, playrules::kTaggedButtons> buttons{ButtonB, ButtonB2, ButtonK, ButtonH, ButtonH2,
                                                                      ButtonG, ButtonG2, ButtonS, ButtonM, ButtonUM};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        hints[i] = buttons[i]->toolTip();
    PanelActionEnCours->setText(StateTexts[5] + playrules::activityTag(ActiveLoopMessage, file, hints));
    if (file == EditBaliseFichier->text() || file == EditBalise2Fichier->text() || file == EditBaliseBisFichier->text())
        BeaconPending = false;
    AudioMode = AudioPlaying;
    KeyingForPlay = false;
}

int TForm1::FillPlayBlock(std::vector<std::uint8_t>& block)
{
    const int end = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(0, WaveDataLength)), WaveFileData.size()));
    if (PlayPosition < 0 || PlayPosition >= end)
        return 0;
    const int n = std::min({end - PlayPosition, kPlayBlockBytes, static_cast<int>(block.size())});
    std::memcpy(block.data(), WaveFileData.data() + PlayPosition, static_cast<std::size_t>(n));
    PlayPosition += n;
    return n;
}

void TForm1::RefillPlayBlock(platform::WaveBuffer* header)
{
    const std::size_t i = header == &PlayHeaders[1] ? 1 : 0;
    if (!FileWaveOut || header != &PlayHeaders[i] || PlayPosition >= WaveDataLength)
        return;
    const int n = FillPlayBlock(PlayBlocks[i]);
    if (n <= 0)
        return;
    *header = platform::WaveBuffer{};
    header->data = PlayBlocks[i].data();
    header->bufferLength = static_cast<std::uint32_t>(n);
    header->loops = 1;
    LastMmResult = FileWaveOut->prepare(header);
    if (LastMmResult != platform::AudioOk) {
        PanelLastError->setText(QStringLiteral("Err %1 : ").arg(LastMmResult) + Text("HeaderOutPreparation"));
        return;
    }
    LastMmResult = FileWaveOut->write(header);
    if (LastMmResult != platform::AudioOk) {
        PanelLastError->setText(QStringLiteral("Err %1 : ").arg(LastMmResult) + Text("WaveOutWrite"));
        FileWaveOut->unprepare(header);
        return;
    }
    ++BlocksQueued;
}

void TForm1::CloseFilePlay()
{
    for (auto& h : PlayHeaders) {
        if (FileWaveOut)
            FileWaveOut->unprepare(&h);
        if (ReplayWaveOut)
            ReplayWaveOut->unprepare(&h);
    }
    if (FileWaveOut) {
        FileWaveOut->reset();
        FileWaveOut->close();
    }
    platform::DelayWithMessages(50);
    FilePlaying = false;
}

void TForm1::PlayMessage(int n)
{
    if (n < 1 || n > 6 || Muted)
        return;
    const auto i = static_cast<std::size_t>(n);
    if (HourAnnouncementAwaited || FilePlaying) {
        PanelLastError->setText(QStringLiteral("Err : ") + Text("StopToPlay"));
        return;
    }
    // With the repeater open, messages play only while they are allowed.
    const bool standalone = MonitorOnly || !RepeaterOpen;
    if (!standalone && !CheckBoxMSG->isChecked()) {
        ShowRefusal(Text("StopToPlay"));
        return;
    }
    if (MessagePath[i].isEmpty()) {
        ShowRefusal(Text("NothingToPlay"));
        LabelEtatLoop->setEnabled(false);
        LabelEtatLoop->setText(QStringLiteral("MSG=NO"));
        return;
    }
    TimerLoopMessage.stop();
    FileToPlay = MessagePath[i];
    ActiveLoopMessage = n;
    if (standalone) {
        if (MessageLoop[i]) {
            LabelEtatLoop->setEnabled(true);
            LabelEtatLoop->setText(QStringLiteral("MSG%1=ON..%2s").arg(n).arg(messagerules::periodSeconds(MessagePeriod[i])));
        } else {
            LabelEtatLoop->setEnabled(false);
            LabelEtatLoop->setText(QStringLiteral("MSG=NO"));
        }
    }
    PlayAnnouncementNow(standalone);
}

void TForm1::PlayAnnouncementNow(bool standalone, const std::function<void()>& beforeFollowing)
{
    if (standalone) {
        if (!MonitorOnly) {
            PlayFileNow();
        } else {
            ChannelSelector = 0;
            ButtonPlayWaveClick();
        }
        return;
    }
    if (AudioMode == AudioIdle) {
        if (!KeyingForReplay && !KeyingForPlay) {
            ChannelSelector = 3;
            KeepTxAfterPlay = false;
            ButtonPlayWaveClick();
        }
    } else if (AudioMode == AudioCapturing) {
        if (beforeFollowing)
            beforeFollowing();
        PlayFollowingTransmitter();
    }
}

void TForm1::PlayFollowingTransmitter()
{
    StopForAnnouncement = true;
    ResumeCaptureAfterPlay = true;
    ButtonStopRecordClick();
    KeepTxAfterPlay = ImageTXOff->isHidden();
    if (!ImageTXOff->isHidden() || !ImageTXOn->isHidden()) {
        ChannelSelector = 3;
    } else {
        if (!ImageTXOnLeft->isHidden())
            ChannelSelector = SavedChannelSelector = 2;
        if (!ImageTXOnRight->isHidden())
            ChannelSelector = SavedChannelSelector = 1;
    }
    PlayOrRelease();
    StopForAnnouncement = false;
}

void TForm1::PlayFileNow()
{
    StopForAnnouncement = true;
    ResumeCaptureAfterPlay = true;
    ButtonStopRecordClick();
    if (!ImageTXOff->isHidden())
        KeepTxAfterPlay = false;
    ChannelSelector = 3;
    PlayOrRelease();
    StopForAnnouncement = false;
}

void TForm1::PlayFileNowResetChannel()
{
    PlayFileNow();
    ChannelSelector = 0;
}

void TForm1::PlayReplyMessage(int n, bool& mark)
{
    const QString file = MessagePath[static_cast<std::size_t>(n)];
    mark = true;
    ButtonStopRecordClick();
    FileToPlay = file;
    if (ComPttOn || ServerPttOn) {
        KeepTxAfterPlay = true;
        if (MenuDuplexTransponder->isChecked() || MenuDuplexRepeTrans->isChecked()) {
            SavedChannelSelector = ChannelSelector;
            ChannelSelector = 3;
        }
    } else {
        KeepTxAfterPlay = false;
    }
    const bool keys = AnyKeyingPathReleased();
    ButtonTXONClick();
    // The player finds the transmitter keyed and would start at once, cutting the message's start.
    if (keys && !KeyingForPlay) {
        KeyingForPlay = true;
        platform::DelayWithMessages(0);
        platform::DelayWithMessages(TxDelayMs);
        KeyingForPlay = false;
        FileToPlay = file;
    }
    ChannelSelector = SavedChannelSelector;
    PlayOrRelease();
    mark = false;
}

void TForm1::PlayAckDtmf()
{
    if (CheckBoxACK->isChecked() && !MessagePath[4].isEmpty() && !Muted)
        PlayReplyMessage(4, DtmfReplyPlaying);
}

void TForm1::PlayPing()
{
    if (CheckBoxPing->isChecked() && !MessagePath[5].isEmpty())
        PlayReplyMessage(5, PingPlaying);
}
