// Tests of replace-all, parenthesis counting and the clipboard transfer.
#include "ExpressionTextUtils.h"

#include "Clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs each test on the object handed out by GetExpressionTextUtils and destroys it in TearDown,
// so no test meets an object used by the one before. Apart from the two counting methods, the
// calls return 1 for done and 0 for refused. Where a refused call has an output buffer, the test
// also checks that its earlier text is still there. The clipboard keeps its text between calls, so
// the steps of the last test depend on their order.
class ExpressionTextUtilsTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyExpressionTextUtils(); }
    ExpressionTextUtils* t = GetExpressionTextUtils();
};

TEST_F(ExpressionTextUtilsTest, ReplacesEveryOccurrence)
{
    // The literal is split after each \x00F7 because a hex escape takes in all hex digits that
    // follow, here the 2.
    wchar_t text[64] = L"8\x00F7" L"2\x00F7" L"2";
    ASSERT_EQ(t->ReplaceAll(text, L"\x00F7", L"/", text), 1);
    EXPECT_STREQ(text, L"8/2/2");
    wchar_t out[64];
    ASSERT_EQ(t->ReplaceAll(L"1+2", L"x", L"y", out), 1);
    EXPECT_STREQ(out, L"1+2");
    ASSERT_EQ(t->ReplaceAll(L"3\x00B2+2\x00B2", L"\x00B2", L"^(2)", out), 1);
    EXPECT_STREQ(out, L"3^(2)+2^(2)");
    ASSERT_EQ(t->ReplaceAll(L"XX", L"X", L"(X)", out), 1);  // a replacement holding the search text ends
    EXPECT_STREQ(out, L"(X)(X)");
    wcscpy(out, L"keep");
    EXPECT_EQ(t->ReplaceAll(L"abc", L"", L"y", out), 0);
    // Growing 300 characters to 600 cannot fit the 64 of out, and the call is given no size, so it
    // must refuse before writing.
    std::wstring big(300, L'X');
    EXPECT_EQ(t->ReplaceAll(big.c_str(), L"X", L"XY", out), 0);
    EXPECT_STREQ(out, L"keep");
}

TEST_F(ExpressionTextUtilsTest, CountsAndClosesParentheses)
{
    EXPECT_EQ(t->CountOpen(L"(2+(3"), 2);
    EXPECT_EQ(t->CountClose(L""), 0);
    EXPECT_EQ(t->CountOpen(nullptr), 0);
    wchar_t open[16] = L"(2+(3";
    ASSERT_EQ(t->CloseParentheses(open), 1);
    EXPECT_STREQ(open, L"(2+(3))");
    wchar_t closed[16] = L"2+3)";
    ASSERT_EQ(t->CloseParentheses(closed), 1);
    EXPECT_STREQ(closed, L"2+3)");
    EXPECT_EQ(t->CloseParentheses(nullptr), 0);
}

TEST_F(ExpressionTextUtilsTest, TransfersTextsThroughTheClipboard)
{
    std::wstring line(200, L'7');
    ASSERT_EQ(t->CopyToClipboard(line.c_str(), nullptr), 1);
    std::wstring read;
    ASSERT_EQ(ReadClipboardText(&read), 1);
    EXPECT_EQ(read, line);

    wchar_t pasted[ExpressionTextUtils::kPasteLength + 1] = L"kept";
    EXPECT_EQ(t->PasteFromClipboard(pasted), 0) << "longer than 32 characters: refused, not cut";
    EXPECT_STREQ(pasted, L"kept");
    ASSERT_EQ(ReadClipboardText(&read), 1);
    EXPECT_EQ(read, line);  // pasting leaves the clipboard as it was
    // The clipboard gets 2 + 32 + 2 = 36 characters, but 32 remain after trimming, which is
    // exactly the limit.
    ASSERT_EQ(t->CopyToClipboard((L"\t " + line.substr(0, 32) + L"\r\n").c_str(), nullptr), 1);
    ASSERT_EQ(t->PasteFromClipboard(pasted), 1);
    EXPECT_EQ(std::wstring(pasted), line.substr(0, 32)) << "blanks around the text do not count";

    ASSERT_EQ(t->CopyToClipboard(L"", nullptr), 1);
    ASSERT_EQ(t->PasteFromClipboard(pasted), 1);
    EXPECT_STREQ(pasted, L"0");
    EXPECT_EQ(t->PasteFromClipboard(nullptr), 0);
    EXPECT_EQ(t->CopyToClipboard(nullptr, nullptr), 0);
}

}  // namespace
