// Percent change model; expected values from Python float arithmetic.
#include "PercentChangeModel.h"

#include <gtest/gtest.h>

namespace {

PercentChangeModel Make(double oldValue, double newValue, double percent, int periods)
{
    PercentChangeModel m;
    m.SetOldValue(oldValue);
    m.SetNewValue(newValue);
    m.SetPercent(percent);
    EXPECT_EQ(m.SetPeriods(periods), 1);
    return m;
}

TEST(PercentChangeModelTest, SolvesValuesAndPercent)
{
    PercentChangeModel m = Make(100, 0, 10, 2);
    EXPECT_EQ(m.SolveNewValue(), 1);
    EXPECT_EQ(m.GetNewValue(), 121.00000000000001);
    m = Make(250, 0, -3.5, 7);
    EXPECT_EQ(m.SolveNewValue(), 1);
    EXPECT_NEAR(m.GetNewValue(), 194.8189516797862, 1e-12);

    m = Make(0, 121, 10, 2);
    EXPECT_EQ(m.SolveOldValue(), 1);
    EXPECT_NEAR(m.GetOldValue(), 100, 1e-12);
    m = Make(0, 500, 4.25, 12);
    EXPECT_EQ(m.SolveOldValue(), 1);
    EXPECT_NEAR(m.GetOldValue(), 303.4291081413445, 1e-12);

    m = Make(100, 121, 0, 2);
    EXPECT_EQ(m.SolvePercent(), 1);
    EXPECT_NEAR(m.GetPercent(), 10.000000000000009, 1e-12);
    m = Make(250, 80, 0, 5);
    EXPECT_EQ(m.SolvePercent(), 1);
    EXPECT_NEAR(m.GetPercent(), -20.37856588930055, 1e-12);
}

TEST(PercentChangeModelTest, SolvesWholePeriods)
{
    struct Case {
        double oldValue, newValue, percent;
        int periods;
    };
    const Case kCases[] = {
        {100, 121, 10, 2},   // quotient 1.9999999999999982
        {100, 200, 7, 10},   // 10.244768351058712
        {100, 50, -20, 3},   // 3.1062837195053903
    };
    for (const Case& c : kCases) {
        PercentChangeModel m = Make(c.oldValue, c.newValue, c.percent, 1);
        EXPECT_EQ(m.SolvePeriods(), 1);
        EXPECT_EQ(m.GetPeriods(), c.periods) << c.newValue;
    }
}

TEST(PercentChangeModelTest, RefusesWhatHasNoAnswer)
{
    PercentChangeModel m = Make(100, 90, 10, 4);  // -1.1 periods
    EXPECT_EQ(m.SolvePeriods(), 0);
    EXPECT_EQ(m.GetPeriods(), 4);
    m = Make(100, 121, 0, 4);  // no change per period
    EXPECT_EQ(m.SolvePeriods(), 0);
    EXPECT_EQ(m.GetPeriods(), 4);
    m = Make(1, 1e300, 0.0001, 4);  // far beyond 32767 periods
    EXPECT_EQ(m.SolvePeriods(), 0);
    m = Make(0, 121, 10, 4);
    EXPECT_EQ(m.SolvePercent(), 0);
    EXPECT_EQ(m.SolvePeriods(), 0);
    EXPECT_EQ(m.GetPercent(), 10);
    m = Make(-100, 121, 10, 2);
    EXPECT_EQ(m.SolvePercent(), 0);
    m = Make(5, 121, -100, 2);
    EXPECT_EQ(m.SolveOldValue(), 0);
    EXPECT_EQ(m.GetOldValue(), 5);
    m = Make(1e300, 0, 1e10, 3);
    EXPECT_EQ(m.SolveNewValue(), 0);
    EXPECT_EQ(m.GetNewValue(), 0);

    EXPECT_EQ(m.SetPeriods(0), 0);
    EXPECT_EQ(m.SetPeriods(40000), 0);
    EXPECT_EQ(m.GetPeriods(), 3);
    EXPECT_EQ(m.Clear(), 1);
    EXPECT_EQ(m.GetPeriods(), 1);
    EXPECT_EQ(m.GetOldValue(), 0);
    EXPECT_EQ(m.GetPercent(), 0);
}

}  // namespace
