// The announcement panels: the one pattern they share, driven through their controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "tests/core/OverFixture.h"

namespace {

class Panels : public OverFixture {
protected:
    // A RIFF file that opens but that the player refuses (not PCM).
    QString notPcm(const char* name)
    {
        const QString path = files.filePath(QString::fromLatin1(name));
        const auto bytes = wavebytes::wave({3, 1, 44100, -1, -1, 8, {}}, wavebytes::Bytes(400, 128));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }
    QString missing() const { return files.filePath(QStringLiteral("none.wav")); }
    static void rightRelease(QWidget* w)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    std::vector<QString> shownPanels() const
    {
        std::vector<QString> shown;
        for (QWidget* p : form->ConfigPanels)
            if (!p->isHidden())
                shown.push_back(p->objectName());
        return shown;
    }
    // Lets a play run out and capture return.
    void runOut() { clock->advance(3000); }
};

} // namespace

TEST_F(Panels, MenuItemsAndRightButtonShowOnePanelTheCourtesyOneLeavesIdentAndMute)
{
    struct Case {
        QAction* menu;
        std::vector<QWidget*> playNow;
        QWidget* panel;
    };
    TForm1& f = *form;
    const Case cases[] = {
        {f.MenuOuverture, {f.ButtonH, f.ButtonH2}, f.PanelOuverture},
        {f.MenuFermeture, {f.ButtonG, f.ButtonG2}, f.PanelFermeture},
        {f.MenuSTANDBY, {f.ButtonS}, f.PanelStandby},
        {f.MenuIdent, {f.ButtonIdent}, f.PanelIdent},
        {f.MenuRelaisMuet, {f.ButtonM, f.ButtonUM}, f.PanelMute},
        {f.MenuMSG2, {f.ButtonMSG2}, f.PanelMessageX},
        {f.MenuMSG4, {f.ButtonMSG4, f.Button1}, f.PanelMessageX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel->objectName().toStdString());
        f.PanelTone->show();
        c.menu->trigger();
        EXPECT_EQ(shownPanels(), std::vector<QString>{c.panel->objectName()});
        for (QWidget* b : c.playNow) {
            f.ShowConfigPanel(f.PanelDTMF);
            rightRelease(b);
            EXPECT_EQ(shownPanels(), std::vector<QString>{c.panel->objectName()});
            EXPECT_FALSE(f.FilePlaying);
        }
    }

    f.ShowConfigPanel(f.PanelTone);
    f.PanelIdent->show();
    f.PanelMute->show();
    rightRelease(f.ButtonK);
    EXPECT_EQ(shownPanels(), (std::vector<QString>{"PanelTransmettre", "PanelIdent", "PanelMute"}));
    f.MenuTransmission->trigger();
    EXPECT_EQ(shownPanels(), (std::vector<QString>{"PanelTransmettre", "PanelIdent", "PanelMute"}));
}

TEST_F(Panels, BrowseKeepsOnlyAFileThePlayerTakesAndSetsTheButtonsHint)
{
    const QString good = waveFile("hello.wav");
    struct Case {
        QString picked;
        bool kept;
        QString error;  // PanelLastError's start
    };
    const Case cases[] = {
        {good, true, {}},
        {missing(), false, QStringLiteral("Err 2 :  Input/Output Error ")},
        {notPcm("float.wav"), false, QStringLiteral("Err :  Not PCM Format ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picked.toStdString());
        form->EditOuverture2Fichier->setText(QStringLiteral("old.wav"));
        form->ButtonH2->setToolTip(QStringLiteral("old.wav"));
        form->PanelLastError->clear();
        dialogs->boxes.clear();
        dialogs->fileNames.push_back(c.picked);
        form->ButtonParcourirOuverture2->click();
        EXPECT_EQ(form->FileToPlay, c.picked);
        EXPECT_EQ(form->EditOuverture2Fichier->text(), c.kept ? c.picked : QString());
        EXPECT_EQ(form->ButtonH2->toolTip(), c.kept ? c.picked : QString());
        EXPECT_EQ(form->PanelLastError->text(), c.error);
        ASSERT_EQ(dialogs->boxes.size(), c.kept ? 0u : 1u);
        if (!c.kept)
            EXPECT_EQ(dialogs->boxes[0].text, c.error);
    }
    // Cancelling the dialog changes nothing.
    form->ButtonParcourirOuverture2->click();
    EXPECT_EQ(form->EditOuverture2Fichier->text(), QString());
    // The messages panel names the failure as OK does.
    form->MenuMSG1->trigger();
    dialogs->fileNames.push_back(missing());
    form->ButtonParcourirMessageX->click();
    EXPECT_EQ(form->PanelLastError->text(), QStringLiteral("Err 2 :  File Error "));
}

TEST_F(Panels, OkTestsTheFilesInOrderAndStaysOpenOnTheFirstRefused)
{
    const QString good = waveFile("bye.wav");
    struct Case {
        QString first, second;
        bool hidden;
        QString firstAfter, secondAfter;
        const char* error;
    };
    const QString bad = notPcm("bad.wav");
    const Case cases[] = {
        {{}, {}, true, {}, {}, ""},
        {good, good, true, good, good, ""},
        {missing(), bad, false, {}, bad, "Err 2 :  File Error "},
        {good, bad, false, good, {}, "Err :  Not PCM Format "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        form->MenuFermeture->trigger();
        form->EditFermetureFichier->setText(c.first);
        form->EditFermeture2Fichier->setText(c.second);
        form->ButtonG->setToolTip(QStringLiteral("g.wav"));
        form->ButtonG2->setToolTip(QStringLiteral("g2.wav"));
        form->PanelLastError->clear();
        form->BitBtnOKFermeture->click();
        EXPECT_EQ(form->PanelFermeture->isHidden(), c.hidden);
        EXPECT_EQ(form->EditFermetureFichier->text(), c.firstAfter);
        EXPECT_EQ(form->EditFermeture2Fichier->text(), c.secondAfter);
        EXPECT_EQ(form->PanelLastError->text(), QString::fromLatin1(c.error));
        // OK sets no hint; a refused file loses its button's.
        EXPECT_EQ(form->ButtonG->toolTip(), c.firstAfter == c.first ? QStringLiteral("g.wav") : QString());
        EXPECT_EQ(form->ButtonG2->toolTip(), c.secondAfter == c.second ? QStringLiteral("g2.wav") : QString());
    }
    // Every panel's OK refuses what the player would refuse.
    TForm1& f = *form;
    const std::vector<std::pair<QLineEdit*, QPushButton*>> oks{
        {f.EditOuvertureFichier, f.BitBtnOKOuverture}, {f.EditFichierTransmettre, f.BitBtnOKtransmettre},
        {f.EditStandbyFichier, f.BitBtnOKStandby},     {f.EditFichierIdent, f.BitBtnOKIdent},
        {f.EditMuteFichier, f.BitBtnOKMute},           {f.EditUnmuteFichier, f.BitBtnOKUnmute},
        {f.EditFichierMessageX, f.BitBtnOKMessageX},
    };
    for (const auto& [edit, ok] : oks) {
        SCOPED_TRACE(ok->objectName().toStdString());
        edit->setText(bad);
        ok->click();
        EXPECT_EQ(edit->text(), QString());
        EXPECT_EQ(f.PanelLastError->text(), QStringLiteral("Err :  Not PCM Format "));
    }
}

TEST_F(Panels, CheckBoxesShowTheirStateAndEnableWhatDependsOnThem)
{
    TForm1& f = *form;
    struct Case {
        QCheckBox* box;
        QLabel* label;
        const char* on;
        const char* off;
        std::vector<QWidget*> dependents;
    };
    const Case cases[] = {
        {f.CheckBoxOuverture, f.LabelEtatOuverture, "HELLO=ON", "HELLO=OFF", {}},
        {f.CheckBoxFermeture, f.LabelEtatFermeture, "GOODBYE=ON", "GOODBYE=OFF", {}},
        {f.CheckBoxTransmettre, f.LabelEtatTransmettre, "K=ON", "K=OFF", {f.CheckBoxSignal, f.CheckBoxKoffTrsp}},
        {f.CheckBoxStandby, f.LabelEtatStandby, "TIMEROUT=ON", "TIMEROUT=OFF", {f.CheckBoxStandByOffTRSP}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on);
        for (bool on : {true, false}) {
            c.box->setChecked(on);
            EXPECT_EQ(c.label->text(), QString::fromLatin1(on ? c.on : c.off));
            EXPECT_EQ(c.label->isEnabled(), on);
            for (QWidget* d : c.dependents)
                EXPECT_EQ(d->isEnabled(), on) << d->objectName().toStdString();
        }
    }
    // Unticking the time-out ends its lockout; K's OK clears the signal simulation.
    f.CheckBoxStandby->setChecked(true);
    f.TimerWaitOut.start();
    f.CheckBoxStandby->setChecked(false);
    EXPECT_FALSE(f.TimerWaitOut.enabled());
    f.CheckBoxSimuGauche->setChecked(true);
    f.CheckBoxSimuDroit->setChecked(true);
    f.BitBtnOKtransmettre->click();
    EXPECT_FALSE(f.CheckBoxSimuGauche->isChecked());
    EXPECT_FALSE(f.CheckBoxSimuDroit->isChecked());
}

TEST_F(Panels, PlayNowAndTestPlayOnlyWhileListeningAndKLeavesTheLoopRunning)
{
    TForm1& f = *form;
    const QString file = waveFile("k.wav");
    for (QLineEdit* e : {f.EditFichierTransmettre, f.EditOuvertureFichier})
        e->setText(file);

    // Empty edit, then not listening: the two refusals, nothing plays.
    f.EditStandbyFichier->clear();
    f.ButtonS->click();
    EXPECT_EQ(f.PanelLastError->text(), QStringLiteral("Err : Nothing to play !"));
    f.BitBtnTestStandBy->click();
    EXPECT_EQ(f.PanelLastError->text(), QStringLiteral("Err : Nothing to play !"));
    f.ButtonStopRecordClick();
    f.MonitorOnly = false;
    for (QPushButton* b : {f.ButtonK, f.BitBtnTestTransmettre}) {
        f.PanelLastError->clear();
        b->click();
        EXPECT_EQ(f.PanelLastError->text(), QStringLiteral("Err : Stop Record/Replay or return to Manual to play"));
        EXPECT_FALSE(f.FilePlaying);
    }
    EXPECT_EQ(dialogs->beeps, 4);
    f.ButtonMonitorClick();
    clock->runDue();

    // K plays, writes "LOOP=NO" and leaves a running loop timer; H stops it.
    struct Case {
        QPushButton* button;
        const char* caption;
        bool loopTimerLeft;
    };
    for (const Case& c : {Case{f.ButtonK, "LOOP=NO", true}, Case{f.ButtonH, "MSG=NO", false}}) {
        SCOPED_TRACE(c.caption);
        f.ActiveLoopMessage = 2;
        f.TimerLoopMessage.setInterval(7000);
        f.TimerLoopMessage.start();
        c.button->click();
        EXPECT_TRUE(f.FilePlaying);
        EXPECT_EQ(f.ActiveLoopMessage, 0);
        EXPECT_EQ(f.LabelEtatLoop->text(), QString::fromLatin1(c.caption));
        EXPECT_FALSE(f.LabelEtatLoop->isEnabled());
        EXPECT_EQ(f.TimerLoopMessage.enabled(), c.loopTimerLeft);
        f.TimerLoopMessage.stop();
        runOut();
        EXPECT_FALSE(f.FilePlaying);
        EXPECT_TRUE(f.MonitorOnly);
    }
    f.BitBtnTestOuverture->click();
    EXPECT_TRUE(f.FilePlaying);
    runOut();
}
