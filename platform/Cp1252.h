#pragma once
// Text of the Windows code page 1252, as files of the Windows original and the radio-control
// peers speak it, beside the UTF-8 this system writes.
#include <string>
#include <string_view>

namespace platform {

// The character of a byte of code page 1252; the five bytes the page leaves undefined keep
// their C1 code points.
char16_t cp1252ToUnicode(unsigned char byte);
// The byte of code page 1252 for a character, or -1 when the page has none.
int unicodeToCp1252(char16_t c);

bool isValidUtf8(std::string_view bytes);
// UTF-8 of bytes read as code page 1252.
std::string cp1252ToUtf8(std::string_view bytes);
// Each line on its own: a line that is valid UTF-8 stays as it is, any other is read as code
// page 1252. The line ends (CR, LF) stay where they are.
std::string decodeLinesUtf8Or1252(std::string_view bytes);

} // namespace platform
