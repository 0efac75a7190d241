#pragma once
// Replacing a file through a temporary file beside it, so that a crash never leaves the program
// without the file, and so that nothing placed at the temporary name (a link to a file of
// someone else's) is ever followed.
#include <QByteArray>
#include <QString>

namespace platform {

enum class ReplaceResult {
    Ok,            // target holds the bytes
    WriteFailed,   // temp could not be made or written: target untouched, no temp left
    RenameFailed,  // temp holds the bytes, target untouched
};

// Whatever stands at temp (a file, a link; not a folder) is removed, temp is created anew and
// exclusively without following links, written, flushed to disk and given mode (less the
// umask) on the open file, then renamed over target; the folder is synced.
ReplaceResult replaceFileThrough(const QString& temp, const QString& target, const QByteArray& bytes,
                                 unsigned mode = 0644);

} // namespace platform
