// Key-sequence tests of expression entry; expected results are exact arithmetic.
#include "EntryMode.h"

#include "ExpressionEngine.h"
#include "KeySequence.h"

#include <gtest/gtest.h>

namespace {

class EntryModeTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyExpressionEngine(); }
    EntryMode mode;
};

TEST_F(EntryModeTest, EvaluatesTypedExpressions)
{
    struct Case {
        const char* keys;
        const wchar_t* expression;
        const wchar_t* result;
    };
    const Case kCases[] = {
        {"2 + 3 * 4 =", L"2+3\x00D7" L"4", L"14"},
        {"3 + =", L"3+", L"3"},
        {"( 2 + 3 =", L"(2+3)", L"5"},
        {"sin 3 0 =", L"sin(30)", L"0.5"},
        {"2 e 3 - 1 =", L"2e3-1", L"1999"},
        {"1 e - 5 =", L"1e-5", L"0.00001"},
        {"3 x2 =", L"3\x00B2", L"9"},
        {"4 inv =", L"4-\x00B9", L"0.25"},
        {"5 pm =", L"-5", L"-5"},
        {"2 - 5 pm =", L"2--5", L"7"},
        {"7 / 2 =", L"7\x00F7" L"2", L"3.5"},
        {"pi * 2 =", L"(3.1415926535897932384626433832795)\x00D7" L"2", L"6.28318530717959"},
        {"( - 2 ) * 3 =", L"(-2)\x00D7" L"3", L"-6"},
    };
    for (const Case& c : kCases) {
        mode.OnEdit(0);
        EXPECT_EQ(Press(mode, c.keys), 0) << c.keys;
        EXPECT_EQ(mode.GetExpressionLine(), c.expression) << c.keys;
        EXPECT_EQ(mode.GetDisplayText(), c.result) << c.keys;
    }
}

TEST_F(EntryModeTest, TypesNumbersWithinTheirLimits)
{
    EXPECT_EQ(Press(mode, ". 5"), 0);
    EXPECT_EQ(mode.GetExpressionLine(), L"0.5");
    mode.OnEdit(0);
    EXPECT_EQ(Press(mode, "0 5"), 0);
    EXPECT_EQ(mode.GetExpressionLine(), L"5");
    mode.OnEdit(0);
    EXPECT_EQ(Press(mode, "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6"), 0);
    EXPECT_EQ(Press(mode, "7"), 1);  // the 17th digit of one number
    EXPECT_EQ(mode.GetExpressionLine(), L"1234567890123456");
    mode.OnEdit(0);
    EXPECT_EQ(Press(mode, "1 . 5 . e"), 1);
    EXPECT_EQ(Press(mode, "e . e"), 3);
    EXPECT_EQ(mode.GetExpressionLine(), L"1.5e");
    mode.OnEdit(0);
    EXPECT_EQ(Press(mode, "e"), 1);
    EXPECT_EQ(mode.GetExpressionLine(), L"");
}

TEST_F(EntryModeTest, RefusesKeysThatDoNotFit)
{
    EXPECT_EQ(Press(mode, "-"), 1);
    EXPECT_EQ(Press(mode, "+ *"), 2);
    EXPECT_EQ(Press(mode, ")"), 1);
    EXPECT_EQ(Press(mode, "2 + *"), 1);
    EXPECT_EQ(Press(mode, "( 3 ) 4"), 1);
    EXPECT_EQ(Press(mode, ")"), 1);
    EXPECT_EQ(mode.GetExpressionLine(), L"2+(3)");
    EXPECT_EQ(Press(mode, "sin"), 1);
    EXPECT_EQ(Press(mode, "C"), 1);  // a base-16 digit in base 10
}

TEST_F(EntryModeTest, ContinuesOrRestartsAfterEquals)
{
    EXPECT_EQ(Press(mode, "2 + 3 = * 4 ="), 0);
    EXPECT_EQ(mode.GetDisplayText(), L"20");
    EXPECT_EQ(Press(mode, "7"), 0);
    EXPECT_EQ(mode.GetExpressionLine(), L"7");
    EXPECT_EQ(Press(mode, "= ."), 0);
    EXPECT_EQ(mode.GetExpressionLine(), L"0.");
    EXPECT_EQ(Press(mode, "5 = x2 ="), 0);
    EXPECT_EQ(mode.GetDisplayText(), L"0.25");
}

// Backspace takes back what one key wrote: a function key's whole text, the "-" and "¹" of x⁻¹.
TEST_F(EntryModeTest, BackspaceTakesAFunctionKeysWholeText)
{
    struct Case {
        const char* keys;
        const wchar_t* expression;
    };
    const Case kCases[] = {
        {"sin bs", L""},           {"2 * asin bs", L"2\x00D7"}, {"sqrt bs 9", L"9"},
        {"e^x bs", L""},           {"10^x bs", L""},             {"pct bs 5", L"5"},
        {"4 inv bs", L"4"},        {"sin 3 bs", L"sin("},        {"sin ( bs", L"sin("},
        {"2 - bs", L"2"},          {"1 2 bs", L"1"},
    };
    for (const Case& c : kCases) {
        mode.OnEdit(0);
        EXPECT_EQ(Press(mode, c.keys), 0) << c.keys;
        EXPECT_EQ(mode.GetExpressionLine(), c.expression) << c.keys;
    }
}

// Backspace takes back what the last key wrote, also where typed keys spell a function key's text
// ("1 0 ^ (" reads like the 10^x key's "10^(").
TEST_F(EntryModeTest, BackspaceTakesTheLastKeysTextOnly)
{
    struct Case {
        const char* keys;
        const wchar_t* expression;
        const wchar_t* result;  // after "=", null when not pressed
    };
    const Case kCases[] = {
        {"1 0 ^ ( bs", L"10^", nullptr},
        {"1 0 ^ ( bs 3 =", L"10^3", L"1000"},
        {"2 * 1 0 ^ ( bs 2 =", L"2\x00D7" L"10^2", L"200"},
        {"1 0 ^ ( bs bs", L"10", nullptr},
        {"1 0 ^ ( 2 bs", L"10^(", nullptr},
        {"10^x bs 3 =", L"3", L"3"},
        {"2 + 5 pm bs", L"2+", nullptr},
        {"2 + 3 = + 4 bs bs", L"5", nullptr},
        {"2 + 3 = + 4 bs bs bs", L"", nullptr},
    };
    for (const Case& c : kCases) {
        mode.OnEdit(0);
        EXPECT_EQ(Press(mode, c.keys), 0) << c.keys;
        EXPECT_EQ(mode.GetExpressionLine(), c.expression) << c.keys;
        if (c.result) {
            EXPECT_EQ(mode.GetDisplayText(), c.result) << c.keys;
        }
    }
}

TEST_F(EntryModeTest, EditsTheExpression)
{
    EXPECT_EQ(Press(mode, "1 2 + 3 bs bs"), 0);
    EXPECT_EQ(mode.GetExpressionLine(), L"12");
    EXPECT_EQ(Press(mode, "= clr"), 0);
    EXPECT_EQ(mode.GetExpressionLine(), L"");
    EXPECT_EQ(mode.GetDisplayText(), L"");
    EXPECT_EQ(mode.OnEdit(9), 0);
}

TEST_F(EntryModeTest, WorksInOtherBases)
{
    ASSERT_EQ(mode.SetBase(16), 1);
    EXPECT_EQ(Press(mode, "F F + 1 ="), 0);
    EXPECT_EQ(mode.GetDisplayText(), L"100");
    EXPECT_EQ(Press(mode, "."), 1);
    EXPECT_EQ(Press(mode, "("), 1);
    EXPECT_EQ(Press(mode, "pi"), 1);
    // The shown result is converted into the new base and the calculation goes on from it.
    ASSERT_EQ(mode.SetBase(10), 1);
    EXPECT_EQ(mode.GetDisplayText(), L"256");
    EXPECT_EQ(Press(mode, "+ 4 ="), 0);
    EXPECT_EQ(mode.GetDisplayText(), L"260");
    ASSERT_EQ(mode.SetBase(2), 1);
    EXPECT_EQ(Press(mode, "2"), 1);
}

TEST_F(EntryModeTest, ConvertsTheValueShownWhenTheBaseChanges)
{
    struct Case {
        const char* before;
        int base;
        const wchar_t* display;  // also the expression line: the calculation continues from it
        const char* after;
        const wchar_t* result;
    };
    const Case kCases[] = {
        {"2 + 3 = *", 16, L"5", "* 3 =", L"F"},        // 5 * 3 = 15
        {"2 + 3 = * 4", 16, L"5", "+ 1 =", L"6"},      // what was typed after equals is dropped
        {"2 + 3 = 7", 2, L"101", "+ 1 =", L"110"},     // 5 + 1 = 6
        {"2 + 3 =", 2, L"101", "1 1 =", L"11"},        // a digit starts a new expression
        {"9 9 = + 1", 16, L"63", "+ 1 =", L"64"},      // 99 = 0x63, 100 = 0x64
        {"1 2 +", 16, L"", "F =", L"F"},               // nothing shown: the typed text is emptied
    };
    for (const Case& c : kCases) {
        mode.OnEdit(0);
        ASSERT_EQ(mode.SetBase(10), 1);
        EXPECT_EQ(Press(mode, c.before), 0) << c.before;
        ASSERT_EQ(mode.SetBase(c.base), 1);
        EXPECT_EQ(mode.GetDisplayText(), c.display) << c.before;
        EXPECT_EQ(mode.GetExpressionLine(), c.display) << c.before;
        EXPECT_EQ(Press(mode, c.after), 0) << c.before;
        EXPECT_EQ(mode.GetDisplayText(), c.result) << c.before;
    }
}

TEST_F(EntryModeTest, TakesValueTextsOnlyWhereAnOperandMayStand)
{
    EXPECT_EQ(mode.SetEntryText(L"42"), 1);
    EXPECT_EQ(mode.SetEntryText(L"1"), 0);
    EXPECT_EQ(Press(mode, "+"), 0);
    EXPECT_EQ(mode.SetEntryText(L"8"), 1);
    EXPECT_EQ(mode.SetEntryText(nullptr), 0);
    EXPECT_EQ(Press(mode, "="), 0);
    EXPECT_EQ(mode.GetDisplayText(), L"50");
}

// One limit, the evaluator's 255 characters, asked before a key is taken: the 256th character was taken and
// then gave "syntax error", and so did x² (spelled out "^(2)") and open brackets near the end.
TEST_F(EntryModeTest, RefusesAnOverlongExpression)
{
    // The keys 9 9 + over and over: every key adds one character, so exactly the first 255
    // are taken and every later key is refused.
    const char* const kKeys[] = {"9", "9", "+"};
    std::wstring typed;
    for (int i = 0; i < 100; ++i)
        typed += L"99+";
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(PressToken(mode, kKeys[i % 3]), i < 255 ? 1 : 0) << i;
    EXPECT_EQ(mode.GetExpressionLine(), typed.substr(0, 255));
    EXPECT_EQ(Press(mode, "bs ="), 0);
    EXPECT_EQ(mode.GetDisplayText(), L"8415") << "84 x 99 + 99, not an error";

    const struct {
        const char* what;
        size_t nines;     // "9+9+...9" of this many characters first
        const char* keys;  // then these
        int refused;
    } kCases[] = {
        {"x² past the limit once spelled out", 253, "x2", 1},
        {"x² within it", 251, "x2 =", 0},
        {"an open bracket leaves room for its close", 253, "+ (", 1},
        {"the bracket's close fits", 251, "+ ( 9 =", 0},
    };
    for (const auto& c : kCases) {
        mode.Reset();
        std::string keys;
        for (size_t i = 0; i < c.nines; ++i)
            keys += i % 2 ? "+ " : "9 ";
        ASSERT_EQ(Press(mode, keys), 0) << c.what;
        EXPECT_EQ(Press(mode, c.keys), c.refused) << c.what;
        if (!c.refused) {
            EXPECT_FALSE(ExpressionEngine::IsErrorText(mode.GetDisplayText().c_str())) << c.what;
        }
    }
}

TEST_F(EntryModeTest, CyclesAndConvertsAngles)
{
    EXPECT_EQ(Press(mode, "1 8 0 = drg>"), 0);
    EXPECT_EQ(mode.GetDisplayText(), L"3.14159265358979");
    EXPECT_EQ(GetExpressionEngine()->GetAngleMode(), kAngleRad);
    EXPECT_EQ(Press(mode, "drg drg"), 0);
    EXPECT_EQ(GetExpressionEngine()->GetAngleMode(), kAngleDeg);
}

TEST_F(EntryModeTest, SignChangeNegatesTheWholeLastOperand)
{
    struct Case {
        const char* keys;
        const wchar_t* expression;
        const wchar_t* result;
    };
    const Case kCases[] = {
        {"1 e - 5 pm =", L"-1e-5", L"-0.00001"},         // the exponent's sign stays
        {"1 e + 5 pm =", L"-1e+5", L"-100000"},
        {"2 * 1 e - 5 pm =", L"2\x00D7-1e-5", L"-0.00002"},
        {"1 e - 5 pm pm =", L"1e-5", L"0.00001"},
        {"1 e - 5 pm 3 =", L"-1e-53", L"-1.e-053"},     // digits go on into the exponent
        {"( 2 + 3 ) pm =", L"-(2+3)", L"-5"},            // after ")" the bracketed group
        {"( 2 + 3 ) pm 4", L"-(2+3)", L""},             // and a digit cannot follow it
        {"1 0 - ( 2 + 3 ) pm =", L"10--(2+3)", L"15"},
        {"( 2 + 3 ) pm pm =", L"(2+3)", L"5"},
        {"sin 3 0 ) pm =", L"-sin(30)", L"-0.5"},        // with its function name
        {"2 * ( ( 1 ) + 2 ) pm =", L"2\x00D7-((1)+2)", L"-6"},
        {"5 - 3 pm =", L"5--3", L"8"},
        {"5 - 3 pm pm =", L"5-3", L"2"},
        {"5 * 3 pm pm =", L"5\x00D7" L"3", L"15"},
        {"e^x 2 ) pm =", L"-(e^(2))", L"-7.38905609893065"},  // a power goes into brackets
        {"3 - e^x 2 ) pm =", L"3--(e^(2))", L"10.3890560989307"},  // 10.38905609893065023 (mpmath)
        {"3 - e^x 2 ) pm pm =", L"3-(e^(2))", L"-4.38905609893065"},
        {"10^x 2 ) pm =", L"-(10^(2))", L"-100"},
        {"2 x2 pm =", L"-(2\x00B2)", L"-4"},                  // with its power signs
        {"4 inv x2 pm =", L"-(4-\x00B9\x00B2)", L"-0.0625"},
        {"sin 3 0 ) x3 pm =", L"-(sin(30)\x00B3)", L"-0.125"},
        {"1 0 0 + pct 1 0 ) pm =", L"100+-pct(10)", L"90"},
    };
    for (const Case& c : kCases) {
        mode.OnEdit(0);
        Press(mode, c.keys);
        EXPECT_EQ(mode.GetExpressionLine(), c.expression) << c.keys;
        EXPECT_EQ(mode.GetDisplayText(), c.result) << c.keys;
    }
}

}  // namespace
