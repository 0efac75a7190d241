// The window frame: language tables, the language switch, shortcut dispatch, help and about box.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "automation/TFormTCPIP.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "tests/ui/RealBoxes.h"
#include "ui/FormInfo.h"
#include "ui/FrameWidgets.h"
#include "ui/TForm1.h"
#include "ui/Texts.h"

namespace {

TEST(UiTexts, BothLanguagesHaveTheSameIdsInTheSameOrderAndNoEmptyText)
{
    std::size_t nf = 0, ne = 0;
    const UiTextEntry* fr = UiTextTable(Language::French, &nf);
    const UiTextEntry* en = UiTextTable(Language::English, &ne);
    ASSERT_EQ(nf, ne);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < nf; ++i) {
        EXPECT_STREQ(fr[i].id, en[i].id) << "row " << i;
        EXPECT_TRUE(seen.insert(fr[i].id).second) << "duplicate id " << fr[i].id;
        EXPECT_GT(std::strlen(fr[i].text), 0u) << fr[i].id;
        EXPECT_GT(std::strlen(en[i].text), 0u) << en[i].id;
    }
}

TEST(UiTexts, KeepBlanksLineBreaksAndSpellings)
{
    EXPECT_EQ(UiText(Language::English, "WritingError"), QStringLiteral(" Writing Erreur "));
    EXPECT_EQ(UiText(Language::French, "NotEnoughMemory"), QString::fromUtf8(" Mémoire insuffisante "));
    EXPECT_EQ(UiText(Language::English, "LptListTitle"), QStringLiteral("Detected LPT ports:\r\n"));
    EXPECT_EQ(UiText(Language::French, "LptTitleWord"), QStringLiteral("PORT IMPRIMANTE  "));
    EXPECT_EQ(UiText(Language::English, "StopServerQuestion"),
              QStringLiteral("Caution, a client is still connected  and stopping the server may generate system "
                             "errors! Are you sure to stop the server ?"));
    EXPECT_EQ(UiText(Language::French, "State7"), QStringLiteral("Chargement de fichir Wave"));
    EXPECT_TRUE(UiText(Language::English, "NoSuchId").isEmpty());

    for (Language lang : {Language::French, Language::English}) {
        const QStringList names = DtmfActionNames(lang);
        ASSERT_EQ(names.size(), 137);
        EXPECT_EQ(names.front(), QStringLiteral("00= nil"));
        for (const QString& n : names)
            EXPECT_TRUE(n.contains(QStringLiteral("= "))) << n.toStdString();
    }
    EXPECT_EQ(DtmfActionNames(Language::English)[1], QStringLiteral("01= Disable the repeater (=Manual mode)"));
    EXPECT_EQ(DtmfActionNames(Language::French)[1], QString::fromUtf8("01= Inhiber le répèteur (=mode Manuel)"));
}

class FrameTest : public ::testing::Test {
protected:
    platform::ScopedStubDialogs dialogs;
    platform::ScopedRecordingShell shell;
    TForm1 form;

    QString caption(const char* name)
    {
        QObject* o = nullptr;
        for (QObject* c : form.findChildren<QObject*>(QString::fromLatin1(name)))
            if (!qobject_cast<QWidget*>(c) || static_cast<QWidget*>(c)->window() == &form ||
                qobject_cast<QMenu*>(c))
                o = c;
        if (!o)
            return QStringLiteral("<missing>");
        if (auto* a = qobject_cast<QAction*>(o))
            return a->text();
        if (auto* m = qobject_cast<QMenu*>(o))
            return m->title();
        if (auto* g = qobject_cast<QGroupBox*>(o))
            return g->title();
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return b->text();
        if (auto* l = qobject_cast<QLabel*>(o))
            return l->text();
        return QStringLiteral("<no caption>");
    }

    // Every control of the tables that this window has shows the language's text.
    void expectAllCaptions(Language lang)
    {
        std::size_t n = 0;
        const UiTextEntry* t = UiTextTable(lang, &n);
        int checked = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const QString id = QString::fromLatin1(t[i].id);
            if (id.contains(QLatin1Char('.')) || id == QLatin1String("LabelDureeRecord"))
                continue;
            const QString c = caption(t[i].id);
            if (c.startsWith(QLatin1Char('<')))
                continue;
            EXPECT_EQ(c, QString::fromUtf8(t[i].text)) << t[i].id;
            ++checked;
        }
        EXPECT_GT(checked, 200);
    }
};

TEST_F(FrameTest, StartsInEnglishAndSwitchesEveryCaptionBothWays)
{
    EXPECT_TRUE(form.MenuEnglish->isChecked());
    EXPECT_FALSE(form.MenuFrancais->isChecked());
    expectAllCaptions(Language::English);

    struct Row {
        const char* name;
        const char* fr;
        const char* en;
    };
    const Row rows[] = {
        {"ButtonStartRecord", "ENREGISTRER", "RECORD"},
        {"ButtonStartRelecture", "RELIRE", "REPLAY"},
        {"GroupBoxControls", "Contrôles d'enregistrement", "Recording commands"},
        {"GroupBoxState", "Etats", "Status"},
        {"LabelDureeRecord", "Durée enregistrement", "Recording length"},
        {"LabelFermeture", "CONFIGURATION DES MESSAGES GOOBBYE", "GOODBYE MESSAGES CONFIGURATION"},
        {"ButtonParcourirOuverture2", "Parcourir", "Browse"},
        {"RadioButtonHORAK", "Horacle [Bck]", "Horacle [Bck]"},
        {"MenuQuitter", "&Quitter", "&Quit"},
        {"MenuDetectionLPT", "Radio LPT (voir menu Port/Imprimante)", "Radio LPT (see menu Port/LPT)"},
        {"MenuPlan9", "SEQUENCE PLANIFIEE N°9", "PLANNED SEQUENCE #9"},
        {"MenuTroncature10", "1.0 s", "1.0 s"},
    };
    form.MenuFrancaisClick();
    EXPECT_TRUE(form.MenuFrancais->isChecked());
    EXPECT_FALSE(form.MenuEnglish->isChecked());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("UNIFREQ V2.5.4 - REPETEUR UNIFREQ/DUPLEX par Tavrik"));
    for (const Row& r : rows)
        EXPECT_EQ(caption(r.name), QString::fromUtf8(r.fr)) << r.name;
    EXPECT_EQ(form.Image1->toolTip(), QStringLiteral("Cliquez le perroquet pour lire l'aide"));
    EXPECT_EQ(form.Text("NothingToPlay"), QString::fromUtf8("Rien à jouer !"));
    EXPECT_EQ(form.PanelActionEnCours->text(), QStringLiteral("Monitoring simple des signaux"));
    EXPECT_EQ(form.FormWarning->windowTitle(), QStringLiteral("UNIFREQ - ALARME !"));
    expectAllCaptions(Language::French);

    form.MenuEnglishClick();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("UNIFREQ V2.5.4 - UNIFREQ/DUPLEX REPEATER by Tavrik"));
    for (const Row& r : rows)
        EXPECT_EQ(caption(r.name), QString::fromUtf8(r.en)) << r.name;
    EXPECT_EQ(form.Text("NothingToPlay"), QStringLiteral("Nothing to play !"));
    EXPECT_EQ(form.FormWarning->StaticText1->text(),
              QStringLiteral("Caution ! This release of UNIFREQ is compatible with release 1.2 and next of Freqwell"));
    expectAllCaptions(Language::English);
}

TEST_F(FrameTest, SwitchKeepsWhatTheWindowShows)
{
    // Duplex mode: the record-length caption is the time-out one.
    form.MenuDuplexRepeater->setChecked(true);
    // The messages panel keeps its number; the AUTO hint follows the AUTO state.
    form.MessageIndexEdited = 4;
    form.LabelEtatMode->setText(QStringLiteral("AUTO=ON"));
    // A beacon file playing keeps its tag after the state text.
    form.ButtonB->setToolTip(QStringLiteral("/tmp/beacon.wav"));
    form.FileToPlay = QStringLiteral("/tmp/beacon.wav");
    form.FilePlaying = true;
    form.ActivityState = 5;

    form.MenuFrancaisClick();
    EXPECT_EQ(form.LabelDureeRecord->text(), QString::fromUtf8("Durée Anti-bavard"));
    EXPECT_EQ(form.PanelTitreMessageX->text(), QStringLiteral("CONFIGURATION DU MESSAGE #4"));
    EXPECT_EQ(form.SpeedButtonAuto->toolTip(), QStringLiteral("Cliquer pour repasser en mode MANUEL"));
    EXPECT_EQ(form.PanelActionEnCours->text(), QStringLiteral("Jeu de fichier Wave BTEXT"));
    EXPECT_EQ(form.ComboBoxActionsDTMF->count(), 137);
    EXPECT_EQ(form.ComboBoxActionsDTMF->itemText(2), QStringLiteral("02= Autoriser le répèteur (=mode Auto)"));

    form.LabelEtatMode->setText(QStringLiteral("AUTO=OFF"));
    form.ActiveLoopMessage = 3;
    form.MenuEnglishClick();
    EXPECT_EQ(form.LabelDureeRecord->text(), QStringLiteral("TimerOut length"));
    EXPECT_EQ(form.PanelTitreMessageX->text(), QStringLiteral("CONFIGURATION OF MESSAGE #4"));
    EXPECT_EQ(form.SpeedButtonAuto->toolTip(), QStringLiteral("Click to enter AUTO mode"));
    EXPECT_EQ(form.StateTexts[0], QStringLiteral("Click to enter AUTO mode"));
    EXPECT_EQ(form.AutoOnHint, QStringLiteral("Click to return to MANUAL mode"));
    EXPECT_EQ(form.PanelActionEnCours->text(), QStringLiteral("Playing Wave file MSG3"));
    EXPECT_EQ(form.ComboBoxActionsDTMF->itemText(2), QStringLiteral("02= Enable the repeater (=Auto mode)"));
}

// A caption the switch sets reaches its control only when the control carries the id as its name.
TEST_F(FrameTest, EveryCaptionOfTheTablesNamesAControlOfTheWindow)
{
    // Texts kept for the handlers that show them, not captions.
    const std::set<std::string> kept = {
        "ActiveLowWarning", "AddBuffer1", "AddBuffer2", "AddBuffer3", "AddBufferX", "AutoOffHint", "AutoOnHint",
        "CannotCreateFile", "CannotCreateIni", "CannotOpenSoundCard", "ComPortError", "CompanionsNotFound", "DtmfCodeExists",
        "DtmfCodeHasPrefix", "DtmfCodeIsPrefix", "FileError", "Header1Preparation", "Header2Preparation",
        "Header3Preparation", "HeaderOutPreparation", "InputOutputError", "InternetFailure", "LptDriverMissingText",
        "LptListHeader", "LptListTitle", "LptNotDetectedText", "LptTitleWord", "MessageTitlePrefix", "NewerVersion",
        "NoVolumeControl", "NotEnoughMemory", "NotMonoOrStereoFormat", "NotPcmFormat", "NothingToPlay", "NothingToSave",
        "PcmFormatError", "QuitAutoBeforeSaving", "ReturnToManual", "ServerRunningConnected",
        "ServerRunningNotConnected", "ServerStopped", "SoundCardFailed", "SoundDataError", "StartReading", "StopServerQuestion",
        "StopToPlay", "StopToSave", "UpToDate", "WaveOutWrite", "WritingError"};
    std::size_t n = 0;
    const UiTextEntry* t = UiTextTable(Language::English, &n);
    for (std::size_t i = 0; i < n; ++i) {
        QString id = QString::fromLatin1(t[i].id);
        if (id.endsWith(QLatin1String(".Hint")))
            id.chop(5);
        else if (id.contains(QLatin1Char('.')))
            continue;
        if (kept.count(id.toStdString()) || id.startsWith(QLatin1String("DtmfAction")) ||
            (id.startsWith(QLatin1String("State")) && id.mid(5).toInt() > 0))
            continue;
        bool inWindow = false;
        for (QObject* c : form.findChildren<QObject*>(id)) {
            auto* w = qobject_cast<QWidget*>(c);
            inWindow = inWindow || !w || qobject_cast<QMenu*>(w) || w->window() == &form;
        }
        EXPECT_TRUE(inWindow) << t[i].id;
    }
}

// The panel area scrolls down but not sideways: a panel wider than the area loses its right edge.
TEST_F(FrameTest, EveryPanelFitsTheWidthOfItsAreaInBothLanguages)
{
    form.resize(620, 500);
    form.show();
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("ScrollConfig"));
    ASSERT_NE(scroll, nullptr);
    for (Language lang : {Language::English, Language::French}) {
        lang == Language::French ? form.MenuFrancaisClick() : form.MenuEnglishClick();
        for (QWidget* p : form.ConfigPanels) {
            form.ShowConfigPanel(p);
            QApplication::processEvents();
            EXPECT_LE(p->minimumSizeHint().width(), scroll->viewport()->width())
                << p->objectName().toStdString() << (lang == Language::French ? " fr" : " en");
        }
    }
}

TEST_F(FrameTest, SwitchAlsoReachesTheLineServerWindow)
{
    QWidget server;
    auto* hint = new QLabel(&server);
    hint->setObjectName(QStringLiteral("LabelHintServer"));
    auto* box = new QGroupBox(&server);
    box->setObjectName(QStringLiteral("GroupBoxServer"));
    form.MenuFrancaisClick();
    EXPECT_EQ(hint->text(), QString::fromUtf8("Cocher ou décocher une IP puis OK pour démarrer ou arrèter le serveur"));
    EXPECT_EQ(box->title(), QStringLiteral("Serveur TCPIP"));
    form.MenuEnglishClick();
    EXPECT_EQ(box->title(), QStringLiteral("TCPIP Server"));

    // The server's own window: its status line follows the language, running or stopped.
    TFormTCPIP& w = *form.FormTCPIP;
    form.MenuFrancaisClick();
    EXPECT_EQ(w.StatusServer->text(), QString::fromUtf8("Serveur arrèté"));
    EXPECT_EQ(w.LabelHintServer->text(),
              QString::fromUtf8("Cocher ou décocher une IP puis OK pour démarrer ou arrèter le serveur"));
    w.ServerRunning = true;
    form.TcpClientConnected = true;
    form.MenuEnglishClick();
    EXPECT_EQ(w.StatusServer->text(), QStringLiteral("Server ") + w.ServedAddress() + QStringLiteral(" running and connected"));
    form.TcpClientConnected = false;
    form.MenuFrancaisClick();
    EXPECT_EQ(w.StatusServer->text(), QStringLiteral("Server ") + w.ServedAddress() + QString::fromUtf8(" actif non connecté"));
    EXPECT_EQ(w.TextStopQuestion, UiText(Language::French, "StopServerQuestion"));
    w.ServerRunning = false;
}

TEST_F(FrameTest, AShortcutReachesOnlyTheFirstItemInMenuOrder)
{
    struct Case {
        QKeySequence keys;
        QAction* TForm1::*first;  // nullptr: taken by a sub-menu item that does nothing
        std::vector<QAction* TForm1::*> later;
    };
    const Case cases[] = {
        {QKeySequence(QStringLiteral("Ctrl+I")), &TForm1::MenuUnifreqReplay, {&TForm1::MenuIdent}},
        {QKeySequence(QStringLiteral("Ctrl+P")), &TForm1::MenuDuplexRepeater, {&TForm1::MenuDetectionLPT, &TForm1::MenuPort}},
        {QKeySequence(QStringLiteral("Ctrl+C")), &TForm1::MenuPrioriteGauche, {&TForm1::MenuCarteSon}},
        {QKeySequence(QStringLiteral("Ctrl+T")), &TForm1::MenuDetectionTCPIP, {&TForm1::MenuTone}},
        {QKeySequence(QStringLiteral("Ctrl+S")), nullptr, {&TForm1::Menumode, &TForm1::MenuUnifreq}},
        {QKeySequence(QStringLiteral("Ctrl+Q")), nullptr, {&TForm1::MenuSquelch}},
        {QKeySequence(QStringLiteral("F3")), &TForm1::MenuAuto, {}},
        {QKeySequence(QStringLiteral("F10")), &TForm1::MenuPorteuse, {}},
        {QKeySequence(QStringLiteral("Ctrl+Alt+S")), &TForm1::MenuSimuDTMF, {}},
        {QKeySequence(QStringLiteral("Ctrl+Alt+Q")), &TForm1::MenuQuitDTMF, {}},
        {QKeySequence(QStringLiteral("Ctrl+Alt+T")), &TForm1::MenuOuvrirRPT, {}},
        {QKeySequence(QStringLiteral("Ctrl+Alt+K")), &TForm1::MenuSimuSRadio, {}},
        {QKeySequence(QStringLiteral("Ctrl+Alt+L")), &TForm1::menulirelpt, {}},
        {QKeySequence(QStringLiteral("Ctrl+Alt+C")), &TForm1::MenuSimuCOMCD, {}},
        {QKeySequence(QStringLiteral("Shift+F6")), &TForm1::MenuMSG6, {}},
        {QKeySequence(QStringLiteral("Shift+F12")), &TForm1::MenuRXDelay500, {}},
        {QKeySequence(QStringLiteral("Ctrl+Shift+F1")), &TForm1::MenuTXSafeOFF, {}},
    };
    form.show();
    form.EditDureeRecord->setFocus();
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<QSignalSpy>> later;
        for (auto m : c.later)
            later.push_back(std::make_unique<QSignalSpy>(form.*m, &QAction::triggered));
        std::unique_ptr<QSignalSpy> first;
        if (c.first)
            first = std::make_unique<QSignalSpy>(form.*c.first, &QAction::triggered);
        // Typed into an edit: the menu still takes the key first.
        const QKeyCombination kc = c.keys[0];
        QTest::keyClick(form.EditDureeRecord, kc.key(), kc.keyboardModifiers());
        if (first) {
            EXPECT_EQ(first->count(), 1) << c.keys.toString().toStdString();
        }
        for (auto& s : later)
            EXPECT_EQ(s->count(), 0) << c.keys.toString().toStdString();
    }
    EXPECT_EQ(form.EditDureeRecord->text(), QStringLiteral("30"));

    // A disabled first carrier takes the key and nothing happens.
    form.MenuUnifreqReplay->setEnabled(false);
    QSignalSpy ident(form.MenuIdent, &QAction::triggered);
    EXPECT_TRUE(form.DispatchShortcut(QKeySequence(QStringLiteral("Ctrl+I"))));
    EXPECT_EQ(ident.count(), 0);
    EXPECT_FALSE(form.DispatchShortcut(QKeySequence(QStringLiteral("Ctrl+Y"))));

    // Items that no menu shows can still be clicked from code.
    for (QAction* a : {form.MenuComNone, form.MenuTCPIPFreq, form.MenuTCPIPSignalL, form.MenuTCPIPSignalR}) {
        QSignalSpy spy(a, &QAction::triggered);
        a->trigger();
        EXPECT_EQ(spy.count(), 1) << a->objectName().toStdString();
    }
    EXPECT_FALSE(form.MenusCaches->isVisible());
    EXPECT_FALSE(form.MenuComPort->menu()->actions().contains(form.MenuComNone));
}

TEST_F(FrameTest, HelpOpensTheFileOfTheInterfaceLanguage)
{
    form.show();
    QTest::keyClick(&form, Qt::Key_F1);
    QTest::keyClick(&form, Qt::Key_F12);
    EXPECT_TRUE(form.MenuFrancais->isChecked());
    form.ButtonHelpBalise->click();
    QTest::keyClick(&form, Qt::Key_F11);
    form.ButtonHelpIdent->click();
    form.ButtonHelpTone->click();
    ASSERT_EQ(shell->opened.size(), 4);
    EXPECT_TRUE(shell->opened[3].endsWith(QStringLiteral("/unifreq_en.chm")));
    EXPECT_TRUE(shell->opened[0].endsWith(QStringLiteral("/unifreq_en.chm")));
    EXPECT_TRUE(shell->opened[1].endsWith(QStringLiteral("/unifreq_fr.chm")));
    EXPECT_TRUE(shell->opened[2].endsWith(QStringLiteral("/unifreq_en.chm")));
}

TEST_F(FrameTest, AboutBoxShowsTheVersionAndMirrorsTheVersionCheckOption)
{
    form.VersionCheckAtStart = true;
    form.MenuFrancaisClick();
    form.AboutClick();
    EXPECT_EQ(form.FormInfo->Label1->text(), QStringLiteral("UNIFREQ 2.5.4"));
    EXPECT_EQ(form.FormInfo->BitBtnNewRelease->text(), QString::fromUtf8("Voir si je suis à jour"));
    EXPECT_TRUE(form.FormInfo->CheckBoxVersion->isChecked());
    EXPECT_TRUE(form.MenuInfoVersion->isChecked());
    form.FormInfo->CheckBoxVersion->setChecked(false);
    EXPECT_FALSE(form.VersionCheckAtStart);
    EXPECT_FALSE(form.MenuInfoVersion->isChecked());
    form.FormInfo->BitBtn1->click();
    EXPECT_TRUE(form.FormInfo->isHidden());
}

TEST_F(FrameTest, ControlsSitInTheirPanels)
{
    const std::pair<QWidget*, std::vector<QWidget*>> panels[] = {
        {form.PanelTone, {form.CheckBoxTone, form.ButtonHelpTone, form.BitBtnOKTone}},
        {form.PanelPorts, {form.PanelTitrePorts, form.StaticTextPTT, form.GroupBoxPTTserveur, form.GroupBoxPTTLPT,
                           form.CheckBoxPTTSleft, form.CheckBoxPTTLPTright, form.BitBtnClosePort}},
        {form.GroupBoxPTTserveur, {form.CheckBoxPTTSleft, form.CheckBoxPTTSright}},
        {form.GroupBoxPTTLPT, {form.CheckBoxPTTLPTleft, form.CheckBoxPTTLPTright}},
        {form.PanelCarteSon, {form.StaticTextCarteSon}},
        {form.PanelSaveRecord, {form.LabelTextRecord, form.LabelTailleFichier, form.LabelSamplingFrequency,
                                form.LabelTextRecordContinue}},
        {form.PanelLPT, {form.Label3, form.Label5, form.Label7, form.Label9}},
    };
    for (const auto& [panel, controls] : panels)
        for (QWidget* c : controls) {
            ASSERT_NE(c, nullptr) << panel->objectName().toStdString();
            EXPECT_TRUE(panel->isAncestorOf(c)) << c->objectName().toStdString();
        }
}

TEST_F(FrameTest, PanelsShareOnePlace)
{
    QWidget* home = form.Image1->parentWidget();
    EXPECT_FALSE(home->isHidden());
    form.ShowConfigPanel(form.PanelBalise);
    EXPECT_TRUE(home->isHidden());
    form.ShowConfigPanel(form.PanelDTMF);
    int shown = 0;
    for (QWidget* p : form.ConfigPanels)
        shown += !p->isHidden();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(form.PanelDTMF->isHidden());
    form.PanelDTMF->hide();
    EXPECT_FALSE(home->isHidden());
    for (const char* name : {"PanelCarteSon", "PanelCom", "PanelLPT", "PanelOuverture", "PanelFermeture",
                             "PanelTransmettre", "PanelStandby", "PanelMessageX", "PanelIdent", "PanelMute",
                             "PanelBalise", "PanelBalise2", "PanelDTMF", "GroupBoxAppli", "GroupBoxAppliClose"}) {
        bool found = false;
        for (QWidget* p : form.ConfigPanels)
            found = found || p->objectName() == QLatin1String(name);
        EXPECT_TRUE(found) << name;
    }
}

TEST(LabelUrl, CallsItsOwnClickFirstThenOpensTheAddressEvenWhenEmpty)
{
    platform::ScopedRecordingShell shell;
    TLabelUrl link;
    EXPECT_EQ(link.text(), QStringLiteral("Http://"));
    QStringList order;
    link.OnClick = [&](TLabelUrl* sender) {
        EXPECT_EQ(sender, &link);
        order << QStringLiteral("click");
    };
    link.Click();
    ASSERT_EQ(shell->opened.size(), 1);
    EXPECT_TRUE(shell->opened[0].isEmpty());
    link.SetUrl(QStringLiteral("https://example.org/"));
    EXPECT_EQ(link.text(), QStringLiteral("https://example.org/"));
    link.Click();
    EXPECT_EQ(shell->opened.last(), QStringLiteral("https://example.org/"));
    EXPECT_EQ(order.size(), 2);
}

} // namespace

// Qt's own texts follow the interface language: the buttons of the code list's replace question.
TEST_F(FrameTest, QtsOwnButtonsSwitchWithTheLanguage)
{
    RealBoxes boxes(*dialogs);
    platform::installDialogs(&boxes);
    // The same code a second time asks whether to replace it.
    auto question = [&] {
        form.EditCodeDTMF->setText(QStringLiteral("9"));
        form.ComboBoxActionsDTMF->setCurrentIndex(1);
        form.BitBtnOKCodeDTMF->click();
        boxes.shown.clear();
        form.BitBtnOKCodeDTMF->click();
        return boxes.shown.size() == 1 ? boxes.shown.front().buttons.join(QLatin1Char('/')).toStdString() : "(no box)";
    };
    for (QAction* language : {form.MenuFrancais, form.MenuEnglish, form.MenuFrancais, form.MenuEnglish}) {
        language->trigger();
        SCOPED_TRACE(language->objectName().toStdString());
        EXPECT_EQ(question(), language == form.MenuFrancais ? "Non/Oui" : "No/Yes");
    }
    platform::installDialogs(&*dialogs);
}
