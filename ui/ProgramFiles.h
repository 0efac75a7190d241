#pragma once
// The program's own files, all in the program's folder.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/AtomicFile.h"

// The folder of the program file, unless a test chose another.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
QString ProgramFile(const char* name);

// The lines of a regular file, UTF-8 or code page 1252, bounded as the settings file is read
// (settings::boundedLines), with what was left out; nothing when it cannot be read.
struct TextLines {
    QStringList lines;
    QStringList cutKeys;
    bool endCut = false;
};
std::optional<TextLines> ReadBoundedTextLines(const QString& path);
std::optional<QStringList> ReadTextLines(const QString& path);
// The log's first line and newest lines, bounded whatever the file holds (settings::readLog).
std::optional<QStringList> ReadLogLines(const QString& path);
// Lines ended by CR LF, in UTF-8; written beside the file, flushed to disk and renamed over it.
bool WriteTextLinesReplacing(const QString& path, const QStringList& lines);
// The same through a temporary file of the given name (platform::replaceFileThrough), left in
// place when the rename fails; the file gets mode, less the umask.
using WriteResult = platform::ReplaceResult;
WriteResult WriteTextLinesThrough(const QString& temp, const QString& path, const QStringList& lines, unsigned mode = 0644);
