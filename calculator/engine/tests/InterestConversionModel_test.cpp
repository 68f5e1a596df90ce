// Interest conversion model; expected values from Python float arithmetic.
#include "InterestConversionModel.h"

#include <gtest/gtest.h>

namespace {

TEST(InterestConversionModelTest, ConvertsBothWays)
{
    struct Case {
        int compoundings;
        double nominal, effective;
    };
    const Case kCases[] = {
        {12, 12, 12.682503013196978},
        {4, 7.5, 7.713586578369158},
        {365, 4.879342524642616, 5},
        {1, 6, 6},
    };
    for (const Case& c : kCases) {
        InterestConversionModel m;
        m.compoundings = c.compoundings;
        m.nominal = c.nominal;
        EXPECT_EQ(m.SolveEffective(), 1);
        EXPECT_NEAR(m.effective, c.effective, 1e-9) << c.compoundings;
        m.nominal = 0;
        m.effective = c.effective;
        EXPECT_EQ(m.SolveNominal(), 1);
        EXPECT_NEAR(m.nominal, c.nominal, 1e-9) << c.compoundings;
    }
}

TEST(InterestConversionModelTest, RefusesCompoundingsBelowOneAndUndefinedRates)
{
    InterestConversionModel m;
    EXPECT_EQ(m.compoundings, 12);
    m.nominal = 12;
    m.effective = 3;
    m.compoundings = 0;
    EXPECT_EQ(m.SolveEffective(), 0);
    EXPECT_EQ(m.SolveNominal(), 0);
    m.compoundings = -12;
    EXPECT_EQ(m.SolveEffective(), 0);
    EXPECT_EQ(m.effective, 3);
    EXPECT_EQ(m.nominal, 12);

    m.compoundings = 4;
    m.nominal = -500;  // ln of a negative number
    EXPECT_EQ(m.SolveEffective(), 0);
    m.effective = -150;  // ln of a negative number
    EXPECT_EQ(m.SolveNominal(), 0);
    EXPECT_EQ(m.nominal, -500);

    EXPECT_EQ(m.Clear(), 1);
    EXPECT_EQ(m.nominal, 0);
    EXPECT_EQ(m.effective, 0);
    EXPECT_EQ(m.compoundings, 12);
}

}  // namespace
