#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <optional>

#include "companions/sinefont/MMTimer.h"
#include "companions/sinefont/SettingsFile.h"
#include "tests/companions/sinefont_fixture.h"
#include "tests/platform/PipeWatch.h"

using namespace sinefont_test;
using SinefontSettings = SinefontWindow;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST_F(SinefontSettings, WithoutAFileDesignValuesStayAndTheCloseWritesOne)
{
    form->FormActivate();
    EXPECT_EQ(form->edtF1->text(), "1000");
    EXPECT_EQ(form->SpinEditDuree->value(), 500);
    EXPECT_EQ(form->SpinEditSpacing->value(), 0);
    EXPECT_TRUE(form->chkLeft->isChecked());
    EXPECT_TRUE(form->chkRight->isChecked());
    EXPECT_EQ(form->tkbLeftLevel->value(), 6);
    EXPECT_EQ(form->SpinEditCorrection->value(), 0);
    EXPECT_EQ(form->SelectedPreset, 0);
    EXPECT_EQ(form->windowTitle(), "Sinefont V1.1.2 by Tavrik");
    const QString ini = QDir(folder.path()).filePath("Sinefont.ini");
    EXPECT_FALSE(QFile::exists(ini));
    form->move(40, 30);
    form->close();
    const QByteArray expect = "[Sinefont V1.1.2]\r\nPOSL=40\r\nPOST=30\r\nPOSH=" + QByteArray::number(form->height())
                              + "\r\nPOSW=" + QByteArray::number(form->width())
                              + "\r\nFTONE=1000\r\nLTONE=500\r\nLSPACING=0\r\nLEFT=1\r\nRIGHT=1\r\nLLEVEL=6\r\n"
                                "RLEVEL=6\r\nCORFAC=0\r\n";
    EXPECT_EQ(readAll(ini), expect);
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath("Sinefont.in_")));
    EXPECT_FALSE(QFile::permissions(ini) & QFileDevice::WriteOwner);  // left read-only
}

TEST_F(SinefontSettings, EverySettingSurvivesACloseAndTheNextStart)
{
    form->FormActivate();
    form->move(12, 77);
    form->edtF1->setText("1234.5");
    form->SpinEditDuree->setValue(800);
    form->SpinEditSpacing->setValue(200);
    form->chkRight->setChecked(false);
    form->tkbLeftLevel->setValue(13);
    form->SpinEditCorrection->setValue(-7);
    form->PresetEdits[1]->setText("123");
    form->PresetEdits[10]->setText("*#0D");
    form->PresetBoxes[10]->setChecked(true);
    form->MenuPresetDTMFClick();
    form->close();
    const QString ini = QDir(folder.path()).filePath("Sinefont.ini");
    const QByteArray first = readAll(ini);
    EXPECT_TRUE(first.contains("\r\nRIGHT=0\r\nLLEVEL=13\r\nRLEVEL=13\r\nCORFAC=-7\r\nCBDTMF=10\r\nEDDTMF1=123\r\n"
                               "EDDTMF10=*#0D\r\n"))
        << first.constData();
    EXPECT_TRUE(first.endsWith("EDDTMF10=*#0D\r\n"));

    form.reset();
    make();
    EXPECT_TRUE(form->SettingsFileExisted);
    form->FormActivate();
    EXPECT_EQ(form->pos(), QPoint(12, 77));
    EXPECT_EQ(form->edtF1->text(), "1234.5");
    EXPECT_EQ(form->SpinEditDuree->value(), 800);
    EXPECT_EQ(form->SpinEditSpacing->value(), 200);
    EXPECT_TRUE(form->chkLeft->isChecked());
    EXPECT_FALSE(form->chkRight->isChecked());
    EXPECT_EQ(form->lblRightLevel->text(), "Off");
    EXPECT_EQ(form->tkbRightLevel->value(), 13);
    EXPECT_EQ(form->Synth.CorrectionFactor, 1.0L - 7 / 1000.0L);
    EXPECT_EQ(form->SelectedPreset, 10);
    EXPECT_EQ(form->PresetEdits[10]->text(), "*#0D");
    EXPECT_TRUE(form->PresetEdits[2]->text().isEmpty());
    // The first activation always leaves the CTCSS tones shown.
    EXPECT_TRUE(form->GroupBoxDTMF->isHidden());
    EXPECT_FALSE(form->GroupBoxCTCSS->isHidden());
    // A read-only file from the last run is replaced.
    form->close();
    EXPECT_EQ(readAll(ini), first);
}

TEST_F(SinefontSettings, BadLinesFallBackOrArePassedOver)
{
    const QString ini = QDir(folder.path()).filePath("Sinefont.ini");
    writeAll(ini, "[Sinefont V0.9]\r\nno equals sign\r\n=1000\r\nPOSL=left\r\nPOST=55\r\nFTONE=abc\r\nLTONE=x5\r\n"
                  "LSPACING=99999\r\nLEFT=2\r\nRIGHT=0\r\nLLEVEL=\r\nRLEVEL=3\r\nCORFAC=-80\r\nCBDTMF=11\r\n"
                  "EDDTMF10=12#q\r\nEDDTMF11=99\r\nEDDTMFx=1\r\nUNKNOWN=1\r\n");
    make();
    form->move(5, 6);
    form->SpinEditDuree->setValue(100);
    form->SpinEditSpacing->setValue(50);
    form->PresetBoxes[4]->setChecked(true);
    form->FormActivate();
    EXPECT_EQ(form->pos(), QPoint(5, 55));
    EXPECT_EQ(form->edtF1->text(), "1000");
    EXPECT_EQ(form->SpinEditDuree->value(), 500);
    EXPECT_EQ(form->SpinEditSpacing->value(), 2000);
    EXPECT_TRUE(form->chkLeft->isChecked());
    EXPECT_FALSE(form->chkRight->isChecked());
    EXPECT_EQ(form->tkbLeftLevel->value(), 3);  // the later of the two linked bars holds
    EXPECT_EQ(form->SpinEditCorrection->value(), -50);
    EXPECT_EQ(form->SelectedPreset, 0);
    EXPECT_EQ(form->PresetEdits[10]->text(), "12#");
    EXPECT_TRUE(form->PresetEdits[1]->text().isEmpty());
    form->FormActivate();  // only the first activation reads
    EXPECT_EQ(form->SpinEditDuree->value(), 500);
}

TEST_F(SinefontSettings, AFileFromTheWindowsOriginalIsReadAs1252)
{
    const QString ini = QDir(folder.path()).filePath("Sinefont.ini");
    writeAll(ini, "[Sinefont V1.1.2]\nFTONE=\xe9\nLTONE=300\n");
    make();
    form->FormActivate();
    EXPECT_EQ(form->edtF1->text(), "1000");
    EXPECT_EQ(form->SpinEditDuree->value(), 300);
    EXPECT_EQ(sinefont::decodeSettingsText("\x80\xe9"), QString::fromUtf8("\xe2\x82\xac\xc3\xa9"));
    EXPECT_EQ(sinefont::decodeSettingsText("EDDTMF1=\xc3\xa9\r\nEDDTMF2=\xe9"), QString::fromUtf8("EDDTMF1=\xc3\xa9\r\nEDDTMF2=\xc3\xa9"));
}

TEST_F(SinefontSettings, EveryKindOfLineEndIsALineEnd)
{
    const QString ini = QDir(folder.path()).filePath("Sinefont.ini");
    struct Case { const char* name; QByteArray bytes; };
    const Case cases[] = {
        {"CR", "[Sinefont V1.1.2]\rLTONE=300\rLSPACING=200\rEDDTMF2=12\r"},
        {"mixed", "[Sinefont V1.1.2]\r\nLTONE=300\rLSPACING=200\nEDDTMF2=12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ini);
        writeAll(ini, c.bytes);
        make();
        form->FormActivate();
        EXPECT_EQ(form->SpinEditDuree->value(), 300);
        EXPECT_EQ(form->SpinEditSpacing->value(), 200);
        EXPECT_EQ(form->PresetEdits[2]->text(), "12");
    }
}

TEST_F(SinefontSettings, ARenameThatFailsIsReportedWithTheFileNames)
{
    const QDir dir(folder.path());
    dir.mkdir("Sinefont.ini");  // a folder in the way: the new file cannot take its name
    form->close();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    const QString text = dialogs->boxes[0].text;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(dir.filePath("Sinefont.ini")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(dir.filePath("Sinefont.in_")))) << text.toStdString();
    EXPECT_EQ(dialogs->boxes[0].icon, platform::Dialogs::Error);
    EXPECT_TRUE(readAll(dir.filePath("Sinefont.in_")).startsWith("[Sinefont V1.1.2]\r\n")) << "the settings are kept";
}

TEST_F(SinefontSettings, ATemporaryFileThatCannotBeWrittenKeepsTheOldSettings)
{
    const QString ini = QDir(folder.path()).filePath("Sinefont.ini");
    writeAll(ini, "[Sinefont V1.1.2]\r\nLTONE=300\r\n");
    QDir(folder.path()).mkdir("Sinefont.in_");  // in the way, and no file can be made of it
    form->close();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "Can't create Sinefont.ini");
    EXPECT_EQ(dialogs->boxes[0].icon, platform::Dialogs::Error);
    EXPECT_EQ(readAll(ini), "[Sinefont V1.1.2]\r\nLTONE=300\r\n");
}

TEST_F(SinefontSettings, ALinkAtTheTemporaryNameIsNeverFollowed)
{
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("secret");
    writeAll(victim, "private");
    QFile::setPermissions(victim, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(QFile::link(victim, QDir(folder.path()).filePath("Sinefont.in_")));
    form->close();
    EXPECT_FALSE(QFile::permissions(victim) & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) << "it keeps its mode";
    EXPECT_EQ(readAll(victim), "private");
    const QFileInfo ini(QDir(folder.path()).filePath("Sinefont.ini"));
    EXPECT_TRUE(ini.isFile() && !ini.isSymLink());
    EXPECT_TRUE(readAll(ini.filePath()).startsWith("[Sinefont V1.1.2]\r\n"));
    EXPECT_TRUE(dialogs->boxes.empty());
}

TEST_F(SinefontSettings, ThePlaceAndSizeOfTheFileAreTakenWhollyOntoTheScreenAndSavedSo)
{
    const QString ini = QDir(folder.path()).filePath("Sinefont.ini");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize design = form->DesignSize;
    ASSERT_TRUE(area.width() >= design.width() && area.height() >= design.height());
    struct Case {
        const char* name;
        QByteArray lines;
        std::optional<QRect> exactly;  // where a place on the screen is kept as it is
    };
    const Case cases[] = {
        {"on the screen", "POSL=40\r\nPOST=30\r\nPOSH=" + QByteArray::number(design.height() + 10) + "\r\nPOSW="
                              + QByteArray::number(design.width() + 20) + "\r\n",
         QRect(40, 30, design.width() + 20, design.height() + 10)},
        {"no width", "POSL=0\r\nPOST=0\r\nPOSW=0\r\n", QRect(QPoint(0, 0), design)},
        {"negative sizes", "POSH=-5\r\nPOSW=-2147483648\r\n", std::nullopt},
        {"a height below the menu's", "POSH=10\r\n", std::nullopt},
        {"the largest sizes", "POSH=2147483647\r\nPOSW=2147483647\r\n", std::nullopt},
        {"far beyond the right and the bottom", "POSL=2147483647\r\nPOST=2147483647\r\n", std::nullopt},
        {"far beyond the left and the top", "POSL=-2147483648\r\nPOST=-2147483648\r\n", std::nullopt},
        // Cut to the screen's width at its left, the design's height at its bottom.
        {"far too wide and low, too short, far left", "POSW=2147483647\r\nPOSH=10\r\nPOSL=-100000\r\nPOST=99999999\r\n",
         QRect(area.left(), area.bottom() + 1 - design.height(), area.width(), design.height())},
        {"a small offset off the left, with no frame to hang over", "POSL=-12\r\nPOST=30\r\n",
         QRect(QPoint(area.left(), 30), design)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ini);
        writeAll(ini, "[Sinefont V1.1.2]\r\n" + c.lines);
        make();
        form->FormActivate();
        const QRect r(form->pos(), form->size());
        if (c.exactly)
            EXPECT_EQ(r, *c.exactly);
        EXPECT_GE(r.width(), design.width());
        EXPECT_GE(r.height(), design.height());
        EXPECT_LE(r.width(), area.width());
        EXPECT_LE(r.height(), area.height());
        EXPECT_TRUE(area.contains(form->frameGeometry())) << "wholly on the screen";
        form->close();
        const QByteArray saved = readAll(ini);
        EXPECT_TRUE(saved.contains("\r\nPOSL=" + QByteArray::number(r.x()) + "\r\nPOST=" + QByteArray::number(r.y())
                                   + "\r\nPOSH=" + QByteArray::number(r.height()) + "\r\nPOSW=" + QByteArray::number(r.width())
                                   + "\r\n"))
            << saved.constData();
    }
}

TEST_F(SinefontSettings, ANamedPipeAtTheSettingsNameIsNotRead)
{
    const QString ini = QDir(folder.path()).filePath("Sinefont.ini");
    PipeWatch pipe({ini});
    ASSERT_TRUE(pipe.made());
    make();
    form->FormActivate();
    EXPECT_TRUE(pipe.opened().isEmpty());
    EXPECT_EQ(form->SpinEditDuree->value(), 500);
    EXPECT_TRUE(form->GroupBoxDTMF->isHidden());
    form->close();
    EXPECT_TRUE(pipe.opened().isEmpty());
    EXPECT_TRUE(readAll(ini).startsWith("[Sinefont V1.1.2]\r\n")) << "the close writes a file in its place";
}

TEST_F(SinefontSettings, HelpPagesAreTheLocalFilesInTheProgramFolder)
{
    form->menuhelpen->trigger();
    form->menuhelpfr->trigger();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QDir(folder.path()).filePath("Sinefont_help.htm")));
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(QDir(folder.path()).filePath("Sinefont_aide.htm")));
}

TEST(SinefontTimer, OneShotStaysEnabledAndIntervalRules)
{
    platform::ScopedVirtualClock clock;
    sinefont::TMMTimer t(100, sinefont::TMMTimer::TIME_ONESHOT);
    int fired = 0;
    t.OnTimer = [&] { ++fired; };
    t.setEnabled(true);
    clock->advance(60);
    t.setEnabled(true);  // no restart
    t.setInterval(100);  // same value: no restart
    t.setInterval(0);    // below the resolution: ignored
    EXPECT_EQ(t.Interval(), 100);
    clock->advance(40);
    EXPECT_EQ(fired, 1);
    clock->advance(500);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(t.Enabled());
    t.setEnabled(false);
    t.setEnabled(true);
    clock->advance(50);
    t.setInterval(200);  // a new value restarts the count
    clock->advance(150);
    EXPECT_EQ(fired, 1);
    clock->advance(50);
    EXPECT_EQ(fired, 2);
    t.setEnabled(false);
    t.setTimerMode(sinefont::TMMTimer::TIME_PERIODIC);
    t.setEnabled(true);
    clock->advance(600);
    EXPECT_EQ(fired, 5);
}
