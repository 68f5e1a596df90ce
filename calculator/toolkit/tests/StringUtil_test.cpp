// Tests of the null-safe string toolbox.
#include "CalculatorStrings.h"
#include "StringUtil.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>

namespace {

// Pins down what StringUtil returns and writes for good, null and out-of-range arguments. Each
// test fetches the instance anew and TearDown destroys it, so a module set in one test is not
// there in the next. Apart from the resource loader, the calls that write text take no buffer
// length, so every buffer here is sized by the caller for the longest result.
class StringUtilTest : public ::testing::Test {
protected:
    StringUtil* s = GetStringUtil();
    void TearDown() override { DestroyStringUtil(); }
};

TEST_F(StringUtilTest, NullArgumentsFailWithoutWriting)
{
    // The text stands as a marker: a failed call must leave the destination alone and not empty
    // it.
    wchar_t dst[8] = L"keep";
    EXPECT_EQ(s->Copy(dst, nullptr), 0);
    EXPECT_EQ(s->Copy(nullptr, L"x"), 0);
    EXPECT_EQ(s->Append(dst, nullptr), 0);
    EXPECT_EQ(s->Clear(nullptr), 0);
    EXPECT_STREQ(dst, L"keep");
    // For null the comparisons return -1, which is also a possible answer for "less", so the
    // result alone does not tell the two apart. The same holds for TextToInt and the text "-1".
    EXPECT_EQ(s->Compare(L"a", nullptr), -1);
    EXPECT_EQ(s->CompareNoCase(nullptr, L"a"), -1);
    EXPECT_EQ(s->Length(nullptr), 0);
    EXPECT_EQ(s->IsEmpty(nullptr), 1);
    EXPECT_EQ(s->IsEmpty(L""), 1);
    EXPECT_EQ(s->IsEmpty(L"a"), 0);
    EXPECT_EQ(s->LastChar(L""), 0);
    EXPECT_EQ(s->LastChar(L"ab"), L'b');
    EXPECT_EQ(s->FirstChar(nullptr), 0);
    EXPECT_EQ(s->Find(nullptr, L"a"), -1);
    EXPECT_EQ(s->TextToInt(nullptr), -1);
    EXPECT_EQ(s->TextToDouble(nullptr), -1.0);
    EXPECT_EQ(s->DoubleToText(nullptr, 1, 12), 0);
    EXPECT_EQ(s->DoubleToText(dst, 1, -1), 0);
    EXPECT_EQ(s->Tokenize(dst, nullptr), nullptr);
    EXPECT_EQ(s->Duplicate(nullptr), nullptr);
    EXPECT_EQ(s->Format(nullptr, L"%d", 1), 0);
    EXPECT_EQ(s->IntToText(nullptr, 5), 0);
    // FreeString accepts both a null address and the address of a null pointer, and returns 0 for
    // either.
    wchar_t* none = nullptr;
    EXPECT_EQ(s->FreeString(&none), 0);
    EXPECT_EQ(s->FreeString(nullptr), 0);
    // These three return nothing; the check is that they come back at all.
    s->Insert(nullptr, L"a", 0);
    s->Remove(0, 1, nullptr);
    s->Trim(nullptr);
}

TEST_F(StringUtilTest, CopiesAppendsAndCompares)
{
    wchar_t dst[32];
    ASSERT_EQ(s->Copy(dst, L"abc"), 1);
    ASSERT_EQ(s->Append(dst, L"def"), 1);
    EXPECT_STREQ(dst, L"abcdef");
    EXPECT_EQ(s->Length(dst), 6);
    // Only the sign of the order is promised, not a particular value.
    EXPECT_LT(s->Compare(L"abc", L"abd"), 0);
    EXPECT_EQ(s->CompareNoCase(L"ABC", L"abc"), 0);
    EXPECT_NE(s->Compare(L"ABC", L"abc"), 0);
    ASSERT_EQ(s->Clear(dst), 1);
    EXPECT_STREQ(dst, L"");
}

TEST_F(StringUtilTest, FindsFromAPosition)
{
    EXPECT_EQ(s->Find(L"abcabc", L"c"), 2);
    // The result counts from the start of the text and not from the given position: searching from
    // 3 finds the c at 5. Position 6 is the end of the text and 7 lies beyond it; both give -1.
    EXPECT_EQ(s->FindFrom(L"abcabc", L"c", 3), 5);
    EXPECT_EQ(s->FindFrom(L"abcabc", L"c", 7), -1);
    EXPECT_EQ(s->FindFrom(L"abcabc", L"c", 6), -1);
    EXPECT_EQ(s->FindFrom(L"abcabc", L"c", -1), -1);
    EXPECT_EQ(s->FindNarrow("abcabc", "bc"), 1);
    EXPECT_EQ(s->FindNarrowFrom("abcabc", "bc", 2), 4);
    EXPECT_EQ(s->FindNarrowFrom("abc", "a", 4), -1);
}

TEST_F(StringUtilTest, CutsTexts)
{
    wchar_t dst[32] = L"unchanged";
    // Mid is strict: 4 + 3 is more than the 6 characters there are, so it fails and writes
    // nothing. MidClipped takes what is left, "ef", and fails only when the start itself is out of
    // range.
    EXPECT_EQ(s->Mid(dst, L"abcdef", 4, 3), 0);
    EXPECT_STREQ(dst, L"unchanged");
    EXPECT_EQ(s->MidClipped(dst, L"abcdef", 4, 3), 1);
    EXPECT_STREQ(dst, L"ef");
    EXPECT_EQ(s->MidClipped(dst, L"abcdef", 7, 1), 0);
    EXPECT_EQ(s->Mid(dst, L"abcdef", -1, 2), 0);
    EXPECT_EQ(s->MidToEnd(dst, L"abcdef", 2), 1);
    EXPECT_STREQ(dst, L"cdef");
    EXPECT_EQ(s->MidToEnd(dst, L"abcdef", -1), 0);

    // Source and destination may be the same buffer, so the overlapping characters have to survive
    // the copy.
    wchar_t same[16] = L"abcdef";
    ASSERT_EQ(s->Mid(same, same, 2, 3), 1);
    EXPECT_STREQ(same, L"cde");

    // Left and Right clip a count that is too large to the whole text, and a count of 0 gives an
    // empty text and still succeeds.
    EXPECT_EQ(s->Left(dst, L"abc", 5), 1);
    EXPECT_STREQ(dst, L"abc");
    EXPECT_EQ(s->Right(dst, L"abc", 5), 1);
    EXPECT_STREQ(dst, L"abc");
    EXPECT_EQ(s->Right(dst, L"abc", 0), 1);
    EXPECT_STREQ(dst, L"");
    EXPECT_EQ(s->Left(dst, L"abc", 2), 1);
    EXPECT_STREQ(dst, L"ab");
    EXPECT_EQ(s->Right(dst, L"abc", 2), 1);
    EXPECT_STREQ(dst, L"bc");
}

TEST_F(StringUtilTest, InsertsRemovesAndTrimsInPlace)
{
    wchar_t text[32] = L"1.5e-005";
    // Remove takes start, count, text, while Insert takes the text first and the position last.
    // Here one character at index 1, the point, goes.
    s->Remove(1, 1, text);
    EXPECT_STREQ(text, L"15e-005");
    wchar_t abc[8] = L"abc";
    // A start beyond the end changes nothing; a count that is too large removes up to the end.
    s->Remove(9, 1, abc);
    EXPECT_STREQ(abc, L"abc");
    s->Remove(1, 10, abc);
    EXPECT_STREQ(abc, L"a");

    wchar_t bc[8] = L"bc";
    s->Insert(bc, L"a", 0);
    EXPECT_STREQ(bc, L"abc");
    wchar_t ab[8] = L"ab";
    // A position beyond the end appends.
    s->Insert(ab, L"c", 10);
    EXPECT_STREQ(ab, L"abc");
    wchar_t middle[8] = L"ac";
    s->Insert(middle, L"b", 1);
    EXPECT_STREQ(middle, L"abc");

    // With nothing but blanks the trim has to stop at the start of the buffer.
    wchar_t blanks[8] = L"   ";
    s->TrimRight(blanks);
    EXPECT_STREQ(blanks, L"");
    wchar_t padded[16] = L"  a b  ";
    s->Trim(padded);
    EXPECT_STREQ(padded, L"a b");
}

TEST_F(StringUtilTest, ConvertsNumbers)
{
    struct Case {
        double x;
        const wchar_t* text;
    };
    // Twelve significant digits, no trailing zeros, and exponents with a sign and three digits.
    // 1e15 needs more than twelve digits and becomes "1.e+015" with its point kept. 1e-5 is
    // written out, while 1.23456789012e-5 with its many digits takes an exponent.
    const Case kCases[] = {
        {10, L"10"},        {-2.5, L"-2.5"},   {0, L"0"},    {0.05, L"0.05"},
        {1e15, L"1.e+015"}, {0.000123, L"0.000123"},         {1.23456789012e-5, L"1.23456789012e-005"},
        {123456789012.0, L"123456789012"},     {1e-5, L"0.00001"},
    };
    wchar_t text[64];
    for (const Case& c : kCases) {
        ASSERT_EQ(s->DoubleToText(text, c.x, 12), 1);
        EXPECT_STREQ(text, c.text) << c.x;
    }
    // Leading blanks are skipped and reading stops at the first character that does not belong:
    // -12.5e1 is -125, and a comma ends the number.
    EXPECT_EQ(s->TextToDouble(L"  -12.5e1xyz"), -125.0);
    EXPECT_EQ(s->TextToDouble(L"3,5"), 3.0);
    EXPECT_EQ(s->TextToDouble((std::wstring(200, L'0') + L"1.5").c_str()), 1.5) << "leading zeros of any number";
    EXPECT_EQ(s->TextToDouble((L"1" + std::wstring(300, L'0')).c_str()), 1e300);
    // The words for special values are not numbers here and give 0.
    EXPECT_EQ(s->TextToDouble(L"nan"), 0.0);
    EXPECT_EQ(s->TextToDouble(L"-inf"), 0.0);
    EXPECT_EQ(s->TextToInt(L"42abc"), 42);
    EXPECT_EQ(s->TextToInt(L"-7"), -7);
    // The result is the length written: the sign and four digits make 5.
    EXPECT_EQ(s->IntToText(text, -1234), 5);
    EXPECT_STREQ(text, L"-1234");
    ASSERT_EQ(s->Format(text, L"%s=%d", L"x", 3), 1);
    EXPECT_STREQ(text, L"x=3");
}

TEST_F(StringUtilTest, TokenizesAndConvertsNarrowTexts)
{
    // Tokenize takes a writable array and is called with null to go on in the same text. The two
    // semicolons in a row count as one separator, so no empty token appears.
    wchar_t list[] = L"a,b;;c";
    std::wstring joined;
    for (wchar_t* t = s->Tokenize(list, L",;"); t; t = s->Tokenize(nullptr, L",;"))
        joined += std::wstring(t) + L"|";
    EXPECT_EQ(joined, L"a|b|c|");

    char narrow[32];
    ASSERT_EQ(s->WideToNarrow(narrow, L"calc 1.5"), 1);
    EXPECT_STREQ(narrow, "calc 1.5");
    wchar_t wide[32] = L"x=";
    // AppendFromNarrow keeps the "x=" that is there, while NarrowToWide replaces the whole text.
    ASSERT_EQ(s->AppendFromNarrow(wide, "42"), 1);
    EXPECT_STREQ(wide, L"x=42");
    ASSERT_EQ(s->NarrowToWide(wide, "abc"), 1);
    EXPECT_STREQ(wide, L"abc");
    EXPECT_EQ(s->CopyNarrow(narrow, "ab"), 1);
    EXPECT_EQ(s->AppendNarrow(narrow, "cd"), 1);
    EXPECT_STREQ(narrow, "abcd");
    EXPECT_EQ(s->LengthNarrow(narrow), 4);
    EXPECT_EQ(s->CompareNarrow("a", nullptr), -1);
}

TEST_F(StringUtilTest, DuplicatesAndFreesHeapTexts)
{
    wchar_t* copy = s->Duplicate(L"abc");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, L"abc");
    // The copy belongs to the caller. FreeString takes the address of the pointer so that it can
    // also set it to null.
    EXPECT_EQ(s->FreeString(&copy), 1);
    EXPECT_EQ(copy, nullptr);
}

TEST_F(StringUtilTest, LoadsStringResources)
{
    wchar_t text[64] = L"keep";
    // Without a module there is nothing to load from, so both loaders fail until SetInstance
    // succeeds; a null module is refused.
    EXPECT_EQ(s->LoadResString(text, IDS_SYNTAX_ERROR, 64), 0);
    EXPECT_EQ(s->LoadResStringCopy(IDS_SYNTAX_ERROR), nullptr);
    EXPECT_EQ(s->SetInstance(nullptr), 0);
    ASSERT_EQ(s->SetInstance(GetModuleHandleW(nullptr)), 1);

    EXPECT_EQ(s->LoadResString(text, IDS_SYNTAX_ERROR, 64), 12);
    EXPECT_STREQ(text, L"Syntax Error");
    // The size includes the terminator, so 7 leaves room for the 6 characters of "Syntax".
    EXPECT_EQ(s->LoadResString(text, IDS_SYNTAX_ERROR, 7), 6);
    EXPECT_STREQ(text, L"Syntax");
    EXPECT_EQ(s->LoadResString(text, IDS_SYNTAX_ERROR, 0), 0);
    EXPECT_EQ(s->LoadResString(text, 9999, 64), 0);

    // The German text of a string has the same id plus 7000.
    wchar_t* german = s->LoadResStringCopy(IDS_SYNTAX_ERROR + 7000);
    ASSERT_NE(german, nullptr);
    EXPECT_STREQ(german, L"Syntaxfehler");
    s->FreeString(&german);
    // With a module set, an unknown id gives an empty heap text and not null, so it has to be
    // freed like any other.
    wchar_t* missing = s->LoadResStringCopy(9999);
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing, L"");
    s->FreeString(&missing);
    EXPECT_EQ(s->LoadResStringCopyFrom(IDS_SYNTAX_ERROR, nullptr), nullptr);
}

}  // namespace
