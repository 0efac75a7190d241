#include "automation/Versions.h"

#include "platform/TextLines.h"

namespace versions {

std::string LatestVersion(std::string_view file, std::string_view key)
{
    if (file.size() < 3 || file.substr(0, 3).find('<') != std::string_view::npos)
        return {};
    for (const std::string& line : platform::splitLines(file)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        if (std::string_view(line).substr(0, eq) == key)
            return line.substr(eq + 1);
    }
    return {};
}

int VersionToInt(std::string_view text)
{
    if (text.empty())
        return 0;
    int sum = 0;
    // Each part's first character, unless the part is empty.
    auto digit = [](std::string_view part, int weight, int& total) {
        if (part.empty() || part.front() == '.')
            return true;
        if (part.front() < '0' || part.front() > '9')
            return false;
        total += (part.front() - '0') * weight;
        return true;
    };
    std::string_view rest = text;
    for (const int weight : {100, 10, 1}) {
        if (weight != 100) {
            const std::size_t point = rest.find('.');
            if (point == std::string_view::npos)
                break;
            rest.remove_prefix(point + 1);
        }
        if (!digit(rest, weight, sum))
            break;
    }
    return sum;
}

} // namespace versions
