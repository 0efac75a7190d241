#pragma once
// Files opened by a name that someone else may have put there: a named pipe, a device or a
// folder at that name must neither hang the program nor be taken for a file.
#include <QByteArray>
#include <QString>

namespace platform {

// Opens path read-only, without waiting on it and only when it is a regular file (through a
// link, unless followLinks is false). Anything else is not even opened, so that no device
// sees an open. The descriptor, or -1 with errno: the system's, EISDIR for a folder, EINVAL
// for anything else that is not a regular file.
int openRegularFile(const char* path, bool followLinks = true);
int openRegularFile(const QString& path, bool followLinks = true);

enum class ReadResult {
    Ok,
    Cut,     // the file holds more than the limit: bytes holds its first limit bytes
    Failed,  // not a regular file, or it could not be read
};
// At most limit bytes of a regular file.
ReadResult readRegularFile(const QString& path, QByteArray& bytes, qint64 limit, bool followLinks = true);

} // namespace platform
