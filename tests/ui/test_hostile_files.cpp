// The program's files against another user of the machine and against broken contents.
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>
#include <sys/stat.h>

#include "tests/ui/StartupFixture.h"

namespace {

// A file of someone else's, private, outside the program's folder.
struct Victim {
    QTemporaryDir elsewhere;
    QString path = elsewhere.filePath(QStringLiteral("secret"));
    Victim()
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("private");
        f.close();
        ::chmod(QFile::encodeName(path).constData(), 0600);
    }
    unsigned mode() const
    {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    }
    QByteArray bytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(StartupTest, ALinkAtATemporaryNameIsNeverFollowed)
{
    struct Case {
        const char* temp;
        const char* target;
        void (*write)(TForm1&);
    };
    const Case cases[] = {
        {settings::kSettingsTemp, settings::kSettingsFile, [](TForm1& f) { f.save_configuration(); }},
        {"unifreq.log.tmp", settings::kLogFile, [](TForm1& f) { f.AddToLog(QStringLiteral("Code 12")); }},
    };
    auto& f = start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.temp);
        Victim victim;
        ASSERT_TRUE(QFile::link(victim.path, path(c.temp)));
        c.write(f);
        EXPECT_EQ(victim.mode(), 0600u) << "the link's target keeps its mode";
        EXPECT_EQ(victim.bytes(), "private");
        EXPECT_FALSE(QFileInfo(path(c.temp)).isSymLink());
        EXPECT_FALSE(QFileInfo(path(c.target)).isSymLink());
        EXPECT_TRUE(QFileInfo(path(c.target)).isFile());
        EXPECT_TRUE(f.PanelLastError->text().isEmpty()) << f.PanelLastError->text().toStdString();
    }
    EXPECT_TRUE(settingsLines().contains("RECORD_LENGTH=30"));
    EXPECT_TRUE(read(settings::kLogFile).endsWith(" Code 12\r\n"));
}

TEST_F(StartupTest, ALinkLeftAtTheTemporaryNameNeverBecomesTheSettingsFile)
{
    // It points to a complete save, as one cut before its rename would be.
    Victim victim;
    {
        QFile v(victim.path);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly | QIODevice::Truncate));
        v.write(QByteArray::fromStdString(settings::joinLines(settings::defaultFile())));
    }
    ::chmod(QFile::encodeName(victim.path).constData(), 0600);
    ASSERT_TRUE(QFile::link(victim.path, path(settings::kSettingsTemp)));
    start();
    EXPECT_FALSE(QFileInfo(path(settings::kSettingsFile)).isSymLink());
    EXPECT_FALSE(form->SettingsFileExisted) << "a link is no save of the program's";
    quit();
    EXPECT_TRUE(QFileInfo(path(settings::kSettingsFile)).isFile());
    EXPECT_FALSE(QFileInfo(path(settings::kSettingsFile)).isSymLink());
    EXPECT_EQ(victim.mode(), 0600u);
    EXPECT_EQ(victim.bytes(), QByteArray::fromStdString(settings::joinLines(settings::defaultFile())));
}

TEST_F(StartupTest, OneLineOfTheWindowsOriginalLeavesTheUtf8PathsIntact)
{
    const QString wave = dir.filePath(QString::fromUtf8("r\xc3\xa9veil.wav"));
    {
        QFile w(wave);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write("RIFF");
    }
    QByteArray bytes = QByteArray::fromStdString(settings::headerLine()) + "\r\n";
    bytes += "HELLO_PATH=" + wave.toUtf8() + "\r\n";
    bytes += "DTMF_CODE=12 : action 05= \xe9t\xe9\r\n";  // code page 1252
    write(settings::kSettingsFile, bytes);
    auto& f = start();
    EXPECT_EQ(f.EditOuvertureFichier->text(), wave);
    EXPECT_EQ(f.ListBoxCodesDTMF->item(1)->text(), QString::fromUtf8("12 : action 05= \xc3\xa9t\xc3\xa9"));
    quit();
    const QByteArray saved = read(settings::kSettingsFile);
    EXPECT_TRUE(saved.contains("\r\nHELLO_PATH=" + wave.toUtf8() + "\r\n"));
    EXPECT_TRUE(saved.contains("\r\nDTMF_CODE=12 : action 05= \xc3\xa9t\xc3\xa9\r\n"));
}

TEST_F(StartupTest, NumbersAtTheEndsOfTheirRangeAreClampedBeforeAnyArithmetic)
{
    writeSettings({"FORMLEFT=2147483647", "FORMTOP=2147483647", "LPT01=-2147483648", "LPT14=-2147483648",
                   "LPT16=-2147483648", "LPT17=-2147483648"});
    auto& f = start();
    for (int pin : {1, 14, 16, 17})
        EXPECT_EQ(f.LptPinSettingValue(pin), -2000) << "pin " << pin << ": the longest pulse, active low";
    EXPECT_LE(f.geometry().right(), 2 * QWIDGETSIZE_MAX);
    EXPECT_GT(f.geometry().right(), f.geometry().left());
    quit();
    for (const char* key : {"FORMLEFT=", "FORMTOP="}) {
        const QStringList saved = settingsLines().filter(QRegularExpression(QStringLiteral("^") + key));
        ASSERT_EQ(saved.size(), 1) << key;
        EXPECT_LE(saved[0].mid(static_cast<qsizetype>(std::strlen(key))).toLongLong(), QWIDGETSIZE_MAX) << key;
    }
}
