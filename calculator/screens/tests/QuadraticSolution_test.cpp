// The quadratic worksheet's four kinds of solution and its curve text.
#include "QuadraticSolution.h"

#include <gtest/gtest.h>

namespace {

struct QuadraticCase {
    double a, b, c;
    const wchar_t *type, *x1, *secondLabel, *second;
};

TEST(QuadraticSolution, EveryKindOfSolution)
{
    const QuadraticCase cases[] = {
        {1, -3, 2, L"Two real Solutions", L"1", L"X2 = ", L"2"},
        {1, 2, 1, L"Two real Solutions", L"-1", L"X2 = ", L"-1"},
        {1, 2, 5, L"Imaginary Solution", L"-1 + 2i", L"X2 = ", L"-1 - 2i"},
        {-1, 2, -5, L"Imaginary Solution", L"1 - 2i", L"X2 = ", L"1 + 2i"},
        {0, 2, -4, L"Equation of a Line", L"2", L"f(x) = ", L"2x + -4"},
        {0, 0, 5, L"Equation of a Line", L"Does not cross X axis", L"f(x) = ", L"5"},
        {-1, 0, 4, L"Two real Solutions", L"2", L"X2 = ", L"-2"},
    };
    for (const QuadraticCase& q : cases) {
        const QuadraticSolution s = SolveQuadratic(q.a, q.b, q.c);
        const std::string what = std::to_string(q.a) + ", " + std::to_string(q.b) + ", " + std::to_string(q.c);
        EXPECT_EQ(q.type, s.type) << what;
        EXPECT_EQ(q.x1, s.x1) << what;
        EXPECT_EQ(q.secondLabel, s.secondLabel) << what;
        EXPECT_EQ(q.second, s.second) << what;
    }
}

TEST(QuadraticSolution, CurveKeepsEachCoefficientOneFactor)
{
    EXPECT_EQ(L"(1)*X^2+(-3)*X+(2)", QuadraticCurve(L"1", L"-3", L"2"));
    EXPECT_EQ(L"(0)*X^2+(0)*X+(1.5e-005)", QuadraticCurve(L"", L"", L"1.5e-005"));
}

} // namespace
