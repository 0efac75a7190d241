// The log reader: whatever the file holds it keeps at most the line count, each line within the
// bound; for a file of ordinary lines it keeps exactly the first line and the newest ones.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "ui/SettingsCodec.h"

namespace {

// The same log, from the whole file at once.
std::vector<std::string> reference(const std::string& file)
{
    const auto all = settings::splitLines(file);
    std::vector<std::string> out;
    if (all.empty())
        return out;
    out.push_back(all.front());
    const std::size_t keep = std::min(all.size() - 1, settings::kLogMaxLines - 1);
    out.insert(out.end(), all.end() - static_cast<std::ptrdiff_t>(keep), all.end());
    for (auto& l : out)
        l = settings::decodeFileText(l);
    return out;
}

} // namespace

UNIFREQ_FUZZ_TARGET(log_reader)
{
    // The first byte stretches the file, so that the bounds are reached by small inputs: each
    // input byte stands for as many copies of itself.
    if (size == 0)
        return 0;
    const std::size_t repeat = 1 + data[0] % 8 * 64;
    std::string file;
    for (std::size_t i = 1; i < size; ++i)
        file.append(repeat, static_cast<char>(data[i]));
    std::size_t readBytes = 0;
    const auto lines = settings::readLog(file.size(), [&](std::uint64_t at, std::size_t count) {
        FUZZ_CHECK(at <= file.size());
        const std::string part = file.substr(static_cast<std::size_t>(at), count);
        readBytes += part.size();
        return part;
    });
    FUZZ_CHECK(lines.size() <= settings::kLogMaxLines);
    FUZZ_CHECK(readBytes <= settings::kLogMaxLines * (settings::kLogMaxLineBytes + 3) + 1);
    for (const auto& l : lines) {
        FUZZ_CHECK(l.size() <= settings::kLogMaxLineBytes * 3);  // a byte of 1252 is up to 3 of UTF-8
        FUZZ_CHECK(l.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(settings::isValidUtf8(l));
    }
    const auto ref = reference(file);
    const auto raw = settings::splitLines(file);
    bool ordinary = true;
    for (const auto& l : raw)
        ordinary = ordinary && l.size() <= settings::kLogMaxLineBytes;
    if (ordinary)
        FUZZ_CHECK(lines == ref);
    FUZZ_CHECK(lines.size() <= ref.size());
    // The newest line, when it is of sane size, is always kept whole.
    if (raw.size() >= 2 && raw.back().size() <= settings::kLogMaxLineBytes)
        FUZZ_CHECK(!lines.empty() && lines.back() == ref.back());
    return 0;
}
