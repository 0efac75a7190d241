// Repeater state, AUTO, the operating modes, the lockout and saving a recording.
#include "tests/core/OverFixture.h"

#include <cerrno>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using Handler = void (TForm1::*)();

TEST_F(OverFixture, ModeChangesFollowTheFamilyRuleInAuto)
{
    struct Case {
        const char* name;
        Handler from;
        bool autoOn;
        Handler to;
        bool accepted;
        const char* label;  // the mode line after the change
        bool repeat;
    };
    const Case cases[] = {
        {"manual single to repeater", &TForm1::MenuUnifreqReplayClick, false, &TForm1::MenuDuplexRepeaterClick, true, "MODE=DUP/RPT", true},
        {"manual single to mixed left", &TForm1::MenuUnifreqWaitClick, false, &TForm1::MenuPrioriteGaucheClick, true, "MODE=DUP/RPT+TRSP", true},
        {"manual repeater to transponder", &TForm1::MenuDuplexRepeaterClick, false, &TForm1::MenuDuplexTransponderClick, true, "MODE=DUP/TRSP", false},
        {"auto replay to wait", &TForm1::MenuUnifreqReplayClick, true, &TForm1::MenuUnifreqWaitClick, true, "MODE=UNIFREQ", false},
        {"auto single to repeater", &TForm1::MenuUnifreqReplayClick, true, &TForm1::MenuDuplexRepeaterClick, false, "MODE=UNIFREQ", false},
        {"auto transponder to mixed right", &TForm1::MenuDuplexTransponderClick, true, &TForm1::MenuprioriteDroitClick, true, "MODE=DUP/TRSP+RPT", true},
        {"auto mixed to single", &TForm1::MenuPrioriteGaucheClick, true, &TForm1::MenuUnifreqReplayClick, false, "MODE=DUP/RPT+TRSP", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (form->SpeedButtonAuto->isChecked())
            form->SpeedButtonAutoClick();
        (form.get()->*c.from)();
        if (c.autoOn)
            form->SpeedButtonAutoClick();
        const int beeps = dialogs->beeps;
        form->PanelLastError->clear();
        (form.get()->*c.to)();
        EXPECT_EQ(form->LabelMode_Unifreq_Duplex->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(form->RepeatMode, c.repeat);
        EXPECT_EQ(dialogs->beeps - beeps, c.accepted ? 0 : 1);
        EXPECT_EQ(form->PanelLastError->text(),
                  c.accepted ? QString() : QStringLiteral("Err : Return to Manual before changing mode"));
        // Exactly one mode and its family stay ticked.
        int ticked = 0;
        for (QAction* a : {form->MenuUnifreqReplay, form->MenuUnifreqWait, form->MenuDuplexTransponder,
                           form->MenuDuplexRepeater, form->MenuPrioriteGauche, form->MenuprioriteDroit})
            ticked += a->isChecked();
        EXPECT_EQ(ticked, 1);
        EXPECT_NE(form->MenuUnifreq->isChecked(), form->MenuDuplex->isChecked());
        const bool mixed = form->MenuPrioriteGauche->isChecked() || form->MenuprioriteDroit->isChecked();
        EXPECT_EQ(form->MenuDuplexRepeTrans->isChecked(), mixed);
        EXPECT_EQ(form->LabelDureeRecord->text(),
                  form->MenuUnifreq->isChecked() ? QStringLiteral("Recording length") : QStringLiteral("TimerOut length"));
    }
}

TEST_F(OverFixture, ModeShortcutsAndLeavingTheLongestMaximum)
{
    EXPECT_EQ(form->MenuUnifreqReplay->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    EXPECT_EQ(form->MenuUnifreqWait->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_EQ(form->MenuDuplexTransponder->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(form->MenuDuplexRepeater->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(form->MenuPrioriteGauche->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(form->MenuprioriteDroit->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(form->MenuAuto->shortcut(), QKeySequence(Qt::Key_F3));

    // A menu click runs the handler once: the mode is ticked, not toggled back.
    form->MenuDuplexRepeater->trigger();
    EXPECT_TRUE(form->MenuDuplexRepeater->isChecked());
    EXPECT_TRUE(form->MenumaxRecord900s->isEnabled());
    form->MenumaxRecord900sClick();
    form->MenuUnifreqReplay->trigger();
    EXPECT_TRUE(form->MenuMaxRecord300s->isChecked());
    EXPECT_FALSE(form->MenumaxRecord900s->isEnabled());
}

TEST_F(OverFixture, AutoOnAndOff)
{
    EXPECT_EQ(form->LabelEtatMode->text(), QStringLiteral("AUTO=OFF"));
    EXPECT_FALSE(form->LabelEtatMode->isEnabled());
    form->SpeedButtonAuto->click();
    clock->runDue();
    EXPECT_EQ(form->LabelEtatMode->text(), QStringLiteral("AUTO=ON"));
    EXPECT_TRUE(form->LabelEtatMode->isEnabled());
    EXPECT_TRUE(form->SpeedButtonAuto->isChecked());
    EXPECT_EQ(form->SpeedButtonAuto->toolTip(), QStringLiteral("Click to return to MANUAL mode"));
    EXPECT_TRUE(form->RepeaterOpen);
    EXPECT_EQ(form->ActivityState, 2);
    EXPECT_FALSE(form->MonitorOnly);
    EXPECT_EQ(form->AudioMode, AudioCapturing);
    EXPECT_FALSE(form->ButtonStartRecord->isEnabled());
    EXPECT_FALSE(form->ButtonStartRelecture->isEnabled());

    form->MenuAuto->trigger();  // F3
    clock->runDue();
    EXPECT_EQ(form->LabelEtatMode->text(), QStringLiteral("AUTO=OFF"));
    EXPECT_FALSE(form->SpeedButtonAuto->isChecked());
    EXPECT_EQ(form->SpeedButtonAuto->toolTip(), QStringLiteral("Click to enter AUTO mode"));
    EXPECT_TRUE(form->MonitorOnly) << "capture was running: it listens";
    EXPECT_EQ(form->AudioMode, AudioCapturing);
    EXPECT_TRUE(form->ButtonStartRecord->isEnabled());
    EXPECT_TRUE(form->RepeaterOpen);

    // With the opening tone the repeater waits closed.
    form->CheckBoxTone->setChecked(true);
    form->SpeedButtonAutoClick();
    clock->runDue();
    EXPECT_FALSE(form->RepeaterOpen);
    EXPECT_EQ(form->ActivityState, 6);
}

TEST_F(OverFixture, TimeOutInRepeaterModeLocksOutWhileTheChannelStaysBusy)
{
    form->MenuDuplexRepeaterClick();
    form->CheckBoxTone->setChecked(true);
    form->CheckBoxStandby->setChecked(true);
    form->EditStandbyFichier->setText(QStringLiteral("timeout.wav"));
    form->SpinEditWaitOut->setValue(1);
    ASSERT_EQ(form->TimerWaitOut.interval(), 60000);
    form->UpDownDureeRecord->setPosition(10);
    setAutoOn();
    ASSERT_FALSE(form->RepeaterOpen);

    QTest::mouseClick(form->ImageRPTOff, Qt::LeftButton);
    EXPECT_TRUE(form->RepeaterOpen);
    EXPECT_EQ(form->LabelCountRpt->text(), QStringLiteral("#1"));
    QTest::mouseClick(form->ImageRPTOff, Qt::LeftButton);
    EXPECT_EQ(form->LabelCountRpt->text(), QStringLiteral("#1")) << "an open repeater does not open again";

    blocks(1, 2);
    ASSERT_TRUE(form->TimerRecord.running()) << "the time-out option starts the record timer";
    blocks(50, 2);  // the over reaches its 10 s: a time-out
    EXPECT_FALSE(form->RepeaterOpen);
    EXPECT_EQ(form->FileToPlay, QStringLiteral("timeout.wav")) << "the time-out message, not the closing one";
    EXPECT_FALSE(form->ImageRPTOut->isHidden());
    EXPECT_EQ(form->ActivityState, 10);
    EXPECT_TRUE(form->TimerWaitOut.running());

    // During the lockout an accepted tone does not open the repeater.
    blocks(5, 2);
    EXPECT_FALSE(form->RepeaterOpen);

    // The channel is still loud when the minute ends: another minute.
    std::vector<std::uint8_t> loud(static_cast<std::size_t>(300) * kCaptureBlockBytes, 250);
    card->feed(loud);
    blocks(300, 0);  // 61 s after the time-out
    EXPECT_FALSE(form->ImageRPTOut->isHidden());
    EXPECT_EQ(form->ActivityState, 10);
    EXPECT_TRUE(form->TimerWaitOut.running());
    blocks(300, 0);  // quiet through the second minute
    EXPECT_TRUE(form->ImageRPTOut->isHidden());
    EXPECT_EQ(form->ActivityState, 6);
    EXPECT_FALSE(form->TimerWaitOut.running());
}

TEST_F(OverFixture, LockoutOfZeroMinutesLastsOneSecond)
{
    EXPECT_EQ(form->TimerWaitOut.interval(), 1000) << "the design 0, never changed, also gives 1 s";
    form->SpinEditWaitOut->setValue(3);
    EXPECT_EQ(form->TimerWaitOut.interval(), 180000);
    form->SpinEditWaitOut->setValue(0);
    EXPECT_EQ(form->TimerWaitOut.interval(), 1000);
}

TEST_F(OverFixture, ClickOnTheOpenImageClosesWithoutTimeOut)
{
    form->MenuDuplexRepeaterClick();
    form->CheckBoxTone->setChecked(true);
    form->CheckBoxStandby->setChecked(true);
    form->EditStandbyFichier->setText(QStringLiteral("timeout.wav"));
    setAutoOn();
    form->ImageRPTOffClick();
    blocks(2, 1);  // an over is in progress
    ASSERT_FALSE(form->ImageRecordOn->isHidden());
    QTest::mouseClick(form->ImageRPTOn, Qt::LeftButton);
    EXPECT_FALSE(form->RepeaterOpen);
    EXPECT_FALSE(form->ClosedDuringOver);
    EXPECT_FALSE(form->CloseWithoutTimeout);
    EXPECT_NE(form->FileToPlay, QStringLiteral("timeout.wav"));
    EXPECT_EQ(form->ActivityState, 6);

    // In manual mode the same click leaves the repeater open.
    form->SpeedButtonAutoClick();
    form->ImageRPTOnClick();
    EXPECT_TRUE(form->RepeaterOpen);
}

TEST_F(OverFixture, InhibitAndTxSafeItems)
{
    form->MenuInhibGauche->trigger();
    EXPECT_TRUE(form->MenuInhibGauche->isChecked());
    EXPECT_FALSE(form->ImageInhibGauche->isHidden());
    form->MenuInhibGaucheClick();
    EXPECT_FALSE(form->MenuInhibGauche->isChecked());
    EXPECT_TRUE(form->ImageInhibGauche->isHidden());

    form->MenuTXSafeOFF->trigger();
    EXPECT_EQ(form->LabelTXmaxi->text(), QStringLiteral("TX SAFE=OFF"));
    EXPECT_FALSE(form->LabelTXmaxi->isEnabled());
    EXPECT_FALSE(form->MenuTXSAFEON->isChecked());
    form->MenuTXSAFEONClick();
    EXPECT_EQ(form->LabelTXmaxi->text(), QStringLiteral("TX SAFE=ON"));
    EXPECT_TRUE(form->MenuTXSAFEON->isChecked());

    form->MenuPriorite->trigger();
    EXPECT_FALSE(form->MenuPriorite->isChecked());
}

TEST_F(OverFixture, SavingARecordingRefusesThenWritesTheFile)
{
    // Nothing recorded yet.
    form->MenuSaveRecord->trigger();
    EXPECT_EQ(form->PanelLastError->text(), QStringLiteral("Err : Nothing to save !"));
    EXPECT_TRUE(form->PanelSaveRecord->isHidden());

    for (int i = 0; i < 3 * kBytesPerSecond; ++i)
        form->RecordBuffer[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 256);
    form->RecordingLength = 3 * kBytesPerSecond;
    form->ReplayLength = 3 * kBytesPerSecond;
    form->SpeedButtonAutoClick();
    clock->runDue();
    form->MenuSaveRecord->trigger();
    EXPECT_EQ(form->PanelLastError->text(), QStringLiteral("Err : Quit the Auto mode before saving"));
    form->SpeedButtonAutoClick();
    form->ButtonEnregistrerClick();  // capture ready to record
    clock->runDue();
    form->MenuSaveRecord->trigger();
    EXPECT_EQ(form->PanelLastError->text(), QStringLiteral("Err : Stop Record/Replay or return to Manual to save"));
    form->ButtonMonitorClick();
    clock->runDue();

    form->PanelLastError->clear();
    form->MenuSaveRecord->trigger();
    EXPECT_FALSE(form->PanelSaveRecord->isHidden());
    EXPECT_EQ(form->LabelValeurTailleFichier->text(), QStringLiteral("264 600  bytes"));
    form->RadioButtonMono8R->setChecked(true);
    form->ComboBoxFrequence->setCurrentText(QStringLiteral("11025"));
    EXPECT_EQ(form->LabelValeurTailleFichier->text(), QStringLiteral("33 074  bytes"));
    form->ComboBoxFrequence->setCurrentText(QStringLiteral("12345"));
    EXPECT_EQ(form->ComboBoxFrequence->currentText(), QStringLiteral("11025")) << "an unknown rate is put back";

    // Cancelling the file dialog writes nothing and hides the panel.
    form->BitBtnYesRecord->click();
    EXPECT_TRUE(form->PanelSaveRecord->isHidden());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("take"));
    dialogs->fileNames.push_back(path);
    form->MenuSaveRecordClick();
    form->BitBtnYesRecord->click();
    EXPECT_TRUE(form->PanelSaveRecord->isHidden());
    EXPECT_EQ(form->ActivityState, 8);
    QFile f(path + QStringLiteral(".wav"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 44 + 33074);
    EXPECT_EQ(bytes.left(4), QByteArray("RIFF"));
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[22]), 1);  // mono
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[24]) | static_cast<std::uint8_t>(bytes[25]) << 8, 11025);
    for (int i : {0, 1, 100, 33073})
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[44 + i]), form->RecordBuffer[static_cast<std::size_t>(8 * i + 1)]);
}

TEST_F(OverFixture, ClosingDelayNeverInterruptsAnAnnouncement)
{
    form->CheckBoxTone->setChecked(true);
    setAutoOn();
    form->ImageRPTOffClick();
    ASSERT_TRUE(form->RepeaterOpen);
    form->FilePlaying = true;
    form->TimerRPTTimer();
    EXPECT_TRUE(form->RepeaterOpen);
    EXPECT_TRUE(form->TimerRPT.running()) << "one more closing delay";
    form->FilePlaying = false;
    blocks(49, 0);  // the channels are quiet
    EXPECT_TRUE(form->RepeaterOpen);
    blocks(1, 0);
    EXPECT_FALSE(form->RepeaterOpen);
    EXPECT_EQ(form->ActivityState, 6);
}

TEST_F(OverFixture, ModeKeysReachTheModesThroughTheMenu)
{
    struct Case {
        const char* keys;
        QAction* TForm1::*item;
        const char* label;
    };
    const Case cases[] = {
        {"Ctrl+P", &TForm1::MenuDuplexRepeater, "MODE=DUP/RPT"},
        {"Ctrl+N", &TForm1::MenuDuplexTransponder, "MODE=DUP/TRSP"},
        {"Ctrl+C", &TForm1::MenuPrioriteGauche, "MODE=DUP/RPT+TRSP"},
        {"Ctrl+O", &TForm1::MenuprioriteDroit, "MODE=DUP/TRSP+RPT"},
        {"Ctrl+L", &TForm1::MenuUnifreqWait, "MODE=UNIFREQ"},
        {"Ctrl+I", &TForm1::MenuUnifreqReplay, "MODE=UNIFREQ"},
    };
    auto ticks = [this] {
        std::string s;
        for (QAction* a : {form->MenuUnifreq, form->MenuUnifreqReplay, form->MenuUnifreqWait, form->MenuDuplex,
                           form->MenuDuplexTransponder, form->MenuDuplexRepeater, form->MenuDuplexRepeTrans,
                           form->MenuPrioriteGauche, form->MenuprioriteDroit})
            s += a->isChecked() ? '1' : '0';
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_TRUE(form->DispatchShortcut(QKeySequence(QString::fromLatin1(c.keys))));
        EXPECT_TRUE((form.get()->*c.item)->isChecked());
        EXPECT_EQ(form->LabelMode_Unifreq_Duplex->text(), QString::fromLatin1(c.label));
    }

    // In AUTO a key across the families is refused and every tick stays as it was; one within
    // the family is taken.
    setAutoOn();
    const std::string before = ticks();
    const int beeps = dialogs->beeps;
    for (const char* keys : {"Ctrl+P", "Ctrl+N", "Ctrl+C", "Ctrl+O"}) {
        SCOPED_TRACE(keys);
        form->PanelLastError->clear();
        ASSERT_TRUE(form->DispatchShortcut(QKeySequence(QString::fromLatin1(keys))));
        EXPECT_EQ(form->PanelLastError->text(), QStringLiteral("Err : Return to Manual before changing mode"));
        EXPECT_EQ(ticks(), before);
        EXPECT_EQ(form->LabelMode_Unifreq_Duplex->text(), QStringLiteral("MODE=UNIFREQ"));
    }
    EXPECT_EQ(dialogs->beeps - beeps, 4);
    form->PanelLastError->clear();
    form->DispatchShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_TRUE(form->MenuUnifreqWait->isChecked());
    EXPECT_TRUE(form->MenuUnifreq->isChecked());
    EXPECT_EQ(form->PanelLastError->text(), QString());
}

TEST_F(OverFixture, ASavedRecordingOpensInStandardAudioTools)
{
    const QString soxi = QStandardPaths::findExecutable(QStringLiteral("soxi"));
    const QString aplay = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (soxi.isEmpty() || aplay.isEmpty())
        GTEST_SKIP() << "needs soxi and aplay";
    auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    };

    for (int i = 0; i < 3 * kBytesPerSecond; ++i)
        form->RecordBuffer[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 251);
    form->RecordingLength = form->ReplayLength = 3 * kBytesPerSecond;
    form->ButtonStopRecordClick();
    struct Case {
        QRadioButton* TForm1::*format;
        const char* rate;
        const char* channels;
        const char* samples;  // per channel
    };
    const Case cases[] = {
        {&TForm1::RadioButtonStereo8, "44100", "2", "132300"},
        {&TForm1::RadioButtonMono8L, "22050", "1", "66150"},
        {&TForm1::RadioButtonMono8R, "11025", "1", "33074"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("take.wav"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        (form.get()->*c.format)->setChecked(true);
        form->ComboBoxFrequence->setCurrentText(QString::fromLatin1(c.rate));
        form->MenuSaveRecordClick();
        dialogs->fileNames.push_back(path);  // the same name each time: the file is replaced
        form->BitBtnYesRecord->click();
        ASSERT_EQ(form->PanelLastError->text(), QString());
        EXPECT_EQ(run(soxi, {QStringLiteral("-r"), path}), QLatin1String(c.rate));
        EXPECT_EQ(run(soxi, {QStringLiteral("-c"), path}), QLatin1String(c.channels));
        EXPECT_EQ(run(soxi, {QStringLiteral("-b"), path}), QStringLiteral("8"));
        EXPECT_EQ(run(soxi, {QStringLiteral("-e"), path}), QStringLiteral("Unsigned Integer PCM"));
        EXPECT_EQ(run(soxi, {QStringLiteral("-s"), path}), QLatin1String(c.samples));
        run(aplay, {QStringLiteral("-q"), QStringLiteral("-D"), QStringLiteral("null"), path});
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("take.wav")});
}

TEST_F(OverFixture, AChangeOfSoundCardStopsCaptureWithoutTheEndOfOverStep)
{
    // A stop of capture in a duplex mode plays the courtesy message, unless the restart marked it.
    form->MenuDuplexRepeaterClick();
    form->CheckBoxTransmettre->setChecked(true);
    form->EditFichierTransmettre->setText(waveFile("k.wav"));
    form->ButtonEnregistrerClick();
    clock->runDue();
    blocks(5, 2);
    const int playsBefore = card->stats.outputOpens;
    form->RestartAudio();
    clock->advance(2000);
    EXPECT_EQ(card->stats.outputOpens, playsBefore) << "the stop made by the restart runs no end-of-over step";
    EXPECT_FALSE(form->FilePlaying);
    EXPECT_EQ(form->AudioMode, AudioCapturing);
    EXPECT_FALSE(form->ShuttingDown);
}

TEST_F(OverFixture, SaveErrorsShowTheirCodeAndWriteNothing)
{
    form->RecordingLength = form->ReplayLength = kBytesPerSecond;
    form->ButtonStopRecordClick();
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.wav"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    struct Case {
        QString path;
        QString shown;
    };
    const Case cases[] = {
        // The probe fails for a reason other than a missing file.
        {plain + QStringLiteral("/take.wav"), QStringLiteral("Err %1 :  File Error ").arg(ENOTDIR)},
        // Missing is fine for the probe; the write then fails.
        {dir.filePath(QStringLiteral("no/take.wav")), QStringLiteral("Err %1 :  Writing Erreur ").arg(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        form->MenuSaveRecordClick();
        ASSERT_FALSE(form->PanelSaveRecord->isHidden());
        dialogs->fileNames.push_back(c.path);
        form->BitBtnYesRecord->click();
        EXPECT_EQ(form->PanelLastError->text(), c.shown);
        EXPECT_TRUE(form->PanelSaveRecord->isHidden());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("plain.wav")});
}

// A time-out message the station cannot play, each way it can fail.
enum class Unplayable { Missing, NotAWave, TooLarge, NoOutput };

class TimeOutMessage : public OverFixture, public ::testing::WithParamInterface<Unplayable> {
protected:
    QString file()
    {
        const QString path = files.filePath(QStringLiteral("timeout.wav"));
        wavebytes::Bytes bytes;
        switch (GetParam()) {
        case Unplayable::Missing: return path;
        case Unplayable::NotAWave: bytes = wavebytes::Bytes(400, 'x'); break;
        case Unplayable::TooLarge:
            bytes = wavebytes::riff({wavebytes::chunk("fmt ", wavebytes::fmtBody({})),
                                     wavebytes::chunk("data", wavebytes::Bytes(8, 128), 0x90000000LL)});
            break;
        case Unplayable::NoOutput: return waveFile("timeout.wav");
        }
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }
};

TEST_P(TimeOutMessage, ThatCannotPlayReleasesTheClosedRepeater)
{
    form->MenuDuplexRepeaterClick();
    form->CheckBoxPTTLPTleft->setChecked(true);
    form->CheckBoxTone->setChecked(true);
    form->CheckBoxStandby->setChecked(true);
    form->EditStandbyFichier->setText(file());
    form->UpDownDureeRecord->setPosition(10);
    setAutoOn();
    form->ImageRPTOffClick();
    blocks(2, 2);
    ASSERT_EQ(keyedBits(), 1) << "the over on the left keys the left transmitter";
    if (GetParam() == Unplayable::NoOutput)
        card->failOnce["openOutput"] = platform::AudioAllocated;
    blocks(50, 2);  // the over reaches its 10 s: a time-out
    ASSERT_FALSE(form->RepeaterOpen);
    EXPECT_FALSE(form->FilePlaying);
    blocks(600, 0);  // two minutes later
    EXPECT_EQ(keyedBits(), 0) << "no dead carrier from a closed repeater";
    EXPECT_FALSE(form->ImageTXOff->isHidden());
    EXPECT_EQ(form->AudioMode, AudioCapturing);
    EXPECT_FALSE(form->MonitorOnly);
}

std::string UnplayableName(const ::testing::TestParamInfo<Unplayable>& info)
{
    switch (info.param) {
    case Unplayable::Missing: return "Missing";
    case Unplayable::NotAWave: return "NotAWave";
    case Unplayable::TooLarge: return "TooLarge";
    case Unplayable::NoOutput: return "NoOutput";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Files, TimeOutMessage,
                         ::testing::Values(Unplayable::Missing, Unplayable::NotAWave, Unplayable::TooLarge, Unplayable::NoOutput),
                         UnplayableName);

TEST_F(OverFixture, SavingUnderAnExistingNameAsksAboutTheFileItWrites)
{
    std::fill_n(form->RecordBuffer.begin(), kBytesPerSecond, std::uint8_t{200});
    form->RecordingLength = kBytesPerSecond;
    form->ReplayLength = kBytesPerSecond;
    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("take.wav"));
    {
        QFile old(written);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older take");
    }
    auto readBack = [&] {
        QFile f(written);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // The operator types "take": the name written is "take.wav", and that is the one asked about.
    dialogs->fileNames.push_back(dir.filePath(QStringLiteral("take")));
    dialogs->answers.push_back(platform::Dialogs::No);
    form->MenuSaveRecordClick();
    form->BitBtnYesRecord->click();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_TRUE(dialogs->boxes.back().text.contains(written)) << dialogs->boxes.back().text.toStdString();
    EXPECT_EQ(readBack(), QByteArray("an older take")) << "a No keeps the file";
    EXPECT_TRUE(form->PanelSaveRecord->isHidden());

    dialogs->fileNames.push_back(dir.filePath(QStringLiteral("take")));
    dialogs->answers.push_back(platform::Dialogs::Yes);
    form->MenuSaveRecordClick();
    form->BitBtnYesRecord->click();
    EXPECT_EQ(readBack().left(4), QByteArray("RIFF"));
    EXPECT_EQ(readBack().size(), 44 + kBytesPerSecond);
}
