// Decimal numbers held exactly, so that sums, differences and products carry every digit of their operands.
#pragma once

#include <string>

struct ExactDecimal {
    bool negative = false;
    std::string digits;  // significant digits, no leading or trailing zeros; empty for zero
    int power = 0;       // power of ten of the last digit
};

// A decimal literal as the evaluator reads it (digits, one ".", an "e" with an optional sign);
// false when [begin, end) is none or its exponent lies far outside the double range.
bool ReadExactDecimal(const char* begin, const char* end, ExactDecimal* value);
// The shortest digits that read back as x, which must be finite.
ExactDecimal ExactFromDouble(double x);
// a + b, every digit kept.
ExactDecimal ExactSum(const ExactDecimal& a, const ExactDecimal& b);
ExactDecimal ExactNegated(ExactDecimal a);
// a x factor, every digit kept (factor >= 0).
ExactDecimal ExactTimes(const ExactDecimal& a, int factor);
// a x b, every digit kept.
ExactDecimal ExactProduct(const ExactDecimal& a, const ExactDecimal& b);
// a / b (b not zero) to `digits` significant digits, the rest cut off.
ExactDecimal ExactDivided(const ExactDecimal& a, const ExactDecimal& b, int digits);
// a x 10^shift.
ExactDecimal ExactShifted(ExactDecimal a, int shift);
// value with at most `digits` significant digits, a tie going to the even digit.
ExactDecimal ExactRounded(const ExactDecimal& value, int digits);
// value with at most `digits` significant digits, the rest cut off.
ExactDecimal ExactCut(ExactDecimal value, int digits);
// The decimal as a literal of at most maxLength (>= 24) characters: plain when it fits, otherwise
// digits with an exponent, rounded to the digits that fit.
std::string ExactToText(const ExactDecimal& value, size_t maxLength);
// The double nearest to the decimal (infinity or 0 beyond the double range).
double ExactToDouble(const ExactDecimal& value);
