#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/LineProtocol.h"

using namespace lineproto;

namespace {

struct Case {
    const char* line;
    bool frequency;
    char smeter;
    bool squelch;
};

const Case kCases[] = {
    {"145.500000", true, 0, false},
    {"000.000000", true, 0, false},
    {"999.999999", true, 0, false},
    {"ab.d.fghij", false, 0, false},  // the first point is not fourth
    {"abc.d.fghi", true, 0, false},   // only the first point counts
    {"145.5", false, 0, false},
    {"145.5000000", false, 0, false},
    {"1455000000", false, 0, false},
    {"S7R", false, 'R', false},
    {"S9L", false, 'L', false},
    {"SRL", false, 'L', false},  // the first L stands third
    {"S7X", false, 0, false},
    {"S77R", false, 0, false},
    {"s7R", false, 0, false},
    {"X7R", false, 0, false},
    {"SQUELCH", false, 0, true},
    {"SQUELCH_RON", false, 0, true},
    {"SQUELC", false, 0, false},
    {"squelch_RON", false, 0, false},
    {" SQUELCH_RON", false, 0, false},
    {"", false, 0, false},
    {"ZZZZZ", false, 0, false},
};

} // namespace

TEST(LineProtocol, ClassifiesReceivedLines)
{
    for (const auto& c : kCases) {
        const LineTests t = ClassifyLine(c.line);
        EXPECT_EQ(t.frequency, c.frequency) << c.line;
        EXPECT_EQ(t.smeter, c.smeter) << c.line;
        EXPECT_EQ(t.squelch, c.squelch) << c.line;
    }
}

TEST(LineProtocol, SquelchLinesSetAndClearTheReceiverBits)
{
    struct S {
        const char* line;
        std::uint8_t before, after;
    };
    const S cases[] = {
        {"SQUELCH_RON", 0, 1},   {"SQUELCH_ROFF", 3, 2},     {"SQUELCH_LON", 0, 2},
        {"SQUELCH_LOFF", 3, 1},  {"SQUELCH_RON_LOFF", 2, 1}, {"SQUELCH_LON_RON", 0, 3},
        {"SQUELCH", 3, 3},       {"SQUELCH_RONLOFF", 2, 3},  // "LOFF" lacks its "_"
        // On before off, each in its turn: a line with both ends off.
        {"SQUELCH_RON_ROFF", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplySquelchLine(c.line, c.before), c.after) << c.line;
}

// Clients 1 and 2 send their lines in turn; then one of them leaves.
TEST(LineProtocol, AClientThatLeavesTakesTheSquelchBitsItRaisedLast)
{
    struct Sent {
        std::uint64_t client;
        const char* line;
    };
    struct S {
        std::vector<Sent> sent;
        std::uint64_t leaving;
        std::uint8_t before, after;
    };
    const S cases[] = {
        {{{1, "SQUELCH_LON"}, {2, "SQUELCH_RON"}}, 1, 3, 1},
        {{{1, "SQUELCH_LON"}, {2, "SQUELCH_RON"}}, 2, 3, 2},
        {{{1, "SQUELCH_LON_RON"}, {2, "SQUELCH_RON"}}, 1, 3, 1},  // raised again since by 2
        {{{2, "SQUELCH_LON"}, {1, "SQUELCH_LON"}}, 1, 2, 0},      // 1 raised it last
        {{{1, "SQUELCH_LON"}, {2, "SQUELCH_LOFF"}, {2, "SQUELCH_RON"}}, 1, 1, 1},
        {{{1, "SQUELCH_RONLOFF"}}, 1, 1, 0},   // "LOFF" lacks its "_": only the right was raised
        {{{1, "SQUELCH_RON_ROFF"}, {2, "SQUELCH_LON"}}, 1, 2, 2},  // on, then off: not held
        {{{1, "SQUELCH_LON"}, {1, "SQUELCH"}}, 1, 2, 0},           // a line that changes nothing
        {{{1, "SQUELCH_LON"}}, 3, 2, 2},                           // a client that raised nothing
    };
    for (const auto& c : cases) {
        SquelchRaisers by{};
        std::uint8_t flags = 0;
        for (const auto& s : c.sent)
            flags = ApplyClientSquelchLine(s.line, s.client, flags, by);
        std::string what;
        for (const auto& s : c.sent)
            what += std::to_string(s.client) + ":" + s.line + " ";
        EXPECT_EQ(flags, c.before) << what;
        EXPECT_EQ(ReleaseClientSquelch(c.leaving, flags, by), c.after) << what << "then " << c.leaving << " leaves";
        EXPECT_NE(by[0], c.leaving);
        EXPECT_NE(by[1], c.leaving);
    }
}

TEST(LineProtocol, FramerCutsAtLineFeedAndDropsOneCarriageReturn)
{
    LineFramer f;
    std::vector<std::string> out;
    const std::string a = "145.500000\nS7R\r\nSQUEL";
    ASSERT_TRUE(f.feed(a.data(), a.size(), out));
    const std::string b = "CH_LON\r\r\n\n";
    ASSERT_TRUE(f.feed(b.data(), b.size(), out));
    EXPECT_EQ(out, (std::vector<std::string>{"145.500000", "S7R", "SQUELCH_LON\r", ""}));
    EXPECT_EQ(f.pending(), 0u);
}

TEST(LineProtocol, FramerRefusesALineLongerThanTheLimit)
{
    std::vector<std::string> out;
    {
        // Exactly the limit, with CR LF arriving in pieces, still passes.
        LineFramer f;
        const std::string full(kMaxLineBytes, 'x');
        ASSERT_TRUE(f.feed(full.data(), full.size(), out));
        ASSERT_TRUE(f.feed("\r", 1, out));
        ASSERT_TRUE(f.feed("\n", 1, out));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].size(), kMaxLineBytes);
    }
    {
        // One byte more without LF: refused at once, nothing held, nothing accepted after.
        out.clear();
        LineFramer f;
        const std::string ok = "S7R\n";
        const std::string more(kMaxLineBytes + 1, 'x');
        ASSERT_TRUE(f.feed(ok.data(), ok.size(), out));
        EXPECT_FALSE(f.feed(more.data(), more.size(), out));
        EXPECT_TRUE(f.overflowed());
        EXPECT_EQ(f.pending(), 0u);
        EXPECT_FALSE(f.feed(ok.data(), ok.size(), out));
        EXPECT_EQ(out, (std::vector<std::string>{"S7R"}));
    }
    {
        // A long line inside one chunk, LF included, is refused too; the line before it passes.
        out.clear();
        LineFramer f;
        const std::string chunk = "S7R\n" + std::string(kMaxLineBytes + 1, 'y') + "\nS8R\n";
        EXPECT_FALSE(f.feed(chunk.data(), chunk.size(), out));
        EXPECT_EQ(out, (std::vector<std::string>{"S7R"}));
    }
}

TEST(LineProtocol, KeepAliveRestartsAfterPassingThreeHundred)
{
    int ticks = 0;
    int restarts = 0;
    for (int block = 1; block <= 602; ++block)
        if (AdvanceKeepAlive(ticks, 1)) {
            ++restarts;
            EXPECT_EQ(block % 301, 0) << block;  // every 301 capture blocks, 60.2 s
        }
    EXPECT_EQ(restarts, 2);
    ticks = 296;
    EXPECT_FALSE(AdvanceKeepAlive(ticks, 4));  // 300 is not past 300
    EXPECT_TRUE(AdvanceKeepAlive(ticks, 5));
    EXPECT_EQ(ticks, 0);
}

TEST(LineProtocol, WireTextIsCodePage1252BothWays)
{
    const std::string bytes = "\x80 \xE9t\xE9 \x9C \x81";
    const QString text = FromWire(bytes);
    EXPECT_EQ(text, QString::fromUtf8("€ été œ \u0081"));
    EXPECT_EQ(ToWire(text).toStdString(), bytes);
    EXPECT_EQ(ToWire(QString::fromUtf8("Ω")), QByteArray("?"));
}
