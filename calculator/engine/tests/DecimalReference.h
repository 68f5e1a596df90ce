// Test helper: random decimal operands and their exact sum in 128-bit integers, independent of the engine.
#pragma once

#include <cstdint>
#include <random>
#include <string>

__extension__ typedef __int128 Int128;

// digits x 10^exponent, with a sign.
struct DecimalOperand {
    Int128 digits;
    int exponent;
    bool negative;
};

// 1 to 17 significant digits, the exponent anywhere in -40..40.
inline DecimalOperand RandomOperand(std::mt19937& random, int exponent)
{
    const int count = std::uniform_int_distribution<int>(1, 17)(random);
    Int128 digits = std::uniform_int_distribution<int>(1, 9)(random);
    for (int i = 1; i < count; ++i)
        digits = digits * 10 + std::uniform_int_distribution<int>(0, 9)(random);
    return {digits, exponent, std::uniform_int_distribution<int>(0, 1)(random) == 1};
}

inline std::string DigitsText(Int128 value)
{
    std::string text;
    do {
        text.insert(text.begin(), char('0' + int(value % 10)));
        value /= 10;
    } while (value != 0);
    return text;
}

// The operand as a literal of the evaluator, without its sign ("123e-5").
inline std::string LiteralText(const DecimalOperand& x)
{
    return DigitsText(x.digits) + "e" + std::to_string(x.exponent);
}

// a + b exactly (both aligned to the lower exponent fit 128 bits while the exponents lie at most 20 apart),
// written as "[-]digits e exponent"; with digits > 0, rounded half to even to that many significant digits.
inline std::string ExactSumText(const DecimalOperand& a, const DecimalOperand& b, int digits = 0)
{
    const int bottom = a.exponent < b.exponent ? a.exponent : b.exponent;
    Int128 x = a.digits, y = b.digits;
    for (int i = bottom; i < a.exponent; ++i)
        x *= 10;
    for (int i = bottom; i < b.exponent; ++i)
        y *= 10;
    Int128 sum = (a.negative ? -x : x) + (b.negative ? -y : y);
    const bool negative = sum < 0;
    Int128 magnitude = negative ? -sum : sum;
    int exponent = bottom;
    if (digits > 0) {
        Int128 limit = 1;
        for (int i = 0; i < digits; ++i)
            limit *= 10;
        int dropped = 0;
        Int128 remainder = 0, scale = 1;
        while (magnitude / scale >= limit) {
            scale *= 10;
            ++dropped;
        }
        remainder = magnitude % scale;
        magnitude /= scale;
        if (2 * remainder > scale || (2 * remainder == scale && magnitude % 2 == 1))
            ++magnitude;
        exponent += dropped;
    }
    return (negative ? "-" : "") + DigitsText(magnitude) + "e" + std::to_string(exponent);
}
