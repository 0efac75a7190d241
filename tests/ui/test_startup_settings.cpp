#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <sys/resource.h>
#include <unistd.h>

#include "automation/TFormTCPIP.h"
#include "ui/SequenceWindows.h"

#include <csignal>
#include <functional>
#include <optional>

#include "platform/SerialLines.h"
#include "platform/Timer.h"
#include "tests/ui/StartupFixture.h"
#include "ui/Startup.h"

TEST_F(StartupTest, FreshFolderStartAndQuitWritesTheDefaultsAndASecondRunReadsThemBack)
{
    auto& f = start();
    EXPECT_FALSE(f.SettingsFileExisted);
    EXPECT_TRUE(f.SettingsApplied);
    EXPECT_TRUE(f.RepeaterOpen);
    EXPECT_EQ(f.AudioMode, AudioCapturing);
    EXPECT_TRUE(f.MonitorOnly);
    quit();

    const QByteArray first = read(settings::kSettingsFile);
    EXPECT_EQ(first.toStdString(), defaultsBytes().toStdString());
    EXPECT_FALSE(QFileInfo(path(settings::kSettingsFile)).isWritable() && ::geteuid() != 0);
    EXPECT_FALSE(QFile::exists(path(settings::kSettingsTemp)));

    start();
    EXPECT_TRUE(form->SettingsFileExisted);
    quit();
    EXPECT_EQ(read(settings::kSettingsFile), first);
}

TEST_F(StartupTest, ControlsAndKeptValuesSurviveARoundTrip)
{
    // Lines that go through their controls, and values this machine cannot apply now (an
    // address not listed, a port that is absent), come back as they were.
    const QStringList kept = {
        "TONE=ON (CTCSS)", "F_TONE=88", "PTTS=LEFT", "PTTS=RIGHT",
        "DTMF_CODE=123 : action 05= Open", "DTMF_CODE=456 : action 06= Close",
        "CREINIT=2,5,text, with commas", "IP_CHECKED=192.0.2.7", "COM=COM3", "LANGUAGE=F",
    };
    auto& f = start();
    f.UpDownDureeRecord->setPosition(60);
    f.UpDownDelaiRecord->setPosition(700);
    f.MessagePeriod[3] = 42;
    f.MessageLoop[4] = true;
    f.VersionCheckAtStart = true;
    quit();
    QStringList lines = settingsLines();
    // Put the kept keys where the writer would, by replacing their default lines.
    for (const auto& k : kept) {
        const QString key = k.left(k.indexOf('=') + 1);
        lines.removeIf([&](const QString& l) { return l.startsWith(key) && key != "PTTS=" && key != "DTMF_CODE=" && key != "CREINIT=" && key != "IP_CHECKED="; });
    }
    lines << kept;
    writeSettings(lines.mid(1));

    start();
    EXPECT_EQ(form->UpDownDureeRecord->position(), 60);
    EXPECT_EQ(form->EditDureeRecord->text(), "60");
    EXPECT_EQ(form->UpDownDelaiRecord->position(), 700);
    EXPECT_EQ(form->EditDelaiRecord->text(), "0.7");
    EXPECT_EQ(form->MessagePeriod[3], 42);
    EXPECT_TRUE(form->MessageLoop[4]);
    EXPECT_TRUE(form->VersionCheckAtStart);
    EXPECT_EQ(form->ToneFrequencyText, "88");
    quit();
    const QStringList after = settingsLines();
    for (const auto& k : kept)
        EXPECT_TRUE(after.contains(k)) << k.toStdString();
    EXPECT_TRUE(after.contains("RECORD_LENGTH=60"));
    EXPECT_TRUE(after.contains("MESSAGE3_PERIOD=42"));

    // And a third run writes the same bytes again.
    const QByteArray second = read(settings::kSettingsFile);
    start();
    quit();
    EXPECT_EQ(read(settings::kSettingsFile), second);
}

// The lines of the analysis, the keying and the signal sources, none at its default: each is
// applied to its control and written back as read.
TEST_F(StartupTest, AnalysisKeyingAndSourceLinesRoundTrip)
{
    platform::ScopedFakeSerialLines serial;
    serial->add(QStringLiteral("/dev/ttyUSB0"));
    write("mute.wav", "x");
    const QString mute = path("mute.wav");
    const QStringList lines = {
        "DETECT=LPT", "SQUELCHCTSACTIVE=0", "SQUELCHDSRACTIVE=0", "SQUELCHLPT=1", "LEFT_SQUELCH=40",
        "RIGHT_SQUELCH=90", "LEFT_MARKER=80", "RIGHT_MARKER=20", "COM=/dev/ttyUSB0", "PTT=RTS",
        "PTTDTRACTIVE=0", "PTTLPT=LEFT", "PTTLPT=RIGHT", "TXDELAY=200", "RXDELAY=400", "TONE=ON (AUDIO)",
        "F_TONE=1500", "F_TONE_MIN=10", "F_TONE_MAX=50", "F_TONE_FILTER=45", "F_TONE_CALIBRATION=-20",
        "F_TONE_S/N_RATIO=9", "DTMF=ON", "DTMFD=ON", "F_DTMF_FILTER=65", "F_DTMF_CALIBRATION=30",
        "F_DTMF_S/N_RATIO=15", "CDMUTE=1", "MSGMUTE=1", "REPEATMUTE=10", "MUTE_PATH=" + mute, "MSGUNMUTE=1",
        "DELAYUNMUTE=30",
    };
    writeSettings(lines);
    auto& f = start();
    EXPECT_TRUE(f.MenuDetectionLPT->isChecked());
    EXPECT_EQ(f.LabelEtatDetection->text(), "DETECT=RADIO LPT");
    EXPECT_TRUE(f.MenuSquelchCTSActiveLow->isChecked() && f.MenusquelchDSRactiveLow->isChecked());
    EXPECT_EQ(f.LptSquelchRight, 64);
    EXPECT_EQ(f.LptSquelchLeft, 32);
    EXPECT_EQ(f.SliderLeft, 40);
    EXPECT_EQ(f.SliderRight, 90);
    EXPECT_EQ(f.MarkerLeft, 80);
    EXPECT_EQ(f.MarkerRight, 20);
    f.ImageMarkerLeftClick();
    EXPECT_EQ(f.TrackBarLeft->value(), 80);
    f.TrackBarLeft->setValue(40);
    EXPECT_TRUE(serial->at(QStringLiteral("/dev/ttyUSB0")).open);
    EXPECT_TRUE(f.RadioButtonRTS->isChecked());
    EXPECT_TRUE(f.CheckBoxDTRactiveLow->isChecked());
    EXPECT_TRUE(f.CheckBoxPTTLPTleft->isChecked() && f.CheckBoxPTTLPTright->isChecked());
    EXPECT_EQ(f.TxDelayMs, 200);
    EXPECT_TRUE(f.MenuTXDelay200->isChecked());
    EXPECT_EQ(f.RxDelayMs, 400);
    EXPECT_TRUE(f.MenuRXDelay400->isChecked());
    EXPECT_EQ(f.ToneFrequencyText, "1500");
    EXPECT_EQ(f.EditMinTone->text(), "1");
    EXPECT_EQ(f.EditMaxTone->text(), "5");
    EXPECT_DOUBLE_EQ(f.ToneCalibration, 0.98);
    EXPECT_DOUBLE_EQ(f.DtmfCalibration, 1.03);
    EXPECT_EQ(f.SpinEditMuteMessage->value(), 10);
    EXPECT_EQ(f.EditMuteFichier->text(), mute);
    quit();

    QStringList after = settingsLines();
    for (const auto& l : lines)
        EXPECT_TRUE(after.contains(l)) << l.toStdString();
    // And the defaults come back when the controls are at them again.
    writeSettings({"TXDELAY=100", "RXDELAY=100", "LEFT_MARKER=64", "DETECT=AUDIO"});
    start();
    quit();
    after = settingsLines();
    for (const char* l : {"TXDELAY=100", "RXDELAY=100", "LEFT_MARKER=64", "RIGHT_MARKER=64", "DETECT=AUDIO", "COM=NO"})
        EXPECT_TRUE(after.contains(QString::fromLatin1(l))) << l;

    // A listed port that will not open at start (another program holds it) is reported and
    // stays in the file.
    writeSettings({"COM=/dev/ttyUSB0"});
    serial->at(QStringLiteral("/dev/ttyUSB0")).open = true;
    dialogs->boxes.clear();
    start();
    EXPECT_FALSE(form->ComPortOpen());
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, " Port COM Error ");
    quit();
    EXPECT_TRUE(settingsLines().contains("COM=/dev/ttyUSB0"));
}

TEST_F(StartupTest, BadLinesAreIgnoredAndNumbersKeptInRange)
{
    struct Case {
        QStringList in;
        QString expect;  // the line of that key the next save writes
    };
    const Case cases[] = {
        {{"RECORD_LENGTH=abc"}, "RECORD_LENGTH=30"},
        {{"record_length=60"}, "RECORD_LENGTH=30"},
        {{"RECORD_LENGTH =60"}, "RECORD_LENGTH=30"},
        {{"RECORD_LENGTH=60 "}, "RECORD_LENGTH=30"},
        {{"=RECORD_LENGTH=60", "no equals sign"}, "RECORD_LENGTH=30"},
        {{"RECORD_LENGTH=500"}, "RECORD_LENGTH=120"},
        {{"MAX_RECORD=180", "RECORD_LENGTH=150"}, "RECORD_LENGTH=150"},
        {{"MAX_RECORD=150"}, "MAX_RECORD=120"},
        {{"RECORD_DELAY=20"}, "RECORD_DELAY=100"},
        {{"AUTO=on"}, "AUTO=OFF"},
        {{"K_LOOP=x"}, "K_LOOP=0"},
        {{"IDENT_LOOP=x"}, "IDENT_LOOP=60"},
        {{"IDENT_LOOP=999"}, "IDENT_LOOP=300"},
        {{"LEFT_SQUELCH=-5"}, "LEFT_SQUELCH=0"},
        {{"MESSAGE5_PERIOD=abc"}, "MESSAGE5_PERIOD=5"},
        {{"MESSAGE2_LOOP=on"}, "MESSAGE2_LOOP=OFF"},
        {{"VERSTART=yes"}, "VERSTART=0"},
        {{"FORMTOP=40"}, "FORMTOP=40"},
        {{"FORMTOP=40", "FORMTOP=50"}, "FORMTOP=50"},
        {{"PTTACTIVE=0"}, "PTTDTRACTIVE=0"},
        {{"PTTACTIVE=0"}, "PTTRTSACTIVE=0"},
        {{"TONE=OFF"}, "TONE=OFF"},
        {{"TRUNCATE_LENGTH=250"}, "TRUNCATE_LENGTH=200"},
        {{"TRUNCATE_LENGTH=5000"}, "TRUNCATE_LENGTH=0"},
        {{"TXDELAY=250"}, "TXDELAY=300"},
        {{"RXDELAY=600"}, "RXDELAY=100"},
        {{"REPEATMUTE=7"}, "REPEATMUTE=0"},
        {{"DETECT=radio"}, "DETECT=AUDIO"},
        {{"LEFT_MARKER=200"}, "LEFT_MARKER=128"},
    };
    for (const auto& c : cases) {
        writeSettings(c.in);
        start();
        quit();
        const QString key = c.expect.left(c.expect.indexOf('=') + 1);
        const QStringList lines = settingsLines().filter(QRegularExpression("^" + QRegularExpression::escape(key)));
        EXPECT_EQ(lines, QStringList{c.expect}) << c.in.join(" | ").toStdString();
        // Everything else is the defaults.
        EXPECT_EQ(settingsLines().size(), static_cast<int>(settings::defaultFile().size()) + (c.expect.startsWith("PTT") ? 2 : 0));
    }
}

TEST_F(StartupTest, TheMainWindowComesUpWhollyOnTheScreenAndItsPlaceIsSavedSo)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* left;
        const char* top;
        std::optional<QPoint> kept;
    } cases[] = {
        {"40", "30", QPoint(40, 30)},
        {"-100000", "99999999", std::nullopt},
        {"2147483647", "-2147483648", std::nullopt},
        {"-12", "0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + ", " + c.top);
        writeSettings({QStringLiteral("FORMLEFT=") + c.left, QStringLiteral("FORMTOP=") + c.top});
        const QRect placed = start().geometry();
        EXPECT_EQ(placed.size(), QSize(620, 500));
        EXPECT_TRUE(area.contains(placed)) << "no pixel of the inside off the screen";
        if (c.kept)
            EXPECT_EQ(placed.topLeft(), *c.kept);
        quit();
        EXPECT_EQ(settingsLines().filter(QRegularExpression(QStringLiteral("^FORM(LEFT|TOP)="))),
                  (QStringList{QStringLiteral("FORMTOP=%1").arg(placed.y()), QStringLiteral("FORMLEFT=%1").arg(placed.x())}));
    }
}

TEST_F(StartupTest, AFileFromTheWindowsOriginalReadsAsItsUtf8Twin)
{
    const QByteArray row1252 = "DTMF_CODE=12 : action 07= R\xe9veil \x80";
    const QByteArray rowUtf8 = "DTMF_CODE=12 : action 07= R\xc3\xa9veil \xe2\x82\xac";
    auto run = [&](const QByteArray& row) {
        write(settings::kSettingsFile, QByteArray::fromStdString(settings::headerLine()) + "\r\n" + row + "\n");
        start();
        quit();
        return read(settings::kSettingsFile);
    };
    const QByteArray from1252 = run(row1252);
    EXPECT_EQ(from1252, run(rowUtf8));
    EXPECT_TRUE(from1252.contains(rowUtf8 + "\r\n"));
}

TEST_F(StartupTest, ValuesThatCannotBeAppliedNowAreReportedAndWrittenBack)
{
    writeSettings({"MESSAGE1_PATH=/no/such/drive/hello.wav", "ISOUND=7"});
    auto& f = start();
    EXPECT_TRUE(f.MessagePath[1].isEmpty());
    EXPECT_TRUE(f.RadioButtonCarteMoi->isChecked());
    EXPECT_EQ(f.ComboBoxChoixIn->currentIndex(), -1);
    EXPECT_TRUE(f.PanelLastError->text().contains(" MESSAGE1_PATH error /")) << f.PanelLastError->text().toStdString();
    EXPECT_TRUE(f.PanelLastError->text().contains(" ISOUND error /")) << f.PanelLastError->text().toStdString();
    quit();
    EXPECT_TRUE(settingsLines().contains("MESSAGE1_PATH=/no/such/drive/hello.wav"));
    EXPECT_TRUE(settingsLines().contains("ISOUND=7"));

    // A file chosen afterwards replaces it.
    write("hello.wav", "RIFF");
    writeSettings({"MESSAGE1_PATH=/no/such/drive/hello.wav"});
    start();
    form->MessagePath[1] = path("hello.wav");
    quit();
    EXPECT_TRUE(settingsLines().contains("MESSAGE1_PATH=" + path("hello.wav"))) << settingsLines().filter("MESSAGE1").join("|").toStdString();
}

TEST_F(StartupTest, AnEmptySettingsFileIsNeverRewritten)
{
    write(settings::kSettingsFile, "");
    auto& f = start();
    EXPECT_FALSE(f.SettingsApplied);
    EXPECT_EQ(f.AudioMode, AudioCapturing);
    quit();
    EXPECT_TRUE(read(settings::kSettingsFile).isEmpty());
}

TEST_F(StartupTest, ACompleteSaveLeftBeforeItsRenameIsTakenAtStart)
{
    writeSettings({"RECORD_LENGTH=40"});
    auto lines = settings::defaultFile();
    for (auto& l : lines)
        if (l == "RECORD_LENGTH=30")
            l = "RECORD_LENGTH=90";
    write(settings::kSettingsTemp, QByteArray::fromStdString(settings::joinLines(lines)));
    start();
    EXPECT_EQ(form->UpDownDureeRecord->position(), 90);
    quit();

    // A save cut short is not taken.
    write(settings::kSettingsTemp, QByteArray::fromStdString(settings::headerLine()) + "\r\nRECORD_LENGTH=100\r\n");
    start();
    EXPECT_EQ(form->UpDownDureeRecord->position(), 90);
}

TEST_F(StartupTest, ASaveThatCannotWriteLeavesTheOldFileAndSaysSo)
{
    auto& f = start();
    quit();
    const QByteArray before = read(settings::kSettingsFile);
    start();
    // A folder where the temporary file should go makes the write fail.
    QDir(dir.path()).mkdir(settings::kSettingsTemp);
    form->UpDownDureeRecord->setPosition(50);
    form->save_configuration();
    EXPECT_EQ(form->PanelLastError->text(), " Can't create Unifreq.ini file ");
    EXPECT_EQ(dialogs->beeps, 1);
    EXPECT_EQ(read(settings::kSettingsFile), before);
    EXPECT_TRUE(form->MemoLog->toPlainText().endsWith(" Can't create Unifreq.ini file"));
    (void)f;
}

// A disk that fills during the save at the end: the log says so before "Quit", as the panel
// goes with the program.
TEST_F(StartupTest, EveryWayOutLogsASaveThatCouldNotBeWrittenBeforeQuit)
{
    const std::pair<const char*, std::function<void(TForm1&)>> ways[] = {
        {"quit", [](TForm1& f) { f.MenuQuitterClick(); }},
        {"session end", [](TForm1& f) { f.SessionEnd(); }},
        {"window closed", [](TForm1& f) { EXPECT_TRUE(f.FormClose()); }},
    };
    for (const auto& [name, end] : ways) {
        SCOPED_TRACE(name);
        writeSettings({QStringLiteral("RECORD_LENGTH=40")});
        const QByteArray before = read(settings::kSettingsFile);
        TForm1& f = start();
        f.UpDownDureeRecord->setPosition(50);
        // Files stop growing beyond a log's size, short of a settings file's.
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 1024;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        end(f);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(read(settings::kSettingsFile), before);
        EXPECT_FALSE(QFile::exists(path(settings::kSettingsTemp)));
        const QStringList log = ReadTextLines(path(settings::kLogFile)).value_or(QStringList{});
        ASSERT_GE(log.size(), 3);
        EXPECT_TRUE(log[log.size() - 2].endsWith(" Can't create Unifreq.ini file")) << log.join('|').toStdString();
        EXPECT_TRUE(log.last().endsWith(" Quit"));
        form.reset();
    }
}

TEST_F(StartupTest, SigtermRunsTheClosePath)
{
    platform::ScopedFakeSerialLines serial;
    const QString port = QStringLiteral("/dev/ttyUSB0");
    serial->add(port);
    auto& f = start();
    f.ApplyComSetting(port);
    f.ButtonTXONClick();  // keyed on the serial lines when the service manager stops the program
    ASSERT_TRUE(serial->at(port).dtr && serial->at(port).rts);
    f.Tx.Key(keying::TxSetup{.channelSelector = 4, .tcpLeft = true});  // the TCP/IP path keyed, on no side
    f.TimerRPT.setInterval(1000);
    f.TimerRPT.start();
    f.UpDownDureeRecord->setPosition(70);
    InstallSessionEndSignals(f);
    std::raise(SIGTERM);
    for (int i = 0; i < 200 && !f.ClosePathDone; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    RemoveSessionEndSignals();
    ASSERT_TRUE(f.ClosePathDone);
    EXPECT_TRUE(f.TerminateRequested);
    EXPECT_TRUE(f.ShuttingDown);
    EXPECT_FALSE(f.Tx.ServerPttOn());
    EXPECT_FALSE(serial->at(port).dtr) << "the transmitter is released";
    EXPECT_FALSE(serial->at(port).rts);
    EXPECT_FALSE(f.Tx.ComPttOn());
    EXPECT_FALSE(f.TimerRPT.running());
    EXPECT_EQ(f.AudioMode, AudioIdle);
    EXPECT_TRUE(f.MemoLog->toPlainText().endsWith(" Quit"));
    EXPECT_TRUE(settingsLines().contains("RECORD_LENGTH=70"));
    form.reset();  // before the fake port goes
}

TEST_F(StartupTest, QuitAndCloseWaitWhileAFilePlays)
{
    auto& f = start();
    f.FilePlaying = true;
    f.MenuQuitterClick();
    EXPECT_FALSE(f.close());
    EXPECT_FALSE(f.ClosePathDone);
    EXPECT_FALSE(QFile::exists(path(settings::kSettingsFile)));
    f.FilePlaying = false;
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(f.ClosePathDone);
    // A second save in the run replaces the read-only file.
    const QStringList log = f.MemoLog->toPlainText().split('\n');
    EXPECT_TRUE(log.last().endsWith(" Quit"));
    f.UpDownDureeRecord->setPosition(80);
    f.save_configuration();
    EXPECT_TRUE(settingsLines().contains("RECORD_LENGTH=80"));
}

TEST_F(StartupTest, AChangeOfSoundCardRunsTheStartUpAgainFromTheFileItSaved)
{
    write("msg2.wav", "RIFF");
    auto& f = start();
    f.MessagePath[2] = path("msg2.wav");
    f.MessagePeriod[2] = 30;
    f.MessageLoop[2] = true;
    f.RestartAudio();
    EXPECT_EQ(f.MessagePath[2], path("msg2.wav"));
    EXPECT_EQ(f.MessagePeriod[2], 30);
    EXPECT_TRUE(f.MessageLoop[2]);
    EXPECT_EQ(f.MemoLog->toPlainText().count(" Start"), 2);
    EXPECT_FALSE(f.ShuttingDown);
}

TEST_F(StartupTest, TheMaximumRecordLineSizesTheRecordBufferAtStart)
{
    struct Case {
        QStringList in;
        int size;
        int max;
        QAction* TForm1::*item;
    };
    const Case cases[] = {
        {{}, 11000000, 120, &TForm1::MenuMaxRecord120s},
        {{"MAX_RECORD=120"}, 11025000, 120, &TForm1::MenuMaxRecord120s},
        {{"MAX_RECORD=180"}, 16317000, 180, &TForm1::MenuMaxRecord180s},
        {{"MAX_RECORD=240"}, 21609000, 240, &TForm1::MenuMaxRecord240s},
        {{"MAX_RECORD=300"}, 26901000, 300, &TForm1::MenuMaxRecord300s},
        {{"MAX_RECORD=150"}, 11025000, 120, &TForm1::MenuMaxRecord120s},
        {{"MAX_RECORD=900"}, 11000000, 900, &TForm1::MenumaxRecord900s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.join(' ').toStdString());
        writeSettings(c.in);
        TForm1& f = start();
        EXPECT_EQ(f.RecordBufferSize, c.size);
        EXPECT_EQ(f.RecordBuffer.size(), static_cast<std::size_t>(c.size));
        EXPECT_EQ(f.UpDownDureeRecord->max(), c.max);
        EXPECT_EQ(f.LabelDureeMaxRecord->text(), QStringLiteral("Maximum %1 s.").arg(c.max));
        EXPECT_TRUE((f.*c.item)->isChecked());
        form.reset();
    }
}

TEST_F(StartupTest, AMessagePeriodIsKeptAsReadAndTimesWithinTheUpDownsRange)
{
    writeSettings({"MESSAGE5_PERIOD=2147484", "PING=ON"});
    auto& f = start();
    EXPECT_EQ(f.MessagePeriod[5], 2147484);
    ASSERT_TRUE(f.CheckBoxPing->isChecked());
    f.RestartClosingDelay();  // the ping rides on the closing delay
    EXPECT_EQ(f.TimerLoopMessage.interval(), 99000) << "no overflow into a negative or tiny interval";
    f.TimerLoopMessage.stop();
    f.TimerRPT.stop();
    quit();
    EXPECT_TRUE(settingsLines().contains("MESSAGE5_PERIOD=2147484"));
}

TEST_F(StartupTest, ThePanelNamesOnlyWhatFinallyFailed)
{
    // The first address is not this machine's, the second one is: the server starts on it.
    writeSettings({"TCPIP_PORT=0", "IP_CHECKED=192.0.2.7", "IP_CHECKED=127.0.0.1"});
    auto& f = start();
    EXPECT_EQ(f.FormTCPIP->ServerAddressIndex, 0);
    EXPECT_FALSE(f.PanelLastError->text().contains("IP_CHECKED")) << f.PanelLastError->text().toStdString();
    quit();
    EXPECT_FALSE(settingsLines().contains("IP_CHECKED=192.0.2.7"));
}

TEST_F(StartupTest, APlanWithoutADayOrAnHourKeepsItsMinusOne)
{
    writeSettings({"CBPLAN2=1", "DPLAN2=-1", "HPLAN2=-1", "MPLAN2=-1", "DPLAN3=9", "HPLAN3=7"});
    auto& f = start();
    const TFormPlan& plan = *f.FormPlan[2];
    EXPECT_EQ(plan.ComboBoxJour->currentIndex(), -1) << "no day chosen, not every day";
    EXPECT_EQ(plan.ComboBoxHeure->currentIndex(), -1) << "no hour chosen, not 00";
    EXPECT_EQ(plan.ComboBoxMin->currentIndex(), -1);
    EXPECT_EQ(f.FormPlan[3]->ComboBoxJour->currentIndex(), 7) << "other values keep their clamp";
    EXPECT_EQ(f.FormPlan[3]->ComboBoxHeure->currentIndex(), 7);
    quit();
    const QStringList lines = settingsLines();
    for (const char* l : {"DPLAN2=-1", "HPLAN2=-1", "MPLAN2=-1"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(l))) << l;
}
