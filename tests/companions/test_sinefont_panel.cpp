#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QApplication>
#include <QTest>

#include "companions/sinefont/ToneSynth.h"
#include "tests/companions/sinefont_fixture.h"
#include "tests/companions/sinefont_signal.h"

using namespace sinefont_test;
using SinefontPanel = SinefontWindow;

namespace {

// The row and column frequency strongest in a stretch of DTMF.
std::pair<double, double> dominantPair(const std::vector<std::uint8_t>& bytes)
{
    const auto x = channel(bytes, 0);
    auto best = [&](std::initializer_list<double> fs) {
        double f = 0, a = -1;
        for (double c : fs)
            if (amplitudeAt(x, c) > a)
                a = amplitudeAt(x, c), f = c;
        return f;
    };
    return {best({697, 770, 852, 941}), best({1209, 1336, 1477, 1633})};
}

} // namespace

TEST_F(SinefontPanel, TimedToneOpensStereo16BitPlaysItsLengthAndStops)
{
    form->ButtonToneClick();
    EXPECT_TRUE(form->TonePlaying);
    EXPECT_FALSE(form->edtF1->isEnabled());
    clock->runDue();
    EXPECT_EQ(form->btnStart->text(), "&STOP");
    EXPECT_FALSE(form->ImageLEDON->isHidden());
    EXPECT_TRUE(form->ImageLedOFF->isHidden());
    const auto& f = card->lastOutputFormat;
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.samplesPerSec, 44100u);
    EXPECT_EQ(f.avgBytesPerSec, 176400u);
    EXPECT_EQ(f.blockAlign, 4);
    EXPECT_EQ(f.bitsPerSample, 16);

    clock->advance(2000);
    const auto t = tones();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].endMs - t[0].startMs, 500);
    EXPECT_NEAR(zeroCrossingFrequency(channel(t[0].bytes, 0)), 1000.0, 0.05);
    EXPECT_NEAR(peak(channel(t[0].bytes, 1)), std::nearbyint(0.501187 * 32767), 1);
    EXPECT_FALSE(form->TonePlaying);
    EXPECT_TRUE(form->ToneDeviceClosed);
    EXPECT_FALSE(form->MMTimerDuree.Enabled());
    EXPECT_EQ(card->stats.outputCloses, 1);
    EXPECT_FALSE(card->outputOpen());
    EXPECT_EQ(form->btnStart->text(), "&Start");
    EXPECT_TRUE(form->edtF1->isEnabled());
    EXPECT_TRUE(form->ImageLEDON->isHidden());
}

TEST_F(SinefontPanel, ContinuousToneRunsUntilStartIsClickedAgain)
{
    form->SpinEditDuree->setValue(0);
    form->SpinEditCorrection->setValue(50);
    form->ButtonTone1750Click();
    clock->advance(3000);
    EXPECT_TRUE(form->TonePlaying);
    EXPECT_GE(form->BuffersWritten, 13);
    form->btnStartClick();
    EXPECT_FALSE(form->TonePlaying);
    EXPECT_TRUE(form->ToneDeviceClosed);  // the stop returns once the device has closed
    const auto t = tones();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_GE(t[0].endMs - t[0].startMs, 3000);
    EXPECT_NEAR(zeroCrossingFrequency(channel(t[0].bytes, 0)), 1750.0 * 1.05, 0.05);
}

TEST_F(SinefontPanel, WhatEachButtonPlaysAndWhatStartsNothing)
{
    // CTCSS button in the second row, third column.
    auto* b = form->CtcssButtons[13];
    EXPECT_EQ(b->text(), "100.0");
    EXPECT_EQ(b->geometry().topLeft(), QPoint(2 * 33 + 8, 29 + 20));
    EXPECT_EQ(form->CtcssButtons[50]->text(), "254.1");
    EXPECT_EQ(form->CtcssButtons[2]->objectName(), "buttonCTCSS2");
    form->SpinEditDuree->setValue(0);
    b->click();
    EXPECT_EQ(form->Tone1Frequency, 100.0);
    b->click();  // a click while it plays only stops it
    EXPECT_FALSE(form->TonePlaying);

    // A key while a tone plays only stops it; the next click plays the key.
    form->ButtonToneClick();
    form->KeyButtons[6]->click();
    EXPECT_FALSE(form->TonePlaying);
    form->KeyButtons[6]->click();
    EXPECT_TRUE(form->TonePlaying);
    EXPECT_EQ(form->Tone2Frequency, 1336.0);
    form->btnStartClick();
    // Start alone repeats the last choice, the key's character going into the edit again.
    form->btnStartClick();
    EXPECT_EQ(form->EditDTMF->text(), "55");
    form->btnStartClick();

    // With the typed frequency emptied, TONE starts nothing, 1750 Hz still plays.
    form->edtF1->clear();
    form->ButtonToneClick();
    EXPECT_FALSE(form->TonePlaying);
    form->btnStartClick();
    EXPECT_FALSE(form->TonePlaying);
    form->ButtonTone1750Click();
    EXPECT_TRUE(form->TonePlaying);
    form->btnStartClick();

    // Neither channel: nothing starts.
    form->chkLeft->setChecked(false);
    form->chkRight->setChecked(false);
    EXPECT_EQ(form->lblLeftLevel->text(), "Off");
    form->ButtonTone1750Click();
    EXPECT_FALSE(form->TonePlaying);
    EXPECT_EQ(card->stats.outputOpens, 5);
}

TEST_F(SinefontPanel, TypedFrequencyTextAndKeysTypedInTheSequenceEdit)
{
    form->edtF1->setText(QStringLiteral("12a"));
    EXPECT_EQ(form->edtF1->text(), "1000");
    form->edtF1->setText(QStringLiteral("440.5"));
    EXPECT_EQ(form->edtF1->text(), "440.5");

    form->SpinEditDuree->setValue(200);
    QTest::keyClick(form->EditDTMF, 'a');
    EXPECT_EQ(form->EditDTMF->text(), "A");
    EXPECT_EQ(form->DtmfKey, 4);
    QTest::keyClick(form->EditDTMF, '9');  // dropped while a tone plays
    clock->advance(1000);
    QTest::keyClick(form->EditDTMF, 'x');  // no key
    EXPECT_EQ(form->EditDTMF->text(), "A");
    EXPECT_EQ(card->stats.outputOpens, 1);
}

TEST_F(SinefontPanel, AFrequencyTheFormatCannotPlayIsRefused)
{
    struct Case { const char* typed; int correction; bool plays; };
    const Case cases[] = {
        {"22049.9", 0, true}, {"22050", 0, false}, {"30000", 0, false}, {"-30000", 0, false},
        {"21500", 50, false}, {"23000", -50, true}, {"1e9", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs->boxes.clear();
        form->edtF1->setText(QString::fromLatin1(c.typed));
        form->SpinEditCorrection->setValue(c.correction);
        form->ButtonToneClick();
        EXPECT_EQ(form->TonePlaying, c.plays);
        if (c.plays) {
            EXPECT_TRUE(dialogs->boxes.empty());
            form->btnStartClick();
            continue;
        }
        EXPECT_FALSE(form->MMTimerDuree.Enabled());
        ASSERT_EQ(dialogs->boxes.size(), 1u);
        EXPECT_EQ(dialogs->boxes[0].text,
                  "Frequency too high!\r\nThe sound card plays tones below 22050 Hz, corrective factor included.");
        EXPECT_EQ(dialogs->boxes[0].icon, platform::Dialogs::Warning);
        EXPECT_TRUE(form->edtF1->isEnabled());
    }
    EXPECT_EQ(card->stats.outputOpens, 2);
}

TEST_F(SinefontPanel, MenuShortcutsWinOverTheEditsOwn)
{
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->EditDTMF->setText(QStringLiteral("123"));
    for (QWidget* w : std::initializer_list<QWidget*>{form->edtF1, form->SpinEditDuree, form->PresetEdits[1], form->EditDTMF}) {
        SCOPED_TRACE(w->objectName().toStdString());
        form->EditDTMF->setText(QStringLiteral("123"));
        w->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w);
        QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(form->EditDTMF->text(), "") << "Clear last sequence";
    }
    EXPECT_EQ(form->edtF1->text(), "1000") << "not cut";
    EXPECT_EQ(form->SpinEditDuree->value(), 500);
    form->edtF1->setFocus();
    QTest::keyClick(form->edtF1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(form->GroupBoxDTMF->isHidden()) << "Play a preset DTMF sequence";
}

TEST_F(SinefontPanel, LinkedLevelBarsAndARestartOneSecondAfterALevelChange)
{
    form->SpinEditDuree->setValue(0);
    form->KeyButtons[6]->click();
    clock->advance(300);
    form->tkbLeftLevel->setValue(10);
    EXPECT_EQ(form->tkbRightLevel->value(), 10);
    EXPECT_EQ(form->lblLeftLevel->text(), "-10");
    EXPECT_EQ(form->lblRightLevel->text(), "-10");
    clock->advance(500);
    form->tkbRightLevel->setValue(0);  // a burst: still one restart, 1 s after the first change
    EXPECT_EQ(form->tkbLeftLevel->value(), 0);
    clock->advance(300);
    EXPECT_EQ(card->stats.outputOpens, 2);
    EXPECT_EQ(form->EditDTMF->text(), "55");
    EXPECT_EQ(form->Synth.LeftGain, 1.0);
    clock->advance(1000);
    form->btnStartClick();
    const auto t = tones();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(peak(channel(t[0].bytes, 0)), 16422, 2);  // -6 dB until the restart
    EXPECT_GT(peak(channel(t[1].bytes, 0)), 32000);        // 0 dB after the restart

    // Clearing a channel silences it in the restarted tone.
    form->chkRight->setChecked(false);
    form->ButtonTone1750Click();
    clock->advance(1500);
    form->btnStartClick();
    const auto last = tones().back();
    EXPECT_EQ(peak(channel(last.bytes, 1)), 0);
    EXPECT_GT(peak(channel(last.bytes, 0)), 30000);
}

TEST_F(SinefontPanel, DeviceThatCannotOpenShowsWhyAndStartsNoTimer)
{
    card->failOnce["openOutput"] = 32;
    form->ButtonToneClick();
    EXPECT_FALSE(form->TonePlaying);
    EXPECT_FALSE(form->MMTimerDuree.Enabled());
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, QStringLiteral("Sorry, your sound card does not accept the mode\r\nstereo, 16-bit, ")
                                          + QLocale().toString(44.1, 'f', 1) + QStringLiteral("KHz audio"));
    card->failOnce["openOutput"] = 4;
    form->ButtonToneClick();
    EXPECT_EQ(dialogs->boxes.back().text, "Error on opening sound card\rdevice already allocated");
    EXPECT_EQ(dialogs->boxes.back().icon, platform::Dialogs::Warning);
}

TEST_F(SinefontPanel, StopBeforeTheDeviceReportedItsOpenStillCloses)
{
    form->ButtonToneClick();
    form->btnStartClick();  // the open message has not come yet: nothing is queued
    EXPECT_FALSE(form->TonePlaying);
    EXPECT_TRUE(form->ToneDeviceClosed);
    EXPECT_FALSE(card->outputOpen());
    EXPECT_TRUE(card->played.empty());
}

TEST_F(SinefontPanel, SequencePlaysItsKeysWithTheirLengthAndGap)
{
    for (int gap : {0, 300}) {
        SCOPED_TRACE(gap);
        card->played.clear();
        form->EditDTMF->setText(QStringLiteral("12x3"));
        form->SpinEditSpacing->setValue(gap);
        form->MenuReplaylastDTMFClick();
        // Back once the last key has started.
        EXPECT_TRUE(form->TonePlaying);
        EXPECT_FALSE(form->BitBtnStartSequence->isHidden());
        EXPECT_TRUE(form->btnStart->isEnabled());
        clock->advance(3000);
        const auto t = tones();
        ASSERT_EQ(t.size(), 3u);
        const std::pair<double, double> keys[] = {{697, 1209}, {697, 1336}, {697, 1477}};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(t[i].endMs - t[i].startMs, 500);
            EXPECT_EQ(dominantPair(t[i].bytes), keys[i]);
            if (i > 0) {
                EXPECT_GE(t[i].startMs - t[i - 1].endMs, gap);
                EXPECT_LE(t[i].startMs - t[i - 1].endMs, gap + 5);
            }
        }
        EXPECT_EQ(form->EditDTMF->text(), "123");
    }
}

TEST_F(SinefontPanel, SequenceRefusalsAndStoppingIt)
{
    form->MenuReplaylastDTMFClick();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "Nothing to play!");
    form->SpinEditDuree->setValue(0);
    form->EditDTMF->setText(QStringLiteral("1"));
    form->MenuReplaylastDTMFClick();
    EXPECT_EQ(dialogs->boxes.back().text, "Tone length must not be zero when playing a DTMF sequence!");
    EXPECT_TRUE(card->played.empty());

    // A running tone: No leaves it playing, Yes stops it and plays the sequence.
    form->ButtonTone1750Click();
    form->SpinEditDuree->setValue(500);
    dialogs->answers = {platform::Dialogs::No};
    form->MenuReplaylastDTMFClick();
    EXPECT_EQ(dialogs->boxes.back().text, "A tone is running. Do you want to stop this tone ?");
    EXPECT_TRUE(form->TonePlaying);
    EXPECT_EQ(form->Tone1Frequency, 1750.0);
    form->EditDTMF->setText(QStringLiteral("4567"));
    dialogs->answers = {platform::Dialogs::Yes};
    // The stop button ends the sequence after the key that sounds.
    clock->callAfter(700, [this] {
        EXPECT_FALSE(form->BitBtnStopSequence->isHidden());
        EXPECT_FALSE(form->btnStart->isEnabled());
        EXPECT_FALSE(form->SpinEditDuree->isEnabled());
        form->BitBtnStopSequence->click();
    });
    form->MenuReplaylastDTMFClick();
    clock->advance(2000);
    EXPECT_EQ(form->EditDTMF->text(), "45");
    EXPECT_TRUE(form->BitBtnStopSequence->isHidden());
    EXPECT_FALSE(form->BitBtnStopSequence->isEnabled());
}

TEST_F(SinefontPanel, PresetsAreExclusiveKeepOnlyKeysAndFeedTheSequence)
{
    form->PresetEdits[3]->setText(QStringLiteral("1x2a#zD*9e"));
    EXPECT_EQ(form->PresetEdits[3]->text(), "12a#D*9");
    EXPECT_EQ(form->PresetEdits[3]->cursorPosition(), 7);
    form->PresetBoxes[7]->setChecked(true);
    EXPECT_EQ(form->SelectedPreset, 7);
    form->PresetBoxes[3]->setChecked(true);
    EXPECT_FALSE(form->PresetBoxes[7]->isChecked());
    EXPECT_EQ(form->SelectedPreset, 3);
    form->PresetBoxes[3]->setChecked(false);
    EXPECT_EQ(form->SelectedPreset, 0);

    form->MenuPresetDTMFClick();
    EXPECT_FALSE(form->GroupBoxDTMF->isHidden());
    EXPECT_TRUE(form->GroupBoxCTCSS->isHidden());
    form->PresetEdits[2]->setText(QStringLiteral("9#"));
    form->PresetBoxes[2]->setChecked(true);
    form->EditDTMF->setText(QStringLiteral("1"));
    form->MenuReplaylastDTMFClick();  // the shown, selected preset wins over the last sequence
    clock->advance(2000);
    EXPECT_EQ(form->EditDTMF->text(), "9#");
    form->BitBtnCloseDTMFClick();
    EXPECT_TRUE(form->GroupBoxDTMF->isHidden());
    form->MenuReplaylastDTMFClick();  // hidden presets: the last sequence
    clock->advance(2000);
    EXPECT_EQ(form->EditDTMF->text(), "9#");
    form->MenuClearLastSequenceClick();
    form->MenuReplaylastDTMFClick();  // empty edit: the selected preset, even hidden
    clock->advance(2000);
    EXPECT_EQ(form->EditDTMF->text(), "9#");
    EXPECT_TRUE(dialogs->boxes.empty());
}

TEST_F(SinefontPanel, RightClickOnSequenceOpensThePresets)
{
    QTest::mouseClick(form->BitBtnStartSequence, Qt::RightButton);
    EXPECT_FALSE(form->GroupBoxDTMF->isHidden());
    EXPECT_TRUE(card->played.empty());
}

TEST_F(SinefontPanel, TimedToneStopsEvenWithBothChannelsClearedMeanwhileAndTheGapHoldsStart)
{
    form->SpinEditSpacing->setValue(400);
    form->ButtonTone1750Click();
    clock->advance(100);
    form->chkLeft->setChecked(false);
    form->chkRight->setChecked(false);
    clock->advance(450);
    EXPECT_FALSE(form->TonePlaying);
    EXPECT_TRUE(form->MMTimerSpacing.Enabled());
    form->chkLeft->setChecked(true);
    form->btnStartClick();  // ignored during the gap
    EXPECT_FALSE(form->TonePlaying);
    clock->advance(400);
    EXPECT_FALSE(form->MMTimerSpacing.Enabled());
    form->btnStartClick();
    EXPECT_TRUE(form->TonePlaying);
    EXPECT_EQ(tones().front().endMs - tones().front().startMs, 500);
}
