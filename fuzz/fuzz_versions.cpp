// Feeds arbitrary bytes as a versions file: an entry found is the rest of one of its lines
// after the key's "=", never from an error page, and no version counts past 999.
#include <string>
#include <string_view>

#include "automation/Versions.h"
#include "fuzz/FuzzTarget.h"

UNIFREQ_FUZZ_TARGET(versions)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::string listed = versions::LatestVersion(file, versions::kProgramKey);
    if (!listed.empty()) {
        FUZZ_CHECK(size >= 3 && file.substr(0, 3).find('<') == std::string_view::npos);
        FUZZ_CHECK(listed.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(file.find(std::string(versions::kProgramKey) + "=" + listed) != std::string_view::npos);
    }
    for (const std::string_view text : {std::string_view(listed), file}) {
        const int n = versions::VersionToInt(text);
        FUZZ_CHECK(n >= 0 && n <= 999);
    }
    return 0;
}
