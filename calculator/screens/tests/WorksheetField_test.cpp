// How worksheet rows draw their values, and which value texts are numbers.
#include "WorksheetField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>

namespace {

// Checks both directions of a worksheet row: the text drawn for a value under each display type,
// and the reading of a value text as a number. Tables of cases go through DrawnFieldText and
// ParseFieldNumber, while ParseFieldInteger gets a few single checks. Drawn texts are compared
// character by character, except in the last test, which reads them back and compares sizes.
struct DrawCase {
    const char* what;
    const wchar_t* value;
    int type;
    const wchar_t* drawn;
};

// A percent value gets at most 11 characters before its sign: 123456789012345 becomes 1.2346e+014,
// and a minus costs one decimal, as in -1.569e-006. A plain text of 15 characters keeps its first
// 12 and gains three dots, while 14 characters stay whole. Integer and money leave a text with an
// exponent alone, since cutting 1.5e+015 at its point would leave 1.
const DrawCase kDrawCases[] = {
    {"integer cut at the point", L"1234.5", kFieldInteger, L"1234"},
    {"integer with an exponent unchanged", L"1.5e+015", kFieldInteger, L"1.5e+015"},
    {"money without decimals", L"12", kFieldMoney, L"12.00"},
    {"money ending in a point", L"12.", kFieldMoney, L"12.00"},
    {"money with one decimal", L"12.3", kFieldMoney, L"12.30"},
    {"money rounded to cents", L"12.3456", kFieldMoney, L"12.35"},
    {"money rounded down", L"12.3449", kFieldMoney, L"12.34"},
    {"money rounded into a new whole digit", L"99.999", kFieldMoney, L"100.00"},
    {"negative money", L"-1199.10105245", kFieldMoney, L"-1199.10"},
    {"money with an exponent unchanged", L"1.2e-007", kFieldMoney, L"1.2e-007"},
    {"percent", L"8.25", kFieldPercent, L"8.25%"},
    {"percent of a point-ended number", L"8.", kFieldPercent, L"8%"},
    {"percent of 15 digits: rounded with an exponent into 11 characters", L"123456789012345", kFieldPercent, L"1.2346e+014%"},
    {"percent keeps its exponent: a tiny rate", L"1.56884105718e-006", kFieldPercent, L"1.5688e-006%"},
    {"percent keeps its exponent: a tiny change", L"1.00000000003e-005", kFieldPercent, L"1.0000e-005%"},
    {"negative percent keeps its exponent", L"-1.56884105718e-006", kFieldPercent, L"-1.569e-006%"},
    {"percent rounded into the next power", L"9.99999999999e-003", kFieldPercent, L"1.0000e-002%"},
    {"percent without an exponent rounded", L"12.3456789016", kFieldPercent, L"12.34567890%"},
    {"percent with a short exponent text stays", L"1.5e+015", kFieldPercent, L"1.5e+015%"},
    {"percent of 11 characters with an exponent stays", L"1.2345e-300", kFieldPercent, L"1.2345e-300%"},
    {"percent of zero", L"0", kFieldPercent, L"0%"},
    {"plain of 15 characters is shortened", L"123456789012345", kFieldPlain, L"123456789012..."},
    {"plain of 14 characters stays", L"12345678901234", kFieldPlain, L"12345678901234"},
    {"empty", L"", kFieldPlain, L""},
};

TEST(WorksheetField, DrawnTextFollowsTheDisplayType)
{
    for (const DrawCase& c : kDrawCases) EXPECT_EQ(c.drawn, DrawnFieldText(c.value, c.type)) << c.what;
}

struct ParseCase {
    const wchar_t* text;
    bool number;
    // Compared only when number is true; for refused texts the 0 is a filler.
    double value;
};

TEST(WorksheetField, OnlyFiniteDecimalNumbersAreNumbers)
{
    // The whole text must be a number, so 12abc fails despite its start, and 1e999 fails because
    // it overflows a double.
    const ParseCase cases[] = {
        {L"12", true, 12},         {L"-0.5", true, -0.5},   {L"0.4167", true, 0.4167}, {L"1.5e+015", true, 1.5e15},
        {L"12.", true, 12},        {L".5", true, 0.5},      {L"", false, 0},           {L"syntax error", false, 0},
        {L"infinity", false, 0},   {L"-infinity", false, 0}, {L"nan", false, 0},       {L"12abc", false, 0},
        {L"1e999", false, 0},      {L"-", false, 0},
    };
    for (const ParseCase& c : cases) {
        // No case expects -7, so a call that reports success without storing a value is noticed.
        double value = -7;
        EXPECT_EQ(c.number, ParseFieldNumber(c.text, &value) == 1) << std::string(c.text, c.text + wcslen(c.text));
        if (c.number) {
            EXPECT_EQ(c.value, value);
        }
    }
}

TEST(WorksheetField, WholeNumbersBeyondThirtyTwoBitsAreNone)
{
    int n = 0;
    // Cut to 16 bits, 70000 would come out as 4464.
    EXPECT_TRUE(ParseFieldInteger(L"70000", &n));
    EXPECT_EQ(70000, n) << "no 16-bit cut: the model decides";
    // The fraction is dropped toward zero; rounding down would give -13.
    EXPECT_TRUE(ParseFieldInteger(L"-12.9", &n));
    EXPECT_EQ(-12, n);
    // A valid number, but above 2147483647, the largest value an int holds here.
    EXPECT_FALSE(ParseFieldInteger(L"3e10", &n));
    EXPECT_FALSE(ParseFieldInteger(L"letters", &n));
}

// A percent row too long for its 11 characters is rounded to a number of the same size: a change of
// 9999999999.99 % was drawn 1000000000% and 99999999999.9 % 10000000000% (the carry into a new whole digit
// dropped a digit before the point). Expected: the value to the digits drawn.
TEST(WorksheetField, PercentRowsRoundedIntoANewWholeDigitKeepTheirSize)
{
    // These values round up to a power of ten with one digit more: 9999999999.99 becomes
    // 10000000000, which just fits 11 characters, while 99999999999.9 would need twelve digits.
    const struct {
        const char* what;
        const wchar_t* value;
    } kCases[] = {
        {"ten digits and two decimals", L"9999999999.99"},
        {"ten digits and one decimal", L"9999999999.9"},
        {"eleven digits and one decimal", L"99999999999.9"},
        {"negative", L"-9999999999.99"},
        {"twelve digits", L"999999999999"},
    };
    for (const auto& c : kCases) {
        const std::wstring drawn = DrawnFieldText(c.value, kFieldPercent);
        const double value = std::wcstod(c.value, nullptr);
        // Reading stops at the percent sign, so it need not be removed. The tolerance is relative
        // and uses the absolute value, as a negative one would fail the negative case. It admits
        // rounding, 0.01 in the first case, but not a lost digit, which would be off by nine
        // tenths.
        EXPECT_NEAR(std::wcstod(drawn.c_str(), nullptr), value, 1e-4 * std::fabs(value))
            << c.what << ": " << std::string(drawn.begin(), drawn.end());
    }
}

} // namespace
