// Table-driven tests of the evaluator; expected values come from Python's math module or exact arithmetic.
#include "ExpressionEngine.h"

#include "DecimalReference.h"
#include "NumberText.h"
#include "StringUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

namespace {

// One row for the table test: the text, the angle mode to set before it (0 degrees, 1 radians, 2
// grads), the value to compare within a tolerance and the text to compare exactly.
struct Case {
    const wchar_t* text;
    int angleMode;
    double value;
    const wchar_t* result;  // null when only the value is checked
};

// Destroying the engine after each test lets the next one start with a new engine, in degrees and
// base 10. Tests that change the angle mode or the base rely on this and do not set them back.
class ExpressionEngineTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyExpressionEngine(); }

    // Returns the result text and stores the value where the caller asks for it. The text goes to
    // the engine unchanged, so a null pointer can be tested too.
    std::wstring Eval(const wchar_t* text, double* value = nullptr)
    {
        wchar_t result[ExpressionEngine::kResultSize] = {};
        double v = GetExpressionEngine()->Evaluate(text, result);
        if (value)
            *value = v;
        return result;
    }
};

// A sign binds tighter than a power, so -2^2 is 4, and powers group from the left, so 2^3^2 is 8^2
// = 64. The E of a literal comes before both: 2^3E1 is 2^30. A missing last operand counts as 0,
// which makes "5+" 5 and "5*" 0. The spellings atnh and acsh give 0 outside their domain, as in
// atnh(1), whereas atanh(1) is infinity in the error table further down.
const Case kCases[] = {
        {L"2+3*4", 0, 14.0, L"14"},
        {L"-2^2", 0, 4.0, L"4"},
        {L"2^3^2", 0, 64.0, L"64"},
        {L"10+7%4", 0, 13.0, L"13"},
        {L"2^3E1", 0, 1073741824.0, L"1073741824"},
        {L"2E3^2", 0, 4000000.0, L"4000000"},
        {L"--5", 0, 5.0, L"5"},
        {L"8/2/2", 0, 2.0, L"2"},
        {L"2-3-4", 0, -5.0, L"-5"},
        {L"(2+3)*4", 0, 20.0, L"20"},
        {L"2*-3", 0, -6.0, L"-6"},
        {L"1/3", 0, 0.3333333333333333, L"0.333333333333333"},
        {L"5+", 0, 5.0, L"5"},
        {L"5*", 0, 0.0, L"0"},
        {L"()", 0, 0.0, L"0"},
        {L"+5", 0, 5.0, L"5"},
        {L"2e3-1", 0, 1999.0, L"1999"},
        {L"2e-3+1", 0, 1.002, L"1.002"},
        {L"1.5e+2", 0, 150.0, L"150"},
        {L"8" L"\x00F7" L"2" L"\x00D7" L"3", 0, 12.0, L"12"},
        {L"3" L"\x00B2", 0, 9.0, L"9"},
        {L"2" L"\x00B3", 0, 8.0, L"8"},
        {L"4-" L"\x00B9", 0, 0.25, L"0.25"},
        {L"3E2", 0, 300.0, L"300"},
        {L"27r3", 0, 3.0, L"3"},
        {L"5C0", 0, 1.0, L"1"},
        {L"5C2", 0, 10.0, L"10"},
        {L"52C5", 0, 2598960.0, L"2598960"},
        {L"200C2", 0, 19900.0, L"19900"},
        {L"5P2", 0, 20.0, L"20"},
        {L"10P3", 0, 720.0, L"720"},
        {L"5X60", 0, 2.5000000000000004, L"2.5"},
        {L"2Y30", 0, 0.9999999999999999, L"1"},
        {L"3R4", 0, 5.0, L"5"},
        {L"-3<4", 0, 126.86989764584402, L"126.869897645844"},
        {L"1<-1", 0, 315.0, L"315"},
        {L"1<1", 1, 0.7853981633974483, L"0.785398163397448"},
        {L"1<1", 2, 50.0, L"50"},
        {L"12&10", 0, 8.0, L"8"},
        {L"12|3", 0, 15.0, L"15"},
        {L"12x10", 0, 6.0, L"6"},
        {L"0n0", 0, 1.0, L"1"},
        {L"1n0", 0, 0.0, L"0"},
        {L"7.5%2", 0, 1.5, L"1.5"},
        {L"-7%3", 0, -1.0, L"-1"},
        {L"abs(-4.5)", 0, 4.5, L"4.5"},
        {L"sin(30)", 0, 0.49999999999999994, L"0.5"},
        {L"cos(60)", 0, 0.5000000000000001, L"0.5"},
        {L"cos(90)", 0, 0.0, L"0"},
        {L"sin(180)", 0, 0.0, L"0"},
        {L"tan(45)", 0, 0.9999999999999999, L"1"},
        {L"sin(100)", 2, 1.0, L"1"},
        {L"cos(pi)", 1, -1.0, L"-1"},
        {L"asin(0.5)", 0, 30.0, L"30"},
        {L"acos(0)", 0, 90.0, L"90"},
        {L"atan(1)", 2, 50.0, L"50"},
        {L"atan(1)", 1, 0.7853981633974483, L"0.785398163397448"},
        {L"sinh(1)", 0, 1.1752011936438014, L"1.1752011936438"},
        {L"cosh(1)", 0, 1.5430806348152437, L"1.54308063481524"},
        {L"tanh(0.5)", 0, 0.46211715726000974, L"0.46211715726001"},
        {L"atanh(0.5)", 0, 0.5493061443340548, L"0.549306144334055"},
        {L"atnh(0.5)", 0, 0.5493061443340548, L"0.549306144334055"},
        {L"atnh(1)", 0, 0.0, L"0"},
        {L"asnh(2)", 0, 1.4436354751788103, L"1.44363547517881"},
        {L"acsh(2)", 0, 1.3169578969248166, L"1.31695789692482"},
        {L"acsh(0.5)", 0, 0.0, L"0"},
        {L"exp(1)", 0, 2.718281828459045, L"2.71828182845905"},
        {L"ex(2)", 0, 7.3890560989306495, L"7.38905609893065"},
        {L"tenx(3)", 0, 1000.0, L"1000"},
        {L"log2(8)", 0, 3.0, L"3"},
        {L"log(1000)", 0, 3.0, L"3"},
        {L"ln(e)", 0, 1.0, L"1"},
        {L"sqrt(2)", 0, 1.4142135623730951, L"1.4142135623731"},
        {L"sqrd(-3)", 0, 9.0, L"9"},
        {L"cbd(-2)", 0, -8.0, L"-8"},
        {L"crt(-27)", 0, -3.0, L"-3"},
        {L"inv(4)", 0, 0.25, L"0.25"},
        {L"pct(10)", 0, 0.1, L"0.1"},
        {L"50+pct(10)", 0, 55.0, L"55"},
        {L"100+-pct(10)", 0, 90.0, L"90"},  // the negated term is still a percent of the sum
        {L"100--pct(10)", 0, 110.0, L"110"},
        {L"!(3)", 0, 6.0, L"6"},
        {L"!(0)", 0, 1.0, L"1"},
        {L"!(-3)", 0, -6.0, L"-6"},
        {L"!(20)", 0, 2.43290200817664e+18, nullptr},
        {L"sum(100)", 0, 5050.0, L"5050"},
        {L"sum(-10)", 0, -55.0, L"-55"},
        {L"sum(3.7)", 0, 6.0, L"6"},
        {L"dc(12.3045)", 0, 12.5125, L"12.5125"},
        {L"dms(12.5125)", 0, 12.3045, L"12.3045"},
        {L"dms(2.05)", 0, 2.03, L"2.03"},  // 2.9999999999999893 minutes are 3
        {L"dms(10.75)", 0, 10.45, L"10.45"},
        {L"dms(30.15)", 0, 30.09, L"30.09"},
        {L"dms(-1.5)", 0, -1.3, L"-1.3"},  // on the magnitude, the sign put back
        {L"dms(2.9999999999999)", 0, 3.0, L"3"},
        {L"dms(1000000.05)", 0, 1000000.03, L"1000000.03"},
        {L"dc(-1.3)", 0, -1.5, L"-1.5"},
        {L"dc(2.03)", 0, 2.05, L"2.05"},
        {L"dc(30.09)", 0, 30.15, L"30.15"},
        {L"pm(5)", 0, -5.0, L"-5"},
        {L"e", 0, 2.718281828459045, L"2.71828182845905"},
        {L"pi", 0, 3.141592653589793, L"3.14159265358979"},
        {L"2*pi", 0, 6.283185307179586, L"6.28318530717959"},
        {L"0.3-0.1", 0, 0.2, L"0.2"},
        {L"1-0.9", 0, 0.1, L"0.1"},
        {L"1e300-1", 0, 1e300, L"1.e+300"},
        {L"10^15", 0, 1e15, L"1.e+015"},
        {L"0.05", 0, 0.05, L"0.05"},
        {L"0.000123", 0, 0.000123, L"0.000123"},
        {L"1.23456789012e-5", 0, 1.23456789012e-5, L"1.23456789012e-005"},
        {L"2/3", 0, 2.0 / 3, L"0.666666666666667"},
        {L"exp(1)", 0, 2.718281828459045, L"2.71828182845905"},
};

TEST_F(ExpressionEngineTest, EvaluatesTableOfExpressions)
{
    for (const Case& c : kCases) {
        // The engine lives through the whole loop, so each row sets its own mode or it would
        // inherit the one before.
        GetExpressionEngine()->SetAngleMode(c.angleMode);
        double value = 0;
        std::wstring result = Eval(c.text, &value);
        // The tolerance is relative above 1 and a flat 1e-12 below it. For 2598960 it is about
        // 2.6e-6, while a small value such as 0.0000123 is held to few digits here and relies on
        // the text comparison for the rest.
        double tolerance = 1e-12 * (std::fabs(c.value) > 1 ? std::fabs(c.value) : 1);
        EXPECT_NEAR(value, c.value, tolerance) << c.text;
        if (c.result) {
            EXPECT_EQ(result, c.result) << c.text;
        }
    }
}

// One rule for sums and differences: the exact decimal result of the digits each operand carries (a
// literal's as typed, another result's shortest digits), rounded once. So sums that cancel give 0, a + (-b)
// is a - b, and the number subtracted keeps all its digits. Expected: Python's decimal at 60 digits, the
// value the double nearest to it and the text its 15 significant digits.
TEST_F(ExpressionEngineTest, SumsAndDifferencesAreExactOnTheOperandsDigits)
{
    // In doubles 0.1+0.2-0.3 leaves about 5.6e-17, where the decimal digits cancel to 0. The two
    // numbers near 1.2345678901234567 lie closer together than the spacing of doubles there, about
    // 2.2e-16, so their difference of 1e-16 can come only from the typed digits. For 1-cos(1e-7)
    // the operand is a computed result and enters with its shortest digits, 0.999999999999995,
    // which gives 5e-15.
    const struct {
        const wchar_t* text;
        int angleMode;
        double value;
        const wchar_t* result;
    } kCases[] = {
        {L"1.1+2.2+3.3-6.6", 0, 0, L"0"},
        {L"-0.3+0.1+0.2", 0, 0, L"0"},
        {L"0.1+0.2-0.3", 0, 0, L"0"},
        {L"0.3-0.1", 0, 0.2, L"0.2"},
        {L"1.1+2.2", 0, 3.3, L"3.3"},
        {L"54367329300000+-54367329026961.7", 0, 273038.3, L"273038.3"},
        {L"54367329300000-54367329026961.7", 0, 273038.3, L"273038.3"},
        {L"-54367329026961.7+54367329300000", 0, 273038.3, L"273038.3"},
        {L"1-0.999999999999999", 0, 1e-15, L"1.e-015"},
        {L"0.999999999999999-1", 0, -1e-15, L"-1.e-015"},
        {L"3.26515225e-26-3.26515242155102e-26", 0, -1.7155102e-33, L"-1.7155102e-033"},
        {L"1.2345678901234567-1.2345678901234566", 0, 1e-16, L"1.e-016"},
        {L"2999232655960000-2999232655960000*0.999", 0, 2999232655960.0, L"2999232655960"},
        {L"1-cos(1e-7)", 1, 5e-15, L"5.e-015"},
        {L"1.3806505e-23-1e-23", 0, 3.806505e-24, L"3.806505e-024"},
        {L"6.6260693e-34-3.31303465e-34", 0, 3.31303465e-34, L"3.31303465e-034"},
        {L"1.23456789e-12-0", 0, 1.23456789e-12, L"1.23456789e-012"},
        {L"-1e-23-1.3806505e-23", 0, -2.3806505e-23, L"-2.3806505e-023"},
        {L"1.5e-300-1e-300", 0, 5e-301, L"5.e-301"},
        {L"123.456-123.455", 0, 0.001, L"0.001"},
        {L"1e20-1", 0, 1e20, L"1.e+020"},
        {L"1e308+1e308", 0, HUGE_VAL, L"infinity"},
        {L"200+pct(10)-220", 0, 0, L"0"},
        {L"0.1+0.7-0.8", 0, 0, L"0"},
        {L"12345678.123456789+0.000000000000001", 0, 12345678.123456789, L"12345678.1234568"},
    };
    for (const auto& c : kCases) {
        GetExpressionEngine()->SetAngleMode(c.angleMode);
        double value = -7;
        EXPECT_EQ(Eval(c.text, &value), c.result) << c.text;
        // The value is compared without a tolerance, since the rule promises the nearest double
        // and not one close to it. Infinity compares equal to HUGE_VAL as well.
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// Random sums and differences of decimal operands (1 to 17 digits, exponents 0 to 20 apart) against
// their exact sum in 128-bit integers: the value is the double nearest to it, the text its 15 digits.
TEST_F(ExpressionEngineTest, RandomSumsAgreeWithExactDecimals)
{
    // The fixed seed repeats the same cases on every run with the same standard library, so a
    // failure can be reproduced. Adding, removing or reordering a draw in the loop changes all the
    // cases after it.
    std::mt19937 random(55);
    for (int i = 0; i < 3000; ++i) {
        const int exponent = std::uniform_int_distribution<int>(-40, 40)(random);
        const int apart = std::uniform_int_distribution<int>(0, 20)(random);
        const DecimalOperand a = RandomOperand(random, exponent);
        // One more draw decides whether b lies above or below a, so that either operand can be the
        // one with the larger exponent.
        const DecimalOperand b = RandomOperand(random, random() % 2 ? exponent + apart : exponent - apart);
        const bool subtract = random() % 2 == 1;
        // The operands' signs are written here, next to the operator. A negative b that is
        // subtracted gives two minus signs, as in "3--5", which the engine has to read as 3 + 5.
        const std::string text = (a.negative ? "-" : "") + LiteralText(a) + (subtract ? "-" : "+") +
                                 (b.negative ? "-" : "") + LiteralText(b);
        // Subtracting is adding with b's sign turned. For "3--5" b is negative and subtract is
        // true, so the two are equal and b enters the exact sum as positive.
        const std::string exact = ExactSumText(a, DecimalOperand{b.digits, b.exponent, b.negative != subtract});
        // The 15 digits are taken from the exact operands again and not from the nearest double.
        // Rounding twice could move a result near a tie to the other neighbour.
        const std::string shown = ExactSumText(a, DecimalOperand{b.digits, b.exponent, b.negative != subtract}, 15);
        double expected = 0, rounded = 0;
        ParseDecimal(exact.data(), exact.data() + exact.size(), &expected);
        ParseDecimal(shown.data(), shown.data() + shown.size(), &rounded);
        wchar_t expectedText[ExpressionEngine::kResultSize] = {};
        // The rounded value goes through DoubleToText, so the expected text gets the same layout
        // as in the tables above, such as "1.e-015", and the comparison is about digits alone.
        GetStringUtil()->DoubleToText(expectedText, rounded, 15);
        double value = 0;
        // Copying character by character is enough to widen the text, because digits, signs,
        // points and exponents are all ASCII.
        const std::wstring wide(text.begin(), text.end());
        EXPECT_EQ(Eval(wide.c_str(), &value), expectedText) << text << " exact " << exact;
        EXPECT_EQ(value, expected) << text << " exact " << exact;
    }
}

// A function of X evaluated at x: as long as the text typed, whatever digits x has.
TEST_F(ExpressionEngineTest, EvaluatesFunctionsOfX)
{
    // X^14 / X^15 is 1/X, so the expected values are simple reciprocals. The text holds X fifteen
    // times; with the 18 characters of -4.958333333333333 written in each place it would need at
    // least 270, more than the 255 that are known to be accepted. The string must outlive the
    // table, which keeps a pointer into it.
    const std::wstring fourteen = L"X*X*X*X*X*X*X*X*X*X*X*X*X*X/X^15";
    const struct {
        const wchar_t* text;
        double x;
        double value;  // Python
    } kCases[] = {
        {fourteen.c_str(), -4.95833333333, -0.20168067226904315},
        {fourteen.c_str(), -4.958333333333333, -0.20168067226890757},
        {fourteen.c_str(), 0.1, 10},
        {L"X^3-X^2", -1.5, -5.625},
        {L"-X^2", 3, 9},  // the sign binds tighter than "^", as with "(3)" in its place
        {L"sin(X*57.3)", 0, 0},
        {L"2*X+1", 1e-300, 1},
        {L"(X)", 1.0 / 3, 1.0 / 3},
    };
    for (const auto& c : kCases) {
        wchar_t result[ExpressionEngine::kResultSize] = {};
        const double value = GetExpressionEngine()->EvaluateFunction(c.text, result, c.x);
        // A refused text would also show up as a wrong number, but this check tells an error word
        // apart from an inaccurate result.
        EXPECT_FALSE(ExpressionEngine::IsErrorText(result)) << c.x;
        // The tolerance follows the size of the expected value; the added 1e-300 keeps it above
        // zero for the row that expects 0.
        EXPECT_NEAR(value, c.value, 1e-12 * std::fabs(c.value) + 1e-300) << c.x;
    }
    // "X" is the number there, never the polar operator; without a variable it still is.
    wchar_t result[ExpressionEngine::kResultSize] = {};
    // Here X is a number directly after another number with no operator between them, so the text
    // is refused.
    GetExpressionEngine()->EvaluateFunction(L"2X", result, 3);
    EXPECT_STREQ(result, L"syntax error");
    // Running this on the same engine right after EvaluateFunction also shows that the x of that
    // call does not stay behind: the text is read as 2 at an angle of 0, which is 2.
    EXPECT_EQ(Eval(L"2X0"), L"2");
}

TEST_F(ExpressionEngineTest, SnapsTrigonometricResultsToExactZero)
{
    // The double nearest to a quarter or half turn in radians is not exact, so a plain cosine of
    // 90 degrees gives about 6e-17. The big table would accept that within its 1e-12; here the
    // value itself must equal 0.
    const std::pair<int, const wchar_t*> kZeros[] = {{kAngleDeg, L"cos(90)"}, {kAngleGrad, L"sin(200)"}};
    for (const auto& z : kZeros) {
        GetExpressionEngine()->SetAngleMode(z.first);
        double value = 1;
        EXPECT_EQ(Eval(z.second, &value), L"0") << z.second;
        EXPECT_EQ(value, 0.0) << z.second;
    }
}

TEST_F(ExpressionEngineTest, ReportsErrorWords)
{
    // The error words have an order: undefined wins over imaginary, as in sqrt(-1)+0/0, while
    // sqrt(-1)*0 stays imaginary. Infinity minus infinity and 0 times infinity are undefined, and
    // so is 0E400, although its mantissa is 0. The factorial is written as a function, !(3), which
    // makes "3!" a syntax error. An open bracket is not closed by the evaluator, so "(2+3" is
    // refused.
    const std::pair<const wchar_t*, const wchar_t*> kErrors[] = {
        {L"sin", L"syntax error"},    {L"sin 30", L"syntax error"}, {L"(2+3", L"syntax error"},
        {L"1.2.3", L"syntax error"},  {L"3!", L"syntax error"},     {L"2e3e1", L"syntax error"},
        {L"foo(1)", L"syntax error"}, {L"2+)", L"syntax error"},    {L"1e5.5", L"syntax error"},
        {L"1/0", L"infinity"},        {L"-1/0", L"-infinity"},      {L"log(0)", L"-infinity"},
        {L"ln(0)", L"-infinity"},     {L"-1e308*10", L"-infinity"}, {L"1e308*10", L"infinity"},
        {L"atanh(1)", L"infinity"},   {L"10^400", L"infinity"},     {L"sqrt(-1)", L"imaginary"},
        {L"ln(-1)", L"imaginary"},    {L"asin(2)", L"imaginary"},   {L"0/0", L"undefined"},
        {L"1%0", L"undefined"},       {L"2^2000-2^2000", L"undefined"}, {L"0*(1/0)", L"undefined"},
        {L"0E400", L"undefined"},     {L"sqrt(-1)+0/0", L"undefined"},  {L"sqrt(0/0)", L"undefined"},
        {L"sqrt(-1)*0", L"imaginary"}, {L"(-8)^0.5", L"imaginary"},
    };
    for (const auto& e : kErrors)
        EXPECT_EQ(Eval(e.first), e.second) << e.first;
}

TEST_F(ExpressionEngineTest, RefusesTextsBeyondTheWorkingLimits)
{
    // The loop adds two characters at a time and stops at 301, past the longest text that is
    // accepted.
    std::wstring longSum = L"1";
    while (longSum.size() < 300)
        longSum += L"+1";
    EXPECT_EQ(Eval(longSum.c_str()), L"syntax error");
    // 200 characters are within the accepted length, as the 255 of the next text show, so length
    // is not what refuses this one.
    std::wstring deep(200, L'(');
    EXPECT_EQ(Eval(deep.c_str()), L"syntax error");
    std::wstring manyNumbers = L"1";
    for (int i = 0; i < 127; ++i)
        manyNumbers += L"+1";  // 128 numbers, 255 characters
    EXPECT_EQ(Eval(manyNumbers.c_str()), L"128");
    // A null text is answered like a malformed one, with the same error word.
    EXPECT_EQ(Eval(nullptr), L"syntax error");
}

TEST_F(ExpressionEngineTest, EndsForHugeArguments)
{
    // Going through 1e300 terms or factors one by one would not finish, so these calls have to
    // stop early or use a closed form. The results themselves are far out of range: sum(1e300) is
    // about 5e599. A mistake here shows as a test that hangs rather than one that fails.
    for (const wchar_t* text : {L"sum(1e300)", L"!(1e300)", L"1e300C2", L"1e300P1e300", L"1e9C5e8"})
        EXPECT_EQ(Eval(text), L"infinity") << text;
}

// sin, cos and tan of radian arguments from Python's math module (checked against mpmath at 3,000
// bits); the large arguments need the exact reduction by pi/2.
struct TrigCase {
    // Kept as text because it is pasted between the function name and the closing bracket, so the
    // engine reads the digits itself.
    const wchar_t* argument;
    double sine, cosine, tangent;
};

// 22, 355 and 710 lie very close to multiples of pi, which makes their sines tiny, about -3e-5 for
// 355. A small error in the reduction then becomes a large relative one. The negative arguments
// check that sine and tangent change sign and cosine does not. 1.7976931348623157e308 is the
// largest double.
const TrigCase kTrigCases[] = {
        {L"1e22", -0.8522008497671888, 0.523214785395139, -1.6287782256068988},
        {L"355", -3.014435335948845e-05, -0.999999999545659, 3.0144353373184265e-05},
        {L"1e6", -0.34999350217129294, 0.9367521275331447, -0.373624453987599},
        {L"1e15", 0.8582727931702359, -0.5131937377869703, -1.672414782127583},
        {L"123456789", 0.9901147518020355, 0.14025968153390964, 7.059154426802703},
        {L"1e300", -0.8178819121159085, -0.5753861119575491, 1.4214488238747245},
        {L"1.7976931348623157e308", 0.004961954789184062, -0.9999876894265599, -0.004962015874444895},
        {L"100", -0.5063656411097588, 0.8623188722876839, -0.5872139151569291},
        {L"7", 0.6569865987187891, 0.7539022543433046, 0.8714479827243188},
        {L"0.5", 0.479425538604203, 0.8775825618903728, 0.5463024898437905},
        {L"-1e22", 0.8522008497671888, 0.523214785395139, 1.6287782256068988},
        {L"22", -0.008851309290403876, -0.9999608263946371, 0.00885165604168446},
        {L"1e10", -0.4875060250875107, 0.873119622676856, -0.5583496378112418},
        {L"1152921504606846976", -0.8306492176372546, -0.5567960822766417, 1.4918373962705977},
        {L"-355", 3.014435335948845e-05, -0.999999999545659, -3.0144353373184265e-05},
        {L"710", 6.0288706691585265e-05, 0.999999998182636, 6.0288706801151796e-05},
        {L"1e-5", 9.999999999833334e-06, 0.99999999995, 1.0000000000333334e-05},
};

// Distance in units of the last place of the expected value.
double UlpsApart(double value, double expected)
{
    // The unit is the gap from the expected magnitude to the next double above it, about 2.2e-16
    // at 1. Taking the magnitude first makes negative values use the same gap as positive ones.
    return std::fabs(value - expected) / (std::nextafter(std::fabs(expected), HUGE_VAL) - std::fabs(expected));
}

TEST_F(ExpressionEngineTest, TrigonometryOfRadiansIsWithinOneUlpForEveryArgumentSize)
{
    // A new engine works in degrees, while all the expected values are for radians.
    GetExpressionEngine()->SetAngleMode(kAngleRad);
    for (const TrigCase& c : kTrigCases) {
        // Each name carries its opening bracket, so name, argument and ")" join to a text such as
        // "sin(355)".
        const std::pair<const wchar_t*, double> kFunctions[] = {
                {L"sin(", c.sine}, {L"cos(", c.cosine}, {L"tan(", c.tangent}};
        for (const auto& f : kFunctions) {
            std::wstring text = std::wstring(f.first) + c.argument + L")";
            double value = 0;
            Eval(text.c_str(), &value);
            EXPECT_LE(UlpsApart(value, f.second), 1.0) << text << " gave " << value;
        }
    }
    // The value -0.8522008497671888 is shown with 15 significant digits, so its last two, 88,
    // round up to 9.
    EXPECT_EQ(Eval(L"sin(1e22)"), L"-0.852200849767189");
}

TEST_F(ExpressionEngineTest, CombinationsDivideFirstWhereTheProductWouldOverflow)
{
    double value = 0;
    // n(n-1)/2 for 1.5e154 has a product of 2.25e308, above the largest double of about 1.798e308,
    // although the result of 1.125e308 fits.
    EXPECT_EQ(Eval(L"1.5e154C2", &value), L"1.125e+308");
    EXPECT_DOUBLE_EQ(value, 1.125e308);
    // Python: float(math.comb(1029, 514))
    EXPECT_EQ(Eval(L"1029C514", &value), L"1.4298206864989e+308");
    // Hundreds of factors each add a little rounding, so this is compared with a relative
    // tolerance of 1e-13 instead of to the last place.
    EXPECT_NEAR(value, 1.429820686498904e+308, 1e-13 * 1.429820686498904e+308);
    // This is exactly twice 1029C514, about 2.86e308, so here the result itself is out of range
    // and infinity is right.
    EXPECT_EQ(Eval(L"1030C515"), L"infinity");
}

TEST_F(ExpressionEngineTest, RandomNumbersLieBetweenZeroAndOne)
{
    // Every draw comes from the same engine, and both ends of the range are accepted.
    for (int i = 0; i < 50; ++i) {
        double value = -1;
        Eval(L"rand()", &value);
        EXPECT_GE(value, 0.0);
        EXPECT_LE(value, 1.0);
    }
}

TEST_F(ExpressionEngineTest, EachEngineSeedsItsRandomNumbersAfresh)
{
    // Joins four draws into one text, so that two engines agreeing by chance is very unlikely.
    auto draws = [this] {
        std::wstring texts;
        for (int i = 0; i < 4; ++i)
            texts += Eval(L"rand()") + L" ";
        // The engine must go after the draws and before the next call, because the next Eval then
        // has to make a new one with a new seed.
        DestroyExpressionEngine();
        return texts;
    };
    // Both calls run within a moment of each other, so a seed taken from a clock in whole seconds
    // would give the same numbers twice.
    const std::wstring first = draws();
    EXPECT_NE(first, draws()) << "two engines made within the same second drew the same numbers";
}

// pct(x) is x percent of the sum before it when it is a whole term of a sum, x / 100 anywhere else.
TEST_F(ExpressionEngineTest, PercentMeansTheSameWhereverItStands)
{
    struct PercentCase {
        const wchar_t* text;
        double value;
    };
    // The sum so far is the base: 200+100+pct(10) is 300 + 30, and 50+pct(10)+pct(10) goes from 55
    // to 60.5. A bracket starts a sum of its own, so 2 x (100+pct(10)) is 2 x 110. In 50+pct(10) x
    // 2 the percent is only a factor of the term, so it is 0.1 and the result 50.2. In
    // pct(pct(1000)) the inner one is plain 10, and the outer one then takes 10 percent of 50.
    const PercentCase cases[] = {
        {L"pct(10)", 0.1},
        {L"200+pct(10)", 220},
        {L"200-pct(10)", 180},
        {L"pct(10)+5", 5.1},
        {L"5-pct(10)", 4.5},
        {L"3\x00D7pct(50)", 1.5},
        {L"pct(50)\x00F7" L"2", 0.25},
        {L"200+100+pct(10)", 330},
        {L"100-50+pct(10)", 55},
        {L"2\x00D7" L"3+pct(50)", 9},
        {L"2\x00D7(100+pct(10))", 220},
        {L"(100+pct(10))\x00D7" L"2", 220},
        {L"50+pct(10)\x00D7" L"2", 50.2},
        {L"1+2\x00D7pct(50)", 2},
        {L"-5+pct(10)", -5.5},
        {L"50+pct(pct(1000))", 55},
        {L"50+pct(10)+pct(10)", 60.5},
        {L"sin(30)+pct(50)", 0.75},
    };
    for (const PercentCase& c : cases) {
        double value = 0;
        const std::wstring result = Eval(c.text, &value);
        EXPECT_NEAR(value, c.value, 1e-12 * std::fabs(c.value)) << c.text << " gave " << result;
    }
    // The percent rule has to look ahead to the end of the term; a missing closing bracket or no
    // bracket at all must still end as a syntax error.
    EXPECT_EQ(Eval(L"200+pct(10"), L"syntax error");
    EXPECT_EQ(Eval(L"200+pct10"), L"syntax error");
}

TEST_F(ExpressionEngineTest, ReadsAndWritesOtherBases)
{
    struct BaseCase {
        const wchar_t* text;
        int base;
        const wchar_t* result;
    };
    // Outside base 10 the results are whole 32-bit numbers: -1 is FFFFFFFF, FFFFFFFF+1 wraps to 0,
    // and 7/2 is 3 in base 8 but 3.5 in base 10. Dividing by zero gives 0 there and no error word.
    // Capital letters are digits and the small x is exclusive or, so Fx5 is 1111 against 0101,
    // which is A.
    const BaseCase kBases[] = {
        {L"FF+1", 16, L"100"},        {L"-1", 16, L"FFFFFFFF"},     {L"-1", 2, L"11111111111111111111111111111111"},
        {L"101*11", 2, L"1111"},      {L"777+1", 8, L"1000"},       {L"Z+1", 36, L"10"},
        {L"ZZ", 36, L"ZZ"},           {L"7/2", 10, L"3.5"},         {L"7/2", 8, L"3"},
        {L"-2", 8, L"37777777776"},   {L"FFFFFFFF+1", 16, L"0"},    {L"F&3", 16, L"3"},
        {L"A|5", 16, L"F"},           {L"Fx5", 16, L"A"},           {L"1/0", 16, L"0"},
    };
    for (const BaseCase& c : kBases) {
        // If the base were refused, the row would be evaluated in the previous row's base, so the
        // test stops here.
        ASSERT_EQ(GetExpressionEngine()->SetBase(c.base), 1);
        EXPECT_EQ(Eval(c.text), c.result) << c.text << L" in base " << c.base;
    }
    // The engine is still in base 16 from the loop above, yet "255" is read as decimal: the bases
    // passed in count, not the one that is set. 2^61 gives 0 because its low 32 bits are all zero.
    const struct {
        const wchar_t* text;
        int from, to;
        const wchar_t* result;
    } kConversions[] = {{L"255", 10, 16, L"FF"}, {L"2^61", 10, 16, L"0"}, {L"111", 2, 10, L"7"}};
    for (const auto& c : kConversions) {
        wchar_t result[ExpressionEngine::kResultSize];
        GetExpressionEngine()->EvaluateInBase(c.text, result, c.from, c.to);
        EXPECT_STREQ(result, c.result) << c.text << L" from base " << c.from << L" to " << c.to;
    }
}

TEST_F(ExpressionEngineTest, SetBaseAndAngleModeRefuseOutOfRangeValues)
{
    ExpressionEngine* engine = GetExpressionEngine();
    // Each base in turn: whether it is taken, and the base after it.
    const struct {
        // The rows build on each other: both refusals must leave the initial 10 in place, so 36,
        // the largest base taken, comes last.
        int base, taken, after;
    } kBases[] = {{1, 0, 10}, {37, 0, 10}, {36, 1, 36}};
    for (const auto& b : kBases) {
        EXPECT_EQ(engine->SetBase(b.base), b.taken) << b.base;
        EXPECT_EQ(engine->GetBase(), b.after) << b.base;
    }
    // Mode 3 steps to the next mode; a mode out of range leaves it.
    EXPECT_EQ(engine->GetAngleMode(), kAngleDeg);
    // Each step starts from the mode the previous one left, so the order matters: three steps lead
    // from degrees through radians and grads back to degrees, where the 7 must change nothing.
    const std::pair<int, int> kModes[] = {{3, kAngleRad}, {3, kAngleGrad}, {3, kAngleDeg}, {7, kAngleDeg}};
    for (size_t step = 0; step < std::size(kModes); ++step) {
        engine->SetAngleMode(kModes[step].first);
        EXPECT_EQ(engine->GetAngleMode(), kModes[step].second) << "step " << step << ": mode " << kModes[step].first;
    }
}

TEST_F(ExpressionEngineTest, ConvertsAnglesToTheNextUnit)
{
    ExpressionEngine* engine = GetExpressionEngine();
    // Degrees go to radians, radians to grads and grads to degrees: 180 becomes pi, pi becomes 200
    // and 100 becomes 90. An empty text counts as 0.
    const struct {
        int mode;
        const wchar_t* text;
        const wchar_t* result;
    } kAngles[] = {
        {kAngleDeg, L"180", L"3.14159265358979"},
        {kAngleRad, L"3.14159265358979323", L"200"},
        {kAngleGrad, L"", L"0"},
        {kAngleGrad, L"100", L"90"},
    };
    wchar_t result[ExpressionEngine::kResultSize];
    for (const auto& a : kAngles) {
        engine->SetAngleMode(a.mode);
        // The buffer is not initialised, so its text may be compared only once the call has
        // reported success.
        ASSERT_EQ(engine->ConvertAngle(a.text, result), 1) << a.text;
        EXPECT_STREQ(result, a.result) << a.text;
    }
    // The limit is a number of characters; one digit more is refused with 0.
    EXPECT_EQ(engine->ConvertAngle(std::wstring(ExpressionEngine::kMaxAngleValue + 1, L'1').c_str(), result), 0);
    // Converting does not step the mode itself: it is still the one the last row set. A caller
    // that wants the new unit has to change the mode separately.
    EXPECT_EQ(engine->GetAngleMode(), kAngleGrad);
}

}  // namespace
