// Translates number literals between base 10 and bases 2 to 36 for the evaluator.
#include "BaseConverter.h"

#include <cmath>
#include <limits>

namespace {

// Gives 0 to 35, or -1 for any other character. Lower-case letters are not digits here, so they
// pass through ConvertLiterals unchanged.
int DigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'Z')
        return c - L'A' + 10;
    return -1;
}

}  // namespace

int64_t TruncateToInt64(double x)
{
    if (std::isnan(x))
        return 0;
    // As a double this literal is 2^63, the first value that no longer fits; casting it would be
    // undefined.
    if (x >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (x <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return int64_t(x);
}

std::wstring BaseConverter::ConvertLiterals(int base, const std::wstring& in) const
{
    const int64_t kMax = std::numeric_limits<int64_t>::max();
    std::wstring out;
    size_t i = 0;
    while (i < in.size()) {
        if (DigitValue(in[i]) < 0) {
            out += in[i++];
            continue;
        }
        int64_t value = 0;
        for (; i < in.size() && DigitValue(in[i]) >= 0; ++i) {
            int digit = DigitValue(in[i]);
            // Tested before multiplying, so the sum cannot overflow. Once value is kMax the test
            // holds for each further digit and it stays there. In base 16, "FF" goes 15, then 15 *
            // 16 + 15 = 255.
            if (value > (kMax - digit) / base)
                value = kMax;
            else
                value = value * base + digit;
        }
        out += std::to_wstring(value);
    }
    return out;
}

std::wstring BaseConverter::FormatInBase(double value, int base) const
{
    const int64_t kWord = int64_t(1) << kWordBits;
    const int64_t kMaxSteps = 10000;
    if (std::isnan(value) || std::isinf(value) || value > 1152921504606846976.0 || base < 2 || base > 36)
        return L"0";
    int64_t n = TruncateToInt64(value);
    // Whole words are taken off or added until n lies in 0 to 2^32 - 1: 2^32 + 5 becomes 5, and -1
    // takes one step to 2^32 - 1, "FFFFFFFF" in base 16.
    if (n >= kWord) {
        int64_t steps = n / kWord;
        n = steps > kMaxSteps ? 0 : n - steps * kWord;
    } else if (n < 0) {
        // Written so that the most negative value cannot overflow.
        int64_t steps = -((n + 1) / kWord) + 1;
        n = steps > kMaxSteps ? 0 : n + steps * kWord;
    }
    if (n == 0)
        return L"0";
    std::wstring digits;
    for (; n > 0; n /= base) {
        int d = int(n % base);
        digits.insert(digits.begin(), wchar_t(d < 10 ? L'0' + d : L'A' + d - 10));
    }
    return digits;
}
