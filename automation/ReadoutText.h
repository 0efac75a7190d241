#pragma once
// What the spoken read-out makes of the radio-control program's replies, apart from any window.
#include <QString>
#include <QStringList>

namespace readout {

// The folder of the read-out files, under the program's folder.
inline constexpr char kFolder[] = "synthe";
inline constexpr char kScanningFile[] = "scanning.wav";
inline constexpr char kStateOnFile[] = "on.wav";
inline constexpr char kStateOffFile[] = "off.wav";
inline constexpr char kLetterSFile[] = "s.wav";

// Ten characters with the first "." at the fourth.
bool IsFrequencyReply(const QString& reply);
inline bool IsSilentFrequency(const QString& reply) { return reply == QLatin1String("000.000000"); }
inline bool IsScanningFrequency(const QString& reply) { return reply == QLatin1String("999.999999"); }

// The characters to speak: leading zeros off, then at most three trailing zeros, then the
// first point. Only digits have a file: anything else is left out, so that no reply can name
// a file outside the read-out folder.
QString SpokenDigits(const QString& reply);

// The file name that speaks one digit ("7.wav"); empty for anything else.
QString DigitFile(QChar c);

} // namespace readout
