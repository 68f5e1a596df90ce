// Key tests of the calculator core: dispatch, refusals and their box, memories, prefixes, bases,
// answer memory, clipboard and the R.P.N. stack box.
#include "CalculatorCore.h"

#include "Clipboard.h"
#include "DisplayFormatter.h"
#include "ExpressionEngine.h"
#include "KeySequence.h"
#include "MessageBoxSink.h"
#include "StringUtil.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::wstring, std::wstring>> g_boxes;

void RecordBox(const wchar_t* text, const wchar_t* caption)
{
    g_boxes.emplace_back(text, caption);
}

class CalculatorCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetStringUtil()->SetInstance(GetModuleHandleW(nullptr));
        SetMessageBoxSink(RecordBox);
        g_boxes.clear();
        core.SetEntryMode(kModeAlgebraic);
        core.SetDisplayDigitLimit(13);
    }
    void TearDown() override { SetMessageBoxSink(nullptr); }

    // Keys as (group, code) pairs; returns the number refused.
    int Keys(std::initializer_list<std::pair<int, int>> keys)
    {
        int refused = 0;
        for (const auto& k : keys)
            refused += core.PressKey(k.first, k.second) ? 0 : 1;
        return refused;
    }
    int Digits(const char* digits)
    {
        int refused = 0;
        for (const char* p = digits; *p; ++p)
            refused += core.PressKey(kGroupDigit, *p >= 'A' ? *p - 'A' + 10 : *p - '0') ? 0 : 1;
        return refused;
    }
    std::wstring Display()
    {
        wchar_t text[CalculatorCore::kTextSize];
        core.GetDisplayText(text);
        return text;
    }
    std::wstring Shown()
    {
        wchar_t full[DisplayFormatter::kTextSize];
        core.FormatDisplay(full, nullptr, nullptr, 1, 0);
        return full;
    }
    std::wstring Memory(int i)
    {
        wchar_t text[CalculatorCore::kTextSize];
        core.GetMemoryText(i, text);
        return text;
    }

    // A cleared mode with empty memories.
    void Fresh(int mode, int repeatedEquals)
    {
        core.SetEntryMode(mode);
        core.PressKey(kGroupEdit, 0);
        for (int i = 0; i < CalculatorCore::kMemories; ++i)
            core.SetMemoryText(i, L"");
        core.SetRepeatedEquals(repeatedEquals);
        GetExpressionEngine()->SetAngleMode(kAngleDeg);
    }

    // Key scripts run in several modes, each from a fresh start: infix in expression, algebraic, D.A.L.
    // and chain entry, rpn in R.P.N. entry; display is the display text without a trailing point, or with
    // formatted what the display shows.
    struct ModesCase {
        const char* what;
        const char* infix;
        const char* rpn;
        const wchar_t* display;
        std::vector<int> modes;
    };
    void CheckInModes(const std::vector<ModesCase>& cases, bool formatted = false)
    {
        for (const auto& c : cases) {
            for (int mode : c.modes) {
                Fresh(mode, 1);
                const char* keys = mode == kModeRpn ? c.rpn : c.infix;
                EXPECT_EQ(Press(core, keys), 0) << c.what << ", mode " << mode << ": " << keys;
                std::wstring shown = formatted ? Shown() : Display();
                if (!formatted && shown.size() > 1 && shown.back() == L'.')
                    shown.pop_back();
                EXPECT_EQ(shown, c.display) << c.what << ", mode " << mode << ": " << keys;
            }
        }
    }

    // One mode's key scripts, each from a fresh start, with the display they must leave and the
    // number of keys refused on the way. Expected values are exact arithmetic (python3's decimal).
    struct Script {
        const char* keys;
        const wchar_t* shown;
        int refused;
    };
    template <size_t N>
    void CheckScripts(int mode, const Script (&scripts)[N], int repeatedEquals = 1)
    {
        for (const Script& s : scripts) {
            Fresh(mode, repeatedEquals);
            EXPECT_EQ(Press(core, s.keys), s.refused) << s.keys;
            EXPECT_EQ(Shown(), s.shown) << s.keys;
        }
    }

    // Scripts of several modes, each from a fresh start.
    struct ModeScript {
        int mode;
        Script script;
    };
    template <size_t N>
    void CheckScriptsInModes(const ModeScript (&scripts)[N])
    {
        for (const ModeScript& s : scripts) {
            Fresh(s.mode, 1);
            EXPECT_EQ(Press(core, s.script.keys), s.script.refused) << s.mode << ": " << s.script.keys;
            EXPECT_EQ(Shown(), s.script.shown) << s.mode << ": " << s.script.keys;
        }
    }

    CalculatorCore core;
};

TEST_F(CalculatorCoreTest, ThirdRefusalInARowShowsTheBoxOnce)
{
    EXPECT_EQ(Keys({{kGroupOperator, 99}, {kGroupDigit, 18}, {12, 0}}), 3);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].second, L"Invalid button press");
    EXPECT_EQ(g_boxes[0].first.rfind(L"The button you are trying to press is currently not available to use.\n", 0), 0u);
    g_boxes.clear();
    EXPECT_EQ(Keys({{13, 0}, {kGroupDigit, 5}, {kGroupDigit, 99}, {kGroupStack, 0}}), 3);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(Keys({{kGroupClipboard, 7}}), 1);
    EXPECT_EQ(g_boxes.size(), 1u);
}

TEST_F(CalculatorCoreTest, DrivesEveryEntryMode)
{
    struct Case {
        int mode;
        std::initializer_list<std::pair<int, int>> keys;
        const wchar_t* display;
    };
    const Case kCases[] = {
        {kModeExpression, {{0, 2}, {1, 0}, {0, 3}, {1, 2}, {0, 4}, {5, 0}}, L"14"},
        {kModeAlgebraic, {{0, 2}, {1, 0}, {0, 3}, {1, 2}, {0, 4}, {5, 0}}, L"14"},
        {kModeDal, {{2, 1}, {0, 3}, {0, 0}, {5, 0}}, L"0.5"},
        {kModeChain, {{0, 2}, {1, 0}, {0, 3}, {1, 2}, {0, 4}, {5, 0}}, L"20"},
        {kModeRpn, {{0, 3}, {5, 0}, {0, 4}, {1, 0}}, L"7"},
    };
    for (const Case& c : kCases) {
        core.SetEntryMode(c.mode);
        EXPECT_EQ(Keys(c.keys), 0) << c.mode;
        EXPECT_EQ(Display(), c.display) << c.mode;
    }
}

TEST_F(CalculatorCoreTest, RefusesKeysThatNeedBaseTen)
{
    ASSERT_EQ(core.PressKey(kGroupNumberBase, 16), 1);
    for (int code = 4; code <= 12; ++code)
        EXPECT_EQ(core.PressOperator(code), 0) << code;
    for (int code = 0; code <= 31; ++code) {
        if (code != 18) {
            EXPECT_EQ(core.PressFunction(code), 0) << code;
        }
    }
    EXPECT_EQ(Digits("F"), 0);
    for (int code : {0, 1, 2, 3, 13, 14, 15, 16, 17})
        EXPECT_EQ(core.PressOperator(code), 1) << code;
    EXPECT_EQ(Digits("1"), 0);
    EXPECT_EQ(core.PressFunction(18), 1);
    EXPECT_EQ(core.PressKey(kGroupNumberBase, 1), 0);
    EXPECT_EQ(core.PressKey(kGroupNumberBase, 37), 0);
    EXPECT_EQ(core.GetNumberBase(), 16);
}

TEST_F(CalculatorCoreTest, SwitchesBasesWithTheDisplay)
{
    EXPECT_EQ(Digits("255"), 0);
    ASSERT_EQ(core.PressKey(kGroupNumberBase, 16), 1);
    EXPECT_EQ(Display(), L"FF");
    EXPECT_EQ(Shown(), L"FF");
    ASSERT_EQ(core.PressKey(kGroupNumberBase, 16), 1);  // the current base changes nothing
    EXPECT_EQ(Display(), L"FF");
    ASSERT_EQ(core.PressKey(kGroupNumberBase, 2), 1);
    EXPECT_EQ(Display(), L"11111111");
    EXPECT_EQ(Digits("2"), 1);
    ASSERT_EQ(core.PressKey(kGroupNumberBase, 10), 1);
    EXPECT_EQ(Display(), L"255");
    EXPECT_EQ(Shown(), L"255.");
    core.PressKey(kGroupEdit, 0);
    core.PressFunction(18);  // 0 becomes -0 in algebraic mode, shown as 0
    EXPECT_EQ(Digits("1"), 0);
    core.PressFunction(18);
    ASSERT_EQ(core.PressKey(kGroupNumberBase, 2), 1);
    EXPECT_EQ(Display(), L"11111111111111111111111111111111");
    EXPECT_EQ(Shown(), L"11111111111111111111111111111111");
}

TEST_F(CalculatorCoreTest, BaseKeyShowsTheConvertedValueInExpressionEntry)
{
    struct Case {
        std::initializer_list<std::pair<int, int>> keys;
        int base;
        const wchar_t* display;  // also the expression line
        std::initializer_list<std::pair<int, int>> after;
        const wchar_t* result;
    };
    const Case kCases[] = {
        // 2 + 3 =, base 16: 5; then x 3 = gives 15, F.
        {{{0, 2}, {1, 0}, {0, 3}, {5, 0}}, 16, L"5", {{1, 2}, {0, 3}, {5, 0}}, L"F"},
        // 2 + 3 = x, base 2: 101; then + 1 = gives 6, 110.
        {{{0, 2}, {1, 0}, {0, 3}, {5, 0}, {1, 2}}, 2, L"101", {{1, 0}, {0, 1}, {5, 0}}, L"110"},
    };
    core.SetEntryMode(kModeExpression);
    for (const Case& c : kCases) {
        ASSERT_EQ(core.PressKey(kGroupNumberBase, 10), 1);
        core.PressKey(kGroupEdit, 0);
        EXPECT_EQ(Keys(c.keys), 0) << c.base;
        ASSERT_EQ(core.PressKey(kGroupNumberBase, c.base), 1);
        EXPECT_EQ(Display(), c.display) << c.base;
        wchar_t line[CalculatorCore::kTextSize];
        ASSERT_EQ(core.GetExpressionLine(line), 1);
        EXPECT_STREQ(line, c.display) << c.base;
        EXPECT_EQ(Keys(c.after), 0) << c.base;
        EXPECT_EQ(Display(), c.result) << c.base;
    }
}

TEST_F(CalculatorCoreTest, RecallReportsTheModesRefusal)
{
    ASSERT_EQ(core.SetMemoryText(0, L"4"), 1);
    core.SetEntryMode(kModeExpression);
    EXPECT_EQ(Digits("7"), 0);
    EXPECT_EQ(core.PressKey(kGroupMemory, 8), 0);  // a value cannot follow a digit
    core.PressPrefix(3);
    EXPECT_EQ(core.PressKey(kGroupMemory, 25), 0);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(core.PressKey(kGroupMemory, 8), 0);
    EXPECT_EQ(g_boxes.size(), 1u);  // the third refusal in a row
    wchar_t line[CalculatorCore::kTextSize];
    ASSERT_EQ(core.GetExpressionLine(line), 1);
    EXPECT_STREQ(line, L"7");
    EXPECT_EQ(core.PressKey(kGroupOperator, 0), 1);
    EXPECT_EQ(core.PressKey(kGroupMemory, 8), 1);
    ASSERT_EQ(core.GetExpressionLine(line), 1);
    EXPECT_STREQ(line, L"7+4");
}

TEST_F(CalculatorCoreTest, StoresRecallsAndAddsMemories)
{
    EXPECT_EQ(Digits("7"), 0);
    ASSERT_EQ(core.PressMemory(0), 1);
    EXPECT_EQ(Memory(0), L"7");
    EXPECT_TRUE(core.IsMemorySet(0));
    ASSERT_EQ(core.PressKey(kGroupNumberBase, 2), 1);
    core.PressKey(kGroupEdit, 0);
    ASSERT_EQ(core.PressMemory(8), 1);
    EXPECT_EQ(Display(), L"111");
    ASSERT_EQ(core.PressKey(kGroupNumberBase, 10), 1);

    core.PressMemory(16);
    EXPECT_FALSE(core.IsMemorySet(0));
    core.PressKey(kGroupEdit, 0);
    Digits("5");
    ASSERT_EQ(core.PressMemory(33), 1);
    EXPECT_EQ(Memory(0), L"5");
    ASSERT_EQ(core.PressMemory(34), 1);
    EXPECT_EQ(Memory(0), L"0");
    EXPECT_FALSE(core.IsMemorySet(0));

    for (int code = 17; code <= 23; ++code)
        EXPECT_EQ(core.PressMemory(code), 0) << code;
    EXPECT_EQ(core.PressMemory(35), 0);
}

TEST_F(CalculatorCoreTest, MemoryKeysFollowThePrefix)
{
    Digits("4");
    core.PressPrefix(4);
    ASSERT_EQ(core.PressMemory(27), 1);  // store pending: into M3
    EXPECT_EQ(Memory(2), L"4");
    EXPECT_EQ(core.GetPrefixState(), kPrefixNone);
    ASSERT_EQ(core.PressMemory(27), 1);  // none: add
    EXPECT_EQ(Memory(2), L"8");
    core.PressPrefix(0);
    ASSERT_EQ(core.PressMemory(27), 1);  // 2ndF: subtract
    EXPECT_EQ(Memory(2), L"4");
    core.PressKey(kGroupEdit, 0);
    core.PressPrefix(3);
    ASSERT_EQ(core.PressMemory(27), 1);  // recall pending
    EXPECT_EQ(Display(), L"4");
    core.PressPrefix(1);
    EXPECT_EQ(core.PressMemory(27), 0);  // Hyp has no memory meaning
}

TEST_F(CalculatorCoreTest, ErrorWordsSurviveTheMemory)
{
    EXPECT_EQ(Keys({{0, 1}, {1, 3}, {0, 0}, {5, 0}}), 0);
    EXPECT_EQ(Display(), L"infinity");
    ASSERT_EQ(core.PressMemory(1), 1);
    EXPECT_EQ(Memory(1), L"infinity");
    core.PressKey(kGroupEdit, 0);
    ASSERT_EQ(core.PressMemory(9), 1);
    EXPECT_EQ(Display(), L"infinity");
    EXPECT_EQ(Shown(), L"Infinity");
    wchar_t text[64];
    ASSERT_EQ(core.ReadMemory(1, text), 1);
    EXPECT_STREQ(text, L"infinity");
    ASSERT_EQ(core.SetMemoryText(3, L"syntax error"), 1);
    Digits("2");
    core.PressMemory(28);
    EXPECT_EQ(Memory(3), L"syntax error");
}

TEST_F(CalculatorCoreTest, PrefixKeysCycle)
{
    struct Step {
        int code;
        int state;
    };
    const Step kSteps[] = {{0, kPrefixSecond}, {1, kPrefixBoth}, {0, kPrefixHyp}, {1, kPrefixNone},
                           {1, kPrefixHyp},    {0, kPrefixBoth}, {1, kPrefixSecond}, {0, kPrefixNone},
                           {3, kPrefixRecall}, {3, kPrefixNone}, {4, kPrefixStore}, {0, kPrefixSecond},
                           {7, 7},             {2, 7},           {7, kPrefixNone}};
    for (const Step& s : kSteps) {
        EXPECT_EQ(core.PressKey(kGroupPrefix, s.code), 1);
        EXPECT_EQ(core.GetPrefixState(), s.state) << s.code;
    }
    core.PressPrefix(0);
    core.PressKey(kGroupEdit, 3);
    EXPECT_EQ(core.GetPrefixState(), kPrefixSecond);
    core.PressKey(kGroupEdit, 0);
    EXPECT_EQ(core.GetPrefixState(), kPrefixNone);
}

TEST_F(CalculatorCoreTest, KeepsTheAnswerAndTheRpnLastValue)
{
    EXPECT_EQ(Keys({{0, 2}, {1, 0}, {0, 3}, {5, 0}, {8, 0}}), 0);
    ASSERT_EQ(core.PressKey(kGroupConstant, 99), 1);
    EXPECT_EQ(Display(), L"5");
    EXPECT_EQ(core.PressKey(kGroupConstant, 98), 0);
    core.SetEntryMode(kModeRpn);
    EXPECT_EQ(Keys({{0, 6}, {5, 0}, {0, 7}, {1, 0}, {6, 98}}), 0);
    EXPECT_EQ(Display(), L"6");
    EXPECT_EQ(core.PressKey(kGroupStack, 0), 1);
    core.SetEntryMode(kModeChain);
    EXPECT_EQ(core.PressKey(kGroupStack, 0), 0);
}

TEST_F(CalculatorCoreTest, ShowsTheRpnStackThroughTheSink)
{
    core.ShowRpnStack();
    EXPECT_TRUE(g_boxes.empty());
    core.SetEntryMode(kModeRpn);
    ASSERT_EQ(core.SetStackSize(4), 1);
    Digits("8");
    core.ShowRpnStack();
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].second, L"Stack Size is:  4");
    EXPECT_EQ(g_boxes[0].first, L"T: 0\nZ: 0\nY: 0\nX: 8\n");
}

TEST_F(CalculatorCoreTest, CopiesAndPastesThroughTheClipboard)
{
    Digits("123");
    ASSERT_EQ(core.PressKey(kGroupClipboard, 0), 1);
    std::wstring text;
    ASSERT_EQ(ReadClipboardText(&text), 1);
    EXPECT_EQ(text, L"123");
    EXPECT_EQ(core.PressKey(kGroupClipboard, 1), 0);  // expression line only in expression entry

    ASSERT_EQ(WriteClipboardText(L" 12.5e-3\r\n", nullptr), 1);
    core.PressKey(kGroupEdit, 0);
    ASSERT_EQ(core.PressKey(kGroupClipboard, 2), 1);
    EXPECT_EQ(Display(), L"12.5e-3") << "blanks around the number are dropped";

    core.SetEntryMode(kModeExpression);
    EXPECT_EQ(Keys({{0, 4}, {1, 0}, {0, 2}}), 0);
    ASSERT_EQ(core.PressKey(kGroupClipboard, 1), 1);
    ASSERT_EQ(ReadClipboardText(&text), 1);
    EXPECT_EQ(text, L"4+2");
}

int g_refusalBeeps = 0;

void CountBeep()
{
    ++g_refusalBeeps;
}

// Paste takes only a number the mode's keys could have typed; anything else beeps and changes nothing.
TEST_F(CalculatorCoreTest, PastesOnlyNumbersTheKeysCouldHaveTyped)
{
    struct PasteCase {
        const wchar_t* clipboard;
        int base;
        bool accepted;
    };
    const PasteCase cases[] = {
        {L"hello", 10, false},
        {L"nan", 10, false},
        {L"inf", 10, false},
        {L"1e400", 10, false},  // typed, it would be an overflow at equals
        {L"12,5", 10, false},
        {L"-0", 10, true},
        {L"1.e+015", 10, true},  // the display's own form of 10^15
        {L"-2.5e-7", 10, true},
        {L"0x10", 10, false},
        {L"1e", 10, false},
        {L"1.2.3", 10, false},
        {L"123456789012345678901234567890123", 10, false},  // 33 characters: refused, not cut
        {L"FF", 16, true},
        {L"ff", 16, false},
        {L"1.5", 16, false},
        {L"102", 2, false},
        {L"-101", 2, true},
    };
    const int modes[] = {kModeExpression, kModeAlgebraic, kModeDal, kModeChain, kModeRpn};
    SetRefusalSink(CountBeep);
    for (int mode : modes) {
        for (const PasteCase& c : cases) {
            const std::string what = "mode " + std::to_string(mode) + ", base " + std::to_string(c.base) + ", " +
                                     std::string(c.clipboard, c.clipboard + std::wcslen(c.clipboard));
            core.SetEntryMode(mode);
            core.PressKey(kGroupEdit, 0);
            ASSERT_EQ(core.ChangeNumberBase(c.base), 1) << what;
            // Expression entry takes a value where an operand may start; the other modes replace the entry.
            auto entry = [&] {
                wchar_t line[CalculatorCore::kTextSize];
                core.GetExpressionLine(line);
                return mode == kModeExpression ? std::wstring(line) : Display();
            };
            if (mode != kModeExpression) {
                ASSERT_EQ(Digits("1"), 0) << what;
            }
            const std::wstring before = entry();
            ASSERT_EQ(WriteClipboardText(c.clipboard, nullptr), 1);
            g_refusalBeeps = 0;
            EXPECT_EQ(core.PressKey(kGroupClipboard, 2), c.accepted ? 1 : 0) << what;
            EXPECT_EQ(g_refusalBeeps, c.accepted ? 0 : 1) << what;
            EXPECT_EQ(entry(), c.accepted ? std::wstring(c.clipboard) : before) << what;
            core.PressKey(kGroupEdit, 0);
            ASSERT_EQ(core.ChangeNumberBase(10), 1);
        }
    }
    SetRefusalSink(nullptr);
}

TEST_F(CalculatorCoreTest, FormatsTheDisplay)
{
    EXPECT_EQ(Keys({{0, 2}, {1, 3}, {0, 3}, {5, 0}}), 0);
    wchar_t full[DisplayFormatter::kTextSize], mantissa[DisplayFormatter::kTextSize],
        exponent[DisplayFormatter::kTextSize];
    ASSERT_EQ(core.FormatDisplay(full, mantissa, exponent, 1, 0), 1);
    EXPECT_STREQ(full, L"0.66666666667");
    ASSERT_EQ(core.FormatDisplay(full, mantissa, exponent, 0, 0), 1);
    EXPECT_STREQ(full, L"0.666666666666667");
    EXPECT_EQ(core.SetNotation(kNotationScientific), 1);
    EXPECT_EQ(core.SetNotation(4), 0);
    EXPECT_EQ(core.SetNotation(-1), 0);
    EXPECT_EQ(core.GetNotation(), kNotationScientific);
    ASSERT_EQ(core.FormatDisplay(full, mantissa, exponent, 1, 0), 1);
    EXPECT_STREQ(mantissa, L"6.6666666667");  // rounded to the digits shown, not cut
    EXPECT_STREQ(exponent, L"-001");
    wchar_t line[CalculatorCore::kTextSize];
    ASSERT_EQ(core.GetExpressionLine(line), 1);
    EXPECT_STREQ(line, L"=");
    wchar_t result[64];
    EXPECT_EQ(core.EvaluateInBase(L"", result, 10, 10), 0);
    ASSERT_EQ(core.EvaluateInBase(L"FF", result, 16, 10), 1);
    EXPECT_STREQ(result, L"255");
}

// In the step-by-step modes every memory key ends the number being typed, so the next digit starts
// a new one; R.P.N. percent ends it like every other function.
TEST_F(CalculatorCoreTest, MemoryKeysAndRpnPercentEndTheNumberBeingTyped)
{
    const ModeScript kScripts[] = {
        {kModeAlgebraic, {"5 M- 3 M- clr MR", L"-8.", 0}},
        {kModeAlgebraic, {"5 M+ 3 M+ clr MR", L"8.", 0}},
        {kModeAlgebraic, {"1 0 M- 2 * 3 =", L"6.", 0}},
        {kModeAlgebraic, {"7 MC 2 =", L"2.", 0}},
        {kModeDal, {"5 M- 3 M- clr MR", L"-8.", 0}},
        {kModeDal, {"1 0 M- 2 * 3 =", L"6.", 0}},
        {kModeChain, {"5 M- 3 M- clr MR", L"-8.", 0}},
        {kModeChain, {"1 0 M- 2 * 3 =", L"6.", 0}},
        {kModeRpn, {"5 M- 3 M- clr MR", L"-8.", 0}},
        {kModeRpn, {"1 0 M- 2 *", L"20.", 0}},
        {kModeRpn, {"7 MC 2 +", L"9.", 0}},
        {kModeRpn, {"2 0 0 = 1 0 pct 5 +", L"5.1", 0}},
        {kModeRpn, {"2 0 0 = 1 0 pct +", L"200.1", 0}},
        {kModeRpn, {"2 0 0 = 1 0 pct 5", L"5.", 0}},
    };
    CheckScriptsInModes(kScripts);
}

// Differences of tiny numbers keep their digits in every entry mode and through the memory.
TEST_F(CalculatorCoreTest, TinyDifferencesKeepTheirDigitsInEveryMode)
{
    const ModeScript kScripts[] = {
        {kModeExpression, {"1 . 3 8 0 6 5 0 5 e - 2 3 - 1 e - 2 3 =", L"3.806505e-024", 0}},
        {kModeAlgebraic, {"1 . 3 8 0 6 5 0 5 e - 2 3 - 1 e - 2 3 =", L"3.806505e-024", 0}},
        {kModeDal, {"1 . 3 8 0 6 5 0 5 e - 2 3 - 1 e - 2 3 =", L"3.806505e-024", 0}},
        {kModeChain, {"1 . 3 8 0 6 5 0 5 e - 2 3 - 1 e - 2 3 =", L"3.806505e-024", 0}},
        {kModeRpn, {"1 . 3 8 0 6 5 0 5 e - 2 3 = 1 e - 2 3 -", L"3.806505e-024", 0}},
        {kModeAlgebraic, {"1 . 2 3 4 5 6 7 8 9 e - 1 2 - 0 =", L"1.23456789e-012", 0}},
        {kModeAlgebraic, {"1 . 3 8 0 6 5 0 5 e - 2 3 MS 1 e - 2 3 M- clr MR", L"3.806505e-024", 0}},
        {kModeRpn, {"1 . 3 8 0 6 5 0 5 e - 2 3 MS 1 e - 2 3 M- clr MR", L"3.806505e-024", 0}},
        {kModeAlgebraic, {". 3 - . 1 =", L"0.2", 0}},
    };
    CheckScriptsInModes(kScripts);
}

// One rule for sums and differences in every entry mode and through the memory keys: sums that cancel
// give 0, a + (-b) is a - b, and the number subtracted keeps all its digits. Expected: Python's decimal.
TEST_F(CalculatorCoreTest, SumsAndDifferencesFollowOneRuleInEveryMode)
{
    const struct {
        const char* infix;  // expression, algebraic, D.A.L. and chain entry
        const char* rpn;
        const wchar_t* shown;
        const char* expression = nullptr;  // where expression entry, which takes 16 characters a number, differs
    } kCases[] = {
        {"1 . 1 + 2 . 2 + 3 . 3 - 6 . 6 =", "1 . 1 = 2 . 2 + 3 . 3 + 6 . 6 -", L"0."},
        {"0 . 3 pm + 0 . 1 + 0 . 2 =", "0 . 3 pm = 0 . 1 + 0 . 2 +", L"0."},
        {"5 4 3 6 7 3 2 9 3 0 0 0 0 0 + 5 4 3 6 7 3 2 9 0 2 6 9 6 1 . 7 pm =",
         "5 4 3 6 7 3 2 9 3 0 0 0 0 0 = 5 4 3 6 7 3 2 9 0 2 6 9 6 1 . 7 pm +", L"273038.3"},
        // 1 - 0.999999999999999 and the reverse
        {"1 - 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 e - 1 5 =", "1 = 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 e - 1 5 -", L"1.e-015",
         "1 - 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 / 1 e 1 5 ="},
        {"9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 e - 1 5 - 1 =", "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 e - 1 5 = 1 -", L"-1.e-015",
         "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 / 1 e 1 5 - 1 ="},
        {"0 . 9 9 9 * 2 9 9 9 2 3 2 6 5 5 9 6 0 0 0 0 pm + 2 9 9 9 2 3 2 6 5 5 9 6 0 0 0 0 =",
         "0 . 9 9 9 = 2 9 9 9 2 3 2 6 5 5 9 6 0 0 0 0 * pm 2 9 9 9 2 3 2 6 5 5 9 6 0 0 0 0 +", L"2.9992326560e+012"},
        {"1 = M+ 1 . 0 0 0 0 0 0 0 0 0 0 0 0 0 1 = M- clr MR =", "1 M+ 1 . 0 0 0 0 0 0 0 0 0 0 0 0 0 1 M- clr MR",
         L"-1.e-014"},
        {". 1 = M+ . 2 = M+ . 3 = M- clr MR =", ". 1 M+ . 2 M+ . 3 M- clr MR", L"0."},
    };
    for (const auto& c : kCases) {
        for (int mode : {kModeExpression, kModeAlgebraic, kModeDal, kModeChain, kModeRpn}) {
            Fresh(mode, 1);
            const char* keys =
                mode == kModeRpn ? c.rpn : mode == kModeExpression && c.expression ? c.expression : c.infix;
            EXPECT_EQ(Press(core, keys), 0) << mode << ": " << keys;
            EXPECT_EQ(Shown(), c.shown) << mode << ": " << keys;
        }
    }
}

// The result text holds 15 digits of the exact sum in every mode; chain entry, which works out its running
// total at each operator, read the first operand from that total's 15 digits and lost its 16th.
TEST_F(CalculatorCoreTest, ResultTextsHoldTheExactSumsDigitsInEveryMode)
{
    const char* const infix = "4 . 2 2 6 2 9 8 5 7 6 2 4 9 1 6 8 e 1 0 + 5 . 7 5 6 7 1 e - 2 =";
    const char* const rpn = "4 . 2 2 6 2 9 8 5 7 6 2 4 9 1 6 8 e 1 0 = 5 . 7 5 6 7 1 e - 2 +";
    for (int mode : {kModeAlgebraic, kModeDal, kModeChain, kModeRpn}) {
        Fresh(mode, 1);
        EXPECT_EQ(Press(core, mode == kModeRpn ? rpn : infix), 0) << mode;
        EXPECT_EQ(Display(), L"42262985762.5492") << mode;  // of 42262985762.5492471
    }
}

// A running total, a closed bracket, a sign change and a memory register go on with every digit of their
// exact sum, as a sum inside one expression does, and a function's result with every digit of its double;
// the 15-digit result text lost the 16th and later digits.
// Expected: Python's decimal at 60 digits.
TEST_F(CalculatorCoreTest, CarriedResultsKeepEveryDigitOfTheirSums)
{
    const int kAll[] = {kModeExpression, kModeAlgebraic, kModeDal, kModeChain, kModeRpn};
    const int kBrackets[] = {kModeExpression, kModeAlgebraic, kModeDal, kModeRpn};
    const int kStepModes[] = {kModeAlgebraic, kModeDal, kModeChain, kModeRpn};  // also after equals, memory
    const struct {
        const char* infix;  // expression, algebraic, D.A.L. and chain entry
        const char* rpn;
        const wchar_t* shown;
        std::vector<int> modes;
    } kCases[] = {
        // N + 0 - N, N = 1234567890123456
        {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 + 0 - 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 =",
         "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 = 0 + 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 -", L"0.", {std::begin(kAll), std::end(kAll)}},
        {"1 e 1 5 + . 3 - 1 e 1 5 =", "1 e 1 5 = . 3 + 1 e 1 5 -", L"0.3", {std::begin(kAll), std::end(kAll)}},
        {"1 e 1 6 + 1 + 1 - 1 e 1 6 =", "1 e 1 6 = 1 + 1 + 1 e 1 6 -", L"2.", {std::begin(kAll), std::end(kAll)}},
        {"5 e 1 5 + . 5 + . 5 - 5 e 1 5 =", "5 e 1 5 = . 5 + . 5 + 5 e 1 5 -", L"1.", {std::begin(kAll), std::end(kAll)}},
        {"1 e 2 0 + 1 - 1 e 2 0 =", "1 e 2 0 = 1 + 1 e 2 0 -", L"1.", {std::begin(kAll), std::end(kAll)}},
        {"1 e 2 0 + 1 = - 1 e 2 0 =", "1 e 2 0 = 1 + = 1 e 2 0 -", L"1.", {std::begin(kStepModes), std::end(kStepModes)}},
        // (1e20 + 1) - 1e20 and -(1e20 + 1) + 1e20
        {"( 1 e 2 0 + 1 ) - 1 e 2 0 =", "1 e 2 0 = 1 + 1 e 2 0 -", L"1.", {std::begin(kBrackets), std::end(kBrackets)}},
        {"( 1 e 2 0 + 1 ) pm + 1 e 2 0 =", "1 e 2 0 = 1 + pm 1 e 2 0 +", L"-1.",
         {std::begin(kBrackets), std::end(kBrackets)}},
        // 0 + 123456789.1234567 - 123456789 in memory
        {"0 MS 1 2 3 4 5 6 7 8 9 . 1 2 3 4 5 6 7 M+ 1 2 3 4 5 6 7 8 9 M- clr MR",
         "0 MS 1 2 3 4 5 6 7 8 9 . 1 2 3 4 5 6 7 M+ 1 2 3 4 5 6 7 8 9 M- clr MR", L"0.1234567",
         {std::begin(kStepModes), std::end(kStepModes)}},
        {"1 e 2 0 + 1 = MS 1 e 2 0 M- clr MR", "1 e 2 0 = 1 + MS 1 e 2 0 M- clr MR", L"1.",
         {std::begin(kStepModes), std::end(kStepModes)}},
        // A function's result goes on with every digit of its double, as in expression entry: sqrt(2)^2 is
        // the exact square of 1.4142135623730951, not the square of 1.41421356237310 (1.e-014).
        {"2 sqrt x2 - 2 =", "2 sqrt x2 = 2 -", L"1.4481069235e-016", {std::begin(kStepModes), std::end(kStepModes)}},
        {"3 sqrt x2 - 3 =", "3 sqrt x2 = 3 -", L"-3.2398857793e-016", {std::begin(kStepModes), std::end(kStepModes)}},
    };
    for (const auto& c : kCases) {
        for (int mode : c.modes) {
            Fresh(mode, 1);
            const char* keys = mode == kModeRpn ? c.rpn : c.infix;
            EXPECT_EQ(Press(core, keys), 0) << mode << ": " << keys;
            EXPECT_EQ(Shown(), c.shown) << mode << ": " << keys;
        }
    }
}

// A key that recalls, percents or enters a constant hands on every digit the value holds, in every mode: the
// register's digits (MR), the answer's (ANS), R.P.N.'s last value, the percentage's, and pi and e to the 32
// digits of their keys.
// The 15-digit display texts lost the 16th and later digits. Expected: Python's decimal at 60 digits.
TEST_F(CalculatorCoreTest, KeysHandOnTheDigitsTheyHoldInEveryMode)
{
    const int kAll[] = {kModeExpression, kModeAlgebraic, kModeDal, kModeChain, kModeRpn};
    const int kStepModes[] = {kModeAlgebraic, kModeDal, kModeChain, kModeRpn};
    CheckInModes({
        {"MR of 1e20 + 1", "1 e 2 0 = MS 1 = M+ clr MR - 1 e 2 0 =", "1 e 2 0 MS 1 M+ clr MR = 1 e 2 0 -", L"1",
         {std::begin(kAll), std::end(kAll)}},
        {"MR of a 16-digit number", "1 2 3 4 5 6 7 8 9 0 . 1 2 3 4 5 6 MS clr MR - 1 2 3 4 5 6 7 8 9 0 . 1 2 3 4 5 6 =",
         "1 2 3 4 5 6 7 8 9 0 . 1 2 3 4 5 6 MS clr MR = 1 2 3 4 5 6 7 8 9 0 . 1 2 3 4 5 6 -", L"0",
         {std::begin(kStepModes), std::end(kStepModes)}},
        {"MR after M-", "1 e 2 0 = MS 1 = M- clr 1 e 2 0 - MR =", "1 e 2 0 MS 1 M- clr 1 e 2 0 = MR -", L"1",
         {std::begin(kAll), std::end(kAll)}},
        {"ANS of 1e20 + 1", "1 e 2 0 + 1 = clr ans - 1 e 2 0 =", "1 e 2 0 = 1 + = clr ans = 1 e 2 0 -", L"1",
         {std::begin(kAll), std::end(kAll)}},
        {"R.P.N. last value of 1e20 + 1", "", "1 e 2 0 = 1 + = 5 + lastx = 1 e 2 0 -", L"1", {kModeRpn}},
        {"% of a 16-digit number", "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 pct - 1 2 3 4 5 6 7 8 9 0 1 2 3 4 . 5 6 =",
         "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 pct = 1 2 3 4 5 6 7 8 9 0 1 2 3 4 . 5 6 -", L"0",
         {std::begin(kStepModes), std::end(kStepModes)}},
        {"% of a sum's carried digits", "1 e 2 0 + 1 = pct - 1 e 1 8 =", "1 e 2 0 = 1 + pct = 1 e 1 8 -", L"0.01",
         {std::begin(kStepModes), std::end(kStepModes)}},
        {"57 % is 0.57", "pct 5 7 ) - . 5 7 =", "", L"0", {kModeExpression}},
        {"200 + 57 % is 314", "2 0 0 + pct 5 7 ) - 3 1 4 =", "", L"0", {kModeExpression}},
        {"200 + 57 % is 314", "2 0 0 + 5 7 pct - 3 1 4 =", "", L"0", {kModeAlgebraic, kModeDal, kModeChain}},
        {"10 % of a sum's carried digits", "1 e 2 0 + 1 = + 1 0 pct - 1 e 1 9 - 1 e 2 0 =", "", L"1.1",
         {kModeAlgebraic, kModeDal, kModeChain}},
        {"pi", "pi - 3 . 1 4 1 5 9 2 6 5 3 5 8 9 7 9 =", "pi = 3 . 1 4 1 5 9 2 6 5 3 5 8 9 7 9 -", L"3.23846264338328e-015",
         {std::begin(kAll), std::end(kAll)}},
        {"e", "euler - 2 . 7 1 8 2 8 1 8 2 8 4 5 9 0 5 =", "euler = 2 . 7 1 8 2 8 1 8 2 8 4 5 9 0 5 -",
         L"-4.76463971252865e-015", {std::begin(kAll), std::end(kAll)}},
    });
}

// x², x³, 1/x, a whole power and an exponent key follow the rule of products and quotients in every mode: the
// doubles' pow(x, 2), 1 / x and pow(10, y) x x left 2e-16 in 1.1² - 1.21, -1e-16 in 1/3 x 3 - 1 and 1e-14 in
// 1.1 EE 2 - 110, and chain and R.P.N. entry went on from the 15-digit text of a power where the others kept
// its double. Expected: Python's decimal at 60 digits.
TEST_F(CalculatorCoreTest, PowersAndInversesFollowTheRuleOfProductsInEveryMode)
{
    const std::vector<int> kAll = {kModeExpression, kModeAlgebraic, kModeDal, kModeChain, kModeRpn};
    CheckInModes({
        {"x²", "1 . 1 x2 - 1 . 2 1 =", "1 . 1 x2 = 1 . 2 1 -", L"0", kAll},
        {"x² of 9 digits", "1 2 3 4 5 6 7 8 . 9 x2 - 1 5 2 4 1 5 7 8 7 5 0 1 9 0 5 =",
         "1 2 3 4 5 6 7 8 . 9 x2 = 1 5 2 4 1 5 7 8 7 5 0 1 9 0 5 -", L"0.21", kAll},
        {"x³", "1 . 1 x3 - 1 . 3 3 1 =", "1 . 1 x3 = 1 . 3 3 1 -", L"0", kAll},
        {"1/x", "3 inv * 3 - 1 =", "3 inv = 3 * 1 -", L"0", kAll},
        {"1/x of a fraction", ". 3 inv * . 3 - 1 =", ". 3 inv = . 3 * 1 -", L"0", kAll},
        {"a whole power", "1 . 1 ^ 2 - 1 . 2 1 =", "1 . 1 = 2 ^ 1 . 2 1 -", L"0", kAll},
        {"a negative whole power", "3 ^ 2 pm * 9 - 1 =", "3 = 2 pm ^ 9 * 1 -", L"0", kAll},
        {"a power past 64", ". 1 ^ 6 5 * 1 e 6 5 - 1 =", ". 1 = 6 5 ^ 1 e 6 5 * 1 -", L"0", kAll},
        {"the exponent key", "1 . 1 EE 2 - 1 1 0 =", "1 . 1 = 2 EE 1 1 0 -", L"0", kAll},
        {"a power below the double range", "1 e 3 0 0 ^ 2 1 4 7 4 8 3 6 4 7 pm =", "1 e 3 0 0 = 2 1 4 7 4 8 3 6 4 7 pm ^",
         L"0", kAll},
        {"a large whole power", ". 9 9 9 9 9 9 9 ^ 2 1 4 7 4 8 3 6 4 7 =", ". 9 9 9 9 9 9 9 = 2 1 4 7 4 8 3 6 4 7 ^",
         L"5.44459462197117e-094", kAll},
    });
}

// The display rounds the value it holds once, half away from 0, to the digits it shows (13 here): the 15-digit
// text 1234567890.1235 of 1234567890.12349999 was rounded again and showed 1234567890.124. Expected: Python's
// decimal with ROUND_HALF_UP at the digits shown.
TEST_F(CalculatorCoreTest, DisplayRoundsTheHeldValueOnce)
{
    const std::vector<int> kAll = {kModeExpression, kModeAlgebraic, kModeDal, kModeChain, kModeRpn};
    CheckInModes({
        {"decimals", "1 2 3 4 5 6 7 8 9 0 . 1 2 3 + 4 . 9 9 9 9 e - 5 =",
         "1 2 3 4 5 6 7 8 9 0 . 1 2 3 = 4 . 9 9 9 9 e - 5 +", L"1234567890.123", kAll},
        {"negative", "0 - 1 2 3 4 5 6 7 8 9 0 . 1 2 3 - 4 . 9 9 9 9 e - 5 =",
         "0 = 1 2 3 4 5 6 7 8 9 0 . 1 2 3 - 4 . 9 9 9 9 e - 5 -", L"-1234567890.123", kAll},
        {"below 1", ". 1 2 3 4 5 6 7 8 9 0 1 2 + 4 . 9 9 9 9 e - 1 3 =", ". 1 2 3 4 5 6 7 8 9 0 1 2 = 4 . 9 9 9 9 e - 1 3 +",
         L"0.123456789012", kAll},
        {"with an exponent", "1 . 2 3 4 5 6 7 8 9 0 1 4 e 2 0 + 9 . 9 9 9 9 e 8 =",
         "1 . 2 3 4 5 6 7 8 9 0 1 4 e 2 0 = 9 . 9 9 9 9 e 8 +", L"1.2345678901e+020", kAll},
        {"a tie of the held value", "1 2 3 4 5 6 7 8 9 0 . 1 2 3 + 5 e - 4 =", "1 2 3 4 5 6 7 8 9 0 . 1 2 3 = 5 e - 4 +",
         L"1234567890.124", kAll},
    }, true);
    // A rounding that carries into the next power: fixed notation rounds 9999999999.995 at two decimals.
    ASSERT_EQ(core.SetNotation(kNotationFixed), 1);
    CheckInModes({
        {"a carry in fixed notation", "9 9 9 9 9 9 9 9 9 9 . 9 9 + 4 . 9 9 9 9 9 9 e - 3 =",
         "9 9 9 9 9 9 9 9 9 9 . 9 9 = 4 . 9 9 9 9 9 9 e - 3 +", L"9999999999.99", kAll},
    }, true);
    core.SetNotation(kNotationNormal);
}

// A typed exponent shows its value in Fixed notation in the step-by-step modes ("2 e 5" is 200000).
TEST_F(CalculatorCoreTest, TypedExponentsShowTheirValueInFixedNotation)
{
    const ModeScript kScripts[] = {
        {kModeAlgebraic, {"1 . 5 e 3", L"1500.", 0}},
        {kModeDal, {"1 . 5 e 3", L"1500.", 0}},
        {kModeChain, {"1 . 5 e 3", L"1500.", 0}},
        {kModeRpn, {"1 . 5 e 3", L"1500.", 0}},
        {kModeRpn, {"2 e 5 =", L"200000.", 0}},
        {kModeAlgebraic, {"2 e - 3", L"0.002", 0}},
    };
    ASSERT_EQ(core.SetNotation(kNotationFixed), 1);
    CheckScriptsInModes(kScripts);
    core.SetNotation(kNotationNormal);
}

// Expression entry: memory keys and angle conversion after equals, sign change of powers, percent
// terms and exponent groups, backspace over a function key or a constant, errors, minus infinity,
// dms and dc.
TEST_F(CalculatorCoreTest, ExpressionEntryKeySequences)
{
    const Script kScripts[] = {
        {"5 = MS 3 =", L"3.", 0},                       // a memory key after equals: a digit starts afresh
        {"2 + 3 = MS * 2 =", L"10.", 0},                // and an operator goes on from the answer
        {"5 = M+ 3 = M+ clr MR =", L"8.", 0},
        {"2 + 3 = M+ 4 =", L"4.", 0},
        {"9 0 = drg> drg drg + 1 =", L"2.570796326795", 0}, // a converted answer is what goes on
        {"9 0 = drg> drg> drg x2 =", L"10000.", 0},     // (each row ends in degrees)
        {"e^x 2 ) pm =", L"-7.389056098931", 0},         // a power key's group is negated whole
        {"10^x 2 ) pm =", L"-100.", 0},
        {"3 - e^x 2 ) pm =", L"10.38905609893", 0},
        {"3 - e^x 2 ) pm pm =", L"-4.389056098931", 0},
        {"2 x2 pm =", L"-4.", 0},                       // and so is a power sign's operand
        {"2 x3 pm =", L"-8.", 0},
        {"4 inv pm =", L"-0.25", 0},
        {"( 1 + 2 ) x2 pm =", L"-9.", 0},
        {"5 - 2 x2 pm =", L"9.", 0},
        {"1 0 ^ sqrt 4 ) pm =", L"0.01", 0},            // a function group after "^" is the exponent's
        {"2 * 1 0 ^ sqrt 4 ) pm =", L"0.02", 0},
        {"2 EE 3 pm =", L"0.002", 0},                   // and a number after the exponent operator
        {"5 * 2 EE 3 pm =", L"0.01", 0},
        {"1 0 0 + pct 1 0 ) pm =", L"90.", 0},          // a percent term stays a percent term
        {"1 0 0 - pct 1 0 ) pm =", L"110.", 0},
        {"1 0 0 + pct 1 0 ) pm pm =", L"110.", 0},
        {"sin bs 5 =", L"5.", 0},                       // backspace takes a function key's whole text
        {"sqrt bs 9 =", L"9.", 0},
        {"2 * asin bs 3 =", L"6.", 0},
        {"4 inv bs =", L"4.", 0},
        {"pi bs 3 =", L"3.", 0},                        // and a bracketed constant's whole text
        {"2 * pi bs 3 =", L"6.", 0},
        {"( pi ) bs bs 2 ) =", L"2.", 0},
        {"1 / 0 = + 2 =", L"2.", 1},                    // an error is no answer to go on from
        {"1 / 0 = x2", L"Infinity", 1},
        {"ln 0 =", L"-Infinity", 0},                    // minus infinity keeps its sign
        {"log 0 =", L"-Infinity", 0},
        {"1 pm / 0 =", L"-Infinity", 0},
        {"1 e 3 0 8 pm * 1 0 =", L"-Infinity", 0},
        {"0 / 0 =", L"Undefined", 0},                   // arithmetic without a result is no imaginary number
        {"1 % 0 =", L"Undefined", 0},
        {"sqrt 1 pm =", L"Imaginary", 0},
        {"dms 2 . 0 5 =", L"2.03", 0},                  // dms and dc on the magnitude
        {"dms 1 0 . 7 5 =", L"10.45", 0},
        {"dms 3 0 . 1 5 =", L"30.09", 0},
        {"dms 1 . 5 pm =", L"-1.3", 0},
        {"dms 1 2 . 5 1 2 5 =", L"12.3045", 0},
        {"dc 1 . 3 pm =", L"-1.5", 0},
        {"dc 1 2 . 3 0 4 5 =", L"12.5125", 0},
        {"dc 2 . 0 3 =", L"2.05", 0},
    };
    CheckScripts(kModeExpression, kScripts);
}

// Algebraic entry: percent of a bracketed term or a value, a bracket's value, errors (a calculation
// ended by one, afresh after one), minus infinity, the typed exponent's sign.
TEST_F(CalculatorCoreTest, AlgebraicKeySequences)
{
    const Script kScripts[] = {
        {"5 0 + ( 2 0 0 + 1 0 ) pct =", L"155.", 0},    // the saved operand of its own level
        {"5 0 + ( 2 0 0 + 1 0 ) pct", L"105.", 0},
        {"5 0 + ( 2 0 0 - ( 1 0 ) pct ) =", L"230.", 0},
        {"2 0 0 + 1 0 pct =", L"220.", 0},
        {"2 0 0 + 1 0 x2 pct =", L"400.", 0},           // a function's, a recalled or a bracket's value
        {"2 0 0 - 2 5 sqrt pct =", L"190.", 0},         // is a percent of the sum as a typed one
        {"2 0 0 + 1 0 MS pct =", L"220.", 0},
        {"1 0 MS 2 0 0 + MR pct =", L"220.", 0},
        {"5 0 + ( 3 x2 ) pct =", L"54.5", 0},
        {"( 1 2 ) 3 =", L"3.", 0},                      // a digit after ")" starts a new number
        {"2 + ( 1 2 ) 3 =", L"5.", 0},
        {"( 1 2 ) . 5 =", L"0.5", 0},
        {"( 1 2 ) bs", L"12.", 0},                      // and backspace leaves the bracket's value
        {"5 0 + 1 0 pct 5 =", L"55.", 0},               // so do a percentage
        {"5 0 + 1 0 pct bs", L"5.", 0},
        {"9 0 drg> 5 drg drg =", L"5.", 0},             // and a converted angle
        {"2 + 3 = MS ( 4 ) =", L"4.", 0},               // a memory key after equals or an operator
        {"2 + MS * 3 =", L"6.", 0},                     // leaves the calculation as it was
        {"1 / 0 = + 2 =", L"2.", 1},                    // an error starts afresh
        {"1 / 0 = 3 + 4 =", L"7.", 0},
        {"( 1 / 0 ) * 3 =", L"3.", 1},
        {"2 + 0 ln =", L"-Infinity", 0},                // "=" and ")" end the calculation with the error
        {"2 + ( 0 ln ) =", L"-Infinity", 1},
        {"2 * ( 0 / 0 ) =", L"Undefined", 0},
        {"1 / 0 = =", L"Infinity", 0},
        {"0 ln", L"-Infinity", 0},
        {"1 pm / 0 =", L"-Infinity", 0},
        {"1 e 3 0 8 pm * 1 0 =", L"-Infinity", 0},
        {"0 / 0 =", L"Undefined", 0},
        {"1 % 0 =", L"Undefined", 0},
        {"1 pm sqrt", L"Imaginary", 0},
        {"2 . 0 5 dms", L"2.03", 0},
        {"1 . 3 pm dc", L"-1.5", 0},
        {"1 e pm 5 =", L"-100000.", 0},                 // the sign change while the exponent is typed
        {"1 e - 5 pm =", L"-0.00001", 0},
        {"1 e sqrt", L"1e", 1},
        {"5 * =", L"5.", 0},
    };
    CheckScripts(kModeAlgebraic, kScripts);
}

// D.A.L. entry: the same percent, bracket, error and exponent sequences with prefix functions.
TEST_F(CalculatorCoreTest, DalKeySequences)
{
    const Script kScripts[] = {
        {"5 0 + ( 2 0 0 + 1 0 ) pct =", L"155.", 0},
        {"5 0 + ( 2 0 0 + 1 0 ) pct", L"105.", 0},
        {"1 / 0 = + 2 =", L"2.", 1},
        {"ln 0 =", L"-Infinity", 0},
        {"2 0 0 + 1 0 MS pct =", L"220.", 0},
        {"5 0 + ( 3 x2 ) pct =", L"54.5", 0},
        {"2 * ( 3 + 4 ) 5 =", L"10.", 0},
        {"( 1 2 ) bs", L"12.", 0},
        {"ln 0 = 3 =", L"3.", 0},
        {"2 + 3 = MS sin 3 0 =", L"0.5", 0},
        {"2 + MS * 3 =", L"6.", 0},
        {"2 + ( 0 / 0 ) =", L"Undefined", 0},
        {"1 / 0 = =", L"Infinity", 0},
        {"0 / 0 =", L"Undefined", 0},
        {"2 . 0 5 dms", L"2.03", 0},
        {"1 e pm 5 =", L"-100000.", 0},
        {"sin bs 3 0 =", L"0.5", 0},
    };
    CheckScripts(kModeDal, kScripts);
}

// Chain entry: equals right after an operator, with and without repeated equals; percent and brackets.
TEST_F(CalculatorCoreTest, ChainKeySequences)
{
    const Script kScripts[] = {
        {"5 * =", L"5.", 0},                            // the dangling operator is dropped
        {"2 + 3 + =", L"5.", 0},
        {"2 + 3 + = =", L"8.", 0},                      // then repeats + 3
        {"5 * = =", L"25.", 0},
        {"2 + ( 3 + =", L"5.", 0},                      // inside brackets too
        {"2 * ( 3 + 4 * =", L"14.", 0},
        {"5 0 + ( 2 0 0 + 1 0 ) pct =", L"155.", 0},
        {"1 / 0 = + 2 =", L"2.", 1},
        {"1 / 0 + 2 =", L"2.", 0},
        {"2 0 0 + 1 0 x2 pct =", L"400.", 0},
        {"2 0 0 + 1 0 MS pct =", L"220.", 0},
        {"5 0 + ( 3 x2 ) pct =", L"54.5", 0},
        {"2 + ( 1 2 ) 3 =", L"5.", 0},
        {"2 + ( 1 2 ) bs =", L"14.", 0},
        {"5 0 + 1 0 pct 5 =", L"55.", 0},
        {"9 0 drg> 5 drg drg =", L"5.", 0},
        {"2 + 3 = MS =", L"8.", 0},                     // a memory key after equals still repeats
        {"2 + 3 = M+ = =", L"11.", 0},
        {"2 + MS * 3 =", L"6.", 0},
        {"1 / 0 = =", L"Infinity", 0},                  // the error stays the result
        {"2 + 0 ln =", L"-Infinity", 0},
        {"2 + ( 1 pm sqrt ) =", L"Imaginary", 1},
        {"0 ln + 1 =", L"1.", 1},
        {"1 e pm 5 + 1 =", L"-99999.", 0},
        {"0 / 0 + 1 =", L"1.", 0},                      // the undefined total starts afresh too
    };
    CheckScripts(kModeChain, kScripts);
    const Script kSingleEquals[] = {
        {"5 * =", L"5.", 0},
        {"2 + 3 + =", L"5.", 0},
        {"2 + 3 + = =", L"5.", 0},
        {"2 + ( 3 + =", L"5.", 0},
        {"1 / 0 = =", L"Infinity", 0},
    };
    CheckScripts(kModeChain, kSingleEquals, 0);
}

// R.P.N. entry ("=" is ENTER): the typed exponent's sign, errors in X, a memory key after ENTER.
TEST_F(CalculatorCoreTest, RpnKeySequences)
{
    const Script kScripts[] = {
        {"1 e - 5 = 2 *", L"0.00002", 0},               // "-" after "e" is the exponent's sign
        {"1 e + 5 = 2 *", L"200000.", 0},
        {"1 e - - 5", L"1.e-005", 1},
        {"1 e pm 5 = 2 *", L"-200000.", 0},             // the sign change negates the typed number
        {"1 e - pm 5", L"-1.e-005", 0},
        {"1 e = 5 +", L"100000.", 0},                   // ENTER does not lift a bare "e"
        {"1 e * sqrt", L"1e", 2},                       // nor does an operator combine it
        {"1 = 0 / 5 +", L"5.", 0},                      // an error in X is dropped, the stack stays
        {"6 = 1 = 0 / 5 +", L"11.", 0},
        {"1 0 = MS 5 + +", L"15.", 0},                  // a memory key after ENTER lifts nothing more
        {"0 ln", L"-Infinity", 0},
        {"1 pm = 0 /", L"-Infinity", 0},
        {"0 = 0 /", L"Undefined", 0},
        {"1 = 0 %", L"Undefined", 0},
        {"1 . 3 pm dc", L"-1.5", 0},
    };
    CheckScripts(kModeRpn, kScripts);
}

// A memory register hands on every digit the answer carries: MS, M+ and MR of 1e30 + 1e-30, pi and e gave
// 0 for 1e-30 and 28 digits of pi and e (the register kept 32 characters, exponent included), where ANS and
// the keys themselves give them all. Expected: Python's decimal at 60 digits.
TEST_F(CalculatorCoreTest, MemoryRegistersKeepTheDigitsTheAnswerCarriesInEveryMode)
{
    const struct {
        const char* what;
        const char* infix;  // expression, algebraic, D.A.L. and chain entry
        const char* rpn;
        const wchar_t* display;  // the result text
    } kCases[] = {
        {"MS of 1e30 + 1e-30", "1 e 3 0 + 1 e - 3 0 = MS clr MR - 1 e 3 0 =", "1 e 3 0 = 1 e - 3 0 + MS clr MR = 1 e 3 0 -",
         L"1.e-030"},
        {"M+ of 1e30 + 1e-30", "0 MS 1 e 3 0 + 1 e - 3 0 = M+ clr MR - 1 e 3 0 =",
         "0 MS 1 e 3 0 = 1 e - 3 0 + M+ clr MR = 1 e 3 0 -", L"1.e-030"},
        {"MS of pi", "pi = MS clr MR - 3 . 1 4 1 5 9 2 6 5 3 5 8 9 7 9 =", "pi MS clr MR = 3 . 1 4 1 5 9 2 6 5 3 5 8 9 7 9 -",
         L"3.23846264338328e-015"},
        {"MS of e", "euler = MS clr MR - 2 . 7 1 8 2 8 1 8 2 8 4 5 9 0 5 =",
         "euler MS clr MR = 2 . 7 1 8 2 8 1 8 2 8 4 5 9 0 5 -", L"-4.76463971252865e-015"},
    };
    for (const auto& c : kCases) {
        for (int mode : {kModeExpression, kModeAlgebraic, kModeDal, kModeChain, kModeRpn}) {
            Fresh(mode, 1);
            const char* keys = mode == kModeRpn ? c.rpn : c.infix;
            EXPECT_EQ(Press(core, keys), 0) << c.what << ", mode " << mode << ": " << keys;
            EXPECT_EQ(Display(), c.display) << c.what << ", mode " << mode << ": " << keys;
        }
    }
}

// Expression entry: "=" pressed again on a result goes on with its carried digits, as algebraic and D.A.L.
// entry do; 1e20 + 1 = = - 1e20 = gave 0 (right 1). Expected: Python's decimal.
TEST_F(CalculatorCoreTest, EqualsAgainKeepsTheCarriedDigitsInExpressionEntry)
{
    const struct {
        const char* what;
        const char* keys;
        const wchar_t* shown;
    } kCases[] = {
        {"= twice", "1 e 2 0 + 1 = = - 1 e 2 0 =", L"1."},
        {"= three times", "1 e 2 0 + 1 = = = - 1 e 2 0 =", L"1."},
    };
    for (const auto& c : kCases) {
        for (int mode : {kModeExpression, kModeAlgebraic, kModeDal}) {
            Fresh(mode, 1);
            EXPECT_EQ(Press(core, c.keys), 0) << c.what << ", mode " << mode;
            EXPECT_EQ(Shown(), c.shown) << c.what << ", mode " << mode;
        }
    }
}
// A product or quotient goes on with the digits of its operands in every mode: pi x 1 - 3.14159265358979 gave
// 3e-15 in expression, algebraic and D.A.L. entry and 0 in chain and R.P.N. entry, where pi - 3.14159265358979
// gives 3.23846264338328e-15 (e / 1 alike); 123456789 x 1000000001 - 123456789e9 - 123456789 gave -9 and 211
// (right 0); 2 / 3 - 0.66666666666666 gave 6.6e-15. 1 / 3 x 3 - 1 is 0 in every mode (chain and R.P.N. entry
// gave -1e-15). Expected: Python's decimal at 60 digits.
TEST_F(CalculatorCoreTest, ProductsKeepTheDigitsOfTheirFactorsInEveryMode)
{
    const std::vector<int> kAll = {kModeExpression, kModeAlgebraic, kModeDal, kModeChain, kModeRpn};
    CheckInModes({
        {"pi x 1", "pi * 1 - 3 . 1 4 1 5 9 2 6 5 3 5 8 9 7 9 =", "pi = 1 * 3 . 1 4 1 5 9 2 6 5 3 5 8 9 7 9 -",
         L"3.23846264338328e-015", kAll},
        {"e / 1", "euler / 1 - 2 . 7 1 8 2 8 1 8 2 8 4 5 9 0 5 =", "euler = 1 / 2 . 7 1 8 2 8 1 8 2 8 4 5 9 0 5 -",
         L"-4.76463971252865e-015", kAll},
        {"an 18-digit product", "1 2 3 4 5 6 7 8 9 * 1 0 0 0 0 0 0 0 0 1 - 1 2 3 4 5 6 7 8 9 e 9 - 1 2 3 4 5 6 7 8 9 =",
         "1 2 3 4 5 6 7 8 9 = 1 0 0 0 0 0 0 0 0 1 * 1 2 3 4 5 6 7 8 9 e 9 - 1 2 3 4 5 6 7 8 9 -", L"0", kAll},
        {"a quotient", "2 / 3 - . 6 6 6 6 6 6 6 6 6 6 6 6 6 6 =", "2 = 3 / . 6 6 6 6 6 6 6 6 6 6 6 6 6 6 -",
         L"6.66666666666667e-015", kAll},
        {"a third times 3", "1 / 3 * 3 - 1 =", "1 = 3 / 3 * 1 -", L"0", kAll},
        {"two thirds times 3", "2 / 3 * 3 - 2 =", "2 = 3 / 3 * 2 -", L"0", kAll},
        {"a quotient's product", "1 0 / 4 * 1 . 1 - 2 . 7 5 =", "1 0 = 4 / 1 . 1 * 2 . 7 5 -", L"0", kAll},
    });
}

// DRG> converts the value the display holds, with every digit it carries, and the conversion goes on with
// all of its own: (1e15 + 30.5) degrees less 1e15 degrees in radians is 30.5 degrees in radians, where
// converting the 15-digit text 1.00000000000003e+015 lost the 0.5. Expected: mpmath at 50 digits.
TEST_F(CalculatorCoreTest, AngleConversionConvertsTheValueHeldInEveryMode)
{
    CheckInModes({
        {"an answer", "1 e 1 5 + 3 0 . 5 = drg> - ( 1 e 1 5 * pi / 1 8 0 ) =",
         "1 e 1 5 = 3 0 . 5 + drg> 1 e 1 5 = pi * 1 8 0 / -", L"0.532325421858271",
         {kModeExpression, kModeAlgebraic, kModeDal, kModeChain, kModeRpn}},
        {"a register", "1 e 1 5 + 1 8 0 . 5 = MS clr MR drg> - ( 1 e 1 5 * pi / 1 8 0 ) =",
         "1 e 1 5 = 1 8 0 . 5 + MS clr MR drg> 1 e 1 5 = pi * 1 8 0 / -", L"3.15031929984976",
         {kModeAlgebraic, kModeDal, kModeChain, kModeRpn}},
    });
    GetExpressionEngine()->SetAngleMode(kAngleDeg);
}

}  // namespace
