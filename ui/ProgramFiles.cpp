#include "ui/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "ui/SettingsCodec.h"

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

std::optional<QStringList> ReadTextLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    const auto text = settings::decodeFileText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return toStringList(settings::splitLines(text));
}

std::optional<QStringList> ReadLogLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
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
