#include "ui/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "platform/RegularFile.h"
#include "ui/SettingsCodec.h"

#include <unistd.h>

namespace {
QString& folderOverride()
{
    static QString f;
    return f;
}

std::string joined(const QStringList& lines)
{
    std::vector<std::string> v;
    v.reserve(static_cast<std::size_t>(lines.size()));
    for (const auto& l : lines)
        v.push_back(l.toStdString());
    return settings::joinLines(v);
}

QStringList toStringList(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const auto& l : lines)
        out << QString::fromStdString(l);
    return out;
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

std::optional<TextLines> ReadBoundedTextLines(const QString& path)
{
    QByteArray bytes;
    const auto r = platform::readRegularFile(path, bytes, static_cast<qint64>(settings::kSettingsMaxBytes));
    if (r == platform::ReadResult::Failed)
        return std::nullopt;
    const auto b = settings::boundedLines(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                          r == platform::ReadResult::Cut);
    return TextLines{toStringList(b.lines), toStringList(b.cutKeys), b.endCut};
}

std::optional<QStringList> ReadTextLines(const QString& path)
{
    auto r = ReadBoundedTextLines(path);
    if (!r)
        return std::nullopt;
    return std::move(r->lines);
}

std::optional<QStringList> ReadLogLines(const QString& path)
{
    const int fd = platform::openRegularFile(path);
    if (fd < 0)
        return std::nullopt;
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    bool failed = false;
    const auto lines = settings::readLog(static_cast<std::uint64_t>(f.size()), [&](std::uint64_t at, std::size_t count) {
        if (!f.seek(static_cast<qint64>(at))) {
            failed = true;
            return std::string();
        }
        const QByteArray b = f.read(static_cast<qint64>(count));
        failed = failed || f.error() != QFileDevice::NoError;
        return b.toStdString();
    });
    if (failed)
        return std::nullopt;
    return toStringList(lines);
}

WriteResult WriteTextLinesThrough(const QString& temp, const QString& path, const QStringList& lines, unsigned mode)
{
    return platform::replaceFileThrough(temp, path, QByteArray::fromStdString(joined(lines)), mode);
}

bool WriteTextLinesReplacing(const QString& path, const QStringList& lines)
{
    const QString temp = path + QStringLiteral(".tmp");
    const auto r = WriteTextLinesThrough(temp, path, lines);
    if (r == WriteResult::RenameFailed)
        QFile::remove(temp);
    return r == WriteResult::Ok;
}
