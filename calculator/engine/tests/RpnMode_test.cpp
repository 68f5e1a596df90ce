// Key-sequence tests of the R.P.N. mode ("=" is ENTER, "(" swaps, ")" rolls down).
#include "RpnMode.h"

#include "ExpressionEngine.h"
#include "KeySequence.h"

#include <gtest/gtest.h>

namespace {

// Types key sequences into an RPN calculator mode and checks the stack they leave behind. The
// fixture gives each test a mode set to four levels, and Stack() joins the registers and the
// display into one string, top level first and X last. Comparing that string after lifts, swaps,
// rolls and drops checks all levels at once.
class RpnModeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mode.SetStackSize(4), 1); }
    void TearDown() override { DestroyExpressionEngine(); }

    std::wstring Stack()
    {
        std::wstring text;
        // Register 0 is Y and X is not among the registers, so a size of 4 reads indexes 2, 1, 0
        // (T, Z, Y).
        for (int i = mode.GetStackSize() - 2; i >= 0; --i)
            text += mode.GetRegister(i) + L" ";
        return text + mode.GetDisplayText();
    }

    RpnMode mode;
};

TEST_F(RpnModeTest, CombinesYAndX)
{
    // Y is the left operand: 7 = 2 / gives 3.5. sqrt changes X alone, so the 9 waits in Y for 9 +
    // 4 = 13.
    const std::pair<const char*, const wchar_t*> kCases[] = {
        {"3 = 4 +", L"7"},      {"7 = 2 /", L"3.5"},  {"2 = 3 = 4 * +", L"14"},
        {"4 sqrt", L"2"},       {"9 = 1 6 sqrt +", L"13"}, {"2 = 1 0 ^", L"1024"},
        {"5 0 pct", L"0.5"},    {"3 pm", L"-3"},
    };
    for (const auto& c : kCases) {
        mode.OnEdit(0);
        EXPECT_EQ(Press(mode, c.first), 0) << c.first;
        EXPECT_EQ(mode.GetDisplayText(), c.second) << c.first;
    }
    EXPECT_EQ(mode.GetExpressionLine(), L"");
}

TEST_F(RpnModeTest, LiftsAndDropsTheStack)
{
    EXPECT_EQ(Press(mode, "1 = 2 = 3 = 4"), 0);
    EXPECT_EQ(Stack(), L"1 2 3 4");
    EXPECT_EQ(Press(mode, "+"), 0);
    EXPECT_EQ(Stack(), L"1 1 2 7");  // the top register keeps its value
    EXPECT_EQ(Press(mode, "5"), 0);  // a digit after an operator lifts
    EXPECT_EQ(Stack(), L"1 2 7 5");
    EXPECT_EQ(mode.GetLastValue(), L"7");
}

TEST_F(RpnModeTest, StackSizeThreeDropsTheOldestValue)
{
    ASSERT_EQ(mode.SetStackSize(3), 1);
    mode.OnEdit(0);
    EXPECT_EQ(Press(mode, "1 = 2 = 3 ="), 0);
    // ENTER copies X into Y, hence the double 3; the 1 is pushed off the top.
    EXPECT_EQ(Stack(), L"2 3 3");
    // The accepted sizes end at 3 and 20, so these two lie just outside.
    EXPECT_EQ(mode.SetStackSize(2), 0);
    EXPECT_EQ(mode.SetStackSize(21), 0);
    EXPECT_EQ(mode.SetStackSize(20), 1);
    EXPECT_EQ(mode.GetStackSize(), 20);
}

TEST_F(RpnModeTest, SwapsRollsAndDrops)
{
    EXPECT_EQ(Press(mode, "="), 1);  // ENTER with an empty X
    EXPECT_EQ(Press(mode, "("), 0);  // swap with an empty X puts 0 into Y
    EXPECT_EQ(mode.GetRegister(0), L"0");
    mode.OnEdit(0);
    EXPECT_EQ(Press(mode, "1 = 2 = 3 = 4"), 0);
    EXPECT_EQ(Press(mode, "("), 0);
    EXPECT_EQ(Stack(), L"1 2 4 3");
    EXPECT_EQ(Press(mode, ")"), 0);
    EXPECT_EQ(Stack(), L"3 1 2 4");
    // Key 1 rolls up, the reverse of ")": the 3 on top returns to X.
    EXPECT_EQ(mode.StackKey(1), 1);
    EXPECT_EQ(Stack(), L"1 2 4 3");
    // Key 3 drops Y, here the 4, and keeps X; the levels above move down and the top 1 is doubled.
    EXPECT_EQ(mode.StackKey(3), 1);
    EXPECT_EQ(Stack(), L"1 1 2 3");
    EXPECT_EQ(mode.StackKey(4), 0);
    EXPECT_EQ(Press(mode, "9"), 0);  // a digit after a stack key lifts
    EXPECT_EQ(Stack(), L"1 2 3 9");
}

TEST_F(RpnModeTest, DescribesTheStack)
{
    EXPECT_EQ(Press(mode, "1 = 2 = 3 = 4"), 0);
    std::wstring caption, text;
    mode.DescribeStack(&caption, &text, L"Stack Size is:  ");
    EXPECT_EQ(caption, L"Stack Size is:  4");
    EXPECT_EQ(text, L"T: 1\nZ: 2\nY: 3\nX: 4\n");
    // Growing keeps the four values and puts zeros above T, in levels labelled by number.
    ASSERT_EQ(mode.SetStackSize(6), 1);
    mode.DescribeStack(&caption, &text, L"");
    EXPECT_EQ(caption, L"6");
    EXPECT_EQ(text, L"6: 0\n5: 0\nT: 1\nZ: 2\nY: 3\nX: 4\n");
}

TEST_F(RpnModeTest, ResetKeepsTheLastValue)
{
    EXPECT_EQ(Press(mode, "5 = 6 +"), 0);
    // The first operand is expected here, not the sum 11.
    EXPECT_EQ(mode.GetLastValue(), L"5");
    EXPECT_EQ(Press(mode, "clr"), 0);
    EXPECT_EQ(Stack(), L"0 0 0 0");
    EXPECT_EQ(mode.GetLastValue(), L"5");
}

}  // namespace
