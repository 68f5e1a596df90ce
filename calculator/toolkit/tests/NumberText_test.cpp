// Tests of the general number form and of locale-free decimal reading; expected texts follow
// Python's correctly rounded "%.*e" digits.
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>

namespace {

TEST(NumberTextTest, WritesTheGeneralForm)
{
    struct Case {
        double x;
        int digits;
        const char* text;
    };
    const Case kCases[] = {
        {10, 12, "10."},           {0, 12, "0."},
        {0.5, 15, "0.5"},          {123456789012.0, 12, "123456789012"},
        {1e15, 12, "1.e+015"},     {1.5e-5, 15, "1.5e-005"},
        {2.0 / 3, 15, "0.666666666666667"}, {0.1, 15, "0.1"},
        {123.456, 4, "123.5"},     {99999.5, 5, "1.e+005"},
        {1e23, 15, "1.e+023"},     {1e-300, 15, "1.e-300"},
        {-2.5, 15, "-2.5"},        {-0.001, 14, "-1.e-003"},
        {1234567.891, 15, "1234567.891"}, {HUGE_VAL, 15, "inf"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(GeneralForm(c.x, c.digits), c.text) << c.x << " with " << c.digits;
}

TEST(NumberTextTest, ReadsDecimalsWithAPointWhateverTheLocale)
{
    struct Case {
        const char* text;
        double value;
        size_t read;
    };
    const Case kCases[] = {
        {"2.5", 2.5, 3},    {"-0.125x", -0.125, 6}, {"+7", 7, 2},   {"1e3", 1000, 3},
        {"1e", 1, 1},       {"1e-", 1, 1},          {".5", 0.5, 2}, {"1,5", 1, 1},
        {"", 0, 0},         {"abc", 0, 0},          {"-", 0, 0},    {"1e999", HUGE_VAL, 5},
        {"1e-999", 0, 6},   {"--1", 0, 0},          {"nan", 0, 0},  {"inf", 0, 0},
        {"-infinity", 0, 0}, {"0x10", 0, 1},        {"-.5", -0.5, 3}, {"+.e1", 0, 0},
    };
    for (const Case& c : kCases) {
        double value = -99;
        EXPECT_EQ(ParseDecimal(c.text, c.text + std::strlen(c.text), &value), c.read) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

}  // namespace

// A number kept to fewer digits is rounded, half up at the first digit dropped, and a carry past the first
// digit keeps the count of digits (moving the exponent when there is one).
TEST(NumberTextTest, RoundsToTheDigitsKept)
{
    const struct {
        const wchar_t* text;
        int digits;
        const wchar_t* rounded;
    } kCases[] = {
        {L"2.99923265596e+012", 11, L"2.9992326560e+012"},
        {L"9.99999999999495e-003", 5, L"1.0000e-002"},
        {L"-9.9996e+099", 4, L"-1.000e+100"},
        {L"9.96e-1", 2, L"1.0e+0"},
        {L"9.6e-001", 1, L"1.e+000"},
        {L"0.666666666666667", 13, L"0.666666666667"},
        {L"0.333333333333333", 13, L"0.333333333333"},
        {L"99.96", 3, L"100."},
        {L"999.6", 3, L"1000."},
        {L"-0.0449", 3, L"-0.04"},
        {L"-0.0451", 3, L"-0.05"},
        {L"12.345", 5, L"12.345"},
        {L"12.3", 8, L"12.3"},
        {L"1234", 2, L"1200"},  // whole digits dropped keep their place
        {L"9999999999.99", 9, L"10000000000."},
        {L"-12345e+003", 3, L"-12300e+003"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(RoundedDigits(c.text, c.digits), c.rounded) << std::string(c.text, c.text + std::wcslen(c.text)) << " to " << c.digits;
}

// A text is a number only when it is one as a whole: "1,25" was read as 1 and "1.250,5" as 1.25.
TEST(NumberTextTest, ReadsWholeDecimalsOnly)
{
    const struct {
        const wchar_t* text;
        bool number;
        double value;
    } kCases[] = {
        {L"1.25", true, 1.25},     {L" 0.5\t", true, 0.5}, {L"-3e5", true, -3e5}, {L"1e400", true, HUGE_VAL},
        {L"1,25", false, 0},       {L"1.250,5", false, 0},  {L"12abc", false, 0},  {L"", false, 0},
        {L"   ", false, 0},        {L"nan", false, 0},      {L"0x10", false, 0},   {L"1.2.3", false, 0},
        {L"1 2", false, 0},        {L"\x00bd", false, 0},
    };
    for (const auto& c : kCases) {
        double value = -7;
        EXPECT_EQ(ReadWholeDecimal(c.text, &value), c.number) << std::string(c.text, c.text + std::wcslen(c.text));
        EXPECT_EQ(value, c.number ? c.value : -7) << std::string(c.text, c.text + std::wcslen(c.text));
    }
}
