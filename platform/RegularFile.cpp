#include "platform/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int notRegular(mode_t mode)
{
    errno = S_ISDIR(mode) ? EISDIR : EINVAL;
    return -1;
}

} // namespace

int openRegularFile(const char* path, bool followLinks)
{
    struct stat st {};
    if ((followLinks ? ::stat(path, &st) : ::lstat(path, &st)) != 0)
        return -1;
    if (!S_ISREG(st.st_mode))
        return notRegular(st.st_mode);
    // Something else may stand there by now: the open must not wait on it, and what was
    // opened is looked at again.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = e;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int openRegularFile(const QString& path, bool followLinks)
{
    return openRegularFile(QFile::encodeName(path).constData(), followLinks);
}

ReadResult readRegularFile(const QString& path, QByteArray& bytes, qint64 limit, bool followLinks)
{
    bytes.clear();
    const int fd = openRegularFile(path, followLinks);
    if (fd < 0)
        return ReadResult::Failed;
    ReadResult result = ReadResult::Ok;
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        result = ReadResult::Failed;
    } else {
        // One byte past the limit tells whether there is more. The size is only a first
        // guess: the file may grow while it is read.
        bytes = f.read(std::min(f.size(), limit) + 1);
        while (f.error() == QFileDevice::NoError && bytes.size() <= limit) {
            const QByteArray more = f.read(std::min<qint64>(limit + 1 - bytes.size(), qint64(1) << 20));
            if (more.isEmpty())
                break;
            bytes += more;
        }
        if (f.error() != QFileDevice::NoError) {
            bytes.clear();
            result = ReadResult::Failed;
        } else if (bytes.size() > limit) {
            bytes.truncate(limit);
            result = ReadResult::Cut;
        }
    }
    ::close(fd);
    return result;
}

} // namespace platform
