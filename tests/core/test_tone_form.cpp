// The analysis and the tone panel on the main window, with the virtual clock.
#include <gtest/gtest.h>

#include <QSpinBox>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "tests/core/Signals.h"
#include "ui/TForm1.h"

using testsignals::Block;

namespace {

// Handler-level tests, not station scenarios: they key, release or read by hand without a
// running station, so the end-of-scenario idle check (tests/core/StationIdle.h) is not theirs.
class ToneForm : public ::testing::Test {
protected:
    explicit ToneForm(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(12, 0, 0))) : clock(start) {}
    platform::ScopedVirtualClock clock;
    platform::ScopedStubDialogs dialogs;
    TForm1 form;

    // One block on the left channel, as the closed repeater's handler treats it.
    void leftBlock(const analysis::AnalysisBlock& x)
    {
        clock->advance(200);
        form.ToneDetected = false;
        form.AnalyseBlock(x);
        form.OpeningToneRule(true, true);
    }
    // Both channels of a block and their merge; the block's key.
    QString dtmfBlock(const analysis::AnalysisBlock& left, const analysis::AnalysisBlock& right)
    {
        form.DtmfKeyInBlock.clear();
        form.AnalyseBlock(left);
        QString L = form.DtmfKeyInBlock;
        form.AnalyseBlock(right);
        form.DropConflictingDtmfKeys(L);
        form.CollectBlockDtmfKey(L);
        return form.DtmfKeyInBlock;
    }
};

analysis::AnalysisBlock dtmf(double row, double column) { return Block({{row, 45}, {column, 45}}, 10.0); }

} // namespace

TEST_F(ToneForm, BurstOpensInTheBlockAfterItStops)
{
    struct Case {
        double hz;
        int blocks;
        int minPos, maxPos;
        bool opens;
    } cases[] = {
        {1750, 5, 5, 100, true},    // 1 s within 0.5..10 s
        {1800, 5, 5, 100, false},   // wrong frequency: never a burst
        {1750, 2, 5, 100, false},   // 0.4 s: too short
        {1750, 55, 5, 100, false},  // 11 s: too long
        {1750, 10, 0, 20, true},
    };
    const auto quiet = Block({}, 8.0);
    for (const auto& c : cases) {
        form.UpDownMaxTone->setPosition(c.maxPos);
        form.UpDownMinTone->setPosition(c.minPos);
        form.ChannelSelector = 0;
        const auto tone = Block({{c.hz, 60}});
        for (int i = 0; i < c.blocks; ++i) {
            leftBlock(tone);
            EXPECT_EQ(form.ChannelSelector & 2, 0) << c.hz << " Hz, block " << i;
        }
        leftBlock(quiet);
        EXPECT_EQ((form.ChannelSelector & 2) != 0, c.opens) << c.hz << " Hz, " << c.blocks << " blocks";
        EXPECT_FALSE(form.BurstOnLeft);
        if (!c.opens) {
            EXPECT_FALSE(form.ToneDetected);
        }
    }
}

TEST_F(ToneForm, RefusedBurstRestoresTheSelector)
{
    form.UpDownMinTone->setPosition(5);
    form.ChannelSelector = 1;  // right active from before
    leftBlock(Block({{1750, 60}}));
    EXPECT_EQ(form.ChannelSelector, 1);
    leftBlock(Block({}, 8.0));  // 0.2 s: refused
    EXPECT_EQ(form.ChannelSelector, 1);
    EXPECT_EQ(form.SelectorBeforeBurst, 1);
}

class ToneFormAtMidnight : public ToneForm {
protected:
    ToneFormAtMidnight() : ToneForm(QDateTime(QDate(2026, 1, 5), QTime(23, 59, 59, 500))) {}
};

TEST_F(ToneFormAtMidnight, BurstAcrossMidnightIsTimedRight)
{
    form.UpDownMinTone->setPosition(5);
    for (int i = 0; i < 5; ++i)
        leftBlock(Block({{1750, 60}}));
    leftBlock(Block({}, 8.0));
    EXPECT_EQ(form.ChannelSelector & 2, 2);
    EXPECT_EQ(form.BurstEndLeft - form.BurstStartLeft, 1000);
}

TEST_F(ToneForm, SubAudibleToneInTwoConsecutiveBlocks)
{
    form.EditToneFrequency->setText(QStringLiteral("100"));
    ASSERT_EQ(form.ToneFrequencyText, QStringLiteral("100"));
    const auto tone = Block({{100, 25}});
    const auto none = Block({}, 8.0);
    const analysis::AnalysisBlock* blocks[] = {&tone, &none, &tone, &tone, &tone, &none};
    const bool open[] = {false, false, false, true, true, false};
    for (int i = 0; i < 6; ++i) {
        leftBlock(*blocks[i]);
        EXPECT_EQ((form.ChannelSelector & 2) != 0, open[i]) << "block " << i;
        EXPECT_EQ(form.PanelCTCSS->text(), open[i] ? QStringLiteral("100") : QStringLiteral("---"));
    }
    // Unanalysed (level below its slider): the channel counts as not heard.
    leftBlock(tone);
    form.ToneDetected = false;
    form.OpeningToneRule(true, false);
    EXPECT_EQ(form.ChannelSelector & 2, 0);
    EXPECT_FALSE(form.CtcssPrevLeft);
}

TEST_F(ToneForm, DtmfOnBothChannels)
{
    form.CheckBoxDTMF->setChecked(true);
    form.CheckBoxDTMFDroit->setChecked(true);
    const auto five = dtmf(770, 1336), seven = dtmf(852, 1209), quiet = Block({}, 8.0);
    EXPECT_EQ(dtmfBlock(five, five), QStringLiteral("5"));
    EXPECT_EQ(dtmfBlock(five, quiet), QStringLiteral("5"));
    EXPECT_EQ(dtmfBlock(quiet, seven), QStringLiteral("7"));
    EXPECT_EQ(dtmfBlock(five, seven), QString());
    EXPECT_EQ(dtmfBlock(dtmf(941, 1477), dtmf(941, 1477)), QStringLiteral("#"));
    // While a sequence runs no key is decoded.
    form.RunningSequences = 2;
    EXPECT_EQ(dtmfBlock(five, five), QString());
    form.RunningSequences = 0;
    // Neither box ticked: no decoding at all.
    form.CheckBoxDTMF->setChecked(false);
    form.CheckBoxDTMFDroit->setChecked(false);
    form.AnalyseBlock(five);
    EXPECT_EQ(form.DtmfKeyInBlock, QString());
}

// The capture block's own steps, in each of its branches: one key per block from both channels.
TEST_F(ToneForm, EveryBranchOfTheCaptureBlockMergesTheKeysAlike)
{
    enum Branch { Listening, Closed, Open, SubAudibleGate };
    const auto five = dtmf(770, 1336), seven = dtmf(852, 1209), quiet = Block({}, 8.0);
    struct Case {
        Branch branch;
        bool leftBox, rightBox;
        const analysis::AnalysisBlock *left, *right;
        const char* key;
    } cases[] = {
        {Listening, true, true, &five, &five, "5"},
        {Listening, true, true, &five, &seven, ""},
        {Listening, true, true, &quiet, &seven, "7"},
        {Listening, false, true, &five, &quiet, ""},
        {Closed, true, true, &five, &five, "5"},
        {Closed, true, true, &five, &seven, ""},
        {Closed, true, true, &five, &quiet, "5"},
        // Analysed for the tone, but its DTMF box is not ticked: the left key does not count.
        {Closed, false, true, &five, &seven, "7"},
        {Closed, false, true, &five, &quiet, ""},
        {Open, true, true, &five, &seven, ""},
        {Open, true, true, &seven, &seven, "7"},
        {Open, true, false, &five, &seven, "5"},
        {SubAudibleGate, true, true, &five, &seven, ""},
        {SubAudibleGate, true, true, &quiet, &five, "5"},
        {SubAudibleGate, false, true, &five, &seven, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "branch " << c.branch << ", boxes " << c.leftBox << c.rightBox);
        if (c.branch == SubAudibleGate && !form.CheckBoxTone->isChecked()) {
            form.UpDownToneFrequency->setPosition(100);
            form.CheckBoxTone->setChecked(true);
        }
        form.MonitorOnly = c.branch == Listening;
        form.RepeaterOpen = c.branch == Open || c.branch == SubAudibleGate;
        form.CheckBoxDTMF->setChecked(c.leftBox);
        form.CheckBoxDTMFDroit->setChecked(c.rightBox);
        form.AnalysisLeft = *c.left;
        form.AnalysisRight = *c.right;
        form.PeakLeft = form.PeakRight = 100;
        form.CaptureBlockSteps();
        EXPECT_EQ(form.DtmfKeyInBlock, QString::fromLatin1(c.key));
    }
}

TEST_F(ToneForm, AnalysisReadsThePanelAndSkipsTheToneWhileListening)
{
    const auto tone = Block({{1925, 60}});
    form.ToneDetected = false;
    form.AnalyseBlock(tone);
    EXPECT_FALSE(form.ToneDetected);
    form.SpinEditCorrection->setValue(100);
    EXPECT_DOUBLE_EQ(form.ToneCalibration, 1.1);
    form.AnalyseBlock(tone);
    EXPECT_TRUE(form.ToneDetected);
    // AnalyseBlock never clears the tone: the caller does.
    form.AnalyseBlock(Block({}, 8.0));
    EXPECT_TRUE(form.ToneDetected);
    form.ToneDetected = false;
    form.MonitorOnly = true;
    form.AnalyseBlock(tone);
    EXPECT_FALSE(form.ToneDetected);
    form.SpinEditDTMFCorrection->setValue(-20);
    EXPECT_DOUBLE_EQ(form.DtmfCalibration, 0.98);
}

TEST_F(ToneForm, FrequencyField)
{
    form.CheckBoxTone->setChecked(true);
    form.EditToneFrequency->setText(QStringLiteral("300"));
    EXPECT_EQ(form.PanelSubAudible->text(), QStringLiteral("Sub-audible"));
    EXPECT_EQ(form.LabelEtatTone->text(), QStringLiteral("TONE=ON (CTCSS)"));
    EXPECT_EQ(form.UpDownToneFrequency->increment(), 1);
    EXPECT_FALSE(form.UpDownMinTone->isEnabled());
    EXPECT_FALSE(form.EditMaxTone->isEnabled());
    EXPECT_EQ(form.ToneFrequencyText, QStringLiteral("300"));

    form.EditToneFrequency->setText(QStringLiteral("301"));
    EXPECT_EQ(form.EditToneFrequency->text(), QStringLiteral("305"));
    EXPECT_EQ(form.UpDownToneFrequency->position(), 305);
    EXPECT_EQ(form.UpDownToneFrequency->increment(), 5);
    EXPECT_EQ(form.ToneFrequencyText, QStringLiteral("305"));
    EXPECT_EQ(form.PanelSubAudible->text(), QStringLiteral("Audible"));
    EXPECT_EQ(form.LabelEtatTone->text(), QStringLiteral("TONE=ON (AUDIO)"));
    EXPECT_TRUE(form.UpDownMinTone->isEnabled());

    // Not a number: the last valid text comes back. Out of range: not taken, and OK beeps.
    form.EditToneFrequency->setText(QStringLiteral("12a"));
    EXPECT_EQ(form.EditToneFrequency->text(), QStringLiteral("305"));
    form.EditToneFrequency->setText(QStringLiteral("3000"));
    EXPECT_EQ(form.ToneFrequencyText, QStringLiteral("305"));
    form.MenuToneClick();
    form.BitBtnOKToneClick();
    EXPECT_EQ(dialogs->beeps, 1);
    EXPECT_FALSE(form.PanelTone->isHidden());
    form.EditToneFrequency->setText(QString());
    form.BitBtnOKToneClick();
    EXPECT_EQ(dialogs->beeps, 2);
    form.EditToneFrequency->setText(QStringLiteral("1750"));
    form.BitBtnOKToneClick();
    EXPECT_EQ(dialogs->beeps, 2);
    EXPECT_TRUE(form.PanelTone->isHidden());
}

TEST_F(ToneForm, BurstLimitsStayHalfASecondApart)
{
    form.UpDownMaxTone->setPosition(30);
    form.UpDownMinTone->setPosition(40);
    EXPECT_EQ(form.UpDownMinTone->position(), 25);
    EXPECT_EQ(form.EditMinTone->text(), QStringLiteral("2.5"));
    form.UpDownMaxTone->setPosition(10);
    EXPECT_EQ(form.UpDownMaxTone->position(), 30);
    EXPECT_EQ(form.EditMaxTone->text(), QStringLiteral("3"));
}

TEST_F(ToneForm, MenuShowsThePanelAlone)
{
    form.PanelCarteSon->show();
    form.MenuTone->trigger();
    EXPECT_FALSE(form.PanelTone->isHidden());
    EXPECT_TRUE(form.PanelCarteSon->isHidden());
    EXPECT_EQ(form.findChild<QFrame*>(QStringLiteral("PanelTone")), form.PanelTone);
}

TEST_F(ToneForm, ToneOptionClosesTheRepeaterInAuto)
{
    form.LabelEtatMode->setText(QStringLiteral("AUTO=ON"));
    form.RepeaterOpen = true;
    form.CheckBoxTone->setChecked(true);
    EXPECT_FALSE(form.RepeaterOpen);
    EXPECT_FALSE(form.ImageRPTOff->isHidden());
    EXPECT_TRUE(form.ImageRPTOn->isHidden());
    EXPECT_EQ(form.ActivityState, 6);
    EXPECT_TRUE(form.LabelEtatTone->isEnabled());
    EXPECT_EQ(form.LabelEtatTone->text(), QStringLiteral("TONE=ON (AUDIO)"));
    EXPECT_FALSE(form.LabelEtatPing->isEnabled());  // "PING=NO" stays disabled

    form.CheckBoxTone->setChecked(false);
    EXPECT_TRUE(form.RepeaterOpen);
    EXPECT_EQ(form.LabelEtatTone->text(), QStringLiteral("TONE=OFF"));
    EXPECT_FALSE(form.LabelEtatTone->isEnabled());
    EXPECT_EQ(form.ActivityState, 2);

    // Manual: the repeater stays open; a ping label with a period is enabled again.
    form.LabelEtatMode->setText(QStringLiteral("AUTO=OFF"));
    form.LabelEtatPing->setText(QStringLiteral("PING=ON..5s"));
    form.CheckBoxTone->setChecked(true);
    EXPECT_TRUE(form.RepeaterOpen);
    EXPECT_TRUE(form.LabelEtatPing->isEnabled());
}
