#include "automation/CodeList.h"

#include <algorithm>

#include "automation/LineProtocol.h"

namespace codelist {

QString RowCode(const QString& row)
{
    const qsizetype blank = row.indexOf(QLatin1Char(' '));
    return blank < 0 ? row : row.left(blank);
}

int FirstBadCharacter(const QString& code)
{
    static const QString allowed = QStringLiteral("0123456789ABCD#*");
    for (qsizetype i = 0; i < code.size(); ++i)
        if (!allowed.contains(code[i]))
            return static_cast<int>(i);
    return -1;
}

Clash FindClash(const QStringList& rows, const QString& code)
{
    for (int i = 1; i < rows.size(); ++i) {
        const QString existing = RowCode(rows[i]);
        // A row without a code (a hand-edited file) is never looked up: it cannot clash.
        if (existing.isEmpty())
            continue;
        if (existing == code)
            return {Clash::SameCode, i};
        if (code.size() < existing.size() && existing.startsWith(code))
            return {Clash::ExistingStartsWithNew, i};
        if (existing.size() < code.size() && code.startsWith(existing))
            return {Clash::NewStartsWithExisting, i};
    }
    return {};
}

int ProgramAction(const QString& action)
{
    if (action.startsWith(QLatin1String("60=")))
        return 60;
    if (action.startsWith(QLatin1String("90=")))
        return 90;
    return 0;
}

QString MakeRow(const QString& code, const QString& action)
{
    return code + QLatin1String(kSeparator) + action;
}

QString MakeProgramRow(const QString& code, const QString& action, const QString& path)
{
    return MakeRow(code, action) + QLatin1String(" [") + path + QLatin1Char(']');
}

bool RowLess(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = a[i];
        const QChar y = b[i];
        const bool xBlank = x == QLatin1Char(' ');
        const bool yBlank = y == QLatin1Char(' ');
        if (xBlank != yBlank)
            return xBlank;
        const char32_t fx = x.toCaseFolded().unicode();
        const char32_t fy = y.toCaseFolded().unicode();
        if (fx != fy)
            return fx < fy;
    }
    return a.size() < b.size();
}

void SortRows(QStringList& rows)
{
    if (rows.size() > 1)
        std::stable_sort(rows.begin() + 1, rows.end(), RowLess);
}

QString LongTimeFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.simplified();
}

QStringList ExportLines(const QStringList& rows, const QDateTime& when, const QLocale& locale)
{
    QStringList lines;
    lines << QLatin1String("UNIFREQ ") + locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                 locale.toString(when.time(), LongTimeFormat(locale));
    lines << QStringLiteral("Liste des codes DTMF");
    for (int i = 1; i < rows.size(); ++i)
        lines << rows[i];
    return lines;
}

QByteArray ExportBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out += lineproto::ToWire(line);
        out += "\r\n";
    }
    return out;
}

} // namespace codelist
