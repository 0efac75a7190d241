// The station's messages at their moments: opening and closing, identification, ping and the
// loop message, on the virtual card and clock (the clock starts at 12:00).
#include <gtest/gtest.h>

#include "automation/MessageRules.h"
#include "tests/core/OverFixture.h"

namespace {

class Messages : public OverFixture {
protected:
    // Picks `file` through the browse button, as the operator does.
    void browse(QPushButton* button, const QString& file)
    {
        dialogs->fileNames.push_back(file);
        button->click();
    }
    // Output blocks since `from`: one per play of these short files.
    int playsSince(std::size_t from) { return static_cast<int>(card->played.size() - from); }
    // Opens the repeater with a 0.6 s burst of 1750 Hz on the left.
    void burst()
    {
        card->feed(leftTone(3, 1750));
        blocks(3, 0);
        blocks(1, 2);
        squelch(0);
    }
};

} // namespace

TEST_F(Messages, OpeningAndClosingPlayTheFileTheirHourWindowPicks)
{
    TForm1& f = *form;
    f.CheckBoxTone->setChecked(true);
    f.CheckBoxPTTLPTleft->setChecked(true);
    f.MenuOuverture->trigger();
    f.CheckBoxOuverture->setChecked(true);
    browse(f.ButtonParcourirOuverture, waveFile("hello.wav"));
    browse(f.ButtonParcourirOuverture2, waveFile("hello-noon.wav"));
    f.SpinEditDebutOuverture2->setValue(10);
    f.SpinEditFinOuverture2->setValue(14);
    f.BitBtnOKOuverture->click();
    f.MenuFermeture->trigger();
    f.CheckBoxFermeture->setChecked(true);
    browse(f.ButtonParcourirFermeture, waveFile("bye.wav", 600));
    browse(f.ButtonParcourirFermeture2, waveFile("bye-night.wav"));
    f.SpinEditDebutFermeture2->setValue(22);
    f.SpinEditFinFermeture2->setValue(6);
    f.BitBtnOKFermeture->click();
    ASSERT_TRUE(f.PanelFermeture->isHidden());
    setAutoOn();

    burst();
    ASSERT_TRUE(f.RepeaterOpen);
    EXPECT_TRUE(f.FilePlaying);
    EXPECT_EQ(f.LoadedWavePath, f.EditOuverture2Fichier->text()) << "12:00 is inside 10 to 14";
    EXPECT_EQ(f.PanelActionEnCours->text(), QStringLiteral("Playing Wave file HELLO2"));
    EXPECT_EQ(keyedBits(), 1);
    clock->advance(1000);
    EXPECT_FALSE(f.FilePlaying);
    EXPECT_EQ(keyedBits(), 0) << "released after the opening message";
    EXPECT_TRUE(card->inputOpen());

    // No over for the closing delay: the closing message, outside its night window.
    clock->advance(9000);
    ASSERT_TRUE(f.RepeaterOpen);
    for (int ms = 0; ms < 2000 && f.RepeaterOpen; ms += 50)
        clock->advance(50);
    EXPECT_FALSE(f.RepeaterOpen);
    EXPECT_TRUE(f.FilePlaying);
    EXPECT_EQ(f.LoadedWavePath, f.EditFermetureFichier->text());
    EXPECT_EQ(f.PanelActionEnCours->text(), QStringLiteral("Playing Wave file GOODBYE"));
    EXPECT_EQ(keyedBits(), 1);
    clock->advance(1000);
    EXPECT_FALSE(f.FilePlaying);
    EXPECT_EQ(keyedBits(), 0);
    EXPECT_EQ(f.ActivityState, 6);
    EXPECT_TRUE(card->inputOpen());
}

TEST_F(Messages, IdentificationInterruptsADuplexOverEveryPeriodAndKeepsItsTimeOut)
{
    TForm1& f = *form;
    f.MenuDuplexRepeaterClick();
    f.CheckBoxPTTLPTleft->setChecked(true);
    f.CheckBoxPTTLPTright->setChecked(true);
    f.CheckBoxStandby->setChecked(true);  // the time-out: 60 s of over
    f.UpDownDureeRecord->setPosition(60);
    f.SpinEditWaitOut->setValue(1);
    f.MenuIdent->trigger();
    f.CheckBoxIdent->setChecked(true);
    f.SpinEditPeriodIdent->setValue(30);
    EXPECT_EQ(f.LabelEtatIdent->text(), QStringLiteral("ID=ON..30s"));
    browse(f.ButtonParcourirIdent, waveFile("ident.wav"));
    f.BitBtnOKIdent->click();
    setAutoOn();
    const std::size_t before = card->played.size();

    blocks(1, 2);  // a long over on the left
    const int keyed = keyedBits();
    ASSERT_NE(keyed, 0);
    ASSERT_TRUE(f.TimerIdent.running());
    blocks(148, 2);  // 29.8 s
    EXPECT_EQ(playsSince(before), 0);
    blocks(5, 2);
    EXPECT_EQ(playsSince(before), 1) << "the identification at 30 s";
    EXPECT_EQ(keyedBits(), keyed) << "the transmitter stays keyed through it";
    EXPECT_TRUE(f.TimerRecord.running()) << "the over goes on";
    blocks(150, 2);
    EXPECT_EQ(playsSince(before), 2) << "and again 30 s later";
    EXPECT_TRUE(f.ImageRPTOut->isHidden()) << "not yet at its 60 s";
    // The time used before each identification counts: the time-out falls near 60 s of over,
    // not 60 s after the last identification.
    blocks(5, 2);
    EXPECT_FALSE(f.ImageRPTOut->isHidden());
    EXPECT_TRUE(f.TimerWaitOut.running());
    blocks(50, 0);
    EXPECT_EQ(keyedBits(), 0);
}

TEST_F(Messages, IdentificationNeverPlaysByItsTimerInTheSingleFrequencyModes)
{
    TForm1& f = *form;
    f.CheckBoxIdent->setChecked(true);
    f.EditFichierIdent->setText(waveFile("ident.wav"));
    f.TimerIdent.setInterval(30000);
    f.TimerIdent.start();
    const std::size_t before = card->played.size();
    blocks(160, 0);
    EXPECT_EQ(playsSince(before), 0);
    EXPECT_TRUE(f.TimerIdent.running()) << "the timer goes on";
    // The ID button plays it while capture listens.
    f.ButtonIdent->click();
    EXPECT_TRUE(f.FilePlaying);
    clock->advance(1000);
    EXPECT_EQ(playsSince(before), 1);
}

TEST_F(Messages, PingPlaysEveryPeriodAfterAnOverUntilTheRepeaterCloses)
{
    TForm1& f = *form;
    f.CheckBoxTone->setChecked(true);
    f.CheckBoxPTTLPTleft->setChecked(true);
    f.UpDownDelaiFermeture->setPosition(10);
    f.MenuMSG5->trigger();
    browse(f.ButtonParcourirMessageX, waveFile("ping.wav"));
    f.UpDownLoopMessage->setPosition(3);
    f.CheckBoxPing->setChecked(true);
    EXPECT_EQ(f.LabelEtatPing->text(), QStringLiteral("PING=ON..3s"));
    f.BitBtnOKMessageX->click();
    setAutoOn();
    burst();
    ASSERT_TRUE(f.RepeaterOpen);
    card->feed(speech(5));
    blocks(5, 2);
    blocks(6, 0);  // the over ends; its replay follows
    clock->advance(2000);
    ASSERT_TRUE(f.TimerRPT.running());
    ASSERT_TRUE(f.PingArmed);
    const std::size_t before = card->played.size();
    const std::int64_t start = clock->monotonicMs();

    clock->advance(9000);
    EXPECT_EQ(playsSince(before), 2) << "at about 3 and 6 s";
    clock->advance(4000);
    EXPECT_FALSE(f.RepeaterOpen);
    EXPECT_FALSE(f.PingArmed);
    const int atClose = playsSince(before);
    EXPECT_GE(atClose, 2);
    EXPECT_LE(card->played[before].atMs - start, 3600);
    clock->advance(20000);
    EXPECT_EQ(playsSince(before), atClose) << "no ping once closed";
    EXPECT_EQ(keyedBits(), 0);
}

TEST_F(Messages, LoopMessageRepeatsAtItsPeriodUntilAnotherPlayNowButton)
{
    TForm1& f = *form;
    f.MenuMSG2->trigger();
    EXPECT_FALSE(f.CheckBoxNACK->isHidden());
    EXPECT_TRUE(f.CheckBoxACK->isHidden());
    f.EditFichierMessageX->setText(waveFile("two.wav"));
    EXPECT_EQ(f.MessagePath[2], f.EditFichierMessageX->text()) << "typing sets the message at once";
    f.CheckBoxLoopMessage->setChecked(true);
    f.UpDownLoopMessage->setPosition(7);
    f.BitBtnOKMessageX->click();
    EXPECT_EQ(f.ButtonMSG2->toolTip(), f.MessagePath[2]);
    EXPECT_TRUE(f.Button1->toolTip().isEmpty());

    const std::size_t before = card->played.size();
    f.ButtonMSG2->click();
    EXPECT_EQ(f.LabelEtatLoop->text(), QStringLiteral("MSG2=ON..7s"));
    clock->advance(500);
    EXPECT_FALSE(f.FilePlaying);
    const std::int64_t firstEnd = clock->monotonicMs();
    clock->advance(7000);
    EXPECT_EQ(playsSince(before), 2) << "7 s after the end of the first play";
    clock->advance(15000);
    EXPECT_EQ(playsSince(before), 4);
    EXPECT_GE(card->played[before + 1].atMs, firstEnd + 6500);

    // Another play-now button ends the loop, even K, which leaves the timer running.
    f.EditFichierTransmettre->setText(waveFile("k.wav"));
    clock->advance(1000);
    f.ButtonK->click();
    clock->advance(1000);
    const int afterK = playsSince(before);
    clock->advance(30000);
    EXPECT_EQ(playsSince(before), afterK);
    EXPECT_FALSE(f.LoopMessageRuns());
}

TEST_F(Messages, LoopPanelKeepsEachMessagesOwnStateAndATestThatDoesNotStartLeavesNoMark)
{
    TForm1& f = *form;
    f.MessageLoop[1] = true;
    f.MessagePeriod[1] = 4;
    f.MessagePath[1] = waveFile("one.wav");
    f.MenuMSG1->trigger();
    EXPECT_TRUE(f.CheckBoxLoopMessage->isChecked());
    EXPECT_EQ(f.EditLoopMessage->text(), QStringLiteral("4"));
    f.MenuMSG3->trigger();
    EXPECT_FALSE(f.CheckBoxLoopMessage->isChecked()) << "brought to message 3's state";
    EXPECT_TRUE(f.MessageLoop[1]) << "without running the box's logic";
    EXPECT_EQ(f.PanelTitreMessageX->text(), QStringLiteral("CONFIGURATION OF MESSAGE #3"));
    for (QCheckBox* c : {f.CheckBoxTransmettreBIS, f.CheckBoxNACK, f.CheckBoxACK, f.CheckBoxPing, f.CheckBoxEnTete})
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();

    // A period read outside 3..99 shows clamped and stays as read until changed.
    f.MessagePeriod[3] = 500;
    f.MenuMSG3->trigger();
    EXPECT_EQ(f.EditLoopMessage->text(), QStringLiteral("99"));
    EXPECT_EQ(f.MessagePeriod[3], 500);

    // Message 3's test play is refused by the player: no mark is left behind ...
    f.EditFichierMessageX->setText(files.filePath(QStringLiteral("gone.wav")));
    f.BitBtnTestMessageX->click();
    EXPECT_FALSE(f.FilePlaying);
    EXPECT_FALSE(f.MessageTestPlay);
    // ... so message 1's loop play still re-arms at its end.
    f.ButtonMSG1->click();
    ASSERT_TRUE(f.FilePlaying);
    clock->advance(500);
    EXPECT_TRUE(f.TimerLoopMessage.running());
    EXPECT_EQ(f.TimerLoopMessage.interval(), 4000);

    // A test play that does start never loops.
    f.MenuMSG1->trigger();
    clock->advance(4000);
    clock->advance(500);
    f.BitBtnTestMessageX->click();
    EXPECT_TRUE(f.FilePlaying);
    EXPECT_TRUE(f.MessageTestPlay);
    clock->advance(500);
    EXPECT_FALSE(f.MessageTestPlay);
    EXPECT_FALSE(f.TimerLoopMessage.running());

    // Unticking the shown loop stops it at once.
    f.ButtonMSG1->click();
    clock->advance(500);
    ASSERT_TRUE(f.TimerLoopMessage.running());
    f.CheckBoxLoopMessage->setChecked(false);
    EXPECT_FALSE(f.TimerLoopMessage.running());
    EXPECT_EQ(f.LabelEtatLoop->text(), QStringLiteral("MSG=NO"));
    EXPECT_EQ(f.ActiveLoopMessage, 0);
}

// A message file gone from the disk: each road goes on as if it had played, and once the
// station is idle nothing is keyed.
TEST_F(Messages, ATestPlayLeavesNoMarkHoweverItEnds)
{
    TForm1& f = *form;
    f.MessageLoop[1] = true;
    f.MessagePeriod[1] = 4;
    f.MessagePath[1] = waveFile("one.wav", 1000);
    const std::function<void()> stops[] = {
        [&] { f.ButtonStopRelecture->click(); },  // the replay's STOP
        [&] { clock->advance(2000); },            // its own end
    };
    for (const auto& stop : stops) {
        f.MenuMSG1->trigger();
        f.BitBtnTestMessageX->click();
        ASSERT_TRUE(f.FilePlaying);
        ASSERT_TRUE(f.MessageTestPlay);
        clock->advance(300);
        stop();
        EXPECT_FALSE(f.FilePlaying);
        EXPECT_FALSE(f.MessageTestPlay);
        EXPECT_FALSE(f.TimerLoopMessage.running()) << "a test play never loops";
        // The next looping play re-arms its loop at its end.
        f.ButtonMSG1->click();
        ASSERT_TRUE(f.FilePlaying);
        clock->advance(1500);
        EXPECT_FALSE(f.FilePlaying);
        EXPECT_TRUE(f.TimerLoopMessage.running());
        EXPECT_EQ(f.TimerLoopMessage.interval(), 4000);
        f.ButtonStopRelecture->click();
    }
}

TEST_F(Messages, TheLoopAndPingLabelsShowThePeriodThatRuns)
{
    TForm1& f = *form;
    f.MessagePath[2] = waveFile("two.wav");
    f.MessageLoop[2] = true;
    f.CheckBoxPing->setChecked(true);
    struct Case {
        int period;
        const char* loop;
        const char* ping;
    };
    const Case cases[] = {{0, "MSG2=ON..3s", "PING=ON..3s"}, {500, "MSG2=ON..99s", "PING=ON..99s"}, {7, "MSG2=ON..7s", "PING=ON..7s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        f.MessagePeriod[2] = c.period;
        f.ButtonMSG2->click();
        EXPECT_EQ(f.LabelEtatLoop->text(), QString::fromLatin1(c.loop));
        clock->advance(1000);
        ASSERT_TRUE(f.TimerLoopMessage.running());
        EXPECT_EQ(f.TimerLoopMessage.interval(), messagerules::periodIntervalMs(c.period));
        f.ButtonStopRelecture->click();

        // The ping's label, from its box and from the settings line.
        f.MessagePeriod[5] = c.period;
        f.CheckBoxPingClick();
        EXPECT_EQ(f.LabelEtatPing->text(), QString::fromLatin1(c.ping));
        f.LabelEtatPing->clear();
        f.MemoFile = QStringList{QStringLiteral("MESSAGE5_PERIOD=%1").arg(c.period)};
        f.ApplySettingsFile();
        EXPECT_EQ(f.LabelEtatPing->text(), QString::fromLatin1(c.ping));
        EXPECT_EQ(f.MessagePeriod[5], c.period) << "kept as read";
    }
}

TEST_F(Messages, AMessageThatCannotPlayLeavesNoTransmitterKeyed)
{
    TForm1& f = *form;
    const QString gone = files.filePath(QStringLiteral("gone.wav"));
    f.CheckBoxPTTLPTleft->setChecked(true);
    f.CheckBoxPTTLPTright->setChecked(true);

    // Opening and closing in a mixed mode, which key before they play.
    f.MenuPrioriteGaucheClick();
    f.CheckBoxTone->setChecked(true);
    for (QCheckBox* c : {f.CheckBoxOuverture, f.CheckBoxFermeture})
        c->setChecked(true);
    f.EditOuvertureFichier->setText(gone);
    f.EditFermetureFichier->setText(gone);
    setAutoOn();
    burst();
    EXPECT_TRUE(f.RepeaterOpen);
    EXPECT_FALSE(f.FilePlaying);
    EXPECT_TRUE(card->inputOpen()) << "opening";
    ExpectReleasedOnceIdle();
    EXPECT_FALSE(f.RepeaterOpen);
    EXPECT_TRUE(card->inputOpen()) << "closing";

    // The identification during a duplex over: the over goes on, keyed as before.
    f.SpeedButtonAutoClick();
    f.CheckBoxTone->setChecked(false);
    f.MenuDuplexRepeaterClick();
    f.CheckBoxIdent->setChecked(true);
    f.SpinEditPeriodIdent->setValue(30);
    f.EditFichierIdent->setText(gone);
    setAutoOn();
    blocks(1, 2);
    const int keyed = keyedBits();
    ASSERT_NE(keyed, 0);
    blocks(155, 2);
    EXPECT_EQ(keyedBits(), keyed) << "identification";
    EXPECT_TRUE(card->inputOpen());
    EXPECT_FALSE(f.ImageRecordOn->isHidden());
    ExpectReleasedOnceIdle();

    // The ping after an over keys for its play.
    f.SpeedButtonAutoClick();
    f.MenuUnifreqReplayClick();
    f.CheckBoxTone->setChecked(true);
    f.CheckBoxOuverture->setChecked(false);
    f.CheckBoxFermeture->setChecked(false);
    f.CheckBoxPing->setChecked(true);
    f.MessagePath[5] = gone;
    f.MessagePeriod[5] = 3;
    setAutoOn();
    burst();
    card->feed(speech(5));
    blocks(5, 2);
    blocks(6, 0);
    clock->advance(2000);
    ASSERT_TRUE(f.PingArmed);
    clock->advance(3500);
    EXPECT_FALSE(f.FilePlaying);
    EXPECT_EQ(keyedBits(), 0) << "ping";
    EXPECT_TRUE(card->inputOpen());
}
