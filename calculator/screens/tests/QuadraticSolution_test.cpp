// The quadratic worksheet's four kinds of solution and its curve text.
#include "QuadraticSolution.h"

#include <gtest/gtest.h>

namespace {

// Three coefficients and the four texts expected for them. secondLabel tells what second holds:
// the other root after "X2 = ", or the line's own equation after "f(x) = ".
struct QuadraticCase {
    double a, b, c;
    const wchar_t *type, *x1, *secondLabel, *second;
};

// N is deduced from the array, so a table can grow without a count to keep in step. The checks do
// not stop at a mismatch, and each message names the coefficients of its case.
template <size_t N>
void ExpectSolutions(const QuadraticCase (&cases)[N])
{
    for (const QuadraticCase& q : cases) {
        const QuadraticSolution s = SolveQuadratic(q.a, q.b, q.c);
        testing::Message what;
        what << q.a << ", " << q.b << ", " << q.c;
        EXPECT_EQ(q.type, s.type) << what;
        EXPECT_EQ(q.x1, s.x1) << what;
        EXPECT_EQ(q.secondLabel, s.secondLabel) << what;
        EXPECT_EQ(q.second, s.second) << what;
    }
}

TEST(QuadraticSolution, EveryKindOfSolution)
{
    // Real roots come in the order of (-b - sqrt(D)) / 2a first, with D = b^2 - 4ac, so a negative
    // a puts the larger one first: -1, 0, 4 has D = 16 and gives -4 / -2 = 2, then -2. Complex
    // roots start with the plus sign before dividing: -1, 2, -5 has D = -16 and gives 1 + 4i / -2
    // = 1 - 2i. A double root is shown twice. With a = 0 the root is -c / b, and with b = 0 as
    // well a sentence takes its place.
    const QuadraticCase cases[] = {
        {1, -3, 2, L"Two real Solutions", L"1", L"X2 = ", L"2"},
        {1, 2, 1, L"Two real Solutions", L"-1", L"X2 = ", L"-1"},
        {1, 2, 5, L"Imaginary Solution", L"-1 + 2i", L"X2 = ", L"-1 - 2i"},
        {-1, 2, -5, L"Imaginary Solution", L"1 - 2i", L"X2 = ", L"1 + 2i"},
        {0, 2, -4, L"Equation of a Line", L"2", L"f(x) = ", L"2x - 4"},
        {0, -0.5, 3, L"Equation of a Line", L"6", L"f(x) = ", L"-0.5x + 3"},
        {0, 0, 5, L"Equation of a Line", L"Does not cross X axis", L"f(x) = ", L"5"},
        {0, 0, 0, L"Equation of a Line", L"Every x is a solution", L"f(x) = ", L"0"},
        {-1, 0, 4, L"Two real Solutions", L"2", L"X2 = ", L"-2"},
        {2, 4, 0, L"Two real Solutions", L"-2", L"X2 = ", L"0"},
        {1, 0, 0, L"Two real Solutions", L"0", L"X2 = ", L"0"},
    };
    ExpectSolutions(cases);
}

// Roots of 12 significant digits where b^2 - 4ac cancels, overflows or underflows in doubles (expected values
// from python3's decimal module at 2000 digits).
TEST(QuadraticSolution, SmallAndLargeRootsKeepTheirDigits)
{
    // In the first case the plain formula subtracts two nearly equal numbers, 1e8 and sqrt(1e16 -
    // 4), and yields about -7.45e-9 in doubles where -1e-8 is right. With b = 1e200 the square
    // would be 1e400, beyond the range of a double, and with b = 1e-200 it would vanish to 0.
    const QuadraticCase cases[] = {
        {1, 1e8, 1, L"Two real Solutions", L"-100000000", L"X2 = ", L"-1.e-008"},
        {1, -1e8, 1, L"Two real Solutions", L"1.e-008", L"X2 = ", L"100000000"},
        {1e-200, 1, 1, L"Two real Solutions", L"-1.e+200", L"X2 = ", L"-1"},
        {1, 1e200, 1, L"Two real Solutions", L"-1.e+200", L"X2 = ", L"-1.e-200"},
        {1e300, 0, -1e300, L"Two real Solutions", L"-1", L"X2 = ", L"1"},
        {1e200, 1e-200, -1e-200, L"Two real Solutions", L"-1.e-200", L"X2 = ", L"1.e-200"},
        {3, -1e20, 2, L"Two real Solutions", L"2.e-020", L"X2 = ", L"3.33333333333e+019"},
        {1, 0, -2, L"Two real Solutions", L"-1.41421356237", L"X2 = ", L"1.41421356237"},
        {1e-300, 0, 1e300, L"Imaginary Solution", L"0 + 1.e+300i", L"X2 = ", L"0 - 1.e+300i"},
        {1e308, 1e308, 1e308, L"Imaginary Solution", L"-0.5 + 0.866025403784i", L"X2 = ", L"-0.5 - 0.866025403784i"},
        {1.5e308, -1e308, 1e308, L"Imaginary Solution", L"0.333333333333 + 0.7453559925i", L"X2 = ",
         L"0.333333333333 - 0.7453559925i"},
        // Roots beyond the range of numbers read as the display's overflow, never "inf" or "nan".
        {1e-300, 1e300, 1, L"Two real Solutions", L"-Infinity", L"X2 = ", L"-1.e-300"},
        {1e-320, 1, 1, L"Two real Solutions", L"-Infinity", L"X2 = ", L"-1"},
    };
    ExpectSolutions(cases);
}

TEST(QuadraticSolution, CurveKeepsEachCoefficientOneFactor)
{
    // The brackets hold a sign or an exponent together with its number, as in (-3) and (1.5e-005).
    EXPECT_EQ(L"(1)*X^2+(-3)*X+(2)", QuadraticCurve(L"1", L"-3", L"2"));
    // An empty coefficient text is written as 0, so the curve keeps its three terms.
    EXPECT_EQ(L"(0)*X^2+(0)*X+(1.5e-005)", QuadraticCurve(L"", L"", L"1.5e-005"));
}

} // namespace
