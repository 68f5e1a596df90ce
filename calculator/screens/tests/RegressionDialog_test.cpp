// The fitted curve of every regression kind, evaluated by the calculator's own evaluator, against the function the
// data came from.
#include "RegressionDialog.h"

#include "ExpressionEngine.h"
#include "StringUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Puts x into the curve's text and lets the calculator's engine work it out. The curve is taken by
// value because the replacing changes it. The search goes on behind the inserted text, and only
// the capital X is replaced.
double Evaluate(std::wstring curve, double x)
{
    // The brackets keep the number one factor; 1.5 goes in as "(1.500000)".
    const std::wstring value = L"(" + std::to_wstring(x) + L")";
    for (size_t at = curve.find(L'X'); at != std::wstring::npos; at = curve.find(L'X', at + value.size()))
        curve.replace(at, 1, value);
    wchar_t result[ExpressionEngine::kResultSize + 8] = {};
    // The engine is reached through a global getter, so the angle mode is set here and not left to
    // what ran before.
    GetExpressionEngine()->SetAngleMode(kAngleRad);
    return GetExpressionEngine()->Evaluate(curve.c_str(), result);
}

TEST(RegressionDialog, EveryKindFitsItsCurve)
{
    // The lambdas capture nothing and therefore convert to plain function pointers.
    const struct {
        int kind;
        double (*f)(double);
    } cases[] = {
        {kRegressionLinear, [](double x) { return 2 * x + 1; }},
        {kRegressionNaturalLog, [](double x) { return 3 + 2 * std::log(x); }},
        {kRegressionLog10, [](double x) { return 1 - 4 * std::log10(x); }},
        {kRegressionExponential, [](double x) { return 2 * std::exp(0.5 * x); }},
        {kRegressionPower, [](double x) { return 3 * std::pow(x, 1.5); }},
    };
    for (const auto& c : cases) {
        RegressionModel m;
        m.SetKind(c.kind);
        // All x are above 0, as the logarithms require.
        for (double x : {1.0, 2.0, 3.0, 5.0, 8.0}) {
            m.AppendX(x);
            m.AppendY(c.f(x));
        }
        ASSERT_EQ(1, m.Compute()) << c.kind;
        const std::wstring curve = RegressionDialog::CurveText(m);
        ASSERT_FALSE(curve.empty()) << c.kind;
        // These points lie between the fitted ones, so the curve itself is tested and not just its
        // data. The tolerance is relative: 2x + 1 at 4 is 9 and may be off by 9e-6.
        for (double x : {1.5, 4.0, 7.0})
            EXPECT_NEAR(c.f(x), Evaluate(curve, x), 1e-6 * std::fabs(c.f(x))) << c.kind << " at " << x;
    }
    RegressionModel single;
    single.SetKind(kRegressionSingleVariable);
    single.AppendX(1);
    single.AppendX(2);
    EXPECT_EQ(L"", RegressionDialog::CurveText(single)) << "no curve without y values";
}

} // namespace
