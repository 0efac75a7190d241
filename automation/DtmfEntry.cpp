#include "automation/DtmfEntry.h"

#include <algorithm>

namespace dtmfcode {

namespace {

void clear(Entry& e) { e = Entry{}; }

} // namespace

KeyStep TakeKey(Entry& e, const QString& key, int maxCodeLength, bool separateKey)
{
    if (key.isEmpty()) {
        if (e.code.isEmpty()) {
            e.silentBlocks = 0;
            return KeyStep::None;
        }
        ++e.silentBlocks;
        if (e.silentBlocks == kTryAfterBlocks)
            return KeyStep::Try;
        if (e.silentBlocks > kAbandonAfterBlocks) {
            clear(e);
            return KeyStep::Abandoned;
        }
        return KeyStep::None;
    }
    QString next;
    if (e.code.isEmpty()) {
        next = key;
    } else if (e.silentBlocks < kTryAfterBlocks && !separateKey) {
        // Within the gap of one key: the same key is still held, another one replaces it.
        if (key == e.code.right(1)) {
            e.silentBlocks = 0;
            return KeyStep::None;
        }
        next = e.code.left(e.code.size() - 1) + key;
    } else {
        next = e.code + key;
    }
    if (next.size() > maxCodeLength) {
        clear(e);
        return KeyStep::Abandoned;
    }
    e.code = next;
    e.silentBlocks = 0;
    return KeyStep::Changed;
}

int MaxCodeLength(int longestRowCode) { return longestRowCode + 1 + kMaxValueChars + 1; }

QString RowCode(const QString& row)
{
    const qsizetype blank = row.indexOf(QLatin1Char(' '));
    return blank <= 0 ? QString() : row.left(blank);
}

std::optional<int> RowAction(const QString& row)
{
    static const QString word = QStringLiteral("action ");
    const qsizetype a = row.indexOf(word);
    const qsizetype eq = row.indexOf(QLatin1Char('='));
    if (a < 0 || eq < 0 || eq < a + word.size())
        return std::nullopt;
    bool ok = false;
    const int n = row.mid(a + word.size(), eq - a - word.size()).toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

QString RowProgramPath(const QString& row)
{
    const qsizetype open = row.indexOf(QLatin1Char('['));
    const qsizetype close = row.indexOf(QLatin1Char(']'));
    if (open < 0 || close <= open)
        return {};
    return row.mid(open + 1, close - open - 1);
}

ValueRead ReadValue(const QString& code, const QString& pendingCode)
{
    const qsizetype p = pendingCode.size();
    if (!code.startsWith(pendingCode) || code.size() <= p || code[p] != QLatin1Char('*'))
        return {ValueStep::Drop};
    QString rest = code.mid(p + 1, kMaxValueChars);
    if (rest.isEmpty())
        return {ValueStep::Wait};
    const qsizetype closing = rest.indexOf(QLatin1Char('*'));
    if (closing < 0)
        return {ValueStep::Wait};
    // Only the closing star goes: what follows it stays part of the number.
    rest.remove(closing, 1);
    if (rest.isEmpty())
        return {ValueStep::Drop};
    bool ok = false;
    const int v = rest.toInt(&ok, 10);
    if (!ok)
        return {ValueStep::Drop};
    return {ValueStep::Apply, v};
}

int SilenceDelayMs(int value)
{
    const int v = std::clamp(value, 100, 5000);
    int hundreds = v / 100;
    const int rest = v % 100;
    if (rest > 50 || (rest == 50 && hundreds % 2 == 1))
        ++hundreds;
    return hundreds * 100;
}

} // namespace dtmfcode
