// Exact decimals: reading literals, shortest digits of doubles, exact sums, quotients, rounding and the nearest
// double.
#include "ExactDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// "-123e-4" and the like: the sign, the digits and the power of the last digit.
std::string Written(const ExactDecimal& value)
{
    // Zero carries no digits and is written "0". A case that expects "0e0" therefore also checks
    // that zero has no sign and a power of 0.
    return (value.negative ? "-" : "") + (value.digits.empty() ? "0" : value.digits) + "e" +
           std::to_string(value.power);
}

ExactDecimal Read(const char* text)
{
    // A refused literal marks the test failed but does not stop it, because gtest's ASSERT macros
    // need a function that returns void.
    ExactDecimal value;
    EXPECT_TRUE(ReadExactDecimal(text, text + std::strlen(text), &value)) << text;
    return value;
}

TEST(ExactDecimalTest, ReadsLiteralsAndRefusesWhatIsNone)
{
    // Trailing zeros move into the power, so "300" becomes 3e2 and "-0.0012500" becomes -125e-5,
    // and the same value has one written form. The exponent limit lies between "1e1000", which is
    // read, and "1e1001", which is refused.
    const struct {
        const char* text;
        const char* written;  // null when refused
    } kCases[] = {
        {"0.30", "3e-1"}, {"300", "3e2"}, {"-0.0012500", "-125e-5"}, {"1.5e3", "15e2"}, {"1e-5", "1e-5"},
        {"12.5e+2", "125e1"}, {".5", "5e-1"}, {"5.", "5e0"}, {"0", "0e0"}, {"-0.000", "0e0"},
        {"1.2345678901234567", "12345678901234567e-16"}, {"1e1000", "1e1000"},
        {"", nullptr}, {".", nullptr}, {"1e", nullptr}, {"1e-", nullptr}, {"1.2.3", nullptr}, {"1e1001", nullptr},
        {"1x", nullptr}, {"e5", nullptr},
    };
    for (const auto& c : kCases) {
        ExactDecimal value;
        // The end pointer is the end of the text, and the literal must reach it: "1x" is refused
        // instead of being read as 1.
        const bool read = ReadExactDecimal(c.text, c.text + std::strlen(c.text), &value);
        EXPECT_EQ(read, c.written != nullptr) << c.text;
        // The second condition keeps a null pointer out of the string comparison when a text is
        // read that should have been refused.
        if (read && c.written) {
            EXPECT_EQ(Written(value), c.written) << c.text;
        }
    }
}

// Expected: Python's repr of the double (its shortest digits) and Python's decimal for the sums.
TEST(ExactDecimalTest, SumsAreExactAndRoundOnceToTheNearestDouble)
{
    // The addition here is done in doubles, so the shortest digits are those of
    // 0.30000000000000004 and not of 0.3.
    EXPECT_EQ(Written(ExactFromDouble(0.1 + 0.2)), "30000000000000004e-17");
    EXPECT_EQ(Written(ExactFromDouble(-1e-300)), "-1e-300");
    EXPECT_EQ(Written(ExactFromDouble(0)), "0e0");
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and the tie goes to the even one,
    // ...992. Adding 1e-30 moves it past the half, so the result must be ...994; a sum that
    // dropped the small operand early would miss this. The 1e308 rows leave the double range only
    // in the conversion, while the decimal sum stays finite.
    const struct {
        const char* a;
        const char* b;
        std::string sum;
        double value;
    } kCases[] = {
        {"0.3", "-0.1", "2e-1", 0.2},
        {"1.1", "2.2", "33e-1", 3.3},
        {"6.6", "-6.6", "0e0", 0},
        {"999.999", "0.001", "1e3", 1000},
        {"-1", "0.999999999999999", "-1e-15", -1e-15},
        {"1e300", "1e-300", "1" + std::string(599, '0') + "1e-300", 1e300},
        {"1e308", "1e308", "2e308", HUGE_VAL},
        {"-1e308", "-1e308", "-2e308", -HUGE_VAL},
        {"1e-320", "-2e-320", "-1e-320", -1e-320},
        {"9007199254740993", "0", "9007199254740993e0", 9007199254740992.0},
        {"9007199254740993", "1e-30", "9007199254740993000000000000000000000000000001e-30", 9007199254740994.0},
    };
    for (const auto& c : kCases) {
        const ExactDecimal sum = ExactSum(Read(c.a), Read(c.b));
        EXPECT_EQ(Written(sum), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(ExactToDouble(sum), c.value) << c.a << " + " << c.b;
        EXPECT_EQ(Written(ExactSum(Read(c.b), Read(c.a))), c.sum) << c.b << " + " << c.a;
        // -((-a) + (-b)) must equal a + b. In the row that cancels to zero this also checks that
        // negating zero gives it no sign.
        EXPECT_EQ(Written(ExactNegated(ExactSum(ExactNegated(Read(c.a)), ExactNegated(Read(c.b))))), c.sum) << c.a;
    }
}

TEST(ExactDecimalTest, MultipliesByWholeNumbers)
{
    // The last row needs more than 64 bits: 99999999999999999 x 2147483647 has 27 digits, and all
    // of them must be kept.
    const struct {
        const char* value;
        int factor;
        const char* product;
    } kCases[] = {
        {"-100.0001", 12, "-12000012e-4"}, {"0.5", 2, "1e0"}, {"9.99", 32767, "32734233e-2"}, {"7", 0, "0e0"},
        {"99999999999999999", 2147483647, "214748364699999997852516353e0"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Written(ExactTimes(Read(c.value), c.factor)), c.product) << c.value << " x " << c.factor;
}

// Quotients cut to the digits asked for, whatever the lengths of dividend and divisor. Expected: Python's decimal
// with ROUND_DOWN.
TEST(ExactDecimalTest, DividesToTheDigitsAskedFor)
{
    // The count is of significant digits, not of decimals, and the cut goes toward zero: -2/3 to 4
    // digits is -6666e-4, not -6667e-4. 100200300/100100 is 1001.00199..., which cut to 6 digits
    // is 1001.00 and is then stored as 1001e0.
    const struct {
        const char* a;
        const char* b;
        int digits;
        const char* quotient;
    } kCases[] = {
        {"1", "3", 5, "33333e-5"},
        {"-2", "3", 4, "-6666e-4"},
        {"10", "4", 20, "25e-1"},
        {"1", "-8", 3, "-125e-3"},
        {"0", "7", 5, "0e0"},
        {"123456789012345678901234567890", "0.0003", 8, "41152263e25"},
        {"3.14159265358979323846264338327950", "180", 12, "174532925199e-13"},
        {"1e-300", "7e300", 3, "142e-603"},
        {"100200300", "100100", 6, "1001e0"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Written(ExactDivided(Read(c.a), Read(c.b), c.digits)), c.quotient) << c.a << " / " << c.b;
}

TEST(ExactDecimalTest, RoundsHalfToEvenOrCuts)
{
    // 0.125 and 0.135 are both exact ties: 12 is even and stays, 13 is odd and goes to 14. 0.1251
    // lies above the half and goes up. In 9.995 the carry runs through every digit, 999 to 1000,
    // and leaves 1e1.
    const struct {
        const char* value;
        int digits;
        const char* rounded;
    } kCases[] = {
        {"0.125", 2, "12e-2"}, {"0.135", 2, "14e-2"}, {"0.1251", 2, "13e-2"}, {"-0.125", 2, "-12e-2"},
        {"-0.135", 2, "-14e-2"}, {"9.995", 3, "1e1"}, {"123", 5, "123e0"},
        {"1234567890123456789", 15, "123456789012346e4"},
        {"100000000000000050", 15, "1e17"}, {"1000000000000015", 15, "100000000000002e1"},
        {"1000000000000025", 15, "100000000000002e1"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Written(ExactRounded(Read(c.value), c.digits)), c.rounded) << c.value << " to " << c.digits;
    // The same 9.995 that rounds up to 1e1 is cut to 999e-2, and -0.199 goes toward zero to
    // -19e-2.
    const struct {
        const char* value;
        int digits;
        const char* cut;
    } kCuts[] = {{"0.125", 2, "12e-2"}, {"-0.199", 2, "-19e-2"}, {"9.995", 3, "999e-2"}, {"1200001", 2, "12e5"},
                 {"123", 5, "123e0"}};
    for (const auto& c : kCuts)
        EXPECT_EQ(Written(ExactCut(Read(c.value), c.digits)), c.cut) << c.value << " cut to " << c.digits;
}

// Literals of at most a length: plain where they fit, else digits with an exponent rounded half to even to
// what fits; each reads back as the same decimal where nothing was rounded.
TEST(ExactDecimalTest, WritesLiteralsThatFit)
{
    // 1e-20 takes 22 characters written plainly and stays plain, while 1e-40 would take 42 and
    // gets an exponent. The digits before an exponent are a whole number, so 1.5e40 becomes 15e39
    // without a point.
    const struct {
        const char* value;
        size_t length;
        const char* text;
    } kCases[] = {
        {"0", 32, "0"},
        {"5", 32, "5"},
        {"-0.1234567", 32, "-0.1234567"},
        {"100000000000000000001", 32, "100000000000000000001"},
        {"1e-20", 32, "0.00000000000000000001"},
        {"1e-40", 32, "1e-40"},
        {"1.5e40", 32, "15e39"},
        {"123456789012345678901234567890.12345", 32, "12345678901234567890123456789e1"},
        {"1234567890123456789012345678901234.5e-10", 32, "1234567890123456789012345679e-4"},
        {"-2.5e300", 24, "-25e299"},
        {"1e300", 24, "1e300"},
    };
    for (const auto& c : kCases) {
        const std::string text = ExactToText(Read(c.value), c.length);
        EXPECT_EQ(text, c.text) << c.value;
        // The length covers the sign, the point and the exponent as well as the digits.
        EXPECT_LE(text.size(), c.length) << c.value;
    }
    // 1e300 + 1e-300 has 601 digits: rounded to those that fit, it is 1e300.
    EXPECT_EQ(ExactToText(ExactSum(Read("1e300"), Read("1e-300")), 32), "1e300");
    // The plain text takes 29 characters, so nothing is rounded and all 23 digits must come back.
    EXPECT_EQ(Written(Read(ExactToText(Read("-0.00012345678901234567890123"), 32).c_str())),
              "-12345678901234567890123e-26");
}

}  // namespace
