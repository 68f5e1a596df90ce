// Percent change model; expected values from Python float arithmetic.
#include "PercentChangeModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks a model that links an old value, a new value, a percent change per period and a number of
// periods: new = old * (1 + percent / 100)^periods. Make fills all four fields through the
// setters, and a test then solves for one of them and reads it back through its getter. Solves
// return 1, or 0 when no answer exists, and then every field keeps its value. Make also checks
// SetPeriods, which can refuse its argument and would leave another count in the model.
PercentChangeModel Make(double oldValue, double newValue, double percent, int periods)
{
    PercentChangeModel m;
    m.SetOldValue(oldValue);
    m.SetNewValue(newValue);
    m.SetPercent(percent);
    EXPECT_EQ(m.SetPeriods(periods), 1);
    return m;
}

using M = PercentChangeModel;

TEST(PercentChangeModelTest, SolvesValuesAndPercent)
{
    // Each row names its solve and its getter as member pointers, so one loop serves all three
    // quantities. The field to be solved is filled with 0, which none of the rows expects as a
    // result.
    const struct {
        double oldValue, newValue, percent;
        int periods;
        int (M::*solve)();
        double (M::*get)() const;
        double expected;
        double tolerance;  // 0: exactly
        const char* what;
    } kCases[] = {
        {100, 0, 10, 2, &M::SolveNewValue, &M::GetNewValue, 121.00000000000001, 0, "new value of 100 at 10% over 2"},
        {250, 0, -3.5, 7, &M::SolveNewValue, &M::GetNewValue, 194.8189516797862, 1e-12, "new value of 250 at -3.5% over 7"},
        {0, 121, 10, 2, &M::SolveOldValue, &M::GetOldValue, 100, 1e-12, "old value of 121 at 10% over 2"},
        {0, 500, 4.25, 12, &M::SolveOldValue, &M::GetOldValue, 303.4291081413445, 1e-12, "old value of 500 at 4.25% over 12"},
        {100, 121, 0, 2, &M::SolvePercent, &M::GetPercent, 10.000000000000009, 1e-12, "percent from 100 to 121 over 2"},
        {250, 80, 0, 5, &M::SolvePercent, &M::GetPercent, -20.37856588930055, 1e-12, "percent from 250 to 80 over 5"},
        // Changes near zero keep their digits: the typed decimals' own change (Python's decimal, 60 digits).
        {100, 100.00001, 0, 1, &M::SolvePercent, &M::GetPercent, 1e-05, 1e-20, "100 to 100.00001"},
        {100, 100.00001, 0, 12, &M::SolvePercent, &M::GetPercent, 8.333332951388914e-07, 1e-21, "the same over 12"},
        {100, 99.99999, 0, 1, &M::SolvePercent, &M::GetPercent, -1e-05, 1e-20, "100 to 99.99999"},
        {1000, 1000.000001, 0, 4, &M::SolvePercent, &M::GetPercent, 2.4999999990625e-08, 1e-23,
         "1000 to 1000.000001 over 4"},
    };
    for (const auto& c : kCases) {
        PercentChangeModel m = Make(c.oldValue, c.newValue, c.percent, c.periods);
        EXPECT_EQ((m.*c.solve)(), 1) << c.what;
        // The exact case is 100 * 1.1^2, whose double result is 121.00000000000001 and not 121.
        if (c.tolerance == 0)
            EXPECT_EQ((m.*c.get)(), c.expected) << c.what;
        else
            EXPECT_NEAR((m.*c.get)(), c.expected, c.tolerance) << c.what;
    }
}

TEST(PercentChangeModelTest, SolvesWholePeriods)
{
    struct Case {
        double oldValue, newValue, percent;
        int periods;
    };
    // The period count is ln(new / old) / ln(1 + percent / 100), taken to the nearest whole
    // number. Cutting off the fraction would turn 1.9999999999999982 into 1 instead of 2.
    const Case kCases[] = {
        {100, 121, 10, 2},   // quotient 1.9999999999999982
        {100, 200, 7, 10},   // 10.244768351058712
        {100, 50, -20, 3},   // 3.1062837195053903
    };
    for (const Case& c : kCases) {
        PercentChangeModel m = Make(c.oldValue, c.newValue, c.percent, 1);
        EXPECT_EQ(m.SolvePeriods(), 1) << c.newValue;
        EXPECT_EQ(m.GetPeriods(), c.periods) << c.newValue;
    }
}

// A fall to almost nothing: (new - old) / old rounds to -1, whose log1p is minus infinity; the ratio
// itself keeps the digits. Expected: Python's decimal at 60 digits.
TEST(PercentChangeModelTest, RatiosFarFromOneKeepTheirDigits)
{
    // In the first row the ratio is 1e-18, whose 30th root is 10^-0.6 = 0.2512, a change of
    // -74.88%. In the second the ratio 1e300 over 300 periods is a factor of 10 each, so +900%.
    const struct {
        double oldValue, newValue;
        int periods;
        double percent;
    } kCases[] = {
        {1e6, 1e-12, 30, -74.8811356849041989},
        {1e-150, 1e150, 300, 900},
        {100, 100.00001, 1, 1e-05},
    };
    for (const auto& c : kCases) {
        PercentChangeModel m = Make(c.oldValue, c.newValue, 0, c.periods);
        EXPECT_EQ(m.SolvePercent(), 1) << c.newValue;
        EXPECT_NEAR(m.GetPercent(), c.percent, 1e-13 * std::fabs(c.percent)) << c.newValue;
        // The way back starts from the expected percent, not the solved one, and from 7 periods,
        // which no row expects, so SolvePeriods has to write the count itself.
        m.SetPercent(c.percent);
        ASSERT_EQ(m.SetPeriods(7), 1);
        EXPECT_EQ(m.SolvePeriods(), 1) << c.newValue;
        EXPECT_EQ(m.GetPeriods(), c.periods) << c.newValue;
    }
}

TEST(PercentChangeModelTest, RefusesWhatHasNoAnswer)
{
    // A refused solve leaves every field as it was.
    const struct {
        double oldValue, newValue, percent;
        int periods;
        int (M::*solve)();
        const char* what;
    } kCases[] = {
        {100, 90, 10, 4, &M::SolvePeriods, "-1.1 periods"},
        {100, 121, 0, 4, &M::SolvePeriods, "no change per period"},
        {1, 1e300, 0.0001, 4, &M::SolvePeriods, "far beyond 32767 periods"},
        {0, 121, 10, 4, &M::SolvePercent, "percent from an old value of 0"},
        {0, 121, 10, 4, &M::SolvePeriods, "periods from an old value of 0"},
        {-100, 121, 10, 2, &M::SolvePercent, "percent from a negative to a positive value"},
        {5, 121, -100, 2, &M::SolveOldValue, "old value at -100%"},
        {1e300, 0, 1e10, 3, &M::SolveNewValue, "new value beyond the doubles"},
    };
    // Some reasons in numbers: ln 0.9 / ln 1.1 is -1.1 periods; growing from 1 to 1e300 at 0.0001%
    // takes about 6.9e8 periods; -100% makes the factor 0, which cannot be divided by; and 1e10%
    // over 3 periods multiplies 1e300 by about 1e24, past the largest double of about 1.8e308.
    for (const auto& c : kCases) {
        PercentChangeModel m = Make(c.oldValue, c.newValue, c.percent, c.periods);
        EXPECT_EQ((m.*c.solve)(), 0) << c.what;
        EXPECT_EQ(m.GetOldValue(), c.oldValue) << c.what;
        EXPECT_EQ(m.GetNewValue(), c.newValue) << c.what;
        EXPECT_EQ(m.GetPercent(), c.percent) << c.what;
        EXPECT_EQ(m.GetPeriods(), c.periods) << c.what;
    }

    // A count of 0 or 40000 is refused and the 3 stays. Clear sets the periods to 1 rather than 0,
    // because 0 is not a valid count.
    PercentChangeModel m = Make(1e300, 0, 1e10, 3);
    EXPECT_EQ(m.SetPeriods(0), 0);
    EXPECT_EQ(m.SetPeriods(40000), 0);
    EXPECT_EQ(m.GetPeriods(), 3);
    EXPECT_EQ(m.Clear(), 1);
    EXPECT_EQ(m.GetPeriods(), 1);
    EXPECT_EQ(m.GetOldValue(), 0);
    EXPECT_EQ(m.GetPercent(), 0);
}

}  // namespace
