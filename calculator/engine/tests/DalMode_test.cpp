// Key-sequence tests of the D.A.L., algebraic and chain modes; expected values are exact arithmetic
// or Python's math module.
#include "AlgebraicMode.h"
#include "ChainMode.h"
#include "DalMode.h"
#include "ExpressionEngine.h"
#include "KeySequence.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Case {
    const char* keys;
    const wchar_t* display;
};

class DalModeTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyExpressionEngine(); }

    void Check(DalMode& mode, const Case* cases, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            mode.OnEdit(0);
            EXPECT_EQ(Press(mode, cases[i].keys), 0) << cases[i].keys;
            EXPECT_EQ(mode.GetDisplayText(), cases[i].display) << cases[i].keys;
        }
    }
};

TEST_F(DalModeTest, DirectAlgebraicKeepsPrecedenceAndPrefixFunctions)
{
    const Case kCases[] = {
        {"2 + 3 * 4 =", L"14"},
        {"( 5 + sin 3 0 ) =", L"5.5"},
        {"sin sin 9 0 =", L"1.74524064372835e-002"},  // sin(1 degree)
        {"5 sin 3 0 =", L"2.5"},
        {"5 ( 2 ) =", L"10"},
        {"2 * + 3 =", L"5"},
        {"2 + =", L"2"},
        {"2 * ( 3 + =", L"6"},
        {"2 0 0 + 1 0 pct", L"20"},
        {"2 0 0 + 1 0 pct =", L"220"},
        {"5 0 pct", L"0.5"},
        {"9 sqrt", L"3"},
        {"4 pm", L"-4"},
        {". 5", L"0.5"},
        {"2 +", L"2"},
        {"pi", L"3.14159265358979"},
        {"2 - 3 =", L"-1"},
    };
    DalMode mode;
    Check(mode, kCases, sizeof kCases / sizeof kCases[0]);
}

TEST_F(DalModeTest, AlgebraicAppliesFunctionsAtOnce)
{
    const Case kCases[] = {
        {"2 + 3 0 sin", L"0.5"},
        {"2 + 3 0 sin =", L"2.5"},
        {"2 + 3 * 4 =", L"14"},
        {"1 0 0 log", L"2"},
        {"3 !", L"6"},
    };
    AlgebraicMode mode;
    Check(mode, kCases, sizeof kCases / sizeof kCases[0]);
    EXPECT_EQ(Press(mode, "clr sin"), 0);  // on a cleared entry the function works on 0
    EXPECT_EQ(mode.GetDisplayText(), L"0");
    EXPECT_EQ(Press(mode, "2 + sin"), 1);
}

TEST_F(DalModeTest, ChainComputesLeftToRightAndRepeatsEquals)
{
    const Case kCases[] = {
        {"2 + 3 * 4 =", L"20"},
        {"2 + 3 *", L"5"},
        {"2 * 3 =", L"6"},
        {"2 * 3 = =", L"18"},
        {"2 + 3 = = =", L"11"},
        {"2 * ( 3 + 4 ) =", L"14"},
        {"1 0 - 4 pct", L"0.4"},
    };
    ChainMode mode;
    Check(mode, kCases, sizeof kCases / sizeof kCases[0]);
    mode.SetRepeatedEquals(0);
    mode.OnEdit(0);
    EXPECT_EQ(Press(mode, "2 + 3 = ="), 1);
    EXPECT_EQ(mode.GetDisplayText(), L"5");
    EXPECT_EQ(Press(mode, "clr ( ="), 1);  // "(" is refused at start; equals then does nothing
}

TEST_F(DalModeTest, KeepsTheExponentAndItsSignInTheEntry)
{
    enum Kind { kDal, kAlgebraic, kChain };
    struct Probe {
        Kind kind;
        const char* keys;
        int refused;
        const wchar_t* display;
    };
    const Probe kProbes[] = {
        {kDal, "1 e + 5", 0, L"1e+5"},
        {kDal, "1 e + 5 =", 0, L"100000"},
        {kDal, "1 e - ( 2 ) =", 2, L"0.01"},            // "(" and then ")" refused
        {kDal, "1 e + sin 3 0 =", 1, L"1.e+030"},       // the prefix function is refused
        {kDal, "1 e + ( 2 . 5 ) =", 3, L"1.e+025"},     // "(", "." and ")" refused
        {kDal, "1 e pi", 1, L"1e"},
        {kDal, "1 e + + * -", 3, L"1e+"},               // one sign, no operator on an open exponent
        {kDal, "1 e *", 1, L"1e"},
        {kDal, "2 * 1 e - 3 =", 0, L"0.002"},
        {kDal, "1 e - 3 bs bs 3 =", 0, L"1000"},
        {kDal, "1 e - ce 4", 0, L"4"},
        {kAlgebraic, "1 e - 2 =", 0, L"0.01"},
        {kAlgebraic, "1 e - (", 1, L"1e-"},
        {kChain, "2 + 1 e + 2 =", 0, L"102"},
        {kChain, "1 e + ( 2", 1, L"1e+2"},
    };
    for (const Probe& p : kProbes) {
        std::unique_ptr<DalMode> mode;
        if (p.kind == kDal)
            mode = std::make_unique<DalMode>();
        else if (p.kind == kAlgebraic)
            mode = std::make_unique<AlgebraicMode>();
        else
            mode = std::make_unique<ChainMode>();
        EXPECT_EQ(Press(*mode, p.keys), p.refused) << p.keys;
        EXPECT_EQ(mode->GetDisplayText(), p.display) << p.keys;
        EXPECT_EQ(mode->GetLevel(), 0) << p.keys;
    }
    DalMode mode;
    EXPECT_EQ(Press(mode, "7 e -"), 0);
    EXPECT_EQ(mode.SetEntryText(L"5"), 0);  // value texts wait for the exponent
    EXPECT_EQ(Press(mode, "1"), 0);
    EXPECT_EQ(mode.SetEntryText(L"5"), 1);
    EXPECT_EQ(mode.GetDisplayText(), L"5");
}

TEST_F(DalModeTest, RefusesAtTheLimits)
{
    DalMode mode;
    EXPECT_EQ(Press(mode, "+ = )"), 3);
    EXPECT_EQ(Press(mode, "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0"), 0);
    EXPECT_EQ(Press(mode, "1"), 1);  // the 21st character of one number
    EXPECT_EQ(Press(mode, "clr 0 0"), 1);
    EXPECT_EQ(Press(mode, ". ."), 1);
    EXPECT_EQ(Press(mode, "clr sin ="), 1);
    mode.OnEdit(0);
    for (int i = 0; i < DalMode::kLevels - 1; ++i)
        ASSERT_EQ(Press(mode, "("), 0) << i;
    EXPECT_EQ(Press(mode, "("), 1);
    EXPECT_EQ(mode.GetLevel(), DalMode::kLevels - 1);
    EXPECT_EQ(Press(mode, "clr"), 0);
    EXPECT_EQ(mode.GetLevel(), 0);
    EXPECT_EQ(mode.GetDisplayText(), L"0");
}

// A level's room is asked once, before an operator or a prefix function is taken: after it there must be
// room for the longest operand that may follow (20 digits typed, a bracket's carried 64-character result)
// and the closing brackets. The room was checked for the operator alone, so 20 digits typed after the
// 24th "1234567.8 +" (or a bracket's long result) made a sum the keys had taken end in "syntax error".
TEST_F(DalModeTest, AnOperatorIsTakenOnlyWithRoomForWhatMayFollowIt)
{
    const struct {
        const char* what;
        const char* last;  // keys after the level is as full as the keys allow
    } kCases[] = {
        {"twenty digits", "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 ="},
        {"a bracket's carried result", "( 1 e 2 0 + . 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 ) ="},
        {"a prefix function and twenty digits", "sin 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 ="},
    };
    for (const auto& c : kCases) {
        DalMode mode;
        int taken = 0;
        while (taken < 40 && Press(mode, "1 2 3 4 5 6 7 . 8 +") == 0)
            ++taken;
        EXPECT_GT(taken, 15) << c.what;
        EXPECT_LT(taken, 40) << c.what << ": the operator is refused once the level is full";
        mode.OnEdit(0);
        for (int i = 0; i < taken; ++i)
            ASSERT_EQ(Press(mode, "1 2 3 4 5 6 7 . 8 +"), 0) << c.what;
        Press(mode, c.last);
        EXPECT_FALSE(ExpressionEngine::IsErrorText(mode.GetDisplayText().c_str()))
            << c.what << ": " << std::string(mode.GetDisplayText().begin(), mode.GetDisplayText().end());
    }
}

TEST_F(DalModeTest, ClearReturnsToLevelZeroInEveryMode)
{
    std::unique_ptr<DalMode> modes[] = {std::make_unique<DalMode>(), std::make_unique<AlgebraicMode>(),
                                        std::make_unique<ChainMode>()};
    for (auto& mode : modes) {
        EXPECT_EQ(Press(*mode, "2 * ( 3 + ( 4"), 0);
        EXPECT_EQ(mode->GetLevel(), 2);
        EXPECT_EQ(Press(*mode, "clr 4 ="), 0);
        EXPECT_EQ(mode->GetLevel(), 0);
        EXPECT_EQ(mode->GetDisplayText(), L"4");
    }
}

TEST_F(DalModeTest, ValueTextsReplaceTheEntry)
{
    DalMode mode;
    EXPECT_EQ(Press(mode, "2 +"), 0);
    EXPECT_EQ(mode.SetEntryText(L"hello world"), 1);
    EXPECT_EQ(Press(mode, "="), 0);
    EXPECT_EQ(mode.GetDisplayText(), L"syntax error");
    EXPECT_EQ(mode.SetEntryText(L"123456789012345678901234567890123456789"), 1);
    EXPECT_EQ(mode.GetDisplayText().size(), DalMode::kMaxValueText);
    EXPECT_EQ(mode.SetEntryText(nullptr), 0);
    EXPECT_EQ(Press(mode, "ce"), 0);
    EXPECT_EQ(mode.GetDisplayText(), L"0");
    EXPECT_EQ(Press(mode, "1 2 bs"), 0);
    EXPECT_EQ(mode.GetDisplayText(), L"1");
    EXPECT_EQ(mode.GetExpressionLine(), L"");
    EXPECT_EQ(Press(mode, "+"), 0);
    EXPECT_EQ(mode.GetExpressionLine(), L"+");
}

}  // namespace
