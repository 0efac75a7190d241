// The settings file's text form: whatever the bytes, the lines read back from what the writer
// makes of them are the same lines, and every value the reader takes apart is put back the same.
#include <string>
#include <string_view>

#include "fuzz/FuzzTarget.h"
#include "ui/SettingsCodec.h"

UNIFREQ_FUZZ_TARGET(settings_codec)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = settings::decodeFileText(bytes);
    FUZZ_CHECK(settings::isValidUtf8(text));
    const auto lines = settings::splitLines(text);
    // Round trip: what the writer makes of the lines reads back as the same lines.
    const std::string written = settings::joinLines(lines);
    FUZZ_CHECK(settings::decodeFileText(written) == written);
    FUZZ_CHECK(settings::splitLines(written) == lines);
    for (const auto& line : lines) {
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        const auto parsed = settings::parseLine(line);
        FUZZ_CHECK(parsed.has_value() == (line.find('=') != std::string::npos && line.front() != '='));
        if (!parsed)
            continue;
        FUZZ_CHECK(parsed->key + parsed->value == line);
        FUZZ_CHECK(parsed->key.find('=') == parsed->key.size() - 1);
        if (const auto n = settings::parseNumber(parsed->value))
            FUZZ_CHECK(settings::parseNumber(std::to_string(*n)) == n);
        if (const auto cell = settings::parseCell(parsed->value)) {
            FUZZ_CHECK(cell->column >= 1 && cell->column <= 3 && cell->row >= 1 && cell->row <= 18 && !cell->text.empty());
            const auto again = settings::parseCell(settings::cellValue(cell->column, cell->row, cell->text));
            FUZZ_CHECK(again && again->column == cell->column && again->row == cell->row && again->text == cell->text);
        }
        if (const settings::KeyDef* d = settings::findKey(parsed->key)) {
            if (const auto n = settings::parseNumber(parsed->value)) {
                const int v = settings::clampTo(*d, *n);
                FUZZ_CHECK(d->min == d->max || (v >= d->min && v <= d->max));
            }
        }
    }
    settings::looksComplete(bytes);
    return 0;
}
