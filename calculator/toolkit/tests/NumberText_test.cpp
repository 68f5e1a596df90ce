// Tests of the general number form and of locale-free decimal reading; expected texts follow
// Python's correctly rounded "%.*e" digits.
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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
