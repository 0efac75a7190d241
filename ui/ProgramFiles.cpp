#include "ui/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "ui/SettingsCodec.h"

namespace {
QString& folderOverride()
{
    static QString f;
    return f;
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string joined(const QStringList& lines)
{
    std::vector<std::string> v;
    v.reserve(static_cast<std::size_t>(lines.size()));
    for (const auto& l : lines)
        v.push_back(l.toStdString());
    return settings::joinLines(v);
}

bool writeSynced(const QString& path, const std::string& bytes)
{
    const QByteArray native = QFile::encodeName(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    ::unlink(native.constData());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

void syncFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString ProgramFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder) { folderOverride() = folder; }

QString ProgramFile(const char* name) { return QDir(ProgramFolder()).filePath(QString::fromLatin1(name)); }

std::optional<QStringList> ReadTextLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    const auto text = settings::decodeFileText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    QStringList out;
    for (const auto& l : settings::splitLines(text))
        out << QString::fromStdString(l);
    return out;
}

static WriteResult WriteBytesThrough(const QString& temp, const QString& path, const std::string& bytes)
{
    if (!writeSynced(temp, bytes))
        return WriteResult::WriteFailed;
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
        return WriteResult::RenameFailed;
    syncFolder(path);
    return WriteResult::Ok;
}

WriteResult WriteTextLinesThrough(const QString& temp, const QString& path, const QStringList& lines)
{
    return WriteBytesThrough(temp, path, joined(lines));
}

bool WriteBytesReplacing(const QString& path, const QByteArray& bytes)
{
    const QString temp = path + QStringLiteral(".tmp");
    const auto r = WriteBytesThrough(temp, path, bytes.toStdString());
    if (r == WriteResult::RenameFailed) {
        const int err = errno;
        QFile::remove(temp);
        errno = err;
    }
    return r == WriteResult::Ok;
}

bool WriteTextLinesReplacing(const QString& path, const QStringList& lines)
{
    return WriteBytesReplacing(path, QByteArray::fromStdString(joined(lines)));
}
