// The DTMF code list: the editor's rules and questions, the program panels' OK, the order of
// the list, printing to PDF and the export file.
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstring>

#include "automation/CodeList.h"
#include "tests/ui/StartupFixture.h"
#include "ui/ControlAccess.h"

// Rows read as text in failure messages.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using codelist::Clash;

TEST(CodeListRules, TheFirstRowThatClashesDecides)
{
    const QStringList rows{" [DTMF]", "123 : action 05= x", "1 : action 06= y", "7# : action 60= z [a b]", "*0"};
    struct Case {
        const char* code;
        Clash::Kind kind;
        int row;
    } cases[] = {
        {"123", Clash::SameCode, 1},
        {"12", Clash::ExistingStartsWithNew, 1},  // 1 clashes too, further down: only the first counts
        {"1234", Clash::NewStartsWithExisting, 1},
        {"15", Clash::NewStartsWithExisting, 2},
        {"7#", Clash::SameCode, 3},               // the code ends at the first blank, the path has blanks
        {"7", Clash::ExistingStartsWithNew, 3},
        {"*0", Clash::SameCode, 4},               // a row without a blank is all code
        {"*", Clash::ExistingStartsWithNew, 4},
        {"23", Clash::None, -1},
        {"[DTMF]", Clash::None, -1},              // the header is no code
    };
    for (const auto& c : cases) {
        const auto clash = codelist::FindClash(rows, QString::fromLatin1(c.code));
        EXPECT_EQ(clash.kind, c.kind) << c.code;
        EXPECT_EQ(clash.row, c.row) << c.code;
    }
}

TEST(CodeListRules, RowsWithoutACodeClashWithNothing)
{
    // Hand-edited lines: "DTMF_CODE=" alone, and one whose code is preceded by a blank.
    const QStringList rows{" [DTMF]", "", " 0 : action 05= x", "5 : action 06= y"};
    for (const char* code : {"0", "12", "*"})
        EXPECT_EQ(codelist::FindClash(rows, QString::fromLatin1(code)).kind, Clash::None) << code;
    EXPECT_EQ(codelist::FindClash(rows, QStringLiteral("5")).row, 3);
}

TEST(CodeListRules, SortingKeepsTheHeaderFirstAndIgnoresCase)
{
    // The empty row and the one with a leading blank would sort before the header.
    QStringList rows{" [DTMF]", "b2 : action 05= x", "a1 : action 05= x", "A1 : action 04= x", "A1 : action 05= x",
                     "#9 : action 01= x", "10", " 0 : action 02= x", ""};
    codelist::SortRows(rows);
    EXPECT_EQ(rows, (QStringList{" [DTMF]", "", " 0 : action 02= x", "#9 : action 01= x", "10", "A1 : action 04= x",
                                 "a1 : action 05= x", "A1 : action 05= x", "b2 : action 05= x"}));
}

TEST(CodeListRules, TheExportIsEightBitWithCrLfAndTheLocaleStamp)
{
    const QStringList rows{" [DTMF]", "12 : action 121= Inhiber la séquence planifiée n°4", "3 : action 60= Run [C:\\x.exe]"};
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 4));
    const QByteArray body = "Liste des codes DTMF\r\n"
                            "12 : action 121= Inhiber la s\xE9quence planifi\xE9" "e n\xB0" "4\r\n"
                            "3 : action 60= Run [C:\\x.exe]\r\n";
    EXPECT_EQ(codelist::ExportBytes(codelist::ExportLines(rows, when, QLocale(QLocale::French, QLocale::France))),
              "UNIFREQ 07/03/2026 09:05:04\r\n" + body);
    EXPECT_EQ(codelist::ExportBytes(codelist::ExportLines(rows, when, QLocale(QLocale::English, QLocale::UnitedStates))),
              "UNIFREQ 3/7/26 9:05:04 AM\r\n" + body);
    EXPECT_EQ(codelist::ExportBytes(codelist::ExportLines({" [DTMF]"}, when, QLocale(QLocale::French, QLocale::France))),
              "UNIFREQ 07/03/2026 09:05:04\r\nListe des codes DTMF\r\n");
}

class CodeListTest : public StartupTest {
protected:
    TForm1& startWith(const QStringList& rows)
    {
        QStringList lines;
        for (const auto& r : rows)
            lines << QStringLiteral("DTMF_CODE=") + r;
        writeSettings(lines);
        return start();
    }

    // The combo's item of that number, in the language shown.
    static QString action(TForm1& f, const char* number)
    {
        const QString prefix = QString::fromLatin1(number) + QLatin1Char('=');
        for (int i = 0; i < f.ComboBoxActionsDTMF->count(); ++i)
            if (f.ComboBoxActionsDTMF->itemText(i).startsWith(prefix))
                return f.ComboBoxActionsDTMF->itemText(i);
        ADD_FAILURE() << number;
        return {};
    }

    static void edit(TForm1& f, const QString& code, const QString& actionText)
    {
        f.EditCodeDTMF->setText(code);
        f.ComboBoxActionsDTMF->setCurrentIndex(f.ComboBoxActionsDTMF->findText(actionText));
        f.BitBtnOKCodeDTMF->click();
    }

    static QStringList rows(TForm1& f) { return f.DtmfCodeRows(); }

    // "@05" stands for the combo's item 05.
    static QString expand(TForm1& f, QString row)
    {
        const qsizetype at = row.indexOf(QLatin1Char('@'));
        return at < 0 ? row : row.left(at) + action(f, row.mid(at + 1, 2).toLatin1().constData()) + row.mid(at + 3);
    }
};

TEST_F(CodeListTest, TheEditorAddsReplacesDeletesAndRefusesAsTheRulesSay)
{
    const QString yes = QStringLiteral("yes"), no = QStringLiteral("no");
    struct Case {
        const char* name;
        QStringList before;
        const char* code;
        const char* action;  // number of the action, "" for none chosen
        QString answer;      // to the replace question
        QStringList after;
        const char* box;     // the text id of the one box shown, "" for none
        int beeps;
    } cases[] = {
        {"new code", {"5 : action 01= a"}, "12", "05", {}, {"12 : action @05", "5 : action 01= a"}, "", 0},
        {"lower case typed", {}, "1a", "05", {}, {"1A : action @05"}, "", 0},
        {"equal, replaced", {"12 : action 01= a", "3 : action 02= b"}, "12", "05", yes, {"12 : action @05", "3 : action 02= b"},
         "DtmfCodeExists", 0},
        {"equal, kept", {"12 : action 01= a"}, "12", "05", no, {"12 : action 01= a"}, "DtmfCodeExists", 0},
        {"new is a prefix", {"123 : action 01= a"}, "12", "05", {}, {"123 : action 01= a"}, "DtmfCodeIsPrefix", 0},
        {"existing is a prefix", {"12 : action 01= a"}, "123", "05", {}, {"12 : action 01= a"}, "DtmfCodeHasPrefix", 0},
        {"nil deletes", {"12 : action 01= a", "3 : action 02= b"}, "12", "00", {}, {"3 : action 02= b"}, "", 0},
        {"nil adds nothing", {"3 : action 02= b"}, "12", "00", {}, {"3 : action 02= b"}, "", 0},
        {"bad character", {}, "1E", "05", {}, {}, "", 1},
        {"no action chosen", {}, "12", "", {}, {}, "", 0},
        {"no code", {}, "", "05", {}, {}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1& f = startWith(c.before);
        dialogs->boxes.clear();
        dialogs->beeps = 0;
        if (!c.answer.isNull())
            dialogs->answers.push_back(c.answer == yes ? platform::Dialogs::Yes : platform::Dialogs::No);
        edit(f, QString::fromLatin1(c.code), *c.action ? action(f, c.action) : QString());

        QStringList expected{QStringLiteral(" [DTMF]")};
        for (const QString& r : c.after)
            expected << expand(f, r);
        EXPECT_EQ(rows(f), expected);
        ASSERT_EQ(dialogs->boxes.size(), *c.box ? 1u : 0u);
        if (*c.box)
            EXPECT_EQ(dialogs->boxes[0].text, UiText(Language::English, c.box));
        EXPECT_EQ(dialogs->beeps, c.beeps);
        EXPECT_TRUE(f.GroupBoxAppli->isHidden() && f.GroupBoxAppliClose->isHidden());
        EXPECT_EQ(f.EditCodeDTMF->text(), QString::fromLatin1(c.code)) << "the edit keeps what was typed";
        quit();
    }
}

TEST_F(CodeListTest, TheQuestionsSpeakTheInterfaceLanguage)
{
    TForm1& f = startWith({"12 : action 01= a", "123 : action 01= a"});
    f.MenuFrancaisClick();
    dialogs->answers.push_back(platform::Dialogs::No);
    edit(f, QStringLiteral("12"), action(f, "05"));
    edit(f, QStringLiteral("1"), action(f, "05"));
    edit(f, QStringLiteral("1234"), action(f, "05"));
    ASSERT_EQ(dialogs->boxes.size(), 3u);
    EXPECT_EQ(dialogs->boxes[0].text, QStringLiteral("Ce code existe déjà ! Voulez-vous le remplacer ?"));
    EXPECT_EQ(dialogs->boxes[0].buttons, platform::Dialogs::Yes | platform::Dialogs::No);
    EXPECT_EQ(dialogs->boxes[1].text, QStringLiteral("Un code existant commence par les mêmes caractères que ce nouveau code !"));
    EXPECT_EQ(dialogs->boxes[2].text, QStringLiteral("Le début de ce code est celui d'un code existant !"));
}

TEST_F(CodeListTest, FileOrderHoldsUntilTheFirstAdditionSortsTheWholeList)
{
    TForm1& f = startWith({"9 : action 01= a", "b1 : action 02= b", "A2 : action 03= c", "12 : action 04= d", "12 : action 05= e"});
    // A clash read from the file is loaded as it stands; only an addition sorts.
    EXPECT_EQ(rows(f), (QStringList{" [DTMF]", "9 : action 01= a", "b1 : action 02= b", "A2 : action 03= c",
                                   "12 : action 04= d", "12 : action 05= e"}));
    edit(f, QStringLiteral("*"), action(f, "07"));
    EXPECT_EQ(rows(f), (QStringList{" [DTMF]", "* : action " + action(f, "07"), "12 : action 04= d", "12 : action 05= e",
                                   "9 : action 01= a", "A2 : action 03= c", "b1 : action 02= b"}));
}

TEST_F(CodeListTest, ProgramActionsGoThroughTheirPanelsAndTheirOkAddsThePath)
{
    TForm1& f = startWith({"12 : action 01= a"});
    f.MenuDTMFClick();

    // A new code: the panel opens; an empty path adds nothing, a path adds the row.
    edit(f, QStringLiteral("7#"), action(f, "60"));
    EXPECT_FALSE(f.GroupBoxAppli->isHidden());
    EXPECT_TRUE(f.GroupBoxAppliClose->isHidden());
    f.ButtonOKAppli->click();
    EXPECT_TRUE(f.GroupBoxAppli->isHidden());
    EXPECT_EQ(rows(f).size(), 2);
    edit(f, QStringLiteral("7#"), action(f, "60"));
    f.EditAppli->setText(QStringLiteral("/opt/my tools/app"));
    f.ButtonOKAppli->click();
    EXPECT_EQ(rows(f), (QStringList{" [DTMF]", "12 : action 01= a", "7# : action " + action(f, "60") + " [/opt/my tools/app]"}));

    // Replacing 12 by a program to close; the list gains a row above it before the OK.
    dialogs->answers.push_back(platform::Dialogs::Yes);
    edit(f, QStringLiteral("12"), action(f, "90"));
    EXPECT_FALSE(f.GroupBoxAppliClose->isHidden());
    EXPECT_EQ(rows(f).size(), 3) << "nothing changes before the OK";
    f.ListBoxCodesDTMF->insertItem(1, QStringLiteral("0 : action 02= b"));
    f.EditAppliClose->setText(QStringLiteral("/usr/bin/other"));
    f.ButtonOKAppliClose->click();
    EXPECT_TRUE(f.GroupBoxAppliClose->isHidden());
    EXPECT_EQ(rows(f), (QStringList{" [DTMF]", "0 : action 02= b", "12 : action " + action(f, "90") + " [/usr/bin/other]",
                                   "7# : action " + action(f, "60") + " [/opt/my tools/app]"}));

    // The rows go to the settings file as they are, and come back so.
    const QStringList kept = rows(f);
    quit();
    EXPECT_EQ(rows(start()), kept);
}

TEST_F(CodeListTest, AProgramPanelAddsOnlyWhatTheEditorCheckedWhenItOpened)
{
    // Editor runs, then the OK of the run-program (60) or close-program (90) panel, path "/opt/app".
    struct Run {
        const char* code;
        const char* action;
        int answer = 0;  // to the replace question, 0 for none
    };
    const auto yes = platform::Dialogs::Yes, no = platform::Dialogs::No;
    struct Case {
        const char* name;
        std::vector<Run> runs;
        int ok;            // the panel whose OK is pressed then
        const char* open;  // the panel shown before the OK: "60", "90" or ""
        QStringList after; // besides the header; "@60" stands for the combo's item 60
    } cases[] = {
        {"a new code", {{"7#", "60"}}, 60, "60", {"12 : action 05= a", "7# : action @60 [/opt/app]"}},
        {"a prefix refused after the panel opened", {{"7#", "60"}, {"1", "60"}}, 60, "", {"12 : action 05= a"}},
        {"a bad character beeped after the panel opened", {{"7#", "60"}, {"1E", "60"}}, 60, "", {"12 : action 05= a"}},
        {"a replace answered No after a panel opened", {{"12", "60", yes}, {"7#", "60"}, {"12", "60", no}}, 60, "",
         {"12 : action 05= a"}},
        {"a replace", {{"12", "60", yes}}, 60, "60", {"12 : action @60 [/opt/app]"}},
        {"a replace, then a new code", {{"12", "90", yes}, {"7#", "60"}}, 60, "60",
         {"12 : action 05= a", "7# : action @60 [/opt/app]"}},
        {"the other panel's OK", {{"7#", "60"}, {"8", "90"}}, 60, "90", {"12 : action 05= a"}},
        {"the panel opened last", {{"7#", "60"}, {"8", "90"}}, 90, "90", {"12 : action 05= a", "8 : action @90 [/opt/app]"}},
        {"the nil action closes the panel", {{"7#", "60"}, {"12", "00"}}, 60, "", {}},
        {"a run with nothing typed closes it too", {{"7#", "60"}, {"", "60"}}, 60, "", {"12 : action 05= a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1& f = startWith({"12 : action 05= a"});
        f.MenuDTMFClick();
        for (const Run& r : c.runs) {
            if (r.answer)
                dialogs->answers.push_back(r.answer);
            edit(f, QString::fromLatin1(r.code), action(f, r.action));
        }
        EXPECT_EQ(f.GroupBoxAppli->isHidden(), std::strcmp(c.open, "60") != 0);
        EXPECT_EQ(f.GroupBoxAppliClose->isHidden(), std::strcmp(c.open, "90") != 0);
        // What the edit and the combo show by the OK does not count.
        f.EditCodeDTMF->setText(QStringLiteral("1"));
        f.ComboBoxActionsDTMF->setCurrentIndex(f.ComboBoxActionsDTMF->findText(action(f, "05")));
        f.EditAppli->setText(QStringLiteral("/opt/app"));
        f.EditAppliClose->setText(QStringLiteral("/opt/app"));
        (c.ok == 60 ? f.ButtonOKAppli : f.ButtonOKAppliClose)->click();
        QStringList expected{QStringLiteral(" [DTMF]")};
        for (const QString& r : c.after)
            expected << expand(f, r);
        EXPECT_EQ(rows(f).join('|').toStdString(), expected.join('|').toStdString());
        // Pressed again, it adds nothing more.
        (c.ok == 60 ? f.ButtonOKAppli : f.ButtonOKAppliClose)->click();
        EXPECT_EQ(rows(f).join('|').toStdString(), expected.join('|').toStdString());
        EXPECT_TRUE((c.ok == 60 ? f.GroupBoxAppli : f.GroupBoxAppliClose)->isHidden());
        quit();
    }
}

TEST_F(CodeListTest, RowsWithoutACodeInTheFileNeitherLockTheEditorNorBringASecondHeader)
{
    // "DTMF_CODE=" alone, a code after a blank, and a header that an older run wrote.
    TForm1& f = startWith({"", " 0 : action 05= a", " [DTMF]", "3 : action 06= b"});
    edit(f, QStringLiteral("12"), action(f, "07"));
    EXPECT_TRUE(dialogs->boxes.empty()) << "no clash with a row that has no code";
    const QStringList sorted{" [DTMF]", "", " 0 : action 05= a", " [DTMF]", "12 : action " + action(f, "07"),
                             "3 : action 06= b"};
    EXPECT_EQ(rows(f).join('|').toStdString(), sorted.join('|').toStdString()) << "the header stays first";
    quit();

    QStringList codes;
    for (const QString& line : settingsLines())
        if (line.startsWith(QLatin1String("DTMF_CODE=")))
            codes << line.mid(10);
    EXPECT_EQ(codes, (QStringList{"", " 0 : action 05= a", "12 : action " + codes.value(2).mid(12), "3 : action 06= b"}));
    EXPECT_TRUE(codes.value(2).startsWith(QLatin1String("12 : action 07="))) << codes.value(2).toStdString();

    TForm1& again = start();
    EXPECT_EQ(rows(again), (QStringList{" [DTMF]", "", " 0 : action 05= a", codes.value(2), "3 : action 06= b"}));
    edit(again, QStringLiteral("4"), action(again, "08"));
    EXPECT_TRUE(dialogs->boxes.empty());
    EXPECT_EQ(rows(again).count(QStringLiteral(" [DTMF]")), 1);
}

TEST_F(CodeListTest, TheMenuShowsThePanelAndCloseHidesItWithTheProgramPanels)
{
    TForm1& f = start();
    f.MenuToneClick();
    f.GroupBoxAppli->show();
    f.PanelCarteSon->show();
    f.ComboBoxActionsDTMF->setCurrentIndex(3);
    ASSERT_TRUE(f.DispatchShortcut(QKeySequence(QStringLiteral("Ctrl+D"))));
    EXPECT_FALSE(f.PanelDTMF->isHidden());
    EXPECT_TRUE(f.PanelTone->isHidden());
    EXPECT_FALSE(f.GroupBoxAppli->isHidden() || f.PanelCarteSon->isHidden()) << "the menu leaves these alone";
    EXPECT_EQ(f.ComboBoxActionsDTMF->currentIndex(), -1);
    f.GroupBoxAppliClose->show();
    f.BitBtnCloseDTMF->click();
    EXPECT_TRUE(f.PanelDTMF->isHidden() && f.GroupBoxAppli->isHidden() && f.GroupBoxAppliClose->isHidden());
}

QString pdfTool(const char* name)
{
    const QString tool = QStandardPaths::findExecutable(QString::fromLatin1(name));
    EXPECT_FALSE(tool.isEmpty()) << name << " (poppler-utils) is needed to read the printed list";
    return tool;
}

QString runTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(CodeListTest, PrintingToPdfHoldsEveryRowUnderTheTitleListe)
{
    const QStringList list{"12 : action 121= Inhiber la séquence planifiée n°4", "7# : action 60= Run an external task [/opt/app]"};
    TForm1& f = startWith(list);
    const QString pdf = path("list.pdf");

    f.SpeedButtonPrintDTMF->click();  // cancelled
    EXPECT_EQ(dialogs->printDialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf));

    dialogs->printFile = pdf;
    f.SpeedButtonPrintDTMF->click();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString tool = pdfTool("pdftotext");
    ASSERT_FALSE(tool.isEmpty());
    // Compatibility forms undo the ligatures ("fi") the layout may print.
    const QString text = runTool(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                             .normalized(QString::NormalizationForm_KC);
    for (const QString& row : QStringList{QStringLiteral(" [DTMF]")} + list)
        EXPECT_TRUE(text.contains(row.trimmed())) << row.toStdString() << "\n" << text.toStdString();
    const QString info = pdfTool("pdfinfo");
    ASSERT_FALSE(info.isEmpty());
    EXPECT_TRUE(runTool(info, {pdf}).contains(QRegularExpression(QStringLiteral("Title:\\s+Liste\\n"))));
}

TEST_F(CodeListTest, AListOfTheHeaderAlonePrintsNothing)
{
    TForm1& f = start();
    dialogs->printFile = path("list.pdf");
    f.SpeedButtonPrintDTMF->click();
    EXPECT_EQ(dialogs->printDialogs, 1);
    EXPECT_FALSE(QFile::exists(path("list.pdf")));
}

TEST_F(CodeListTest, TheExportReplacesTheChosenFileWithTheListInEightBits)
{
    TForm1& f = startWith({"3 : action 121= Inhiber la séquence planifiée n°4", "12 : action 01= a"});
    write("codes.txt", "an older and longer export\r\n");

    f.MenuEnregistrerDTMF->trigger();  // cancelled
    EXPECT_EQ(read("codes.txt"), "an older and longer export\r\n");

    dialogs->fileNames.push_back(path("codes.txt"));
    f.MenuEnregistrerDTMF->trigger();
    EXPECT_FALSE(dialogs->lastSaveAsked) << "no question before overwriting";
    const QByteArray bytes = read("codes.txt");
    const QByteArray stamp = "UNIFREQ " +
                             QLocale::system().toString(clock->localNow().date(), QLocale::ShortFormat).toLatin1() + ' ';
    EXPECT_TRUE(bytes.startsWith(stamp)) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("12:00:00")) << "the time of the export, with its seconds";
    EXPECT_TRUE(bytes.endsWith("\r\nListe des codes DTMF\r\n"
                               "3 : action 121= Inhiber la s\xE9quence planifi\xE9" "e n\xB0" "4\r\n"
                               "12 : action 01= a\r\n"))
        << bytes.toStdString();
    EXPECT_EQ(bytes.count("\r\n"), 4);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList{});
    EXPECT_TRUE(dialogs->boxes.empty());
}

TEST_F(CodeListTest, AnExportThatCannotBeWrittenIsReportedAndLosesNothing)
{
    TForm1& f = startWith({"12 : action 01= a"});
    const QString target = path("missing/codes.txt");
    dialogs->fileNames.push_back(target);
    f.MenuEnregistrerDTMF->trigger();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].icon, platform::Dialogs::Error);
    EXPECT_TRUE(dialogs->boxes[0].text.startsWith(QStringLiteral("Cannot create file \"") + target + "\". "))
        << dialogs->boxes[0].text.toStdString();
    EXPECT_EQ(rows(f), (QStringList{" [DTMF]", "12 : action 01= a"}));
}

} // namespace
