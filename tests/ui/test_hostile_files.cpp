// The program's files against another user of the machine and against broken contents.
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>
#include <sys/stat.h>

#include "tests/platform/PipeWatch.h"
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

TEST_F(StartupTest, ANamedPipeOrAFolderAtAFileNameIsNeverOpenedAndTheStartGoesOn)
{
    const QString wave = path("good.wav");
    {
        QFile w(wave);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write("RIFF");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.wav")));
    PipeWatch pipes({path("hello.wav"), path("k.wav"), path("message1.wav"), path(settings::kLogFile),
                     path(settings::kSettingsTemp)});
    ASSERT_TRUE(pipes.made());
    writeSettings({"HELLO_PATH=" + path("hello.wav"), "K_PATH=" + path("k.wav"), "MESSAGE1_PATH=" + path("message1.wav"),
                   "GOODBYE_PATH=" + path("folder.wav"), "IDENT_PATH=/dev/null", "TIMEROUT_PATH=" + wave,
                   "RECORD_LENGTH=70"});
    auto& f = start();
    EXPECT_TRUE(pipes.opened().isEmpty()) << pipes.opened().join(' ').toStdString();
    EXPECT_EQ(f.UpDownDureeRecord->position(), 70) << "the lines after them were read";
    for (const char* key : {"HELLO_PATH", "K_PATH", "MESSAGE1_PATH", "GOODBYE_PATH", "IDENT_PATH"})
        EXPECT_TRUE(f.PanelLastError->text().contains(QStringLiteral(" %1 error /").arg(key))) << key;
    EXPECT_FALSE(f.PanelLastError->text().contains("TIMEROUT_PATH"));
    EXPECT_TRUE(f.EditOuvertureFichier->text().isEmpty());
    EXPECT_TRUE(f.MessagePath[1].isEmpty());
    // A pipe at the log's name is a log that could not be read: the first entry replaces it.
    EXPECT_TRUE(QFileInfo(path(settings::kLogFile)).isFile());
    EXPECT_TRUE(read(settings::kLogFile).startsWith("Log\r\n"));
    EXPECT_TRUE(read(settings::kLogFile).endsWith(" Start\r\n"));
    quit();
    EXPECT_TRUE(pipes.opened().isEmpty()) << pipes.opened().join(' ').toStdString();
    EXPECT_TRUE(settingsLines().contains("HELLO_PATH=" + path("hello.wav"))) << "a path not taken goes back as read";
    EXPECT_TRUE(settingsLines().contains("TIMEROUT_PATH=" + wave));
}

TEST_F(StartupTest, ANamedPipeAtTheSettingsNameIsLeftAloneAsAFileThatCannotBeRead)
{
    PipeWatch pipes({path(settings::kSettingsFile)});
    ASSERT_TRUE(pipes.made());
    auto& f = start();
    EXPECT_TRUE(pipes.opened().isEmpty());
    EXPECT_TRUE(f.SettingsFileExisted);
    EXPECT_FALSE(f.SettingsApplied);
    EXPECT_TRUE(read(settings::kLogFile).endsWith(" Start\r\n"));
    quit();
    EXPECT_TRUE(pipes.opened().isEmpty());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(path(settings::kSettingsFile)).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "nothing was written over it";
}

namespace {

// A settings line of this key whose value is n bytes long.
QByteArray longLine(const char* key, qsizetype n) { return QByteArray(key) + QByteArray(n, 'x') + "\r\n"; }

} // namespace

TEST_F(StartupTest, TheSettingsFileIsReadWithinBoundsAndWhatWasLeftOutIsReportedAndNotWrittenBack)
{
    const auto line = static_cast<qsizetype>(settings::kSettingsMaxLineBytes);
    const auto all = static_cast<qsizetype>(settings::kSettingsMaxBytes);
    struct Case {
        const char* name;
        QByteArray after;        // what follows the header and "RECORD_LENGTH=70"
        const char* report;      // in the error panel
        bool lastLineRead;       // "RECORD_DELAY=700", last in the file, was applied
    };
    QByteArray overAll;
    while (overAll.size() <= all)
        overAll += longLine("UNKNOWN=", line / 2);
    const Case cases[] = {
        {"a code row longer than a line may be", longLine("DTMF_CODE=12 : action 05= ", line) + longLine("MYSTERY=", line),
         " DTMF_CODE cut / Unifreq.ini cut /", true},
        {"a long line without a key", QByteArray(line + 1, 'y') + "\r\n", " Unifreq.ini cut /", true},
        {"a file longer than the bound", overAll, " Unifreq.ini cut /", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(settings::kSettingsFile, QByteArray::fromStdString(settings::headerLine()) + "\r\nRECORD_LENGTH=70\r\n" + c.after
                                           + "RECORD_DELAY=700\r\n");
        auto& f = start();
        EXPECT_EQ(f.UpDownDureeRecord->position(), 70);
        EXPECT_EQ(f.UpDownDelaiRecord->position() == 700, c.lastLineRead);
        EXPECT_TRUE(f.PanelLastError->text().endsWith(QString::fromLatin1(c.report))) << f.PanelLastError->text().toStdString();
        EXPECT_EQ(f.ListBoxCodesDTMF->count(), 1) << "a cut row is no row";
        quit();
        const QByteArray saved = read(settings::kSettingsFile);
        EXPECT_LT(saved.size(), 64 * 1024);
        EXPECT_TRUE(saved.contains("\r\nRECORD_LENGTH=70\r\n"));
    }
}
