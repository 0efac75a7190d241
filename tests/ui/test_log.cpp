#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <QRegularExpression>

#include "tests/ui/StartupFixture.h"

TEST_F(StartupTest, TheLogKeepsItsFirstLineAndThe499NewestEntries)
{
    auto& f = start();
    for (int i = 1; i <= 600; ++i)
        f.AddToLog(QStringLiteral("Code %1 : action 05= two  blanks").arg(i));
    const QByteArray bytes = read(settings::kLogFile);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 501);  // 500 lines ended by CR LF
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines.first(), "Log\r");
    EXPECT_TRUE(lines[1].endsWith(" Code 102 : action 05= two  blanks\r"));
    EXPECT_TRUE(lines[499].endsWith(" Code 600 : action 05= two  blanks\r"));
}

TEST_F(StartupTest, AnEntryCarriesTheDateAndTheTimeWithSeconds)
{
    auto& f = start();
    clock->advance(7000);
    f.AddToLog("TIMEROUT");
    const QString last = f.MemoLog->toPlainText().split('\n').last();
    const QLocale l = QLocale::system();
    const QString date = l.toString(QDate(2026, 1, 5), QLocale::ShortFormat);
    EXPECT_TRUE(last.startsWith(date + " ")) << last.toStdString();
    EXPECT_TRUE(last.contains("12:00:07")) << last.toStdString();
    EXPECT_TRUE(last.endsWith(" TIMEROUT"));
}

TEST_F(StartupTest, TheOldLogIsLoadedAndAnEmptyOneGivesUpItsFirstLine)
{
    write(settings::kLogFile, "Journal\r\nold entry\r\n");
    start();
    quit();
    QStringList lines = ReadTextLines(path(settings::kLogFile)).value();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Journal");
    EXPECT_EQ(lines[1], "old entry");
    EXPECT_TRUE(lines[2].endsWith(" Start"));
    EXPECT_TRUE(lines[3].endsWith(" Quit"));

    write(settings::kLogFile, "");
    start();
    lines = ReadTextLines(path(settings::kLogFile)).value();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(" Start"));
}

TEST_F(StartupTest, ALogThatCouldNotBeReadIsReplacedAtTheFirstWriteThatSucceeds)
{
    // A folder at the log's name can be neither read nor replaced.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("unifreq.log/inside")));
    auto& f = start();
    f.AddToLog(QStringLiteral("Code 1"));
    EXPECT_TRUE(QFileInfo(path(settings::kLogFile)).isDir());
    ASSERT_TRUE(QDir(path(settings::kLogFile)).removeRecursively());
    f.AddToLog(QStringLiteral("Code 2"));
    const QStringList lines = ReadTextLines(path(settings::kLogFile)).value_or(QStringList{});
    ASSERT_EQ(lines.size(), 4) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], "Log");
    EXPECT_TRUE(lines[1].endsWith(" Start"));
    EXPECT_TRUE(lines[2].endsWith(" Code 1"));
    EXPECT_TRUE(lines[3].endsWith(" Code 2"));
}

namespace {

// The log as read from these bytes, and how many bytes were read for it.
std::vector<std::string> readLogOf(const std::string& file, std::size_t* bytesRead = nullptr)
{
    std::size_t total = 0;
    auto lines = settings::readLog(file.size(), [&](std::uint64_t at, std::size_t count) {
        const std::string part = file.substr(static_cast<std::size_t>(at), count);
        total += part.size();
        return part;
    });
    if (bytesRead)
        *bytesRead = total;
    return lines;
}

std::string entries(int from, int to, const char* end = "\r\n")
{
    std::string s;
    for (int i = from; i <= to; ++i)
        s += "05/01/2026 12:00:00 Code " + std::to_string(i) + end;
    return s;
}

} // namespace

TEST(LogReader, KeepsTheFirstLineAndTheNewestEntriesOfSaneSizeWhateverTheFileHolds)
{
    const std::size_t L = settings::kLogMaxLineBytes;
    const std::size_t bound = settings::kLogMaxLines * (L + 3);
    struct Case {
        const char* name;
        std::string file;
        std::string first;
        std::vector<std::string> last;  // the newest lines, oldest first
        std::size_t lines;
    };
    const std::string huge(8 * 1024 * 1024, 'x');
    const Case cases[] = {
        {"ordinary lines by the hundred thousand", "Log\r\n" + entries(1, 100000), "Log",
         {"05/01/2026 12:00:00 Code 99999", "05/01/2026 12:00:00 Code 100000"}, 500},
        {"one line without an end", huge, std::string(L, 'x'), {}, 1},
        {"a huge first line, then entries", huge + "\r\n" + entries(1, 3), std::string(L, 'x'),
         {"05/01/2026 12:00:00 Code 1", "05/01/2026 12:00:00 Code 2", "05/01/2026 12:00:00 Code 3"}, 4},
        {"a huge entry among the newest", "Log\n" + entries(1, 10, "\n") + huge + "\n" + entries(11, 12, "\n"), "Log",
         {"05/01/2026 12:00:00 Code 11", "05/01/2026 12:00:00 Code 12"}, 3},
        {"lines ended by CR alone", "Log\r" + entries(1, 600, "\r"), "Log", {"05/01/2026 12:00:00 Code 600"}, 500},
        {"a first line one byte over the bound, CR LF", std::string(L + 1, 'y') + "\r\n" + entries(1, 2), std::string(L, 'y'),
         {"05/01/2026 12:00:00 Code 1", "05/01/2026 12:00:00 Code 2"}, 3},
        {"an empty file", "", "", {}, 0},
        {"an empty first line", "\r\nentry\r\n", "", {"entry"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t readBytes = 0;
        const auto lines = readLogOf(c.file, &readBytes);
        EXPECT_LE(readBytes, bound);
        ASSERT_EQ(lines.size(), c.lines);
        if (lines.empty())
            continue;
        EXPECT_EQ(lines.front(), c.first);
        for (const auto& l : lines)
            EXPECT_LE(l.size(), L);
        ASSERT_GE(lines.size(), c.last.size() + 1);
        EXPECT_TRUE(std::equal(c.last.begin(), c.last.end(), lines.end() - static_cast<std::ptrdiff_t>(c.last.size())));
    }
    // A cut never splits a character; a line of the Windows original is decoded on its own.
    const auto cut = readLogOf("Log\r\n" + std::string(L - 1, 'a') + "\xc3\xa9\r\nR\xe9veil\r\n");
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[1], std::string(L - 1, 'a'));
    EXPECT_EQ(cut[2], "R\xc3\xa9veil");
}

TEST_F(StartupTest, AHugeLogWithoutLineEndsGivesAFirstLineOfSaneSize)
{
    write(settings::kLogFile, QByteArray(4 * 1024 * 1024, 'z'));
    auto& f = start();
    const QStringList memo = f.MemoLog->toPlainText().split('\n');
    ASSERT_EQ(memo.size(), 2);
    EXPECT_EQ(memo[0], QString(static_cast<qsizetype>(settings::kLogMaxLineBytes), 'z'));
    EXPECT_TRUE(memo[1].endsWith(" Start"));
    EXPECT_LT(read(settings::kLogFile).size(), 2 * static_cast<qsizetype>(settings::kLogMaxLineBytes));
}
