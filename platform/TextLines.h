#pragma once
// A text file's lines, as the original's string lists load them.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Lines ended by CR LF, LF or CR; a last line without an end counts, an end at the very end
// adds no empty line.
std::vector<std::string> splitLines(std::string_view text);

} // namespace platform
