// DTMF codes on a station that runs on the virtual card and clock: the codes are given through
// the simulation button (or as audio), tried on the capture blocks, and answered.
#include "tests/core/OverFixture.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <cstring>
#include <functional>

#include "automation/DtmfActions.h"
#include "platform/Shell.h"
#include "tests/automation/LineClient.h"
#include "ui/ControlAccess.h"
#include "ui/SequenceWindows.h"

namespace {

class DtmfStation : public OverFixture {
protected:
    platform::ScopedRecordingShell shell;  // the program actions must not end a real process
    QString ack;
    QString nack;

    void SetUp() override
    {
        OverFixture::SetUp();
        form->CheckBoxDTMF->setChecked(true);
        ack = waveFile("ack.wav");
        nack = waveFile("nack.wav");
        form->MessagePath[4] = ack;
        form->MessagePath[2] = nack;
        form->CheckBoxACK->setChecked(true);
        form->CheckBoxNACK->setChecked(true);
    }

    void rows(std::initializer_list<QString> texts)
    {
        while (form->ListBoxCodesDTMF->count() > 1)
            delete form->ListBoxCodesDTMF->takeItem(1);
        for (const QString& t : texts)
            form->ListBoxCodesDTMF->addItem(t);
    }
    // Gives the text as one key and lets the blocks try it.
    void send(const QString& text)
    {
        form->EditCodeDTMF->setText(text);
        form->ButtonSimuDTMF->click();
        blocks(2, 0);
    }
    // Lets every play run out and capture come back.
    void settle() { blocks(8, 0); }
    bool played(const QString& file, int opensBefore)
    {
        return card->stats.outputOpens > opensBefore && form->LoadedWavePath == file;
    }
    bool logged(const QString& row) const { return form->MemoLog->toPlainText().contains(QStringLiteral("Code ") + row); }
    void autoMode(bool on)
    {
        if (form->SpeedButtonAuto->isChecked() != on)
            form->SpeedButtonAutoClick();
        clock->runDue();
    }
};

} // namespace

TEST_F(DtmfStation, EveryActionAsTheTableSays)
{
    using K = dtmfcode::ActionKind;
    using A = dtmfcode::Ack;
    constexpr int kMaxRecordLength = -1;  // the maximum record length chosen
    struct Row {
        int number;
        K kind;
        const char* window;   // nullptr: the main window
        const char* control;  // or the flag
        int state;            // wanted state, channels or sequence
        struct {
            int lo, hi;       // {0, 0}: no value
        } range;
        A ack;
    };
    // number, kind, window, control, state, value range, acknowledgement
    const Row table[] = {
        {1, K::LeaveAuto, nullptr, "SpeedButtonAuto", 0, {0, 0}, A::WhenDone},
        {2, K::ClickInManual, nullptr, "SpeedButtonAuto", 0, {0, 0}, A::WhenDone},
        {3, K::ClickInManual, nullptr, "MenuUnifreqReplay", 0, {0, 0}, A::WhenDone},
        {4, K::ClickInManual, nullptr, "MenuUnifreqWait", 0, {0, 0}, A::WhenDone},
        {5, K::ClickInManual, nullptr, "MenuDuplexRepeater", 0, {0, 0}, A::WhenDone},
        {6, K::ClickInManual, nullptr, "MenuDuplexTransponder", 0, {0, 0}, A::WhenDone},
        {7, K::Click, nullptr, "MenuDetectionAudio", 0, {0, 0}, A::Yes},
        {8, K::Click, nullptr, "MenuDetectionRadio", 0, {0, 0}, A::Yes},
        {9, K::SetBox, nullptr, "CheckBoxTone", 0, {0, 0}, A::WhenDone},
        {10, K::ToneOn, nullptr, "CheckBoxTone", 1, {0, 0}, A::WhenDone},
        {11, K::CloseRepeater, nullptr, nullptr, 0, {0, 0}, A::Yes},
        {12, K::EndOver, nullptr, nullptr, 0, {0, 0}, A::Yes},
        {13, K::OpenRepeater, nullptr, nullptr, 3, {0, 0}, A::No},
        {14, K::OpenRepeater, nullptr, nullptr, 2, {0, 0}, A::No},
        {15, K::OpenRepeater, nullptr, nullptr, 1, {0, 0}, A::No},
        {16, K::Click, nullptr, "MenuPorteuse", 0, {0, 0}, A::No},
        {17, K::Click, nullptr, "MenuPriorite", 0, {0, 0}, A::No},
        {18, K::ClickInManual, nullptr, "MenuPrioriteGauche", 0, {0, 0}, A::WhenDone},
        {19, K::ClickInManual, nullptr, "MenuprioriteDroit", 0, {0, 0}, A::WhenDone},
        {20, K::ClickInManual, nullptr, "MenuMaxRecord120s", 0, {0, 0}, A::WhenDone},
        {21, K::ClickInManual, nullptr, "MenuMaxRecord180s", 0, {0, 0}, A::WhenDone},
        {22, K::ClickInManual, nullptr, "MenuMaxRecord240s", 0, {0, 0}, A::WhenDone},
        {23, K::ClickInManual, nullptr, "MenuMaxRecord300s", 0, {0, 0}, A::WhenDone},
        {24, K::ValueInManual, nullptr, "UpDownDureeRecord", 0, {10, kMaxRecordLength}, A::AfterValue},
        {25, K::ValueInManual, nullptr, "UpDownDelaiRecord", 0, {100, 5000}, A::AfterValue},
        {26, K::Value, nullptr, "SpinEditWaitOut", 0, {0, 10}, A::AfterValue},
        {27, K::SetBox, nullptr, "CheckBoxTransmettre", 0, {0, 0}, A::No},
        {28, K::SetBox, nullptr, "CheckBoxTransmettre", 1, {0, 0}, A::No},
        {29, K::HourBeacon, nullptr, nullptr, 0, {0, 0}, A::No},
        {30, K::Value, nullptr, "UpDownToneFrequency", 0, {50, 2500}, A::AfterValue},
        {31, K::Value, nullptr, "SpinEditJitter", 0, {5, 105}, A::AfterValue},
        {32, K::Value, nullptr, "UpDownSNRatio", 0, {1, 24}, A::AfterValue},
        {33, K::Value, nullptr, "UpDownDelaiFermeture", 0, {1, 100}, A::AfterValue},
        {34, K::SetBox, nullptr, "CheckBoxStandby", 0, {0, 0}, A::Yes},
        {35, K::SetBox, nullptr, "CheckBoxStandby", 1, {0, 0}, A::Yes},
        {36, K::SetBox, nullptr, "CheckBoxNACK", 0, {0, 0}, A::Yes},
        {37, K::SetBox, nullptr, "CheckBoxNACK", 1, {0, 0}, A::Yes},
        {38, K::SetBox, nullptr, "CheckBoxACK", 0, {0, 0}, A::Yes},
        {39, K::SetBox, nullptr, "CheckBoxACK", 1, {0, 0}, A::Yes},
        {40, K::SetBox, nullptr, "CheckBoxBalise", 0, {0, 0}, A::Yes},
        {41, K::SetBox, nullptr, "CheckBoxBalise", 1, {0, 0}, A::Yes},
        {42, K::Value, nullptr, "UpDownPeriodeBalise", 0, {1, 120}, A::AfterValue},
        {43, K::ClickToState, nullptr, "MenuInhibDroit", 1, {0, 0}, A::Yes},
        {44, K::ClickToState, nullptr, "MenuInhibDroit", 0, {0, 0}, A::Yes},
        {45, K::ClickToState, nullptr, "MenuInhibGauche", 1, {0, 0}, A::Yes},
        {46, K::ClickToState, nullptr, "MenuInhibGauche", 0, {0, 0}, A::Yes},
        {47, K::Flag, nullptr, "ServerBridgeDisabled", 1, {0, 0}, A::Yes},
        {48, K::Flag, nullptr, "ServerBridgeDisabled", 0, {0, 0}, A::Yes},
        {49, K::SetBox, nullptr, "CheckBoxBaliseRelais", 0, {0, 0}, A::Yes},
        {50, K::SetBox, nullptr, "CheckBoxBaliseRelais", 1, {0, 0}, A::Yes},
        {51, K::Click, nullptr, "ButtonMSG1", 0, {0, 0}, A::No},
        {52, K::Click, nullptr, "ButtonMSG2", 0, {0, 0}, A::No},
        {53, K::Click, nullptr, "ButtonMSG3", 0, {0, 0}, A::No},
        {54, K::Click, nullptr, "ButtonMSG4", 0, {0, 0}, A::No},
        {55, K::Click, nullptr, "ButtonMSG5", 0, {0, 0}, A::No},
        {56, K::Click, nullptr, "ButtonMSG6", 0, {0, 0}, A::No},
        {57, K::SetBox, nullptr, "CheckBoxKoffTrsp", 1, {0, 0}, A::No},
        {58, K::SetBox, nullptr, "CheckBoxKoffTrsp", 0, {0, 0}, A::No},
        {59, K::ClickInManual, nullptr, "ButtonStopRelecture", 0, {0, 0}, A::No},
        {60, K::RunProgram, nullptr, nullptr, 0, {0, 0}, A::WhenDone},
        {61, K::Click, nullptr, "MenuTCPIPFreq", 0, {0, 0}, A::No},
        {62, K::SetBox, nullptr, "CheckBoxBalise2", 0, {0, 0}, A::Yes},
        {63, K::SetBox, nullptr, "CheckBoxBalise2", 1, {0, 0}, A::Yes},
        {64, K::Click, nullptr, "MenuDetectionTCPIP", 0, {0, 0}, A::Yes},
        {65, K::Click, nullptr, "ButtonTestPin1", 0, {0, 0}, A::Yes},
        {66, K::Click, nullptr, "ButtonTestPin14", 0, {0, 0}, A::Yes},
        {67, K::Click, nullptr, "ButtonTestPin16", 0, {0, 0}, A::Yes},
        {68, K::Click, nullptr, "ButtonTestPin17", 0, {0, 0}, A::Yes},
        {70, K::Smeter, nullptr, "MenuTCPIPSignalL", 0, {0, 0}, A::No},
        {71, K::Smeter, nullptr, "MenuTCPIPSignalR", 0, {0, 0}, A::No},
        {72, K::SetBox, nullptr, "CheckBoxStandByOffTRSP", 1, {0, 0}, A::No},
        {73, K::SetBox, nullptr, "CheckBoxStandByOffTRSP", 0, {0, 0}, A::No},
        {74, K::SetBox, nullptr, "CheckBoxBaliseRepeteur", 1, {0, 0}, A::Yes},
        {75, K::SetBox, nullptr, "CheckBoxBaliseRepeteur", 0, {0, 0}, A::Yes},
        {76, K::SetBox, nullptr, "CheckBoxIdent", 0, {0, 0}, A::Yes},
        {77, K::SetBox, nullptr, "CheckBoxIdent", 1, {0, 0}, A::Yes},
        {78, K::Click, nullptr, "ButtonIdent", 0, {0, 0}, A::No},
        {79, K::SetBox, nullptr, "CheckBoxPing", 0, {0, 0}, A::Yes},
        {80, K::SetBox, nullptr, "CheckBoxPing", 1, {0, 0}, A::Yes},
        {81, K::Value, nullptr, "UpDownLoopMessage", 0, {3, 99}, A::AfterValue},
        {82, K::SetBox, nullptr, "CheckBoxEnTete", 0, {0, 0}, A::Yes},
        {83, K::SetBox, nullptr, "CheckBoxEnTete", 1, {0, 0}, A::Yes},
        {84, K::SetBox, "FormPlan3", "CheckBoxPlan", 0, {0, 0}, A::No},
        {85, K::SetBox, "FormPlan3", "CheckBoxPlan", 1, {0, 0}, A::No},
        {86, K::SendSequence, "FormPlan3", "ButtonTest", 3, {0, 0}, A::No},
        {87, K::SetBox, "FormPlan2", "CheckBoxPlan", 0, {0, 0}, A::No},
        {88, K::SetBox, "FormPlan2", "CheckBoxPlan", 1, {0, 0}, A::No},
        {89, K::SendSequence, "FormPlan2", "ButtonTest", 2, {0, 0}, A::No},
        {90, K::CloseProgram, nullptr, "EditAppliClose", 0, {0, 0}, A::WhenDone},
        {91, K::Flag, nullptr, "KeepAliveStopped", 1, {0, 0}, A::No},
        {92, K::Click, nullptr, "ButtonStopRecord", 0, {0, 0}, A::No},
        {93, K::SetBox, "FormPlan1", "CheckBoxPlan", 0, {0, 0}, A::No},
        {94, K::SetBox, "FormPlan1", "CheckBoxPlan", 1, {0, 0}, A::No},
        {95, K::SendSequence, "FormPlan1", "ButtonTest", 1, {0, 0}, A::No},
        {96, K::ReInitOff, "FormReInit", "CheckBoxReInit", 0, {0, 0}, A::No},
        {97, K::SetBox, "FormReInit", "CheckBoxReInit", 1, {0, 0}, A::No},
        {98, K::SendSequence, "FormReInit", "ButtonTest", 0, {0, 0}, A::No},
        {99, K::SaveSettings, nullptr, nullptr, 0, {0, 0}, A::Yes},
        {100, K::ClickToState, nullptr, "SpeedButtonBit0", 0, {0, 0}, A::No},
        {101, K::ClickToState, nullptr, "SpeedButtonBit1", 0, {0, 0}, A::No},
        {102, K::ClickToState, nullptr, "SpeedButtonbit2", 0, {0, 0}, A::No},
        {103, K::ClickToState, nullptr, "SpeedButtonBit3", 0, {0, 0}, A::No},
        {104, K::ClickToState, nullptr, "SpeedButtonBit4", 0, {0, 0}, A::No},
        {105, K::ClickToState, nullptr, "SpeedButtonBit5", 0, {0, 0}, A::No},
        {106, K::ClickToState, nullptr, "SpeedButtonbit6", 0, {0, 0}, A::No},
        {107, K::ClickToState, nullptr, "SpeedButtonBit7", 0, {0, 0}, A::No},
        {110, K::ClickToState, nullptr, "SpeedButtonBit0", 1, {0, 0}, A::No},
        {111, K::ClickToState, nullptr, "SpeedButtonBit1", 1, {0, 0}, A::No},
        {112, K::ClickToState, nullptr, "SpeedButtonbit2", 1, {0, 0}, A::No},
        {113, K::ClickToState, nullptr, "SpeedButtonBit3", 1, {0, 0}, A::No},
        {114, K::ClickToState, nullptr, "SpeedButtonBit4", 1, {0, 0}, A::No},
        {115, K::ClickToState, nullptr, "SpeedButtonBit5", 1, {0, 0}, A::No},
        {116, K::ClickToState, nullptr, "SpeedButtonbit6", 1, {0, 0}, A::No},
        {117, K::ClickToState, nullptr, "SpeedButtonBit7", 1, {0, 0}, A::No},
        {121, K::SetBox, "FormPlan4", "CheckBoxPlan", 0, {0, 0}, A::No},
        {122, K::SetBox, "FormPlan4", "CheckBoxPlan", 1, {0, 0}, A::No},
        {123, K::SendSequence, "FormPlan4", "ButtonTest", 4, {0, 0}, A::No},
        {124, K::SetBox, "FormPlan5", "CheckBoxPlan", 0, {0, 0}, A::No},
        {125, K::SetBox, "FormPlan5", "CheckBoxPlan", 1, {0, 0}, A::No},
        {126, K::SendSequence, "FormPlan5", "ButtonTest", 5, {0, 0}, A::No},
        {127, K::SetBox, "FormPlan6", "CheckBoxPlan", 0, {0, 0}, A::No},
        {128, K::SetBox, "FormPlan6", "CheckBoxPlan", 1, {0, 0}, A::No},
        {129, K::SendSequence, "FormPlan6", "ButtonTest", 6, {0, 0}, A::No},
        {130, K::SetBox, "FormPlan7", "CheckBoxPlan", 0, {0, 0}, A::No},
        {131, K::SetBox, "FormPlan7", "CheckBoxPlan", 1, {0, 0}, A::No},
        {132, K::SendSequence, "FormPlan7", "ButtonTest", 7, {0, 0}, A::No},
        {133, K::SetBox, "FormPlan8", "CheckBoxPlan", 0, {0, 0}, A::No},
        {134, K::SetBox, "FormPlan8", "CheckBoxPlan", 1, {0, 0}, A::No},
        {135, K::SendSequence, "FormPlan8", "ButtonTest", 8, {0, 0}, A::No},
        {136, K::SetBox, "FormPlan9", "CheckBoxPlan", 0, {0, 0}, A::No},
        {137, K::SetBox, "FormPlan9", "CheckBoxPlan", 1, {0, 0}, A::No},
        {138, K::SendSequence, "FormPlan9", "ButtonTest", 9, {0, 0}, A::No},
        {141, K::SetBox, nullptr, "CheckBoxMute", 1, {0, 0}, A::No},
        {142, K::SetBox, nullptr, "CheckBoxMute", 0, {0, 0}, A::No},
        {143, K::SetBox, nullptr, "CheckBoxInactivityStop", 1, {0, 0}, A::No},
        {144, K::SetBox, nullptr, "CheckBoxInactivityStop", 0, {0, 0}, A::No},
    };
    std::size_t n = 0;
    dtmfcode::Actions(&n);
    EXPECT_EQ(n, std::size(table));
    for (int gap : {0, 69, 108, 109, 118, 119, 120, 139, 140, 145})
        EXPECT_EQ(dtmfcode::FindAction(gap), nullptr) << gap;

    // Only the states are looked at here: no acknowledgement plays.
    form->MessagePath[4].clear();
    form->MenuMaxRecord180sClick();
    auto same = [](const char* a, const char* b) { return (!a && !b) || (a && b && std::strcmp(a, b) == 0); };
    for (const Row& r : table) {
        SCOPED_TRACE(r.number);
        const dtmfcode::Action* a = dtmfcode::FindAction(r.number);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->kind, r.kind);
        EXPECT_TRUE(same(a->window, r.window)) << (a->window ? a->window : "main window");
        EXPECT_TRUE(same(a->control, r.control)) << (a->control ? a->control : "none");
        EXPECT_EQ(a->state, r.state);
        EXPECT_EQ(a->ack, r.ack);
        if (!r.control || r.kind == K::Flag)
            continue;
        QObject* control = form->FindControl(r.window, r.control);
        ASSERT_NE(control, nullptr);

        // Sent over the air: the value a control takes, brought to its bounds; a box or toggle
        // reaches its wanted state and stays in it when the code comes again.
        const QString code = QString::number(r.number);
        rows({code + QStringLiteral(" : action ") + code + QLatin1Char('=')});
        if (r.range.lo != 0 || r.range.hi != 0) {
            send(code);
            send(QStringLiteral("*0*"));
            EXPECT_EQ(controls::number(control), r.range.lo);
            send(code);
            send(QStringLiteral("*99999*"));
            EXPECT_EQ(controls::number(control), r.range.hi == kMaxRecordLength ? 180 : r.range.hi);
        }
        if (r.kind == K::SetBox || r.kind == K::ClickToState) {
            const bool wanted = r.state != 0;
            const bool before = controls::isChecked(control);
            if (before == wanted)
                controls::clickFromCode(control);
            ASSERT_NE(controls::isChecked(control), wanted);
            send(code);
            EXPECT_EQ(controls::isChecked(control), wanted);
            send(code);
            EXPECT_EQ(controls::isChecked(control), wanted);
            // Back as it was: a parallel-port data bit may key a transmitter.
            if (controls::isChecked(control) != before)
                controls::clickFromCode(control);
        }
    }
    settle();
}

TEST_F(DtmfStation, OneRowPerKindOfAction)
{
    const QString path = QStringLiteral("/opt/my tool;touch X");
    int smeterAsks = 0;
    QObject::connect(form->MenuTCPIPSignalL, &QAction::triggered, form.get(), [&] { ++smeterAsks; });
    struct Case {
        const char* what;
        QString row;
        std::function<void()> setup;
        std::function<bool()> done;
        bool acked;
    } cases[] = {
        {"a menu click", "7 : action 07= Audio detection", [] {}, [&] { return form->MenuDetectionAudio->isChecked(); }, true},
        {"AUTO left only while on", "1 : action 01= Disable the repeater (=Manual mode)", [&] { autoMode(true); },
         [&] { return !form->SpeedButtonAuto->isChecked(); }, true},
        {"a manual-only click refused in AUTO", "3 : action 05= Duplex Repeater mode (Manual)", [&] { autoMode(true); },
         [&] { return !form->MenuDuplexRepeater->isChecked(); }, false},
        {"a manual-only click", "3 : action 05= Duplex Repeater mode (Manual)", [&] { autoMode(false); },
         [&] { return form->MenuDuplexRepeater->isChecked(); }, true},
        {"a box cleared: the ACK it governed stays silent", "38 : action 38= Disable the ACK message", [] {},
         [&] { return !form->CheckBoxACK->isChecked(); }, false},
        {"a box ticked", "39 : action 39= Enable the ACK message", [] {}, [&] { return form->CheckBoxACK->isChecked(); }, true},
        {"a box already so still acknowledges", "37 : action 37= Enable the NACK message", [] {},
         [&] { return form->CheckBoxNACK->isChecked(); }, true},
        {"a toggle clicked to its state", "43 : action 43= Disable rignt channel", [] {},
         [&] { return form->MenuInhibDroit->isChecked(); }, true},
        {"a toggle already in its state is left", "43 : action 43= Disable rignt channel", [] {},
         [&] { return form->MenuInhibDroit->isChecked(); }, true},
        {"a data bit set", "112 : action 112= Command LPT bit2=1", [] {},
         [&] { return form->LptDataBits[2] && (lpt->registers[kLpt] & 4); }, false},
        {"a data bit already set is left", "112 : action 112= Command LPT bit2=1", [] {},
         [&] { return form->LptDataBits[2] && (lpt->registers[kLpt] & 4); }, false},
        {"a data bit cleared", "102 : action 102= Command LPT bit2=0", [] {},
         [&] { return !form->LptDataBits[2] && !(lpt->registers[kLpt] & 4); }, false},
        {"a flag", "47 : action 47= Disable the server bridge", [] {}, [&] { return form->ServerBridgeDisabled; }, true},
        {"the tone required in AUTO closes the repeater", "10 : action 10= Non-Transparent (Tone to open)",
         [&] { autoMode(true); }, [&] { return form->CheckBoxTone->isChecked() && !form->RepeaterOpen; }, true},
        {"the closed repeater opened on the left", "14 : action 14= Open the repeater on left channel", [] {},
         [&] { return form->RepeaterOpen; }, false},
        {"the open repeater closed without time-out", "11 : action 11= Close the repeater without timerout", [] {},
         [&] { return !form->RepeaterOpen && !form->CloseWithoutTimeout; }, true},
        {"a program named in its row, as it stands; its failure is not told", "60 : action 60= Run an external task [" + path + "]",
         [&] {
             shell->started.clear();
             shell->startAnswer = {false, 0, 2};
             form->EditAppli->setText(QStringLiteral("typed by the operator"));
         },
         [&] {
             return shell->started.size() == 1 && shell->started[0].program == path && shell->started[0].args.isEmpty()
                    && dialogs->beeps == 0 && form->EditAppli->text() == "typed by the operator";
         },
         true},
        {"a program row without a path", "61 : action 60= Run an external task", [&] { shell->started.clear(); },
         [&] { return shell->started.empty(); }, false},
        {"a program closed", "90 : action 90= Close an external task [tool]", [] {},
         [&] { return form->EditAppliClose->text() == "tool"; }, true},
        {"the hour beacon with the wave source starts nothing and leaves no mark",
         "29 : action 29= Play Day/Time beacon used as secondary beacon",
         [&] { form->HourBeaconByDtmf = false; form->RadioButtonB2Wave->setChecked(true); },
         [&] { return !form->HourBeaconByDtmf; }, false},
        {"the settings saved", "99 : action 99= Save configuration", [] {},
         [&] { return QFile::exists(ProgramFile("Unifreq.ini")); }, true},
        {"the S-meter asked for when the courtesy message does not speak it", "70 : action 70= Signal strength on left channel if not instead of K",
         [&] { smeterAsks = 0; form->CheckBoxSignal->setChecked(false); }, [&] { return smeterAsks == 1; }, false},
        {"the S-meter left to the courtesy message", "70 : action 70= Signal strength on left channel if not instead of K",
         [&] {
             smeterAsks = 0;
             form->CheckBoxTransmettre->setChecked(true);
             form->CheckBoxSignal->setChecked(true);
         },
         [&] { return smeterAsks == 0 && form->CheckBoxSignal->isEnabled(); }, false},
        {"a button disabled in AUTO is clicked all the same", "92 : action 92= Stop Recording", [&] { autoMode(true); },
         [&] { return !form->ButtonStopRecord->isEnabled() && form->MonitorOnly; }, false},
        {"nil does nothing", "5 : action 00= nil", [] {}, [] { return true; }, false},
        {"a number without an action", "6 : action 150= none", [] {}, [] { return true; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rows({c.row});
        c.setup();
        const int opens = card->stats.outputOpens;
        send(dtmfcode::RowCode(c.row));
        EXPECT_TRUE(c.done());
        EXPECT_EQ(played(ack, opens), c.acked);
        EXPECT_TRUE(logged(c.row));
        EXPECT_TRUE(form->DtmfCode.isEmpty()) << "the code is consumed";
        settle();
    }
}

TEST_F(DtmfStation, ARowWithoutItsActionConsumesTheCodeSilentlyAndOnlyTheFirstMatchRuns)
{
    rows({"4 : no action here", "5 : action 41= Enable the beacon", "5 : action 38= Disable the ACK message"});
    send("4");
    EXPECT_TRUE(form->DtmfCode.isEmpty());
    EXPECT_FALSE(form->MemoLog->toPlainText().contains("Code 4"));
    form->CheckBoxBalise->setChecked(false);
    send("5");
    EXPECT_TRUE(form->CheckBoxBalise->isChecked());
    EXPECT_TRUE(form->CheckBoxACK->isChecked());
    settle();
}

TEST_F(DtmfStation, ValuesAfterTheCode)
{
    struct Case {
        const char* what;
        QString row;
        QString value;
        std::function<bool()> applied;
    } cases[] = {
        {"a tone frequency", "30 : action 30= Tone Frequency 50..2500 Hz (CODE*freq*)", "*1200*",
         [&] { return form->UpDownToneFrequency->position() == 1200; }},
        {"kept in its range by the control", "30 : action 30= Tone Frequency 50..2500 Hz (CODE*freq*)", "*3000*",
         [&] { return form->UpDownToneFrequency->position() == 2500; }},
        {"a time-out lockout", "26 : action 26= TimerOut closing delay 0..10 mn (CODE*ab*)", "*7*",
         [&] { return form->SpinEditWaitOut->value() == 7; }},
        {"a silence delay rounded to 100 ms", "25 : action 25= Silence dalay 0..5s (CODE*delay* manual)", "*1234*",
         [&] { return form->UpDownDelaiRecord->position() == 1200 && form->EditDelaiRecord->text() == "1.2"; }},
        {"a silence delay at its floor", "25 : action 25= Silence dalay 0..5s (CODE*delay* manual)", "*50*",
         [&] { return form->UpDownDelaiRecord->position() == 100 && form->TimerSquelch.interval() == 100; }},
        {"a silence delay's half goes to even", "25 : action 25= Silence dalay 0..5s (CODE*delay* manual)", "*250*",
         [&] { return form->UpDownDelaiRecord->position() == 200; }},
        {"the ping period, whatever message the panel shows", "81 : action 81= Period of the PING message 3..99 s (CODE*per*)",
         "*20*", [&] { return form->MessageIndexEdited == 5 && form->MessagePeriod[5] == 20; }},
        {"a code holding a star takes its value", "*5 : action 33= Delay to close 5..100s (CODE*del*)", "*42*",
         [&] { return form->UpDownDelaiFermeture->position() == 42; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rows({c.row});
        const QString code = dtmfcode::RowCode(c.row);
        send(code);
        EXPECT_EQ(form->DtmfPendingCode, code);
        EXPECT_EQ(form->DtmfCode, code) << "the entry goes on for the value";
        const int opens = card->stats.outputOpens;
        send(c.value);
        EXPECT_TRUE(c.applied());
        EXPECT_TRUE(played(ack, opens));
        EXPECT_EQ(form->DtmfPendingAction, 0);
        EXPECT_TRUE(form->DtmfCode.isEmpty());
        settle();
    }
}

TEST_F(DtmfStation, AValueThatIsNoNumberIsDroppedAndTheCodeLaterRefused)
{
    rows({"30 : action 30= Tone Frequency 50..2500 Hz (CODE*freq*)"});
    const int tone = form->UpDownToneFrequency->position();
    send("30");
    send("*A*");
    EXPECT_EQ(form->DtmfPendingAction, 0);
    EXPECT_EQ(form->DtmfCode, "30*A*");
    EXPECT_EQ(form->UpDownToneFrequency->position(), tone);
    const int opens = card->stats.outputOpens;
    blocks(23, 0);
    EXPECT_FALSE(played(nack, opens)) << "25 keyless blocks";
    blocks(1, 0);
    EXPECT_TRUE(played(nack, opens)) << "the 26th";
    EXPECT_TRUE(form->PanelDTMFCourant->text().isEmpty());

    // In AUTO the manual-only values are not awaited, but their code is consumed and logged.
    settle();
    autoMode(true);
    rows({"24 : action 24= Record length 0..300s (CODE*length* manual)"});
    send("24");
    EXPECT_EQ(form->DtmfPendingAction, 0);
    EXPECT_TRUE(form->DtmfCode.isEmpty());
    EXPECT_TRUE(logged("24 : action 24= Record length 0..300s (CODE*length* manual)"));
}

TEST_F(DtmfStation, AnUnknownCodeIsRefusedOnTheTwentySixthKeylessBlock)
{
    rows({"12 : action 41= Enable the beacon"});
    const int opens = card->stats.outputOpens;
    send("99");
    EXPECT_EQ(form->PanelDTMFCourant->text(), "99");
    blocks(23, 0);
    EXPECT_EQ(form->DtmfCode, "99");
    EXPECT_FALSE(played(nack, opens));
    blocks(1, 0);
    EXPECT_TRUE(played(nack, opens));
    EXPECT_TRUE(form->DtmfCode.isEmpty());

    // Without the refusal box the entry ends silently.
    settle();
    form->CheckBoxNACK->setChecked(false);
    const int later = card->stats.outputOpens;
    send("98");
    blocks(30, 0);
    EXPECT_TRUE(form->DtmfCode.isEmpty());
    EXPECT_EQ(card->stats.outputOpens, later);
}

TEST_F(DtmfStation, ASequenceStartsByCommandOnlyWhenNoneRuns)
{
    int clicks = 0;
    QObject::connect(form->FormPlan[1]->ButtonTest, &QPushButton::clicked, form.get(), [&] { ++clicks; });
    rows({"95 : action 95= Send the planned sequence #1"});
    const int opens = card->stats.outputOpens;
    send("95");
    EXPECT_EQ(clicks, 1);
    // Started by command: the runner's first step waits 6 s.
    EXPECT_EQ(form->RunningSequences, 1 << 1);
    EXPECT_EQ(form->FormPlan[1]->TimerAttente.interval(), 6000);
    EXPECT_EQ(form->SequenceStartByCommand, 0);
    EXPECT_EQ(card->stats.outputOpens, opens) << "no ACK";

    send("95");
    EXPECT_EQ(clicks, 1) << "refused while a sequence runs";
    blocks(40, 0);
    EXPECT_EQ(form->RunningSequences, 0);

    // The planned sequences' boxes, and the RE-INIT box with its timer.
    rows({"93 : action 93= Disable the planned sequence #1", "97 : action 97= Enable the RE-INIT sequence",
          "96 : action 96= Disable the RE-INIT sequence"});
    form->FormPlan[1]->CheckBoxPlan->setChecked(true);
    send("93");
    EXPECT_FALSE(form->FormPlan[1]->CheckBoxPlan->isChecked());
    send("97");
    EXPECT_TRUE(form->FormReInit->CheckBoxReInit->isChecked());
    form->TimerReInit.setInterval(60000);
    form->TimerReInit.start();
    send("96");
    EXPECT_FALSE(form->FormReInit->CheckBoxReInit->isChecked());
    EXPECT_FALSE(form->TimerReInit.running());
}

TEST_F(DtmfStation, KeysGivenWhileCaptureIsStoppedEnterAsSentAndRunWhenItResumes)
{
    rows({"123 : action 41= Enable the beacon"});
    form->CheckBoxBalise->setChecked(false);
    form->ButtonStopRecordClick();
    clock->runDue();
    ASSERT_EQ(form->AudioMode, AudioIdle);
    for (const char* key : {"1", "2", "3"}) {
        form->EditCodeDTMF->setText(QString::fromLatin1(key));
        form->ButtonSimuDTMF->click();
    }
    EXPECT_EQ(form->DtmfCode, "123");
    EXPECT_TRUE(form->DtmfKeyInBlock.isEmpty());
    blocks(5, 0);
    EXPECT_FALSE(form->CheckBoxBalise->isChecked()) << "no block, no try";
    form->ButtonMonitorClick();
    blocks(3, 0);
    EXPECT_TRUE(form->CheckBoxBalise->isChecked());
    EXPECT_TRUE(logged("123 : action 41= Enable the beacon"));

    // While capture runs, keys a sequence gives half a second apart enter one after the other.
    form->CheckBoxBalise->setChecked(false);
    for (const char* key : {"1", "2", "3"}) {
        form->EditCodeDTMF->setText(QString::fromLatin1(key));
        form->ButtonSimuDTMF->click();
        clock->advance(500);
    }
    EXPECT_TRUE(form->CheckBoxBalise->isChecked());
}

TEST_F(DtmfStation, UnkeyMarksOnlyWaitForAnAcknowledgementThatPlaysKeyed)
{
    rows({"12 : action 12= Close the repeater with timerout"});
    // No acknowledgement: nothing is left to release a transmitter at some later play.
    form->CheckBoxACK->setChecked(false);
    send("12");
    EXPECT_FALSE(form->UnkeyAfterAckClose);
    settle();
    // Nothing keyed: the acknowledgement releases at its end anyway.
    form->CheckBoxACK->setChecked(true);
    int opens = card->stats.outputOpens;
    send("12");
    EXPECT_TRUE(played(ack, opens));
    EXPECT_FALSE(form->UnkeyAfterAckClose);
    settle();

    // Keyed by the carrier, the acknowledgement plays on it and releases it at its end.
    form->CheckBoxPTTLPTleft->setChecked(true);
    form->MenuPorteuseClick();
    ASSERT_EQ(keyedBits(), 1);
    opens = card->stats.outputOpens;
    send("12");
    EXPECT_TRUE(played(ack, opens));
    EXPECT_TRUE(form->UnkeyAfterAckClose);
    settle();
    EXPECT_FALSE(form->UnkeyAfterAckClose);
    EXPECT_EQ(keyedBits(), 0) << "released at the end of the acknowledgement";
}

TEST_F(DtmfStation, HiddenMenuItemsAndTheSimulationButton)
{
    ASSERT_TRUE(form->ButtonSimuDTMF->isHidden());
    form->MenuSimuDTMF->trigger();
    EXPECT_FALSE(form->ButtonSimuDTMF->isHidden());
    form->MenuQuitDTMF->trigger();
    EXPECT_TRUE(form->ButtonSimuDTMF->isHidden());

    autoMode(true);
    form->CheckBoxTone->setChecked(true);
    ASSERT_FALSE(form->RepeaterOpen);
    form->MenuOuvrirRPT->trigger();
    EXPECT_TRUE(form->RepeaterOpen);

    // The operator's test takes the focus to the code; a sequence's keys leave it where it is.
    form->show();
    form->ShowConfigPanel(form->PanelDTMF);
    form->ButtonTestDTMF->setFocus();
    form->FormPlan[4]->SendingKeys = true;
    form->ButtonSimuDTMF->click();
    EXPECT_EQ(form->focusWidget(), form->ButtonTestDTMF);
    form->FormPlan[4]->SendingKeys = false;
    form->ButtonSimuDTMF->click();
    EXPECT_EQ(form->focusWidget(), form->EditCodeDTMF);
    form->hide();
}

namespace {

// A radio-control client watches the keys while the station hears a code over the air.
class DtmfOverTheAir : public DtmfStation {
protected:
    LineClient client;

    void SetUp() override
    {
        DtmfStation::SetUp();
        ASSERT_NO_FATAL_FAILURE(client.connect(*form));
    }
    void TearDown() override
    {
        client.socket.abort();
        DtmfStation::TearDown();
    }
    QByteArray nextLine() { return client.nextLine(); }
    // A key held for two blocks, then three quiet ones.
    void key(double rowHz, double columnHz)
    {
        card->feed(dtmfKey(2, rowHz, columnHz, true));
        card->feed(silence(3));
    }
};

} // namespace

TEST_F(DtmfOverTheAir, ACodeHeardIsEchoedPerformedLoggedAndAcknowledged)
{
    const QString row = QStringLiteral("1A : action 41= Enable the beacon");
    rows({row});
    form->CheckBoxBalise->setChecked(false);
    const int opens = card->stats.outputOpens;
    key(697, 1209);  // 1
    key(697, 1633);  // A
    blocks(10, 0);
    EXPECT_EQ(nextLine(), "1\r\n");
    EXPECT_EQ(nextLine(), "A\r\n");
    EXPECT_TRUE(form->CheckBoxBalise->isChecked());
    EXPECT_TRUE(logged(row));
    EXPECT_TRUE(played(ack, opens));
    EXPECT_EQ(form->PanelDTMFCourant->text(), "1A");

    // With the server bridge closed the keys stay home.
    settle();
    form->ServerBridgeDisabled = true;
    key(770, 1209);  // 4
    blocks(8, 0);
    EXPECT_EQ(form->PanelDTMFCourant->text(), "4");
    QTest::qWait(50);
    EXPECT_FALSE(client.socket.canReadLine());
}
