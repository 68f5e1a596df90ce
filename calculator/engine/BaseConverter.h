// Translates number literals between base 10 and bases 2 to 36 for the evaluator.
#pragma once

#include <cstdint>
#include <string>

class BaseConverter {
public:
    static constexpr int kWordBits = 32;

    // Every run of "0".."9" and "A".."Z" in `in` is read as a base-`base` number (digits are not
    // checked against the base) and replaced by its decimal text; other characters pass unchanged.
    // Values beyond the signed 64-bit range saturate.
    std::wstring ConvertLiterals(int base, const std::wstring& in) const;

    // The integer part of value as a 32-bit two's-complement word in `base`, most significant digit
    // first. Values above 2^60, more than 10,000 words away from the word range, infinite or NaN
    // give "0".
    std::wstring FormatInBase(double value, int base) const;
};

// The integer part of x as a signed 64-bit integer, saturating at the range ends; NaN gives 0.
int64_t TruncateToInt64(double x);
