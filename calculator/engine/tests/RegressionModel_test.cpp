// Regression and statistics model; expected values from Python with exact fractions over the
// transformed values and mean-centred (two-pass) formulas.
#include "RegressionModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Checks the statistics and line fits of paired or single values against precomputed results. A
// test sets the kind, which decides whether x, y or both are replaced by their logarithms, appends
// values and then calls the getters through a table of member pointers. Getters return 1 and write
// the result, or return 0 and leave the caller's variable alone, which the tests detect by
// presetting it to an unlikely number such as -7. The order of the getter table is shared by the
// expected arrays, so the two must change together.
typedef int (RegressionModel::*Getter)(double*);
using RM = RegressionModel;

// Entries 0 to 4 need x alone, 5 to 9 are the same statistics of y, and 10 to 13 need pairs.
// Expected results are matched by position, and the mean of x must stay first because one test
// treats it as the only statistic available.
const Getter kGetters[] = {
    &RegressionModel::GetMeanX, &RegressionModel::GetPopStdDevX, &RegressionModel::GetStdDevX,
    &RegressionModel::GetSumX, &RegressionModel::GetSumX2, &RegressionModel::GetMeanY,
    &RegressionModel::GetPopStdDevY, &RegressionModel::GetStdDevY, &RegressionModel::GetSumY,
    &RegressionModel::GetSumY2, &RegressionModel::GetSumXY, &RegressionModel::GetIntercept,
    &RegressionModel::GetSlope, &RegressionModel::GetCorrelation,
};
// Sizes the expected arrays as well. After adding a getter, a row left one number short still
// compiles and expects 0 for it.
const int kGetterCount = sizeof kGetters / sizeof kGetters[0];
const int kFirstY = 5;  // kGetters[5..] need y values

// The two counts are separate so that tests can build uneven data; with ny = 0 the ys pointer is
// not read. A failed ASSERT leaves only this function, and the calling test goes on with the
// values appended so far.
void Fill(RegressionModel& model, const double* xs, int nx, const double* ys, int ny)
{
    for (int j = 0; j < nx; ++j)
        ASSERT_EQ(model.AppendX(xs[j]), 1);
    for (int j = 0; j < ny; ++j)
        ASSERT_EQ(model.AppendY(ys[j]), 1);
}

// The tolerance is relative above 1 and absolute below it: 1.729e-10 for an expected 172.9, but
// 1e-12 for -0.139. That keeps the check usable for an expected 0, such as an intercept.
void ExpectNear(double actual, double expected, const std::string& what)
{
    EXPECT_NEAR(actual, expected, 1e-12 * std::fmax(1.0, std::fabs(expected))) << what;
}

TEST(RegressionModelTest, EveryKindMatchesTheExactStatistics)
{
    // All values are positive, so the same data suit the kinds that take logarithms.
    const double xs[] = {1.5, 2.0, 3.7, 4.1, 5.9};
    const double ys[] = {2.3, 3.1, 5.8, 6.0, 9.4};
    struct Case {
        int kind;
        double expected[kGetterCount];  // in the order of kGetters
    };
    // Kind 0 uses the values as they are, 1 takes ln x, 2 log10 x, 3 ln y and 4 both ln x and ln
    // y. Kinds 1 and 2 differ only in scale: the slope 11.247 is 4.8846 * ln 10, with the same
    // intercept. Intercepts of kinds 3 and 4 stay logarithms and are not raised back.
    const Case kCases[] = {
        {0, {3.44, 1.5742934923323542, 1.760113632695344, 17.2, 71.56, 5.32, 2.5055139193387053,
             2.801249721106635, 26.6, 172.9, 111.17, -0.1392511297611363, 1.5869916074887025,
             0.9971569268770778}},
        {1, {1.1185768865880448, 0.49836905335846376, 0.5571935405958724, 5.592884432940225,
             7.497929822772075, 5.32, 2.5055139193387053, 2.801249721106635, 26.6, 172.9,
             35.82013030318695, -0.14380315066002905, 4.884602226429041, 0.9715909254499745}},
        {2, {0.4857917694297074, 0.2164389298249281, 0.24198608003292293, 2.4289588471485373,
             1.4141972679470307, 5.32, 2.5055139193387053, 2.801249721106635, 26.6, 172.9,
             15.556484931729548, -0.14380315066002908, 11.247212271781036, 0.9715909254499747}},
        {3, {3.44, 1.5742934923323542, 1.760113632695344, 17.2, 71.56, 1.5509276620965182,
             0.5036212158277916, 0.5630656367510176, 7.754638310482592, 13.295054710440176,
             30.58264319289182, 0.46643729148474755, 0.3152588286662124, 0.9854825546889733}},
        {4, {1.1185768865880448, 0.49836905335846376, 0.5571935405958724, 5.592884432940225,
             7.497929822772075, 1.5509276620965182, 0.5036212158277916, 0.5630656367510176,
             7.754638310482592, 13.295054710440176, 9.9271091788442, 0.42236040927500423,
             1.0089313183145974, 0.998409380323023}},
    };
    for (const Case& c : kCases) {
        RegressionModel model;
        ASSERT_EQ(model.SetKind(c.kind), 1);
        Fill(model, xs, 5, ys, 5);
        EXPECT_EQ(model.Compute(), 1);
        for (int g = 0; g < kGetterCount; ++g) {
            double value = -12345;
            const std::string what = "kind " + std::to_string(c.kind) + " getter " + std::to_string(g);
            EXPECT_EQ((model.*kGetters[g])(&value), 1) << what;
            ExpectNear(value, c.expected[g], what);
        }
    }
}

// Data far from zero: the statistics are taken about the means, so they agree with an exact
// computation (Python fractions over the doubles, square roots in decimal at 50 digits).
TEST(RegressionModelTest, OffsetDataKeepTheirDigits)
{
    // The arrays have room for four values, and n keeps the unused zero of the three-value cases
    // out of the data.
    struct Case {
        double xs[4], ys[4];
        int n;
        double expected[kGetterCount];  // in the order of kGetters
    };
    // In the second case the squares are about 1e16, beyond 2^53, where doubles no longer hold
    // every whole number. The squared deviations add up to only 2, so subtracting large sums from
    // each other would lose them.
    const Case kCases[] = {
        {{100000.01, 100000.02, 100000.04}, {1, 2, 3}, 3,
         {100000.02333333333, 0.012472191287898228, 0.015275252314868213, 300000.07, 30000014000.002098, 2.0,
          0.816496580927726, 1.0, 6.0, 14.0, 600000.1699999999, -6428570.929711823, 64.28571429711823,
          0.9819805061300119}},
        {{100000001, 100000002, 100000003}, {1, 2, 3}, 3,
         {100000002.0, 0.816496580927726, 1.0, 300000006.0, 3.0000001200000016e+16, 2.0, 0.816496580927726, 1.0,
          6.0, 14.0, 600000014.0, -100000000.0, 1.0, 1.0}},
        {{1000000000.5, 1000000001.5, 1000000002.5, 1000000004.5}, {100000001, 100000002, 100000004, 100000003}, 4,
         {1000000002.25, 1.479019945774904, 1.707825127659933, 4000000009.0, 4.000000018e+18, 100000002.5,
          1.118033988749895, 1.2909944487358056, 400000010.0, 4.000000200000003e+16, 4.000000109e+17,
          -414285712.94285715, 0.5142857142857142, 0.680336051416609}},
    };
    for (const Case& c : kCases) {
        RegressionModel model;
        Fill(model, c.xs, c.n, c.ys, c.n);
        // No Compute call comes first, so the getters must bring the statistics up to date
        // themselves.
        for (int g = 0; g < kGetterCount; ++g) {
            double value = -12345;
            const std::string what = "x0 " + std::to_string(c.xs[0]) + " getter " + std::to_string(g);
            EXPECT_EQ((model.*kGetters[g])(&value), 1) << what;
            EXPECT_NEAR(value, c.expected[g], 1e-9 * std::fabs(c.expected[g])) << what;
        }
    }
}

// Sums are exact on the values' digits and deviations are taken about the exact mean: double sums lost the
// 0.01 between two values of 1e13 (sum 0.009765625, mean 0.00390625) and the digits in which 1000000000.1,
// .2 and .3 differ (sample deviation 0.0999999642). Expected: Python's decimal at 60 digits.
TEST(RegressionModelTest, SumsAreExactAndDeviationsAreAboutTheExactMean)
{
    // Near 1.2e13 doubles are 1/512 apart, so 0.01 added to the first value becomes 5/512 =
    // 0.009765625. The large values then cancel and leave that error in a plain sum.
    const struct {
        const char* what;
        double xs[3];
        Getter getter;
        double expected;
    } kCases[] = {
        {"sum", {12345678901234.5, 0.01, -12345678901234.5}, &RM::GetSumX, 0.01},
        {"mean", {12345678901234.5, 0.01, -12345678901234.5}, &RM::GetMeanX, 0.0033333333333333335},
        {"sample deviation", {1000000000.1, 1000000000.2, 1000000000.3}, &RM::GetStdDevX, 0.1},
        {"population deviation", {1000000000.1, 1000000000.2, 1000000000.3}, &RM::GetPopStdDevX, 0.08164965809277261},
        {"sum of squares", {1000000000.1, 1000000000.2, 1000000000.3}, &RM::GetSumX2, 3.0000000012e+18},
    };
    for (const auto& c : kCases) {
        // The single-variable kind is given no y values, while the linear kind needs as many y as
        // x values. Both must give the same x statistics.
        for (int kind : {kRegressionLinear, kRegressionSingleVariable}) {
            RegressionModel model;
            ASSERT_EQ(model.SetKind(kind), 1);
            Fill(model, c.xs, 3, c.xs, kind == kRegressionLinear ? 3 : 0);
            double value = -7;
            EXPECT_EQ((model.*c.getter)(&value), 1) << c.what;
            // Equality is exact on purpose. Doubles near 1e9 are about 1.2e-7 apart, so the stored
            // values are not quite 1000000000.1 and its neighbours; a deviation of exactly 0.1
            // comes out only when their decimal digits are used.
            EXPECT_EQ(value, c.expected) << c.what << ", kind " << kind;
        }
    }
}

// Equal values have a spread of exactly 0 in every kind: no fit through equal x values, a slope of
// exactly 0 through equal y values.
TEST(RegressionModelTest, EqualValuesHaveNoSpread)
{
    // In doubles 0.7 + 0.7 + 0.7 is 2.0999999999999996, so a mean from such a sum can differ from
    // 0.7 and leave a tiny false spread, through which a slope would be fitted.
    const double same[] = {0.7, 0.7, 0.7};
    const double rising[] = {1, 2, 3};
    // Relies on the kinds from linear to power having consecutive values. The single-variable kind
    // is left out because it refuses the y statistics read here.
    for (int kind = kRegressionLinear; kind <= kRegressionPower; ++kind) {
        RegressionModel model;
        ASSERT_EQ(model.SetKind(kind), 1);
        Fill(model, same, 3, same, 3);
        const Getter kSpreads[] = {&RM::GetPopStdDevX, &RM::GetStdDevX, &RM::GetPopStdDevY, &RM::GetStdDevY};
        for (Getter g : kSpreads) {
            double v = -7;
            EXPECT_EQ((model.*g)(&v), 1) << "kind " << kind;
            EXPECT_EQ(v, 0) << "kind " << kind;
        }
        double v = -7;
        EXPECT_EQ(model.GetSlope(&v), 0) << "kind " << kind;

        RegressionModel flat;
        ASSERT_EQ(flat.SetKind(kind), 1);
        Fill(flat, rising, 3, same, 3);
        EXPECT_EQ(flat.GetSlope(&v), 1) << "kind " << kind;
        EXPECT_EQ(v, 0) << "kind " << kind;
        // The correlation divides by the spread of y, which is 0 here, while the slope divides
        // only by that of x.
        EXPECT_EQ(flat.GetCorrelation(&v), 0) << "kind " << kind;
    }
}

TEST(RegressionModelTest, StraightLineThroughThreePoints)
{
    const double xs[] = {1, 2, 3};
    const double ys[] = {2, 4, 6};
    const struct {
        int kind;
        Getter get;
        double expected;
        const char* what;
    } kCases[] = {
        {kRegressionLinear, &RM::GetSlope, 2, "slope"},
        {kRegressionLinear, &RM::GetIntercept, 0, "intercept"},
        {kRegressionLinear, &RM::GetCorrelation, 1, "correlation"},
        {kRegressionLinear, &RM::GetMeanX, 2, "mean of x"},
        {kRegressionLinear, &RM::GetStdDevX, 1, "deviation of x"},
        {kRegressionLinear, &RM::GetPopStdDevX, 0.816496580927726, "population deviation of x: sqrt(2/3)"},
        {kRegressionPower, &RM::GetSlope, 1, "power slope"},
        {kRegressionPower, &RM::GetIntercept, 0.6931471805599453, "power intercept: ln 2"},
    };
    // One model serves all rows, so SetKind after the values are in must drop results of the
    // former kind and start from the untransformed values. For y = 2x the power kind fits ln y =
    // ln 2 + 1 * ln x.
    RegressionModel model;
    Fill(model, xs, 3, ys, 3);
    for (const auto& c : kCases) {
        ASSERT_EQ(model.SetKind(c.kind), 1);
        double v = 0;
        EXPECT_EQ((model.*c.get)(&v), 1) << c.what;
        ExpectNear(v, c.expected, c.what);
    }
}

TEST(RegressionModelTest, DifferentCountsReportOnlyTheMeanOfX)
{
    const double xs[] = {1, 2, 3};
    const double ys[] = {2, 4};
    RegressionModel model;
    Fill(model, xs, 3, ys, 2);
    EXPECT_EQ(model.Compute(), 0);
    double v = -7;
    EXPECT_EQ(model.GetMeanX(&v), 1);
    ExpectNear(v, 2, "mean of x");
    // Starts at 1 to skip the mean of x. Even the sum of x is refused while the counts differ.
    for (int g = 1; g < kGetterCount; ++g) {
        v = -7;
        EXPECT_EQ((model.*kGetters[g])(&v), 0) << "getter " << g;
        EXPECT_EQ(v, -7);
    }
}

TEST(RegressionModelTest, SingleVariableNeedsNoYValues)
{
    const double xs[] = {1.5, 2.0, 3.7, 4.1, 5.9};
    const double expected[] = {3.44, 1.5742934923323542, 1.760113632695344, 17.2, 71.56};
    // The second round adds y values, and the y and pair getters must still refuse: the kind
    // decides, not the data.
    for (int withY = 0; withY < 2; ++withY) {
        RegressionModel model;
        ASSERT_EQ(model.SetKind(kRegressionSingleVariable), 1);
        Fill(model, xs, 5, xs, withY ? 5 : 0);
        EXPECT_EQ(model.Compute(), 1);
        for (int g = 0; g < kGetterCount; ++g) {
            double v = -7;
            EXPECT_EQ((model.*kGetters[g])(&v), g < kFirstY ? 1 : 0) << "getter " << g;
            if (g < kFirstY)
                ExpectNear(v, expected[g], "getter " + std::to_string(g));
        }
    }
}

TEST(RegressionModelTest, UndefinedStatisticsAreRefused)
{
    RegressionModel empty;
    // Compute accepts an empty model although no statistic exists, so its 1 does not promise that
    // a getter will succeed.
    EXPECT_EQ(empty.Compute(), 1);
    for (int g = 0; g < kGetterCount; ++g) {
        double v = -7;
        EXPECT_EQ((empty.*kGetters[g])(&v), 0) << "getter " << g;
    }

    // One pair: means, sums and population deviations, but no sample deviation and no fit.
    RegressionModel one;
    const double x1[] = {3};
    const double y1[] = {5};
    Fill(one, x1, 1, y1, 1);
    // With n = 1 the population deviation divides by 1 and gives 0, while the sample deviation
    // would divide by n - 1 = 0. A line through one point has no defined slope.
    const struct {
        Getter get;
        int accepted;
        double value;  // -7: left as it was
        const char* what;
    } kOnePair[] = {
        {&RM::GetPopStdDevX, 1, 0, "population deviation of x"},
        {&RM::GetMeanY, 1, 5, "mean of y"},
        {&RM::GetSumXY, 1, 15, "sum of xy"},
        {&RM::GetStdDevX, 0, -7, "deviation of x"},
        {&RM::GetStdDevY, 0, -7, "deviation of y"},
        {&RM::GetSlope, 0, -7, "slope"},
        {&RM::GetIntercept, 0, -7, "intercept"},
        {&RM::GetCorrelation, 0, -7, "correlation"},
    };
    for (const auto& c : kOnePair) {
        double got = -7;
        EXPECT_EQ((one.*c.get)(&got), c.accepted) << c.what;
        EXPECT_EQ(got, c.value) << c.what;
    }
    double v = -7;

    // Equal x values have no fit; equal y values have a fit of slope 0 but no correlation.
    RegressionModel sameX;
    const double xs[] = {0.1, 0.1, 0.1};
    const double ys[] = {1, 2, 3};
    Fill(sameX, xs, 3, ys, 3);
    EXPECT_EQ(sameX.GetSlope(&v), 0);
    EXPECT_EQ(sameX.GetCorrelation(&v), 0);
    EXPECT_EQ(sameX.GetStdDevX(&v), 1);
    EXPECT_TRUE(std::isfinite(v));
    RegressionModel sameY;
    // The arrays trade places, so now the y values are the equal ones.
    Fill(sameY, ys, 3, xs, 3);
    EXPECT_EQ(sameY.GetSlope(&v), 1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(sameY.GetCorrelation(&v), 0);

    // Logarithms of values that are not positive.
    RegressionModel logs;
    // Appending accepts the 0 under the linear kind. The refusal comes only once a kind needs its
    // logarithm.
    const double withZero[] = {0, 1, 2};
    Fill(logs, withZero, 3, ys, 3);
    ASSERT_EQ(logs.SetKind(kRegressionNaturalLog), 1);
    EXPECT_EQ(logs.Compute(), 0);
    EXPECT_EQ(logs.GetMeanX(&v), 0);
    EXPECT_EQ(logs.GetSlope(&v), 0);
    ASSERT_EQ(logs.SetKind(kRegressionExponential), 1);  // ln of y only: x statistics stay
    EXPECT_EQ(logs.GetMeanX(&v), 1);
    EXPECT_EQ(v, 1);
    // The ln of -2 is undefined, and this also blocks the sum of x, although x itself is not
    // transformed in this kind.
    const double negative[] = {1, -2, 3};
    RegressionModel logY;
    ASSERT_EQ(logY.SetKind(kRegressionExponential), 1);
    Fill(logY, ys, 3, negative, 3);
    EXPECT_EQ(logY.GetMeanY(&v), 0);
    EXPECT_EQ(logY.GetSumX(&v), 0);
}

TEST(RegressionModelTest, StatisticsThatOverflowAreRefused)
{
    // x squared overflows: what depends on the sum of squares is refused, the rest is exact (python3).
    RegressionModel m;
    // The squares would be 1e400 and 4e400, past the largest double of about 1.8e308. The products
    // with y stay in range: 1e200 + 4e200 = 5e200.
    const double xs[] = {1e200, 2e200};
    const double ys[] = {1, 2};
    Fill(m, xs, 2, ys, 2);
    // In rows with accepted 0 the value is only a filler and is not compared; there the test
    // expects the preset -7.
    const struct {
        int accepted;
        double value;
    } kWant[kGetterCount] = {
        {1, 1.5e200}, {0, 0}, {0, 0}, {1, 3e200}, {0, 0},             // x: mean, deviations, sums
        {1, 1.5}, {1, 0.5}, {1, 0.7071067811865476}, {1, 3}, {1, 5},   // y
        {1, 5e200}, {0, 0}, {0, 0}, {0, 0},                            // sum of xy, the fit
    };
    for (int g = 0; g < kGetterCount; ++g) {
        double v = -7;
        EXPECT_EQ((m.*kGetters[g])(&v), kWant[g].accepted) << "getter " << g << " gave " << v;
        if (kWant[g].accepted)
            EXPECT_DOUBLE_EQ(v, kWant[g].value) << "getter " << g;
        else
            EXPECT_EQ(v, -7) << "getter " << g;
    }
}

TEST(RegressionModelTest, SettersKeepTheirBounds)
{
    RegressionModel model;
    // Kinds run from 0 to 5, and a refused one leaves the former kind in place.
    EXPECT_EQ(model.SetKind(-1), 0);
    EXPECT_EQ(model.SetKind(6), 0);
    EXPECT_EQ(model.GetKind(), 0);
    EXPECT_EQ(model.SetKind(5), 1);
    EXPECT_EQ(model.GetKind(), 5);

    EXPECT_EQ(model.AppendX(1), 1);
    EXPECT_EQ(model.AppendX(2), 1);
    // The arguments are value, then index. With two values stored, index 3 would leave a gap and
    // is refused, while index 2 equals the count and appends.
    EXPECT_EQ(model.SetX(9, 3), 0);
    EXPECT_EQ(model.SetX(9, -1), 0);
    EXPECT_EQ(model.SetX(3, 2), 1);
    EXPECT_EQ(model.GetCountX(), 3);
    EXPECT_EQ(model.SetX(7, 0), 1);
    EXPECT_EQ(model.GetX(0), 7);
    EXPECT_EQ(model.GetX(2), 3);
    // An index without a value reads as 0, the same as a stored 0, so callers must go by the count
    // to tell them apart.
    EXPECT_EQ(model.GetX(3), 0);
    EXPECT_EQ(model.GetX(-1), 0);
    EXPECT_EQ(model.GetX(1000), 0);

    for (int j = 0; j < RegressionModel::kMaxValues; ++j)
        EXPECT_EQ(model.AppendY(j), 1);
    // With 100 values stored the list is full. Index 100 equals the count, which would otherwise
    // append, but is refused here too.
    EXPECT_EQ(model.AppendY(1), 0);
    EXPECT_EQ(model.SetY(1, 100), 0);
    EXPECT_EQ(model.GetCountY(), 100);
    EXPECT_EQ(model.GetY(99), 99);

    // Clear empties both lists but keeps the chosen kind.
    EXPECT_EQ(model.Clear(), 1);
    EXPECT_EQ(model.GetCountX(), 0);
    EXPECT_EQ(model.GetCountY(), 0);
    EXPECT_EQ(model.GetY(99), 0);
    EXPECT_EQ(model.GetKind(), 5);
}

}  // namespace
