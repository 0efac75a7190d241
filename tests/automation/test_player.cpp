#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include "automation/PlayRules.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SerialLines.h"
#include "platform/VirtualWaveAudio.h"
#include "tests/automation/WaveBytes.h"
#include "tests/core/StationIdle.h"
#include "ui/ProgramFiles.h"
#include "ui/TForm1.h"

using namespace wavebytes;
using Handler = void (TForm1::*)();

namespace {

class Player : public ::testing::Test {
protected:
    platform::ScopedVirtualClock clock;
    platform::ScopedVirtualWaveAudio card;
    platform::ScopedStubDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetProgramFolder(dir.path());  // the station's log goes there, never the build's folder
        form = std::make_unique<TForm1>();
        form->FormActivate();  // audio memory, then listening
        clock->runDue();
        ASSERT_EQ(form->AudioMode, AudioCapturing);
        ASSERT_TRUE(form->MonitorOnly);
    }
    void TearDown() override
    {
        // A scenario that ends its station itself has nothing left to check.
        if (form)
            stationidle::ExpectReleasedOnceIdle(*form, *clock, {}, {{}, nullptr, stationidle::PlaybackOf(*card)});
        form.reset();
        SetProgramFolder(QString());
    }

    QString write(const char* name, const Bytes& bytes)
    {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }
    void play(const QString& file)
    {
        form->FileToPlay = file;
        form->ButtonPlayWave->click();
    }
    // Lets the play run out: every block returns and the file output closes.
    void runOut(std::int64_t ms = 10000) { clock->advance(ms); }
    QString error() const { return form->PanelLastError->text(); }
    void chooseSerialPort()
    {
        form->ListBoxPort->addItems({QStringLiteral("No COM"), QStringLiteral("ttyS0")});
        form->ListBoxPort->setCurrentRow(1);
    }
};

} // namespace

TEST_F(Player, PlaysEachFormatByteExactInBlocksAndEndsTheFilePlay)
{
    struct Case {
        const char* name;
        Fmt fmt;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"8-bit mono 11025", {1, 1, 11025, -1, -1, 8, {}}, 30001},
        {"8-bit stereo 44100", {1, 2, 44100, -1, -1, 8, {}}, 200000},
        {"16-bit mono 22050", {1, 1, 22050, -1, -1, 16, {}}, 88200},
        {"16-bit stereo 48000", {1, 2, 48000, -1, -1, 16, {}}, 192000 * 2 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        card->played.clear();
        const Bytes data = ramp(c.bytes, static_cast<unsigned>(c.bytes));
        const std::int64_t start = clock->monotonicMs();
        play(write(c.name, wave(c.fmt, data)));
        EXPECT_TRUE(form->FilePlaying);
        EXPECT_EQ(form->AudioMode, AudioPlaying);
        EXPECT_FALSE(card->inputOpen());  // capture stopped for the play
        EXPECT_EQ(form->PanelActionEnCours->text(), QStringLiteral("Playing Wave file"));
        EXPECT_EQ(form->BlocksQueued, c.bytes > 88200 ? 2 : 1);
        const auto& f = card->lastOutputFormat;
        EXPECT_EQ(f.formatTag, 1);
        EXPECT_EQ(f.channels, c.fmt.channels);
        EXPECT_EQ(f.samplesPerSec, c.fmt.rate);
        EXPECT_EQ(f.bitsPerSample, c.fmt.bits);
        EXPECT_EQ(f.blockAlign, c.fmt.channels * c.fmt.bits / 8);
        EXPECT_EQ(f.avgBytesPerSec, c.fmt.rate * f.blockAlign);

        runOut();
        EXPECT_EQ(card->playedBytes(), data);
        ASSERT_FALSE(card->played.empty());
        EXPECT_EQ(card->played.front().atMs, start);  // no keying path: no delay
        for (const auto& w : card->played)
            EXPECT_LE(w.bytes.size(), 88200u);
        EXPECT_EQ(card->played.size(), (c.bytes + 88199) / 88200);
        EXPECT_FALSE(form->FilePlaying);
        EXPECT_FALSE(card->outputOpen());
        EXPECT_EQ(form->BlocksDone, form->BlocksQueued);
        form->ButtonMonitorClick();  // the end-of-play steps are not built yet: listen again
        clock->runDue();
    }
}

TEST_F(Player, RefusesAndReportsAsTold)
{
    const QString good = write("good.wav", wave(Fmt{}, ramp(1000)));
    const QString notPcm = write("notpcm.wav", wave(Fmt{0xFFFE, 2, 44100, -1, -1, 8, {}}, ramp(10)));
    const QString mono3 = write("three.wav", wave(Fmt{1, 3, 44100, -1, -1, 8, {}}, ramp(10)));
    const QString rate = write("rate.wav", wave(Fmt{1, 2, 44100, 44100, -1, 8, {}}, ramp(10)));
    const QString bits = write("bits.wav", wave(Fmt{1, 1, 44100, -1, 3, 24, {}}, ramp(10)));
    const QString cut = write("cut.wav", [] { auto b = wave(Fmt{}, ramp(1000)); b.resize(500); return b; }());

    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString file;
        QString text;  // empty: refused silently
        int beeps;
    };
    const std::vector<Case> cases{
        {"while a file plays", [&] { form->FilePlaying = true; }, good, {}, 0},
        {"while an hour announcement is awaited", [&] { form->HourAnnouncementAwaited = true; }, good, {}, 0},
        {"while another play keys", [&] { form->KeyingForPlay = true; }, good, {}, 0},
        {"no file name", [] {}, QString(), "Err : Nothing to play !", 1},
        {"capture ready to record", [&] { form->MonitorOnly = false; },
         good, "Err : Stop Record/Replay or return to Manual to play", 1},
        {"a missing file", [] {}, good + ".none", "Err 2 :  File Error ", 0},
        {"a cut file", [] {}, cut, "Err :  File Error ", 0},
        {"not PCM", [] {}, notPcm, "Err :  Not PCM Format ", 0},
        {"three channels", [] {}, mono3, "Err :  Not mono or stereo Format ", 0},
        {"wrong byte rate", [] {}, rate, "Err :  PCM Format Error ", 0},
        {"24 bits", [] {}, bits, "Err :  PCM Format Error ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->PanelLastError->clear();
        dialogs->beeps = 0;
        c.arrange();
        play(c.file);
        EXPECT_EQ(error(), c.text);
        EXPECT_EQ(dialogs->beeps, c.beeps);
        EXPECT_FALSE(card->outputOpen());
        EXPECT_TRUE(card->played.empty());
        EXPECT_TRUE(card->inputOpen());  // capture still runs
        form->FilePlaying = form->HourAnnouncementAwaited = form->KeyingForPlay = false;
        form->MonitorOnly = true;
    }
}

TEST_F(Player, KeepsTheLastFileInMemoryUntilAnotherIsLoaded)
{
    const Bytes a = ramp(5000, 1), b = ramp(7000, 2);
    const QString pathA = write("a.wav", wave(Fmt{}, a));
    const QString pathB = write("b.wav", wave(Fmt{1, 1, 8000, -1, -1, 16, {}}, b));
    auto playAndRun = [&](const QString& p) {
        card->played.clear();
        play(p);
        runOut();
        form->ButtonMonitorClick();
        clock->runDue();
        return card->playedBytes();
    };
    ASSERT_EQ(playAndRun(pathA), a);
    QFile::remove(pathA);
    EXPECT_EQ(playAndRun(pathA), a);  // from memory, the file is gone
    EXPECT_EQ(error(), QString());

    // A failure before the data were sized leaves the loaded file in place.
    const QString bad = write("bad.wav", wave(Fmt{2, 2, 44100, -1, -1, 8, {}}, b));
    EXPECT_TRUE(playAndRun(bad).empty());
    EXPECT_EQ(playAndRun(pathA), a);

    // Another name, even one differing in case only, is read again.
    EXPECT_TRUE(playAndRun(pathA.toUpper()).empty());
    EXPECT_TRUE(error().startsWith(QStringLiteral("Err 2 :")));
    EXPECT_EQ(playAndRun(pathB), b);
    EXPECT_EQ(card->lastOutputFormat.bitsPerSample, 16);
    EXPECT_EQ(form->LoadedWavePath, pathB);
}

TEST_F(Player, KeysAfterTheDelayAndTakesTheFileNameOnce)
{
    const Bytes a = ramp(3000, 1);
    const QString pathA = write("a.wav", wave(Fmt{}, a));
    const QString pathB = write("b.wav", wave(Fmt{}, ramp(3000, 2)));
    platform::ScopedFakeSerialLines serial;
    serial->add(QStringLiteral("/dev/ttyUSB0"));
    form->EnumerateComPorts();
    form->ApplyComSetting(QStringLiteral("/dev/ttyUSB0"));
    auto& lines = serial->at(QStringLiteral("/dev/ttyUSB0"));
    ASSERT_FALSE(lines.dtr);
    form->TxDelayMs = 400;
    bool keyingSeen = false;
    bool keyedDuringDelay = false;
    const std::int64_t start = clock->monotonicMs();
    clock->callAfter(200, [&] {
        keyingSeen = form->KeyingForPlay;
        keyedDuringDelay = lines.dtr && lines.rts;
        // Another starter writes its file and clicks meanwhile: it is refused and changes nothing.
        form->FileToPlay = pathB;
        form->ButtonPlayWave->click();
    });
    play(pathA);
    EXPECT_TRUE(keyingSeen);
    EXPECT_FALSE(form->KeyingForPlay);
    EXPECT_EQ(form->FileToPlay, pathA);
    EXPECT_TRUE(keyedDuringDelay) << "keyed first, then the delay";
    EXPECT_TRUE(lines.dtr);
    runOut();
    EXPECT_EQ(card->playedBytes(), a);
    ASSERT_FALSE(card->played.empty());
    EXPECT_EQ(card->played.front().atMs, start + 400);
    EXPECT_EQ(card->stats.outputOpens, 1);
    EXPECT_FALSE(lines.dtr) << "released after the last block";
    EXPECT_FALSE(lines.rts);
    form.reset();  // before the fake port goes
}

TEST(PlayRules, KeysWhenAPathIsReleasedAndAlwaysForTheMainBeacon)
{
    using playrules::KeyingPaths;
    struct Case {
        const char* name;
        KeyingPaths p;
        bool ordinary, beacon;
    };
    const Case cases[] = {
        {"nothing configured", {}, false, false},
        {"serial released", {true, false, false, false, false, false, false}, true, true},
        {"serial keyed", {true, true, false, false, false, false, false}, false, true},
        {"tcp released", {false, false, true, false, false, false, false}, true, true},
        {"tcp keyed", {false, false, true, true, false, false, false}, false, true},
        {"lpt released", {false, false, false, false, true, false, false}, true, true},
        {"lpt D1 up", {false, false, false, false, true, false, true}, false, true},
        {"serial keyed, tcp released", {true, true, true, false, false, false, false}, true, true},
        {"keyed flags without a path", {false, true, false, true, false, true, true}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(playrules::mustKey(c.p, false), c.ordinary);
        EXPECT_EQ(playrules::mustKey(c.p, true), c.beacon);
    }
}

TEST_F(Player, MainBeaconKeysAgainWhileOtherFilesStartAtOnce)
{
    const QString beacon = write("beacon.wav", wave(Fmt{}, ramp(100)));
    const QString other = write("other.wav", wave(Fmt{}, ramp(100, 5)));
    chooseSerialPort();
    form->ComPttOn = true;  // already on the air
    form->ButtonB->setToolTip(beacon);
    form->EditBaliseFichier->setText(beacon);
    for (const auto& [file, delay] : {std::pair{other, 0}, std::pair{beacon, 300}}) {
        card->played.clear();
        form->BeaconPending = true;
        const auto start = clock->monotonicMs();
        play(file);
        runOut();
        ASSERT_EQ(card->played.size(), 1u);
        EXPECT_EQ(card->played.front().atMs - start, delay);
        EXPECT_EQ(form->BeaconPending, file != beacon);
        form->ButtonMonitorClick();
        clock->runDue();
    }
    form->ComPttOn = false;  // set by hand above, with no port that a release could drop
}

TEST_F(Player, TagsTheActivityWithEveryRoleOfTheFile)
{
    const QString file = write("hello.wav", wave(Fmt{}, ramp(100)));
    form->ButtonH->setToolTip(file);
    form->ButtonG->setToolTip(file);
    form->ButtonK->setToolTip(file + "x");
    play(file);
    EXPECT_EQ(form->PanelActionEnCours->text(), QStringLiteral("Playing Wave file HELLO GOODBYE"));
    runOut();
    form->ButtonMonitorClick();
    clock->runDue();
    form->ActiveLoopMessage = 2;
    play(file);
    EXPECT_EQ(form->PanelActionEnCours->text(), QStringLiteral("Playing Wave file MSG2"));

    std::array<QString, playrules::kTaggedButtons> hints;
    hints.fill(QStringLiteral("f"));
    EXPECT_EQ(playrules::activityTag(0, QStringLiteral("f"), hints),
              QStringLiteral(" BTEXT B2TEXT K HELLO HELLO2 GOODBYE GOODBYE2 TIMEROUT MUTE UNMUTE"));
    EXPECT_EQ(playrules::activityTag(0, QStringLiteral("g"), hints), QString());
}

TEST_F(Player, OutputThatCannotOpenEndsTheLoopAndCaptureRestarts)
{
    const QString file = write("m.wav", wave(Fmt{}, ramp(100)));
    form->MessagePath[2] = file;
    form->MessageLoop[2] = true;
    card->failOnce["openOutput"] = platform::AudioAllocated;
    form->PlayMessage(2);
    EXPECT_EQ(error(), QStringLiteral("Err 4 :  UNIFREQ cannot open the Sound card "));
    EXPECT_EQ(form->ActiveLoopMessage, 0);
    EXPECT_EQ(form->LabelEtatLoop->text(), QStringLiteral("MSG=NO"));
    EXPECT_FALSE(form->LabelEtatLoop->isEnabled());
    EXPECT_FALSE(form->FilePlaying);
    clock->runDue();
    EXPECT_TRUE(card->inputOpen());
    EXPECT_EQ(form->AudioMode, AudioCapturing);
}

TEST_F(Player, ABlockThatCannotBeQueuedReleasesEverythingAndTheNextPlayWorks)
{
    const Bytes data = ramp(100000);
    const QString file = write("two.wav", wave(Fmt{}, data));
    chooseSerialPort();
    for (const auto& [call, text] : {std::pair{"prepareOut", " Header Out Preparation "}, std::pair{"write", " Wave Out Write "}}) {
        SCOPED_TRACE(call);
        card->failOnce[call] = platform::AudioInvalidParam;
        play(file);
        EXPECT_EQ(error(), QStringLiteral("Err 11 : ") + QString::fromLatin1(text));
        EXPECT_FALSE(form->KeyingForPlay);
        EXPECT_FALSE(form->FilePlaying);
        EXPECT_FALSE(card->outputOpen());
        clock->runDue();
        EXPECT_TRUE(card->inputOpen());
    }
    card->played.clear();
    play(file);
    runOut();
    EXPECT_EQ(card->playedBytes(), data);
}

TEST_F(Player, PlayMessageFollowsTheStateOfTheRepeater)
{
    const QString file = write("m2.wav", wave(Fmt{}, ramp(100)));
    form->MessagePath[2] = file;
    form->MessageLoop[2] = true;
    form->MessagePeriod[2] = 5;

    form->Muted = true;
    form->PlayMessage(2);
    EXPECT_FALSE(form->FilePlaying);
    form->Muted = false;

    // Listening: plays on channel 0 and shows the loop.
    form->ChannelSelector = 3;
    form->PlayMessage(2);
    EXPECT_TRUE(form->FilePlaying);
    EXPECT_EQ(form->ChannelSelector, 0);
    EXPECT_EQ(form->LabelEtatLoop->text(), QStringLiteral("MSG2=ON..5s"));
    EXPECT_TRUE(form->LabelEtatLoop->isEnabled());
    form->PlayMessage(2);  // while it plays
    EXPECT_EQ(error(), QStringLiteral("Err : Stop Record/Replay or return to Manual to play"));
    runOut();
    form->ButtonMonitorClick();
    clock->runDue();

    form->MessagePath[3].clear();
    dialogs->beeps = 0;
    form->PlayMessage(3);
    EXPECT_EQ(error(), QStringLiteral("Err : Nothing to play !"));
    EXPECT_EQ(dialogs->beeps, 1);
    EXPECT_EQ(form->LabelEtatLoop->text(), QStringLiteral("MSG=NO"));

    // Repeater open and capture ready to record: refused unless messages are allowed then.
    form->ButtonStopRecordClick();
    form->MonitorOnly = false;
    form->ButtonStartRecordClick();
    clock->runDue();
    ASSERT_EQ(form->AudioMode, AudioCapturing);
    form->RepeaterOpen = true;
    form->PanelLastError->clear();
    form->PlayMessage(2);
    EXPECT_EQ(error(), QStringLiteral("Err : Stop Record/Replay or return to Manual to play"));
    EXPECT_FALSE(form->FilePlaying);
    form->CheckBoxMSG->setChecked(true);
    form->PlayMessage(2);
    EXPECT_TRUE(form->FilePlaying);
    EXPECT_TRUE(form->ResumeCaptureAfterPlay);
    EXPECT_FALSE(form->StopForAnnouncement);
    EXPECT_FALSE(form->KeepTxAfterPlay);  // the transmitter image shows off
    EXPECT_EQ(form->ChannelSelector, 3);
    EXPECT_EQ(form->ActiveLoopMessage, 2);
}

TEST_F(Player, AcknowledgementWaitsTheTransmitterDelayBeforeItStarts)
{
    const QString ack = write("ack.wav", wave(Fmt{}, ramp(100)));
    form->MessagePath[4] = ack;
    form->TxDelayMs = 250;

    form->PlayAckDtmf();  // the box is not ticked
    EXPECT_FALSE(form->FilePlaying);
    form->CheckBoxACK->setChecked(true);
    form->Muted = true;
    form->PlayAckDtmf();
    EXPECT_FALSE(form->FilePlaying);
    form->Muted = false;

    chooseSerialPort();
    const auto start = clock->monotonicMs();
    form->PlayAckDtmf();
    EXPECT_TRUE(form->FilePlaying);
    EXPECT_FALSE(form->DtmfReplyPlaying);
    runOut();
    ASSERT_EQ(card->played.size(), 1u);
    // Keyed by the acknowledgement itself, then held the delay before the first sample.
    EXPECT_GE(card->played.front().atMs - start, 250);
}

TEST_F(Player, PingPlaysEvenWhenMutedAndStartsAtOnceWithoutAKeyingPath)
{
    const QString ping = write("ping.wav", wave(Fmt{}, ramp(100)));
    form->MessagePath[5] = ping;
    form->CheckBoxPing->setChecked(true);
    form->Muted = true;
    const auto start = clock->monotonicMs();
    form->PlayPing();
    EXPECT_TRUE(form->FilePlaying);
    EXPECT_FALSE(form->PingPlaying);
    runOut();
    ASSERT_EQ(card->played.size(), 1u);
    EXPECT_EQ(card->played.front().atMs, start);
}

TEST_F(Player, AKeptTransmitterKeysAgainOnTheSavedChannelOrInTheMixedModesOnTheRepeaters)
{
    const QString file = write("k.wav", wave(Fmt{}, ramp(3000, 3)));
    platform::ScopedFakeSerialLines serial;
    serial->add(QStringLiteral("/dev/ttyUSB0"));
    form->EnumerateComPorts();
    form->ApplyComSetting(QStringLiteral("/dev/ttyUSB0"));
    auto& lines = serial->at(QStringLiteral("/dev/ttyUSB0"));
    struct Case {
        Handler mode;
        bool left;  // the side kept keyed: DTR for the left, RTS for the right
    };
    // The over that is answered came in on the right (saved channel 1) each time.
    for (const Case c : {Case{&TForm1::MenuDuplexRepeaterClick, false}, Case{&TForm1::MenuPrioriteGaucheClick, true},
                         Case{&TForm1::MenuprioriteDroitClick, false}}) {
        (form.get()->*c.mode)();
        form->SavedChannelSelector = 1;
        form->KeepTxAfterPlay = true;
        play(file);
        ASSERT_TRUE(form->FilePlaying);
        {
            // AUTO down when the play ends, so the end of play leaves the transmitter keyed.
            const QSignalBlocker quiet(form->SpeedButtonAuto);
            form->SpeedButtonAuto->setChecked(true);
        }
        runOut(3000);
        EXPECT_FALSE(form->FilePlaying);
        EXPECT_EQ(lines.dtr, c.left);
        EXPECT_EQ(lines.rts, !c.left);
        EXPECT_FALSE((c.left ? form->ImageTXOnLeft : form->ImageTXOnRight)->isHidden());
        {
            const QSignalBlocker quiet(form->SpeedButtonAuto);
            form->SpeedButtonAuto->setChecked(false);
        }
        form->KeepTxAfterPlay = false;
        form->ButtonTXOFFClick();
        form->ButtonMonitorClick();
        clock->runDue();
    }
    form.reset();
}
