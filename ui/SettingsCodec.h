#pragma once
// The settings file's text form and its catalogue of keys, without any window: the glue in
// ui/Settings.cpp reads and sets the controls the catalogue names.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp1252.h"

namespace settings {

inline constexpr const char* kVersion = "2.5.4";
inline constexpr const char* kSettingsFile = "Unifreq.ini";
inline constexpr const char* kSettingsTemp = "Unifreq.in_";
inline constexpr const char* kLogFile = "unifreq.log";
inline constexpr std::size_t kLogMaxLines = 500;

// "[UNIFREQ V2.5.4]"
std::string headerLine();

// ---------------------------------------------------------------- text
using platform::cp1252ToUtf8;
using platform::isValidUtf8;
// Files come from this program (UTF-8) or from the Windows original (code page 1252), or were
// edited by both: each line is decoded on its own.
std::string decodeFileText(std::string_view bytes);
// Lines ended by CR LF, LF or CR; a last line without an end counts, an end at the very end
// adds no empty line.
std::vector<std::string> splitLines(std::string_view text);
// Every line ended by CR LF, the last one too.
std::string joinLines(const std::vector<std::string>& lines);

// A settings file is read to this many bytes at most, and a line of it is used only when it
// is whole within this many: a broken or planted file costs a start no more than that.
inline constexpr std::size_t kSettingsMaxBytes = std::size_t(16) << 20;
inline constexpr std::size_t kSettingsMaxLineBytes = std::size_t(1) << 20;
struct BoundedLines {
    std::vector<std::string> lines;  // decoded, each on its own
    // What was left out: the key of each line too long (empty for a line without "=" in
    // its first maxLine bytes), and whether the end of the file was not read.
    std::vector<std::string> cutKeys;
    bool endCut = false;
};
// The lines of the first bytes of a file (endCut: the file holds more). A line longer than
// maxLine, and the last line when the end was not read, are left out whole.
BoundedLines boundedLines(std::string_view bytes, bool endCut, std::size_t maxLine = kSettingsMaxLineBytes);

// ---------------------------------------------------------------- lines and values
struct Line {
    std::string key;    // up to and including the first "="
    std::string value;  // everything after it
};
// No "=", or "=" first: no line.
std::optional<Line> parseLine(std::string_view line);
// A decimal integer, optionally signed, nothing around it.
std::optional<int> parseNumber(std::string_view text);
int roundHalfEven(double v);

struct Cell {
    int column;
    int row;
    std::string text;
};
// "c,r,text": column 1..3, row 1..rowCount-1 found within characters 3 to 102, text non-empty.
std::optional<Cell> parseCell(std::string_view value, int rowCount = 19);
std::string cellValue(int column, int row, std::string_view text);

// A save that got as far as its last line: the header first and the last key of the writer's
// order last.
bool looksComplete(std::string_view bytes);

// ---------------------------------------------------------------- catalogue
enum class Kind {
    StateLabel,   // the whole line is the caption of label `control`
    OnOff,        // check box: "ON"/"OFF", "ON" ticks
    OnOnly,       // check box: "ON" written only when ticked
    OneOnly,      // check box: "1" written only when ticked
    OneZero,      // check box: "1"/"0", "1" ticks, anything else unticks
    Number,       // up-down position, spin value, slider position or combo index of `control`
    EditNumber,   // writes the text of edit `control`, reads into the number of `control2`
    Path,         // file-name edit `control`, play-now button `control2`
    Text,         // edit text
    Special,      // its own reader and writer in the glue
};

struct KeyDef {
    const char* key;
    Kind kind;
    const char* window;    // nullptr: the main window
    const char* control;   // the control that holds the setting, or nullptr
    const char* control2;
    const char* def;       // value written when no settings file was ever read; nullptr: no line
    int min = 0;
    int max = 0;           // min == max: no range
    const char* fallback = nullptr;  // value used for a number that cannot be read
    int instance = 0;      // message 1..6 or sequence 1..9
};

// Every key in the writer's order, the message and sequence keys repeated for each of theirs.
const std::vector<KeyDef>& writerOrder();
// The definition the reader uses for a key, the older "PTTACTIVE=" included.
const KeyDef* findKey(std::string_view key);
// What the writer puts in a file when no settings file was ever read and the parallel port
// found no address: the header and the defaults, in order.
std::vector<std::string> defaultFile();

// Clamps to the definition's range, when it has one.
int clampTo(const KeyDef& def, int v);

// ---------------------------------------------------------------- log
// A log line read back is cut to this many bytes, so that a broken or planted file gives a
// memo of sane size whatever it holds.
inline constexpr std::size_t kLogMaxLineBytes = 1024;
// The log kept from a file of size bytes, read through readAt(offset, count), which gives the
// bytes there (fewer at the end of the file): its first line and its newest lines, kLogMaxLines
// in all, each cut to kLogMaxLineBytes and decoded on its own. Only the first line's start and
// the file's end are read, whatever its size.
std::vector<std::string> readLog(std::uint64_t size, const std::function<std::string(std::uint64_t, std::size_t)>& readAt);
// Appends an entry and drops the oldest entries after the first line beyond max lines.
void appendLogEntry(std::vector<std::string>& lines, std::string entry, std::size_t maxLines = kLogMaxLines);

} // namespace settings
