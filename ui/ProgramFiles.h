#pragma once
// The program's own files, all in the program's folder.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The folder of the program file, unless a test chose another.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
QString ProgramFile(const char* name);

// The lines of a text file, UTF-8 or code page 1252; nothing when it cannot be read.
std::optional<QStringList> ReadTextLines(const QString& path);
// Lines ended by CR LF, in UTF-8; written beside the file, flushed to disk and renamed over it.
bool WriteTextLinesReplacing(const QString& path, const QStringList& lines);
// The same for bytes written as they are; on failure errno tells why.
bool WriteBytesReplacing(const QString& path, const QByteArray& bytes);
// The same through a temporary file of the given name, left in place when the rename fails.
enum class WriteResult { Ok, WriteFailed, RenameFailed };
WriteResult WriteTextLinesThrough(const QString& temp, const QString& path, const QStringList& lines);
