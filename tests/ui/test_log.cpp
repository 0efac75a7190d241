#include <QLocale>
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
