#include "companions/sinefont/SettingsFile.h"

#include <QDir>

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/RegularFile.h"

#include <algorithm>

namespace sinefont {

QStringList buildSettingsLines(const SettingsValues& v)
{
    QStringList l;
    l << QStringLiteral("[Sinefont V") + kVersion + QStringLiteral("]");
    l << QStringLiteral("POSL=") + QString::number(v.posL);
    l << QStringLiteral("POST=") + QString::number(v.posT);
    l << QStringLiteral("POSH=") + QString::number(v.posH);
    l << QStringLiteral("POSW=") + QString::number(v.posW);
    l << QStringLiteral("FTONE=") + v.fTone;
    l << QStringLiteral("LTONE=") + QString::number(v.lTone);
    l << QStringLiteral("LSPACING=") + QString::number(v.lSpacing);
    l << (v.left ? QStringLiteral("LEFT=1") : QStringLiteral("LEFT=0"));
    l << (v.right ? QStringLiteral("RIGHT=1") : QStringLiteral("RIGHT=0"));
    l << QStringLiteral("LLEVEL=") + QString::number(v.lLevel);
    l << QStringLiteral("RLEVEL=") + QString::number(v.rLevel);
    l << QStringLiteral("CORFAC=") + QString::number(v.corFac);
    if (v.cbDtmf >= 1 && v.cbDtmf <= 10)
        l << QStringLiteral("CBDTMF=") + QString::number(v.cbDtmf);
    for (int n = 1; n <= 10; ++n) {
        const QString& text = v.presets[static_cast<std::size_t>(n - 1)];
        if (!text.isEmpty())
            l << QStringLiteral("EDDTMF") + QString::number(n) + QLatin1Char('=') + text;
    }
    return l;
}

bool splitSettingsLine(const QString& line, QString& key, QString& value)
{
    const auto p = line.indexOf(QLatin1Char('='));
    if (p <= 0)
        return false;
    key = line.left(p + 1);
    value = line.mid(p + 1);
    return true;
}

std::optional<int> settingsNumber(const QString& value)
{
    if (value.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    if (value[0] == QLatin1Char('-') || value[0] == QLatin1Char('+'))
        i = 1;
    if (i == value.size())
        return std::nullopt;
    for (qsizetype k = i; k < value.size(); ++k)
        if (value[k] < QLatin1Char('0') || value[k] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<int> presetNumberOfKey(const QString& key)
{
    if (!key.startsWith(QStringLiteral("EDDTMF")) || !key.endsWith(QLatin1Char('=')))
        return std::nullopt;
    return settingsNumber(key.mid(6, key.size() - 7));
}

QString decodeSettingsText(const QByteArray& bytes)
{
    return QString::fromStdString(platform::decodeLinesUtf8Or1252(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

QStringList readSettingsLines(const QString& path)
{
    // Only a regular file: a named pipe at the name would hold the start for good.
    QByteArray bytes;
    const auto read = platform::readRegularFile(path, bytes, kSettingsMaxBytes);
    if (read == platform::ReadResult::Failed)
        return {};
    // A line that the bound cuts is not the line the file holds.
    if (read == platform::ReadResult::Cut)
        bytes.truncate(std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1);
    QString text = decodeSettingsText(bytes);
    // CR LF, LF or a lone CR, as editors of every system end lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString writeSettingsFile(const QString& folder, const QStringList& lines)
{
    const QDir dir(folder);
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += l.toUtf8() + "\r\n";
    // Renamed over the old file, read-only, so that no moment is left without settings.
    const QString temp = dir.filePath(kSettingsTempName), target = dir.filePath(kSettingsName);
    switch (platform::replaceFileThrough(temp, target, bytes, 0444)) {
    case platform::ReplaceResult::Ok: return {};
    case platform::ReplaceResult::WriteFailed: return QStringLiteral("Can't create Sinefont.ini");
    case platform::ReplaceResult::RenameFailed: break;
    }
    return QStringLiteral("Can't rename %1 to %2: the settings of this run are kept in %1")
        .arg(QDir::toNativeSeparators(temp), QDir::toNativeSeparators(target));
}

} // namespace sinefont
