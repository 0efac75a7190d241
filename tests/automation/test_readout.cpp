// The spoken frequency and S-meter read-out on a station on the virtual card and clock.
#include "tests/automation/ReadoutFiles.h"
#include "tests/core/OverFixture.h"

#include "automation/ReadoutText.h"

namespace {

class Readout : public OverFixture {
protected:
    void SetUp() override
    {
        OverFixture::SetUp();
        readoutfiles::writeAll(programFolder.path());
        form->CheckBoxPTTLPTleft->setChecked(true);
        form->CheckBoxPTTLPTright->setChecked(true);
    }
    // A reply after a request, as the line server hands it over.
    void frequency(const QString& reply)
    {
        form->TimerIPReadFreq.setInterval(1000);
        form->TimerIPReadFreq.stop();
        form->FrequencyReply = reply;
        form->TimerIPReadFreqTimer();
    }
    void smeter(const QString& reply)
    {
        form->TimerIPReadSignal.setInterval(1000);
        form->TimerIPReadSignal.stop();
        form->SmeterReply = reply;
        form->TimerIPReadSignalTimer();
    }
    // The radio-control program as the line server sees it: asked through the menu items, its
    // lines handed over as they arrive.
    static constexpr std::uint64_t kClient = 7;
    void connectClient()
    {
        form->TcpClientConnected = true;
        form->TcpSlotUsed[1] = true;
        form->TcpPeerThreads[1] = kClient;
    }
    void reply(const QString& line) { form->IdTCPServerExecute(kClient, line); }
    QStringList spoken() { return readoutfiles::spoken(card->played, from); }
    void mark()
    {
        from = card->played.size();
        keyings = form->TxKeyCount;
    }
    // Runs the clock until n buffers were played since the mark (or 20 s passed).
    void untilSpoken(int n)
    {
        for (int t = 0; t < 2000 && static_cast<int>(card->played.size() - from) < n; ++t)
            clock->advance(10);
    }
    // Released, capture running again, nothing left of the read-out.
    void expectEndedReleased()
    {
        EXPECT_EQ(keyedBits(), 0);
        EXPECT_TRUE(form->ImageTXOn->isHidden());
        EXPECT_EQ(form->AudioMode, AudioCapturing);
        EXPECT_FALSE(form->ReadoutContinues);
        EXPECT_FALSE(form->FilePlaying);
    }
    std::size_t from = 0;
    int keyings = 0;
};

} // namespace

TEST(ReadoutText, FrequencyRepliesBecomeTheDigitsToSpeak)
{
    struct Case {
        const char* reply;
        bool shape;
        const char* digits;
    };
    const Case cases[] = {
        {"145.500000", true, "145500"},
        {"029.600000", true, "29600"},
        {"007.000000", true, "7000"},
        {"430.012500", true, "4300125"},
        {"000.000001", true, "000001"},
        // Nothing but digits names a file.
        {"1/5.5a0000", true, "1550"},
        {"../.000000", false, ""},
        {"145.5", false, ""},
        {"145.5000000", false, ""},
        {"1455.00000", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const QString reply = QString::fromLatin1(c.reply);
        EXPECT_EQ(readout::IsFrequencyReply(reply), c.shape);
        if (c.shape) {
            EXPECT_EQ(readout::SpokenDigits(reply), QString::fromLatin1(c.digits));
        }
    }
    EXPECT_EQ(readout::DigitFile(QLatin1Char('7')), "7.wav");
    EXPECT_EQ(readout::DigitFile(QLatin1Char('/')), "");
    EXPECT_EQ(readout::DigitFile(QChar(0x0663)), "");  // a digit of another script
}

TEST_F(Readout, AFrequencyIsSpokenFileByFileWithOneKeyingAndOneRelease)
{
    struct Case {
        const char* reply;
        QStringList files;  // empty: silent
    };
    const Case cases[] = {
        {"145.500000", {"1", "4", "5", "5", "0", "0", "on"}},
        {"029.600000", {"2", "9", "6", "0", "0", "on"}},
        {"007.000000", {"7", "0", "0", "0", "on"}},
        {"1/5.5a0000", {"1", "5", "5", "0", "on"}},
        {"000.000000", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        mark();
        frequency(QString::fromLatin1(c.reply));
        if (!c.files.isEmpty()) {
            EXPECT_NE(keyedBits(), 0) << "keyed for the first file";
            EXPECT_EQ(form->PanelLastError->text(), readout::SpokenDigits(QString::fromLatin1(c.reply)));
        }
        // Keyed from the first file to the end of the last one.
        for (int n = 1; n < c.files.size(); ++n) {
            untilSpoken(n + 1);
            EXPECT_NE(keyedBits(), 0) << "between the files " << n << " and " << n + 1;
        }
        clock->advance(3000);
        EXPECT_EQ(spoken(), c.files);
        EXPECT_EQ(form->TxKeyCount - keyings, c.files.isEmpty() ? 0 : 1);
        EXPECT_EQ(form->FreqIndex, 0);
        expectEndedReleased();
    }
}

TEST_F(Readout, TheStateWordSpeaksForTheChannelThatIsNotTheRepeaters)
{
    struct Case {
        bool repeaterOnRight, inhibitLeft, inhibitRight;
        const char* word;
    };
    const Case cases[] = {
        {false, false, true, "off"},
        {false, true, false, "on"},
        {true, true, false, "off"},
        {true, false, true, "on"},
    };
    for (const auto& c : cases) {
        form->MenuprioriteDroit->setChecked(c.repeaterOnRight);
        form->MenuPrioriteGauche->setChecked(!c.repeaterOnRight);
        form->MenuInhibGauche->setChecked(c.inhibitLeft);
        form->MenuInhibDroit->setChecked(c.inhibitRight);
        mark();
        frequency(QStringLiteral("007.000000"));
        clock->advance(3000);
        ASSERT_FALSE(spoken().isEmpty());
        EXPECT_EQ(spoken().back(), QString::fromLatin1(c.word));
    }
}

TEST_F(Readout, ScanningIsSpokenOnceAfterThePlayUnderWay)
{
    mark();
    frequency(QStringLiteral("999.999999"));
    clock->advance(3000);
    EXPECT_EQ(spoken(), QStringList{"scanning"});
    expectEndedReleased();

    // While another file plays, the word waits for it, and the file's name stays as it was.
    const QString message = waveFile("message.wav", 300);
    mark();
    form->FileToPlay = message;
    form->PlayFileNow();
    ASSERT_TRUE(form->FilePlaying);
    frequency(QStringLiteral("999.999999"));
    EXPECT_EQ(form->FileToPlay, message);
    EXPECT_TRUE(form->ScanningPending);
    clock->advance(5000);
    EXPECT_EQ(spoken(), (QStringList{"?", "scanning"}));
    EXPECT_FALSE(form->ScanningPending);
    expectEndedReleased();
}

TEST_F(Readout, AReadoutEndsReleasedWhateverEndsIt)
{
    struct Case {
        const char* name;
        QStringList leftOut;              // files missing from the folder
        bool brokenStateWord;             // the last file is no wave file
        bool outputFailsForLast;          // the sound output cannot be opened for the last file
        bool requestMidway;               // a new request comes after two files, and no reply
        QStringList files;
        // A new request through the line server: in the gap after the first file, or while
        // the second plays; answered by `answer` when not empty.
        enum { None, InGap, WhileSecond } request = None;
        const char* answer = "";
    };
    const Case cases[] = {
        {"a missing digit file", {"0"}, false, false, false, {"1", "4", "5", "5", "on"}},
        {"a missing last file", {"on"}, false, false, false, {"1", "4", "5", "5", "0", "0"}},
        {"a broken last file", {}, true, false, false, {"1", "4", "5", "5", "0", "0"}},
        {"a refused last play", {}, false, true, false, {"1", "4", "5", "5", "0", "0"}},
        {"cut short by a request", {}, false, false, true, {"1", "4"}},
        {"a request in the gap, never answered", {}, false, false, false, {"1"}, Case::InGap},
        {"a request in the gap, answered without a digit", {}, false, false, false, {"1"}, Case::InGap, "abc.defghi"},
        {"a request during the second file, answered without a digit", {}, false, false, false, {"1", "4"},
         Case::WhileSecond, "abc.defghi"},
    };
    connectClient();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        readoutfiles::writeAll(programFolder.path());
        for (const auto& name : c.leftOut)
            QFile::remove(programFolder.filePath("synthe/" + name + ".wav"));
        if (c.brokenStateWord) {
            QFile f(programFolder.filePath("synthe/on.wav"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("RIFF....not a wave");
        }
        mark();
        frequency(QStringLiteral("145.500000"));
        if (c.outputFailsForLast) {
            untilSpoken(6);
            card->failOnce["openOutput"] = 4;
        }
        if (c.requestMidway) {
            untilSpoken(2);
            form->TimerIPReadFreq.setInterval(1000);
            form->TimerIPReadFreq.stop();
        }
        if (c.request == Case::InGap) {
            // The first file's end kept the transmitter for the next one, which has not started.
            untilSpoken(1);
            for (int t = 0; t < 2000 && form->FilePlaying; ++t)
                clock->advance(1);
            ASSERT_TRUE(form->ReadoutContinues);
            ASSERT_EQ(spoken().size(), 1);
        }
        if (c.request == Case::WhileSecond)
            untilSpoken(2);
        if (c.request != Case::None) {
            form->MenuTCPIPFreqClick();
            if (*c.answer)
                reply(QString::fromLatin1(c.answer));
        }
        clock->advance(5000);
        EXPECT_EQ(spoken(), c.files);
        EXPECT_EQ(form->TxKeyCount - keyings, 1);
        expectEndedReleased();
        if (*c.answer) {
            // The reply that said nothing left the timer idle: the next reply is heard.
            mark();
            reply(QStringLiteral("007.000000"));
            clock->advance(3000);
            EXPECT_EQ(spoken(), (QStringList{"7", "0", "0", "0", "on"}));
            expectEndedReleased();
        }
    }
}

TEST_F(Readout, AnSmeterValueIsSpokenAsSThenItsDigit)
{
    mark();
    smeter(QStringLiteral("S5L"));
    EXPECT_EQ(form->PanelLastError->text(), "S5");
    EXPECT_NE(keyedBits(), 0);
    untilSpoken(2);
    EXPECT_NE(keyedBits(), 0) << "kept keyed for the digit";
    clock->advance(3000);
    EXPECT_EQ(spoken(), (QStringList{"s", "5"}));
    EXPECT_EQ(form->TxKeyCount - keyings, 1);
    expectEndedReleased();

    // A second character that is not a digit names no file: nothing is said, nothing keyed,
    // and the timer waits for the next reply.
    mark();
    smeter(QStringLiteral("S/R"));
    EXPECT_EQ(form->PanelLastError->text(), "S/");
    clock->advance(3000);
    EXPECT_EQ(spoken(), QStringList{});
    EXPECT_EQ(form->TxKeyCount - keyings, 0);
    expectEndedReleased();
    form->SmeterReply = QStringLiteral("S4L");
    form->TimerIPReadSignalTimer();
    clock->advance(3000);
    EXPECT_EQ(spoken(), (QStringList{"s", "4"}));
    expectEndedReleased();

    // A reply that comes while nothing was asked is only kept.
    mark();
    form->SmeterReply = QStringLiteral("S9L");
    form->TimerIPReadSignalTimer();
    clock->advance(3000);
    EXPECT_EQ(spoken(), QStringList{});
}

TEST_F(Readout, AHeldSmeterValueWaitsForTheEndOfTheOver)
{
    form->SmeterHold = true;
    mark();
    smeter(QStringLiteral("S7R"));
    EXPECT_EQ(form->PanelLastError->text(), "S7");
    clock->advance(3000);
    EXPECT_EQ(spoken(), QStringList{});
    EXPECT_EQ(keyedBits(), 0);

    form->ButtonPlaySignal->click();
    EXPECT_FALSE(form->SmeterHold);
    clock->advance(3000);
    EXPECT_EQ(spoken(), (QStringList{"s", "7"}));
    expectEndedReleased();
}

TEST_F(Readout, NoSmeterValueIsSpokenWhileAnOverIsRecorded)
{
    setAutoOn();
    blocks(2, 0);
    blocks(2, 2);
    ASSERT_FALSE(form->ImageRecordOn->isHidden());
    mark();
    smeter(QStringLiteral("S3L"));
    blocks(3, 2);
    EXPECT_EQ(spoken(), QStringList{}) << "the over goes on";
    EXPECT_FALSE(form->ImageRecordOn->isHidden());
    // The over ends, is replayed, and then the value is spoken.
    blocks(40, 0);
    const QStringList said = spoken();
    ASSERT_GE(said.size(), 3);
    EXPECT_EQ(said.mid(said.size() - 2), (QStringList{"s", "3"}));
    EXPECT_EQ(said.count("s"), 1);
    expectEndedReleased();
}

TEST_F(Readout, TheHiddenItemShowsTheSignalSimulation)
{
    EXPECT_TRUE(form->PanelSimuSignal->isHidden());
    EXPECT_TRUE(form->DispatchShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+K"))));
    EXPECT_FALSE(form->PanelSimuSignal->isHidden());
}
