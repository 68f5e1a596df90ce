// The evaluator's numeric operations that go beyond the C run-time's mathematics.
#include "EngineMath.h"

#include "ExactDecimal.h"

#include <cfloat>
#include <cmath>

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

double DecimalSum(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return a + b;
    return ExactToDouble(ExactSum(ExactFromDouble(a), ExactFromDouble(b)));
}

double LogOfRatio(double ratio, double change)
{
    return ratio < 0.5 ? std::log(ratio) : std::log1p(change);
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
