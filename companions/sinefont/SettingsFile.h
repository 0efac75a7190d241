#pragma once
// Sinefont.ini: building its lines, taking a line apart, and reading and replacing the file.
// No widgets here; the window applies each value through its control.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace sinefont {

inline const QString kVersion = QStringLiteral("1.1.2");
inline const QString kSettingsName = QStringLiteral("Sinefont.ini");
inline const QString kSettingsTempName = QStringLiteral("Sinefont.in_");
// The file holds a few short lines; no more than this is ever read of it.
inline constexpr qint64 kSettingsMaxBytes = qint64(1) << 20;

struct SettingsValues {
    int posL = 0, posT = 0, posH = 0, posW = 0;
    QString fTone;
    int lTone = 500, lSpacing = 0;
    bool left = true, right = true;
    int lLevel = 6, rLevel = 6;
    int corFac = 0;
    int cbDtmf = 0;  // 0: no preset selected
    std::array<QString, 10> presets;
};

// The lines in the writer's order, header first.
QStringList buildSettingsLines(const SettingsValues& v);

// Splits at the first "=", which stays with the key. False for a line without "=" or starting with it.
bool splitSettingsLine(const QString& line, QString& key, QString& value);

// A decimal 32-bit integer with an optional sign, nothing around it.
std::optional<int> settingsNumber(const QString& value);

// n of an "EDDTMF" + n + "=" key, whatever n is; nothing for another key.
std::optional<int> presetNumberOfKey(const QString& key);

// Line by line: UTF-8, or code page 1252 for a line that is not valid UTF-8.
QString decodeSettingsText(const QByteArray& bytes);
// The lines (CR LF, LF or CR) of a regular file, to kSettingsMaxBytes; nothing when it is no
// regular file or cannot be read.
QStringList readSettingsLines(const QString& path);

// Writes the lines through the temporary file and puts it in place of the settings file,
// read-only. Empty when done; otherwise the error to show, the old file untouched.
QString writeSettingsFile(const QString& folder, const QStringList& lines);

} // namespace sinefont
