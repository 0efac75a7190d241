#include "automation/ReadoutText.h"

namespace readout {

bool IsFrequencyReply(const QString& reply) { return reply.size() == 10 && reply.indexOf(QLatin1Char('.')) == 3; }

QString SpokenDigits(const QString& reply)
{
    QString s = reply;
    qsizetype lead = 0;
    while (lead < s.size() && s[lead] == QLatin1Char('0'))
        ++lead;
    s.remove(0, lead);
    for (int i = 0; i < 3 && s.endsWith(QLatin1Char('0')); ++i)
        s.chop(1);
    if (const qsizetype point = s.indexOf(QLatin1Char('.')); point >= 0)
        s.remove(point, 1);
    QString digits;
    for (const QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

QString DigitFile(QChar c)
{
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return {};
    return QString(c) + QStringLiteral(".wav");
}

} // namespace readout
