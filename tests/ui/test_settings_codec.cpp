#include <gtest/gtest.h>

#include "ui/SettingsCodec.h"

using namespace settings;

TEST(SettingsCodec, LinesSplitOnEveryEndAndKeysEndAtTheFirstEquals)
{
    EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(joinLines({"a", "b"}), "a\r\nb\r\n");
    const auto l = parseLine("DTMF_CODE=12 : action 05= x=y");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->key, "DTMF_CODE=");
    EXPECT_EQ(l->value, "12 : action 05= x=y");
    EXPECT_FALSE(parseLine("=5"));
    EXPECT_FALSE(parseLine("[UNIFREQ V2.5.4]"));
    EXPECT_TRUE(findKey("TX SAFE="));
    EXPECT_TRUE(findKey("PTTACTIVE="));
    EXPECT_FALSE(findKey("tx safe="));
}

TEST(SettingsCodec, BoundedLinesLeaveOutWholeLinesThatAreTooLongOrCutByTheEnd)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* bytes;
        bool endCut;
        V lines;
        V cutKeys;
    };
    const Case cases[] = {
        {"lines of the bound and shorter", "A=345678\r\nB=1\nC\r", false, {"A=345678", "B=1", "C"}, {}},
        {"one byte over, with and without a key", "A=3456789\r\nBCDEFGHIJ\nC=1", false, {"C=1"}, {"A=", ""}},
        {"a key past the bound is none", "ABCDEFGH=1\nD=1\n", false, {"D=1"}, {""}},
        {"the end cuts the last line", "A=1\r\nB=12", true, {"A=1"}, {}},
        {"the end falls on a line end", "A=1\r\nB=12\r", true, {"A=1", "B=12"}, {}},
        {"empty lines stay, a last end adds none", "\r\n\nA=1\r\n", false, {"", "", "A=1"}, {}},
        {"each line decoded on its own", "A=\xe9\nB=\xc3\xa9\n", false, {"A=\xc3\xa9", "B=\xc3\xa9"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto b = boundedLines(c.bytes, c.endCut, 8);
        EXPECT_EQ(b.lines, c.lines);
        EXPECT_EQ(b.cutKeys, c.cutKeys);
        EXPECT_EQ(b.endCut, c.endCut);
    }
}

TEST(SettingsCodec, NumbersAreStrictDecimals)
{
    EXPECT_EQ(parseNumber("-500"), -500);
    EXPECT_EQ(parseNumber("+5"), 5);
    for (const char* bad : {"", "-", " 5", "5 ", "0x10", "1e3", "99999999999"})
        EXPECT_FALSE(parseNumber(bad)) << bad;
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
}

TEST(SettingsCodec, CellLines)
{
    struct Case {
        const char* value;
        bool ok;
        int col, row;
        const char* text;
    };
    const Case cases[] = {
        {"2,5,text", true, 2, 5, "text"},
        {"1,18,a,b,c", true, 1, 18, "a,b,c"},
        {"3,1,", false, 0, 0, ""},
        {"4,5,x", false, 0, 0, ""},
        {"2,19,x", false, 0, 0, ""},
        {"2,0,x", false, 0, 0, ""},
        {"x,5,y", false, 0, 0, ""},
        {"2,5", false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        const auto cell = parseCell(c.value);
        ASSERT_EQ(cell.has_value(), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(cell->column, c.col);
            EXPECT_EQ(cell->row, c.row);
            EXPECT_EQ(cell->text, c.text);
            EXPECT_EQ(cellValue(cell->column, cell->row, cell->text), c.value);
        }
    }
}

TEST(SettingsCodec, TextFromTheWindowsOriginalBecomesUtf8)
{
    EXPECT_EQ(decodeFileText("R\xe9veil \x80 \x9f"), "R\xc3\xa9veil \xe2\x82\xac \xc5\xb8");
    EXPECT_EQ(decodeFileText("R\xc3\xa9veil"), "R\xc3\xa9veil");
    // A file edited by both: one line of the original does not change how the others read.
    EXPECT_EQ(decodeFileText("P=\xc3\xa9t\xc3\xa9\r\nQ=\xe9t\xe9\nR=\xe2\x82\xac\rS=\x80"),
              "P=\xc3\xa9t\xc3\xa9\r\nQ=\xc3\xa9t\xc3\xa9\nR=\xe2\x82\xac\rS=\xe2\x82\xac");
    EXPECT_FALSE(isValidUtf8("\xc0\x80"));       // overlong
    EXPECT_FALSE(isValidUtf8("\xed\xa0\x80"));   // surrogate
}

TEST(SettingsCodec, TheWriterOrderHoldsEveryKeyOnceAndEndsOnItsLastKey)
{
    const auto& order = writerOrder();
    EXPECT_STREQ(order.front().key, "AUTO=");
    EXPECT_STREQ(order.back().key, "DELAYUNMUTE=");
    // 141 keys, the five of a sequence counted once.
    int keys = 0;
    for (const auto& d : order)
        if (d.instance <= 1 || std::string_view(d.key).rfind("MESSAGE", 0) == 0)
            ++keys;
    EXPECT_EQ(keys, 141);
    EXPECT_EQ(order.size(), 181u);
    EXPECT_TRUE(looksComplete(joinLines(defaultFile())));
    auto cut = defaultFile();
    cut.pop_back();
    EXPECT_FALSE(looksComplete(joinLines(cut)));
}

TEST(LogLines, TheFirstLineStays)
{
    std::vector<std::string> lines{"Log"};
    for (int i = 1; i <= 600; ++i)
        appendLogEntry(lines, std::to_string(i));
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines[0], "Log");
    EXPECT_EQ(lines[1], "102");
    EXPECT_EQ(lines.back(), "600");
}
