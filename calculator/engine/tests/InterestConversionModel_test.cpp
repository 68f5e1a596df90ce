// Interest conversion model; expected values from Python float arithmetic.
#include "InterestConversionModel.h"

#include <gtest/gtest.h>

namespace {

// Checks the conversion between a nominal rate, compounded a given number of times, and the
// effective rate, both in percent. Each solve reads the compoundings and one rate and writes the
// other rate. It returns 1, or 0 when there is no answer, and then the rates keep their values.
// The fields are public, so the tests set them directly before a solve.
TEST(InterestConversionModelTest, ConvertsBothWays)
{
    struct Case {
        int compoundings;
        double nominal, effective;
    };
    // The first case is 12 / 12 = 1% per period, and 1.01^12 - 1 gives 12.6825%. With one
    // compounding both rates are equal.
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
        // Clears the forward input, so a reverse solve that wrote nothing could not pass.
        m.nominal = 0;
        m.effective = c.effective;
        EXPECT_EQ(m.SolveNominal(), 1);
        EXPECT_NEAR(m.nominal, c.nominal, 1e-9) << c.compoundings;
    }
}

// Rates near zero keep their digits (Python's decimal over the doubles, 60 digits; relative 1e-13).
TEST(InterestConversionModelTest, TinyRatesKeepTheirDigits)
{
    // Adding 1 too early would lose these rates: 1e-9% over 365 periods is about 2.7e-14 each, and
    // doubles near 1 are 2.2e-16 apart, which leaves about two digits.
    const struct {
        int compoundings;
        double given;
        bool nominalGiven;
        double expected;
    } kCases[] = {
        {12, 0.00001, true, 1.0000000458333347e-05},
        {365, 1e-9, true, 1.0000000000049863e-09},
        {1, 0.00001, true, 1e-05},
        {12, 0.00001, false, 9.999999541666697e-06},
        {365, 1e-9, false, 9.999999999950138e-10},
    };
    for (const auto& c : kCases) {
        InterestConversionModel m;
        m.compoundings = c.compoundings;
        if (c.nominalGiven) {
            m.nominal = c.given;
            EXPECT_EQ(m.SolveEffective(), 1);
            EXPECT_NEAR(m.effective, c.expected, 1e-13 * c.expected) << c.given << " nominal";
        } else {
            m.effective = c.given;
            EXPECT_EQ(m.SolveNominal(), 1);
            EXPECT_NEAR(m.nominal, c.expected, 1e-13 * c.expected) << c.given << " effective";
        }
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
    // One period would be -500 / 4 = -125%, a growth factor of -0.25.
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
