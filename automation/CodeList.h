#pragma once
// The DTMF code list apart from its window: a row's code, the prefix rule the editor keeps,
// the list's order and the text of its export file.
#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace codelist {

inline constexpr char kHeaderRow[] = " [DTMF]";
inline constexpr char kSeparator[] = " : action ";
inline constexpr char kNilAction[] = "00= nil";
inline constexpr char kExportFileName[] = "UnifreqDTMF.txt";

// The code of a row: its text before the first blank, the whole row when it has none.
QString RowCode(const QString& row);

// Position of the first character that cannot be keyed ("0123456789ABCD#*"), -1 when none.
int FirstBadCharacter(const QString& code);

// The first row (1 to the last; row 0 is the header) whose code clashes with a new code.
struct Clash {
    enum Kind {
        None,
        SameCode,              // the row has this very code
        ExistingStartsWithNew, // the new code is the beginning of the row's code
        NewStartsWithExisting, // the row's code is the beginning of the new code
    };
    Kind kind = None;
    int row = -1;
};
Clash FindClash(const QStringList& rows, const QString& code);

// 60 for the run-program action, 90 for the close-program action, else 0.
int ProgramAction(const QString& action);

QString MakeRow(const QString& code, const QString& action);
QString MakeProgramRow(const QString& code, const QString& action, const QString& path);

// The list's order: by the row text, ignoring case, a blank before every other character.
// Equal rows keep their order. Row 0, the header, stays where it is: a row read from a file may
// sort before it (an empty one, or one with a leading blank).
bool RowLess(const QString& a, const QString& b);
void SortRows(QStringList& rows);

// The locale's long time, without the time zone that Qt's long format adds.
QString LongTimeFormat(const QLocale& locale);

// The export file's lines: the stamp, the title, then rows 1 to the last.
QStringList ExportLines(const QStringList& rows, const QDateTime& when, const QLocale& locale);
// The lines in the 8-bit code page of the line server, each ended by CR LF.
QByteArray ExportBytes(const QStringList& lines);

} // namespace codelist
