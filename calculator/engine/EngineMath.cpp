// The evaluator's numeric operations that go beyond the C run-time's mathematics.
#include "EngineMath.h"

#include "NumberText.h"

#include <cfloat>
#include <cstdlib>
#include <cmath>
#include <string>

namespace {

// v! accumulated downwards in double precision, 1 for v <= 0. 171! already exceeds the double
// range, so larger arguments give infinity without looping.
double Factorial(double v)
{
    if (v > 170)
        return HUGE_VAL;
    double product = 1;
    for (; v >= 1; v -= 1)
        product *= v;
    return product;
}

// The power of ten of the last significant digit of x written with `digits` significant digits
// ("0.3" gives -1, "1.3806505e-023" -30, "100000." 5); false for zero, which has no digits.
bool LastDigitPower(double x, int digits, int* power)
{
    std::string text = GeneralForm(std::fabs(x), digits);
    size_t e = text.find('e');
    int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
    std::string mantissa = text.substr(0, e);
    size_t point = mantissa.find('.');
    std::string whole = mantissa.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : mantissa.substr(point + 1);
    if (!fraction.empty()) {
        *power = exponent - int(fraction.size());
        return true;
    }
    size_t last = whole.find_last_not_of('0');
    if (last == std::string::npos)
        return false;
    *power = exponent + int(whole.size() - 1 - last);
    return true;
}

// Rounds a part below 100 (minutes, or minutes and seconds) to the decimals the display still shows
// after the whole degrees y, so a product landing just below a whole number (2.9999999999999893
// minutes of 2.05) counts as that number.
double RoundPart(double part, double y)
{
    int digits = y >= 1 ? int(std::floor(std::log10(y))) + 1 : 1;
    int decimals = 10 - digits;
    if (decimals <= 0)
        return std::round(part);
    double scale = std::pow(10.0, decimals);
    return std::round(part * scale) / scale;
}

}  // namespace

double RoundedDifference(double a, double b)
{
    const double difference = a - b;
    // One digit below the last one either operand shows (a with 15 significant digits, b with 14),
    // so the rounding only removes the binary noise of the subtraction: 0.3 - 0.1 is 0.2, and
    // 1.3806505e-23 - 1e-23 keeps its digits.
    int powerA = 0, powerB = 0;
    const bool digitsA = LastDigitPower(a, 15, &powerA), digitsB = LastDigitPower(b, 14, &powerB);
    if (!digitsA && !digitsB)
        return difference;
    const int last = !digitsB || (digitsA && powerA < powerB) ? powerA : powerB;
    const int decimals = 1 - last;
    double w = difference * std::pow(10.0, decimals + 1);
    // Beyond 2^53 the scaled value has no fraction left to round; it would only overflow.
    if (!(std::fabs(w) < 9007199254740992.0))
        return difference;
    w += difference < 0 ? -5 : 5;
    // Read back from its decimal text, the rounded value is the double nearest to it.
    std::string text = std::to_string((long long)std::trunc(w / 10)) + "e" + std::to_string(-decimals);
    double rounded = 0;
    ParseDecimal(text.data(), text.data() + text.size(), &rounded);
    return rounded;
}

double Combinations(double a, double b)
{
    double n = std::floor(a), k = std::floor(b);
    if (!(k >= 0 && k <= n))
        return Factorial(n) / (Factorial(n - k) * Factorial(k));
    // Only the factors that do not cancel; every partial result is itself a binomial coefficient.
    double m = k < n - k ? k : n - k;
    double result = 1;
    for (double i = 1; i <= m && std::isfinite(result); i += 1) {
        double product = result * (n - m + i);
        // Dividing first keeps results near the top of the range that the product would overflow.
        result = std::isfinite(product) ? product / i : result / i * (n - m + i);
    }
    return result;
}

double Permutations(double a, double b)
{
    double n = std::floor(a), k = std::floor(b);
    if (!(k >= 0 && k <= n))
        return Factorial(n) / Factorial(n - k);
    double result = 1;
    for (double i = 0; i < k && std::isfinite(result); i += 1)
        result *= n - i;
    return result;
}

double SignedFactorial(double x)
{
    bool negative = x < 0;
    double v = std::fabs(x);
    double result;
    if (v == 0) {
        result = 1;
    } else if (v == std::floor(v)) {
        result = 1;
        for (double f = v; f >= 1 && result < DBL_MAX; f -= 1)
            result *= f;
    } else {
        double z = v + 1;
        result = std::sqrt(2 * 3.141592653589793 / z) *
                 std::pow(z * 0.36787944117144233 * std::sqrt(z * std::sinh(1 / z) + 1 / (810 * std::pow(z, 6))), z);
    }
    return negative ? -result : result;
}

double IntegerSum(double x)
{
    double n = std::floor(x);
    double m = std::fabs(n);
    double sum = m * (m + 1) / 2;
    return n < 0 ? -sum : sum;
}

// The sign is put back after working on the magnitude, so -1.3 is minus one degree thirty minutes.
double DegreesFromDms(double x)
{
    double d = std::fabs(x);
    double y = std::floor(d);
    double part = RoundPart((d - y) * 100, y);  // mm.ss as minutes with seconds as hundredths
    double minutes = std::floor(part);
    double seconds = (part - minutes) * 100;
    return std::copysign(y + minutes / 60 + seconds / 3600, x);
}

double DmsFromDegrees(double x)
{
    double d = std::fabs(x);
    double y = std::floor(d);
    double t = RoundPart((d - y) * 60, y);  // minutes with their fraction
    double minutes = std::floor(t);
    double seconds = (t - minutes) * 60;
    if (minutes >= 60) {
        y += 1;
        minutes -= 60;
    }
    return std::copysign(y + minutes * 0.01 + seconds * 0.0001, x);
}
