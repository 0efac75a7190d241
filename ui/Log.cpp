// The event log: the memo and "unifreq.log" beside the program.
#include <QLocale>
#include <QRegularExpression>

#include "platform/Clock.h"
#include "ui/ProgramFiles.h"
#include "ui/SettingsCodec.h"
#include "ui/TForm1.h"

namespace {

// The locale's long time format carries the time zone; the log wants hours, minutes, seconds.
QString longTimeFormat()
{
    QString f = QLocale::system().timeFormat(QLocale::LongFormat);
    f.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
    return f.trimmed();
}

QStringList memoLines(const QPlainTextEdit* memo)
{
    if (memo->document()->isEmpty())
        return {};
    return memo->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

void TForm1::AddToLog(const QString& text)
{
    const QDateTime now = platform::clock().localNow();
    const QLocale locale = QLocale::system();
    const QString entry = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                          + locale.toString(now.time(), longTimeFormat()) + QLatin1Char(' ') + text;
    std::vector<std::string> lines;
    for (const auto& l : memoLines(MemoLog))
        lines.push_back(l.toStdString());
    settings::appendLogEntry(lines, entry.toStdString());
    QStringList out;
    for (const auto& l : lines)
        out << QString::fromStdString(l);
    MemoLog->setPlainText(out.join(QLatin1Char('\n')));
    // A failure leaves the entry in memory; the next write that succeeds carries it.
    WriteTextLinesReplacing(ProgramFile(settings::kLogFile), out);
}

void TForm1::LoadLog()
{
    // A log that cannot be read is replaced by the memo's lines at the next write.
    const auto lines = ReadLogLines(ProgramFile(settings::kLogFile));
    if (!lines)
        return;
    MemoLog->setPlainText(lines->join(QLatin1Char('\n')));
}
