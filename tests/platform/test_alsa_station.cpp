// The station on the real sound layer, on devices every machine has: a file played back through
// ALSA's file plugin stands for the receivers, ALSA's null device for the transmitters. Real time:
// each test lasts a few seconds.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "platform/Dialogs.h"
#include "tests/automation/WaveBytes.h"
#include "tests/core/StationIdle.h"
#include "tests/platform/AlsaUserConfig.h"
#include "ui/ControlAccess.h"
#include "ui/ProgramFiles.h"
#include "ui/SequenceWindows.h"
#include "ui/TForm1.h"

namespace {

constexpr int kWaitMs = 15000;

// Index of the named device in the layer's output or input list, or -1.
int deviceIndex(bool input, const std::string& wanted)
{
    auto& audio = platform::waveAudio();
    const int n = input ? audio.inputCount() : audio.outputCount();
    for (int i = 0; i < n; ++i) {
        std::string name;
        if ((input ? audio.inputName(i, name) : audio.outputName(i, name)) == platform::AudioOk && name == wanted)
            return i;
    }
    return -1;
}

// Captured bytes (8 bits, stereo, 44100 per second): a loud signal on both channels, well above
// the sliders, then silence.
QByteArray loudThenQuiet(int loudSeconds, int quietSeconds)
{
    QByteArray raw;
    for (int i = 0; i < loudSeconds * 88200; ++i)
        raw.append(static_cast<char>(128 + std::lround(100 * std::sin(2 * M_PI * 700.0 * (i / 2) / 44100))));
    raw.append(QByteArray(quietSeconds * 88200, static_cast<char>(128)));
    return raw;
}

QByteArray wave8Mono(int ms, int level)
{
    wavebytes::Bytes data(static_cast<std::size_t>(22050 * ms / 1000));
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(128 + std::lround(level * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / 22050)));
    const auto bytes = wavebytes::wave({1, 1, 22050, -1, -1, 8, {}}, data);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

// Descriptors of this process open on the file; an ALSA file plugin holds one per open PCM.
int openDescriptors(const QString& file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    int n = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        n += fd.symLinkTarget() == target ? 1 : 0;
    return n;
}

struct AlsaStation : ::testing::Test {
    platform::ScopedStubDialogs dialogs;
    QTemporaryDir home;
    std::unique_ptr<TForm1> form;

    // What the receivers hear, as captured bytes (8 bits, stereo, 44100 per second): by default
    // one second of a loud signal, then silence.
    virtual QByteArray received() { return loudThenQuiet(1, 6); }
    // The transmitters: ALSA's null device, or a file plugin ("unifreqtx") that writes tx.raw.
    virtual const char* transmitters() { return "null"; }
    QString txFile() const { return home.filePath("tx.raw"); }
    // What the end check can tell of the transmitters' PCMs: nothing on the null device.
    virtual stationidle::Playback playback() { return {}; }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        QFile in(home.filePath("in.raw"));
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        in.write(received());
        in.close();
        QFile tx(txFile());
        ASSERT_TRUE(tx.open(QIODevice::WriteOnly));
        tx.close();
        alsaConfig = std::make_unique<ScopedAlsaUserConfig>(
            home.path(), FilePluginPcm("unifreqrx", in.fileName()) + FilePluginPlaybackPcm("unifreqtx", txFile()));
        ASSERT_TRUE(alsaConfig->written());

        form = std::make_unique<TForm1>();
        ASSERT_TRUE(form->Alloc_Mem());
        form->WaveInDevice = deviceIndex(true, "unifreqrx");
        form->WaveOutDevice = deviceIndex(false, transmitters());
        ASSERT_GE(form->WaveInDevice, 0);
        ASSERT_GE(form->WaveOutDevice, 0);
    }
    void TearDown() override
    {
        if (form) {
            // Every scenario's end: in real time, once the station is idle nothing is keyed.
            if (waitFor([&] { return stationidle::Busy(*form).isEmpty() || form->CarrierOn; }))
                stationidle::ExpectNothingKeyed(*form, {{}, nullptr, playback()});
            else
                ADD_FAILURE() << "the station never became idle: "
                              << stationidle::Busy(*form).join(QStringLiteral(", ")).toStdString();
            form->ButtonStopRecordClick();
            form->ButtonStopRelectureClick();
        }
        form.reset();
        alsaConfig.reset();
    }
    std::unique_ptr<ScopedAlsaUserConfig> alsaConfig;
    bool waitFor(const std::function<bool()>& pred) { return QTest::qWaitFor(pred, kWaitMs); }
    // A loud 8-bit mono wave file of ms in the test's folder; its path.
    QString waveFile(const char* name, int ms)
    {
        const QString file = home.filePath(QString::fromLatin1(name));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(wave8Mono(ms, 90));
        return file;
    }
};

} // namespace

TEST_F(AlsaStation, ManualStationRecordsAnOverAndReplaysItOnTheNullDevice)
{
    form->RepeaterOpen = true;  // manual mode: the repeater is open
    form->UpDownDelaiRecord->setPosition(300);
    form->ButtonEnregistrerClick();
    ASSERT_TRUE(waitFor([&] { return form->AudioMode == AudioCapturing; }));
    ASSERT_TRUE(waitFor([&] { return !form->ImageRecordOn->isHidden(); })) << "the loud second starts an over";
    ASSERT_TRUE(waitFor([&] { return form->ImageRecordOn->isHidden() && form->ReplayLength > 0; }))
        << "the silence ends it";
    EXPECT_GE(form->RecordingLength, 88200);
    EXPECT_EQ(form->PanelLastError->text(), "");

    QElapsedTimer t;
    t.start();
    form->ButtonStartRelectureClick();
    ASSERT_TRUE(waitFor([&] { return form->AudioMode == AudioPlaying; }));
    ASSERT_TRUE(waitFor([&] { return form->AudioMode == AudioCapturing; })) << "capture comes back after the replay";
    EXPECT_GE(t.elapsed() + 50, 1000LL * form->ReplayLength / 88200) << "the null device is paced";
    EXPECT_EQ(form->PanelLastError->text(), "");
}

TEST_F(AlsaStation, AWaveFilePlaysOnTheNullDeviceAndCaptureResumes)
{
    const QString file = waveFile("msg.wav", 700);

    form->ButtonMonitorClick();
    ASSERT_TRUE(waitFor([&] { return form->AudioMode == AudioCapturing; }));
    QElapsedTimer t;
    t.start();
    form->FileToPlay = file;
    form->ButtonPlayWave->click();
    EXPECT_TRUE(form->FilePlaying);
    ASSERT_TRUE(waitFor([&] { return !form->FilePlaying && form->AudioMode == AudioCapturing; }));
    EXPECT_GE(t.elapsed(), 650);
    EXPECT_EQ(form->PanelLastError->text(), "");
}

namespace {

// The receivers hear a DTMF code: each key 0.6 s on both channels, a second of quiet after it.
struct AlsaDtmfStation : AlsaStation {
    static void addKey(QByteArray& raw, double rowHz, double columnHz)
    {
        for (int f = 0; f < 44100 * 6 / 10; ++f) {
            const double t = f / 44100.0;
            const auto v = static_cast<char>(128 + std::lround(50 * std::sin(2 * M_PI * rowHz * t) + 50 * std::sin(2 * M_PI * columnHz * t)));
            raw.append(v);
            raw.append(v);
        }
        raw.append(QByteArray(88200, static_cast<char>(128)));
    }
    QByteArray received() override
    {
        QByteArray raw(88200 / 2, static_cast<char>(128));
        addKey(raw, 852, 1477);  // 9
        addKey(raw, 941, 1209);  // *
        raw.append(QByteArray(6 * 88200, static_cast<char>(128)));
        return raw;
    }
    void SetUp() override
    {
        AlsaStation::SetUp();
        SetProgramFolder(home.path());  // the log line goes beside the test's files
    }
    void TearDown() override
    {
        AlsaStation::TearDown();
        SetProgramFolder(QString());
    }
};

} // namespace

TEST_F(AlsaDtmfStation, ACodeHeardThroughAlsaIsPerformedLoggedAndAcknowledged)
{
    const QString ack = waveFile("ack.wav", 300);
    form->MessagePath[4] = ack;
    form->CheckBoxACK->setChecked(true);
    form->CheckBoxDTMF->setChecked(true);
    form->CheckBoxBalise->setChecked(false);
    const QString row = QStringLiteral("9* : action 41= Enable the beacon");
    form->ListBoxCodesDTMF->addItem(row);

    form->ButtonMonitorClick();
    ASSERT_TRUE(waitFor([&] { return form->CheckBoxBalise->isChecked(); })) << form->PanelDTMFCourant->text().toStdString();
    EXPECT_EQ(form->PanelDTMFCourant->text(), "9*");
    EXPECT_TRUE(form->MemoLog->toPlainText().contains(QStringLiteral("Code ") + row));
    ASSERT_TRUE(waitFor([&] { return form->LoadedWavePath == ack && form->FilePlaying; })) << "the ACK plays";
    ASSERT_TRUE(waitFor([&] { return !form->FilePlaying && form->AudioMode == AudioCapturing; }));
    EXPECT_FALSE(form->ComPttOn || form->ServerPttOn);
    EXPECT_EQ(form->PanelLastError->text(), "");
}

namespace {

// Quiet receivers: what the station performs comes from its own sequences.
struct AlsaSequenceStation : AlsaStation {
    QByteArray received() override { return QByteArray(10 * 88200, static_cast<char>(128)); }
    void SetUp() override
    {
        AlsaStation::SetUp();
        SetProgramFolder(home.path());
    }
    void TearDown() override
    {
        AlsaStation::TearDown();
        SetProgramFolder(QString());
    }
};

} // namespace

TEST_F(AlsaSequenceStation, AScheduledPlanAndTheReInitPerformTheirCodesAndLogTheirExit)
{
    form->CheckBoxDTMF->setChecked(true);
    const QString row = QStringLiteral("9* : action 41= Enable the beacon");
    form->ListBoxCodesDTMF->addItem(row);
    struct Case {
        const char* exit;
        std::function<void(TFormSequence*&)> arm;
    } cases[] = {
        // Due this hour on every day, found at the next minute tick of capture.
        {"Exit Sequence #2",
         [&](TFormSequence*& w) {
             TFormPlan* p = form->FormPlan[2];
             // The plan is due in the current hour: never arm it just before the hour turns.
             const QTime now = QTime::currentTime();
             const int leftMs = (3600 - now.minute() * 60 - now.second()) * 1000 - now.msec();
             if (leftMs < kWaitMs + 5000)
                 QTest::qWait(leftMs + 2000);
             p->CheckBoxPlan->setChecked(true);
             p->ComboBoxJour->setCurrentIndex(0);
             p->ComboBoxHeure->setCurrentIndex(QTime::currentTime().hour());
             p->ComboBoxMin->setCurrentIndex(-1);
             form->KeepAliveTicks = 300;
             w = p;
         }},
        // The time without activity is up at once.
        {"Exit Sequence REINIT",
         [&](TFormSequence*& w) {
             form->FormReInit->CheckBoxReInit->setChecked(true);
             form->TimerReInit.setInterval(200);
             form->TimerReInit.start();
             w = form->FormReInit;
         }},
    };
    for (const auto& c : cases) {
        form->CheckBoxBalise->setChecked(false);
        TFormSequence* w = nullptr;
        c.arm(w);
        controls::setCell(w->Grid, 1, 1, QStringLiteral("9*"));
        controls::setCell(w->Grid, 2, 1, QStringLiteral("1"));
        form->ButtonMonitorClick();
        ASSERT_TRUE(waitFor([&] { return form->CheckBoxBalise->isChecked(); })) << c.exit;
        ASSERT_TRUE(waitFor([&] { return form->MemoLog->toPlainText().contains(QString::fromLatin1(c.exit)); })) << c.exit;
        EXPECT_TRUE(form->MemoLog->toPlainText().contains(QStringLiteral("Code ") + row));
        EXPECT_EQ(form->RunningSequences, 0);
        EXPECT_FALSE(form->ComPttOn || form->ServerPttOn);
        form->ButtonStopRecordClick();
        form->TimerReInit.stop();
        form->FormPlan[2]->CheckBoxPlan->setChecked(false);
    }
}

namespace {

// A quiet station with the beacons on: the main file and, every second beacon, the secondary one.
struct AlsaBeaconStation : AlsaStation {
    QByteArray received() override { return QByteArray(20 * 88200, static_cast<char>(128)); }
    void SetUp() override
    {
        AlsaStation::SetUp();
        form->EditBaliseFichier->setText(waveFile("main.wav", 300));
        form->ButtonB->setToolTip(form->EditBaliseFichier->text());
        form->EditBalise2Fichier->setText(waveFile("second.wav", 300));
        form->ButtonB2->setToolTip(form->EditBalise2Fichier->text());
        form->CheckBoxBalise->setChecked(true);
        form->ComboBoxPeriodeBalise->setCurrentIndex(1);  // seconds
        form->UpDownPeriodeBalise->setPosition(2);
        form->CheckBoxBalise2->setChecked(true);
        form->SpinEditRecurrenceBalise2->setValue(2);
    }
    // The base names of the next `n` files played, each waited for to its end with capture back.
    std::vector<QString> played(int n)
    {
        std::vector<QString> names;
        for (int i = 0; i < n; ++i) {
            if (!waitFor([&] { return form->FilePlaying; }))
                break;
            names.push_back(QFileInfo(form->LoadedWavePath).baseName());
            if (!waitFor([&] { return !form->FilePlaying && form->AudioMode == AudioCapturing; }))
                break;
        }
        return names;
    }
};

} // namespace

TEST_F(AlsaBeaconStation, BeaconsPlayOnTheirPeriodInManualModeAndInAuto)
{
    const std::vector<QString> cycle{"main", "second", "main"};
    form->ButtonMonitorClick();
    ASSERT_TRUE(waitFor([&] { return form->AudioMode == AudioCapturing; }));
    EXPECT_EQ(played(3), cycle) << "manual mode";

    form->ButtonStopRecordClick();
    form->SpeedButtonAuto->click();
    ASSERT_TRUE(form->SpeedButtonAuto->isChecked());
    ASSERT_TRUE(waitFor([&] { return form->AudioMode == AudioCapturing; }));
    EXPECT_EQ(played(3), (std::vector<QString>{"second", "main", "second"})) << "AUTO";
    EXPECT_FALSE(form->ComPttOn || form->ServerPttOn);
    EXPECT_TRUE(form->ImageTXOn->isHidden() && form->ImageTXOnLeft->isHidden() && form->ImageTXOnRight->isHidden());
    EXPECT_EQ(form->PanelLastError->text(), "");
}

namespace {

// Two seconds of a loud signal, then quiet: an over that the beacon's period falls into.
struct AlsaBusyBeaconStation : AlsaBeaconStation {
    QByteArray received() override { return loudThenQuiet(2, 20); }
};

} // namespace

TEST_F(AlsaBusyBeaconStation, ABeaconDueDuringAnOverPlaysAfterItsReplay)
{
    form->CheckBoxBalise2->setChecked(false);
    form->UpDownPeriodeBalise->setPosition(60);
    form->SpeedButtonAuto->click();
    ASSERT_TRUE(form->SpeedButtonAuto->isChecked());
    ASSERT_TRUE(waitFor([&] { return !form->ImageRecordOn->isHidden(); })) << "the loud signal starts an over";
    form->UpDownPeriodeBalise->setPosition(1);  // a whole period from now: inside the over
    ASSERT_TRUE(waitFor([&] { return form->BeaconPending; })) << "the beacon falls due while it is recorded";
    EXPECT_FALSE(form->FilePlaying);
    form->UpDownPeriodeBalise->setPosition(60);  // what plays next can only be the pending beacon
    bool replayed = false;
    ASSERT_TRUE(waitFor([&] {
        replayed = replayed || (form->AudioMode == AudioPlaying && !form->FilePlaying);
        return form->FilePlaying;
    }));
    EXPECT_TRUE(replayed) << "the over is replayed first";
    EXPECT_EQ(QFileInfo(form->LoadedWavePath).baseName(), QStringLiteral("main"));
    EXPECT_FALSE(form->BeaconPending);
    ASSERT_TRUE(waitFor([&] { return !form->FilePlaying && form->AudioMode == AudioCapturing; }));
    EXPECT_FALSE(form->ComPttOn || form->ServerPttOn);
    EXPECT_EQ(form->PanelLastError->text(), "");
}

namespace {

// The transmitters on ALSA's file plugin, counted from outside the sound layer: each open
// playback PCM holds the file open once. Sampled every 5 ms through the whole scenario (also
// inside the waits of the station's handlers).
struct AlsaCountedStation : AlsaStation {
    const char* transmitters() override { return "unifreqtx"; }
    QByteArray received() override { return loudThenQuiet(2, 8); }
    QTimer sampler;
    int mostOpen = 0;
    stationidle::Playback playback() override
    {
        return {[this] { return openDescriptors(txFile()); }, [this] { return mostOpen; }};
    }
    int openDuringHeader = 0, openDuringReplay = 0;
    void SetUp() override
    {
        AlsaStation::SetUp();
        QObject::connect(&sampler, &QTimer::timeout, [this] {
            const int n = openDescriptors(txFile());
            mostOpen = std::max(mostOpen, n);
            if (form->HeaderPlaying && form->FilePlaying)
                openDuringHeader = std::max(openDuringHeader, n);
            if (form->AudioMode == AudioPlaying && !form->FilePlaying && !form->HeaderPlaying)
                openDuringReplay = std::max(openDuringReplay, n);
        });
        sampler.start(5);
    }
};

} // namespace

TEST_F(AlsaCountedStation, TheHeaderAndTheReplayHoldOnePlaybackDeviceAtATimeAndNoneOnceListening)
{
    ASSERT_EQ(openDescriptors(txFile()), 0);
    form->MessagePath[6] = waveFile("header.wav", 400);
    form->CheckBoxEnTete->setChecked(true);
    form->UpDownDelaiRecord->setPosition(300);
    form->SpeedButtonAuto->click();
    ASSERT_TRUE(form->SpeedButtonAuto->isChecked());
    ASSERT_TRUE(waitFor([&] { return !form->ImageRecordOn->isHidden(); })) << "the loud signal starts an over";
    ASSERT_TRUE(waitFor([&] { return openDuringReplay > 0; })) << "the header, then the replay";
    ASSERT_TRUE(waitFor([&] { return form->AudioMode == AudioCapturing; })) << "capture comes back after the replay";
    QTest::qWait(100);
    EXPECT_EQ(openDuringHeader, 1);
    EXPECT_EQ(openDuringReplay, 1);
    EXPECT_EQ(mostOpen, 1) << "playback PCMs open at once";
    EXPECT_EQ(openDescriptors(txFile()), 0) << "a playback PCM is still open while the station listens";
    EXPECT_EQ(form->PanelLastError->text(), "");
    EXPECT_GT(QFileInfo(txFile()).size(), 88200) << "the header and the replay went out";
}
