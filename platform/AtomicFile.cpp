#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool writeAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t currentUmask()
{
    // Read once: the program never changes it.
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}

void syncFolderOf(const QByteArray& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

ReplaceResult replaceFileThrough(const QString& temp, const QString& target, const QByteArray& bytes, unsigned mode)
{
    const QByteArray t = QFile::encodeName(temp);
    const QByteArray p = QFile::encodeName(target);
    // unlink removes a link itself, never what it points to; a folder stays and fails the open.
    ::unlink(t.constData());
    const int fd = ::open(t.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return ReplaceResult::WriteFailed;
    bool ok = writeAll(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    ok = ok && ::fchmod(fd, static_cast<mode_t>(mode) & ~currentUmask() & 07777) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(t.constData());
        return ReplaceResult::WriteFailed;
    }
    if (::rename(t.constData(), p.constData()) != 0)
        return ReplaceResult::RenameFailed;
    syncFolderOf(p);
    return ReplaceResult::Ok;
}

} // namespace platform
