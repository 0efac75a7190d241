#include "automation/LineProtocol.h"

#include "platform/Cp1252.h"

namespace lineproto {

namespace {

// One-based position of the first c in s, 0 when absent, as the protocol counts positions.
std::size_t firstPos(std::string_view s, char c)
{
    const auto p = s.find(c);
    return p == std::string_view::npos ? 0 : p + 1;
}

bool contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

} // namespace

LineTests ClassifyLine(std::string_view line)
{
    LineTests t;
    t.frequency = line.size() == 10 && firstPos(line, '.') == 4;
    if (line.size() == 3 && line[0] == 'S') {
        if (firstPos(line, 'L') == 3)
            t.smeter = 'L';
        else if (firstPos(line, 'R') == 3)
            t.smeter = 'R';
    }
    t.squelch = line.substr(0, 7) == "SQUELCH";
    return t;
}

std::uint8_t ApplySquelchLine(std::string_view line, std::uint8_t flags)
{
    if (contains(line, "_RON"))
        flags |= 1;
    if (contains(line, "_ROFF"))
        flags &= static_cast<std::uint8_t>(~1u);
    if (contains(line, "_LON"))
        flags |= 2;
    if (contains(line, "_LOFF"))
        flags &= static_cast<std::uint8_t>(~2u);
    return flags;
}

std::uint8_t ApplyClientSquelchLine(std::string_view line, std::uint64_t client, std::uint8_t flags, SquelchRaisers& by)
{
    // Read through the same tests, so that what counts as raised or lowered cannot drift.
    const std::uint8_t raised = ApplySquelchLine(line, 0);
    const std::uint8_t kept = ApplySquelchLine(line, 3);
    for (std::size_t bit = 0; bit < by.size(); ++bit) {
        const auto b = static_cast<std::uint8_t>(1u << bit);
        if (raised & b)
            by[bit] = client;
        else if (!(kept & b))
            by[bit] = 0;
    }
    return ApplySquelchLine(line, flags);
}

std::uint8_t ReleaseClientSquelch(std::uint64_t client, std::uint8_t flags, SquelchRaisers& by)
{
    for (std::size_t bit = 0; bit < by.size(); ++bit) {
        if (client == 0 || by[bit] != client)
            continue;
        by[bit] = 0;
        flags &= static_cast<std::uint8_t>(~(1u << bit));
    }
    return flags;
}

bool LineFramer::feed(const char* data, std::size_t size, std::vector<std::string>& out)
{
    if (overflowed_)
        return false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != '\n')
            continue;
        partial_.append(data + start, i - start);
        start = i + 1;
        if (!partial_.empty() && partial_.back() == '\r')
            partial_.pop_back();
        if (partial_.size() > kMaxLineBytes) {
            overflowed_ = true;
            partial_.clear();
            return false;
        }
        out.push_back(std::move(partial_));
        partial_.clear();
    }
    partial_.append(data + start, size - start);
    // Room for the CR that may still come before the LF.
    const bool crLast = !partial_.empty() && partial_.back() == '\r';
    if (partial_.size() > kMaxLineBytes + (crLast ? 1 : 0)) {
        overflowed_ = true;
        partial_.clear();
        partial_.shrink_to_fit();
        return false;
    }
    return true;
}

bool AdvanceKeepAlive(int& ticks, int fifths)
{
    ticks += fifths;
    if (ticks <= 300)
        return false;
    ticks = 0;
    return true;
}

QString FromWire(std::string_view bytes)
{
    QString s;
    s.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char b : bytes)
        s.append(QChar(platform::cp1252ToUnicode(b)));
    return s;
}

QByteArray ToWire(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar qc : text) {
        const int b = platform::unicodeToCp1252(qc.unicode());
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

} // namespace lineproto
