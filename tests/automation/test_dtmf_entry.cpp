// The code entry, the rows of the code list and the values sent after a code, without a window.
#include <gtest/gtest.h>

#include <QStringList>

#include "automation/DtmfEntry.h"

namespace {

using dtmfcode::Entry;
using dtmfcode::KeyStep;

struct Trace {
    QStringList tried;   // the code at each lookup, in order
    bool abandoned = false;
    QString code;        // the code left at the end
};

// Feeds one block per character: a key, or '.' for a block without one.
Trace feed(const char* blocks, int maxLength = 1000)
{
    Entry e;
    Trace t;
    for (const char* p = blocks; *p; ++p) {
        const QString key = *p == '.' ? QString() : QString(QLatin1Char(*p));
        switch (dtmfcode::TakeKey(e, key, maxLength)) {
        case KeyStep::Try: t.tried << e.code; break;
        case KeyStep::Abandoned: t.abandoned = true; break;
        default: break;
        }
    }
    t.code = e.code;
    return t;
}

} // namespace

TEST(DtmfEntry, KeyTracesBlockByBlock)
{
    const std::string abandonAt26 = "1" + std::string(26, '.');
    const std::string stillAt25 = "1" + std::string(25, '.');
    struct Case {
        const char* what;
        std::string blocks;
        QStringList tried;
        bool abandoned;
        QString code;
    } cases[] = {
        {"a key held over blocks counts once", "1111..", {"1"}, false, "1"},
        {"a different key within the gap replaces the last", "12..", {"2"}, false, "2"},
        {"one keyless block is still the same gap", "1.2..", {"2"}, false, "2"},
        {"a doubled digit needs two keyless blocks between", "1..1..", {"1", "11"}, false, "11"},
        {"every prefix is tried once, two blocks after its key", "1...2...3..", {"1", "12", "123"}, false, "123"},
        {"keyless blocks before any key do nothing", "....", {}, false, ""},
        {"the 25th keyless block still waits", stillAt25, {"1"}, false, "1"},
        {"the 26th keyless block abandons the code", abandonAt26, {"1"}, true, ""},
        {"a key after the abandon starts a new code", abandonAt26 + "4..", {"1", "4"}, true, "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Trace t = feed(c.blocks.c_str());
        EXPECT_EQ(t.tried, c.tried);
        EXPECT_EQ(t.abandoned, c.abandoned);
        EXPECT_EQ(t.code, c.code);
    }
}

TEST(DtmfEntry, AbandonClearsTheAwaitedValueAndALongCodeIsAbandonedAtOnce)
{
    Entry e;
    dtmfcode::TakeKey(e, QStringLiteral("3"), 100);
    e.pendingCode = QStringLiteral("3");
    e.pendingAction = 30;
    for (int i = 0; i < 25; ++i)
        dtmfcode::TakeKey(e, QString(), 100);
    EXPECT_EQ(dtmfcode::TakeKey(e, QString(), 100), KeyStep::Abandoned);
    EXPECT_TRUE(e.pendingCode.isEmpty());
    EXPECT_EQ(e.pendingAction, 0);
    EXPECT_EQ(e.silentBlocks, 0);

    // A detector that keeps reporting keys cannot grow the code past what any row could match.
    const Trace t = feed("1..2..3..4..", 3);
    EXPECT_TRUE(t.abandoned);
    EXPECT_EQ(t.tried, (QStringList{"1", "12", "123"}));
    EXPECT_EQ(t.code, "");
    EXPECT_EQ(dtmfcode::MaxCodeLength(4), 4 + 1 + 100 + 1);
}

TEST(DtmfEntry, KeysSentSeparatelyWithNoBlockBetweenAreAppended)
{
    Entry e;
    EXPECT_EQ(dtmfcode::TakeKey(e, QStringLiteral("1"), 100, false), KeyStep::Changed);
    EXPECT_EQ(dtmfcode::TakeKey(e, QStringLiteral("1"), 100, true), KeyStep::Changed);
    EXPECT_EQ(dtmfcode::TakeKey(e, QStringLiteral("2"), 100, true), KeyStep::Changed);
    EXPECT_EQ(e.code, "112");
    // A whole text given at once is one key.
    Entry f;
    dtmfcode::TakeKey(f, QStringLiteral("123"), 100);
    EXPECT_EQ(f.code, "123");
}

TEST(DtmfRows, CodeActionAndProgramPath)
{
    struct Case {
        const char* row;
        QString code;
        std::optional<int> action;
        QString path;
    } cases[] = {
        {"123 : action 05= Duplex Repeater mode (Manual)", "123", 5, ""},
        {"A#1 : action 144= Disable Stop beacon after", "A#1", 144, ""},
        {"77 : action 60= Run an external task [/opt/my tool;touch X]", "77", 60, "/opt/my tool;touch X"},
        {"78 : action 90= Close an external task [a]b]", "78", 90, "a"},
        {"79 : action 60= Run an external task []", "79", 60, ""},
        {"79 : action 60= Run an external task ]x[", "79", 60, ""},
        {"5 : action 00= nil", "5", 0, ""},
        {"no-blank-row", "", std::nullopt, ""},
        {" 12 : action 05= leading blank", "", 5, ""},
        {"12 : act 05= no action word", "12", std::nullopt, ""},
        {"12 : action 05 no equals", "12", std::nullopt, ""},
        {"12 : action x5= not a number", "12", std::nullopt, ""},
        {"12 = : action 05= an equals before the word", "12", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QString row = QString::fromUtf8(c.row);
        EXPECT_EQ(dtmfcode::RowCode(row), c.code);
        EXPECT_EQ(dtmfcode::RowAction(row), c.action);
        EXPECT_EQ(dtmfcode::RowProgramPath(row), c.path);
    }
}

TEST(DtmfValues, ReadAfterTheCode)
{
    using dtmfcode::ValueStep;
    const QString zeros(97, QLatin1Char('0'));
    struct Case {
        const char* what;
        QString code;
        QString pending;
        ValueStep step;
        int value;
    } cases[] = {
        {"a value between stars", "30*1200*", "30", ValueStep::Apply, 1200},
        {"no star yet", "301", "30", ValueStep::Drop, 0},
        {"another code before the star", "31*5*", "30", ValueStep::Drop, 0},
        {"the star alone waits", "30*", "30", ValueStep::Wait, 0},
        {"digits without the closing star wait", "30*12", "30", ValueStep::Wait, 0},
        {"nothing between the stars", "30**", "30", ValueStep::Drop, 0},
        {"not a number", "30*A*", "30", ValueStep::Drop, 0},
        {"only the closing star goes", "30*12*3", "30", ValueStep::Apply, 123},
        {"a code holding a star takes its value", "*5*800*", "*5", ValueStep::Apply, 800},
        {"the closing star as the 100th character", "30*" + zeros + "12*", "30", ValueStep::Apply, 12},
        {"a closing star past 100 characters is not seen", "30*0" + zeros + "12*", "30", ValueStep::Wait, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = dtmfcode::ReadValue(c.code, c.pending);
        EXPECT_EQ(r.step, c.step);
        if (c.step == ValueStep::Apply)
            EXPECT_EQ(r.value, c.value);
    }
}

TEST(DtmfValues, SilenceDelayIsClampedAndRoundedHalfToEven)
{
    const std::pair<int, int> cases[] = {{1234, 1200}, {50, 100}, {250, 200}, {150, 200}, {350, 400},
                                         {1251, 1300}, {4999, 5000}, {99999, 5000}, {-3, 100}};
    for (const auto& [value, ms] : cases)
        EXPECT_EQ(dtmfcode::SilenceDelayMs(value), ms) << value;
}
