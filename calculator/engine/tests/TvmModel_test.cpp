// Time-value-of-money model; expected values from Python with the closed annuity formulas.
#include "TvmModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Inputs {
    int periods;
    double rate, presentValue, payment, futureValue;
    int paymentsPerYear, compoundingsPerYear, begin;
};

void Load(TvmModel& m, const Inputs& in)
{
    ASSERT_EQ(m.SetPeriods(in.periods), 1);
    m.SetRate(in.rate);
    m.SetPresentValue(in.presentValue);
    m.SetPayment(in.payment);
    m.SetFutureValue(in.futureValue);
    ASSERT_EQ(m.SetPaymentsPerYear(in.paymentsPerYear), 1);
    ASSERT_EQ(m.SetCompoundingsPerYear(in.compoundingsPerYear), 1);
    m.begin = in.begin;
}

TEST(TvmModelTest, SolvesPayment)
{
    struct Case {
        Inputs in;
        double payment;
    };
    const Case kCases[] = {
        {{360, 6, 100000, 0, 0, 12, 12, 0}, -599.5505251527442},
        {{360, 6, 100000, 0, 0, 12, 12, 1}, -596.5676867191485},
        {{20, 12, -5000, 0, 8000, 4, 4, 0}, 38.3528772094228},
        {{10, 0, 1000, 0, -200, 12, 12, 0}, -80},
    };
    for (const Case& c : kCases) {
        TvmModel m;
        Load(m, c.in);
        EXPECT_EQ(m.SolvePayment(), 1);
        EXPECT_NEAR(m.GetPayment(), c.payment, 1e-8) << c.in.periods;
    }
}

TEST(TvmModelTest, SolvesFutureAndPresentValue)
{
    TvmModel m;
    Load(m, {60, 7.25, -15000, -200, 0, 12, 4, 0});
    EXPECT_EQ(m.SolveFutureValue(), 1);
    EXPECT_NEAR(m.GetFutureValue(), 35879.33052497018, 1e-7);
    m.begin = 1;
    EXPECT_EQ(m.SolveFutureValue(), 1);
    EXPECT_NEAR(m.GetFutureValue(), 35965.78263702449, 1e-7);

    Load(m, {48, 5.5, 0, -350, -2000, 12, 12, 0});
    EXPECT_EQ(m.SolvePresentValue(), 1);
    EXPECT_NEAR(m.GetPresentValue(), 16655.416609911394, 1e-7);
    m.begin = 1;
    EXPECT_EQ(m.SolvePresentValue(), 1);
    EXPECT_NEAR(m.GetPresentValue(), 16724.39381522699, 1e-7);

    // Without payments the compoundings per year still count: 100 at 12 % compounded quarterly.
    Load(m, {12, 12, -100, 0, 0, 12, 4, 0});
    EXPECT_EQ(m.SolveFutureValue(), 1);
    EXPECT_NEAR(m.GetFutureValue(), 112.55088100000002, 1e-9);

    Load(m, {4, 0, -100, -10, 0, 12, 12, 0});
    EXPECT_EQ(m.SolveFutureValue(), 1);
    EXPECT_EQ(m.GetFutureValue(), 140);
}

// At tiny rates the solves keep their digits (expected: Python's decimal at 60 digits, relative
// 1e-13); ordinary rates are exact as well.
TEST(TvmModelTest, TinyRatesKeepTheirDigits)
{
    struct Case {
        Inputs in;
        int target;
        double value;
    };
    const Case kCases[] = {
        {{360, 1e-7, 100000, 0, 0, 12, 12, 0}, kTvmPayment, -277.77778195601854},
        {{12, 0.00001, 0, -100, 0, 12, 12, 0}, kTvmFutureValue, 1200.0000550000016},
        {{12, 0.00001, 0, -100, 0, 12, 12, 1}, kTvmFutureValue, 1200.000065000002},
        {{12, 1e-9, -1000, -100, 0, 12, 4, 0}, kTvmFutureValue, 2200.0000000155},
        {{360, 0.00001, 0, -500, 0, 12, 12, 0}, kTvmPresentValue, 179999.72925027224},
        {{360, 0.00001, 0, -500, 0, 12, 12, 1}, kTvmPresentValue, 179999.73075026998},
        {{360, 6, 100000, 0, 0, 12, 12, 0}, kTvmPayment, -599.5505251527524},
        {{60, 7.25, -15000, -200, 0, 12, 4, 0}, kTvmFutureValue, 35879.330524970326},
    };
    for (const Case& c : kCases) {
        TvmModel m;
        Load(m, c.in);
        double value = 0;
        if (c.target == kTvmPayment) {
            EXPECT_EQ(m.SolvePayment(), 1);
            value = m.GetPayment();
        } else if (c.target == kTvmFutureValue) {
            EXPECT_EQ(m.SolveFutureValue(), 1);
            value = m.GetFutureValue();
        } else {
            EXPECT_EQ(m.SolvePresentValue(), 1);
            value = m.GetPresentValue();
        }
        EXPECT_NEAR(value, c.value, 1e-13 * std::fabs(c.value)) << c.in.rate << " target " << c.target;
    }
}

TEST(TvmModelTest, SolvesWholePeriods)
{
    TvmModel m;
    Load(m, {1, 10, -1000, 0, 1100, 1, 1, 0});
    ASSERT_EQ(m.SetPeriods(7), 1);
    EXPECT_EQ(m.SolvePeriods(), 1);
    EXPECT_EQ(m.GetPeriods(), 1);

    Load(m, {1, 6, 20000, -300, 0, 12, 12, 0});  // 81.29558565291822 periods
    EXPECT_EQ(m.SolvePeriods(), 1);
    EXPECT_EQ(m.GetPeriods(), 81);

    Load(m, {9, 0, 1000, -250, 0, 12, 12, 0});  // zero rate: 4 periods
    EXPECT_EQ(m.SolvePeriods(), 1);
    EXPECT_EQ(m.GetPeriods(), 4);

    // No payment and no rate: no count of periods; a count below one or beyond 32767 neither.
    Load(m, {9, 0, 1000, 0, -1000, 12, 12, 0});
    EXPECT_EQ(m.SolvePeriods(), 0);
    EXPECT_EQ(m.GetPeriods(), 9);
    Load(m, {9, 10, -1000, 0, 1001, 1, 1, 0});
    EXPECT_EQ(m.SolvePeriods(), 0);
    Load(m, {9, 0.0001, -1, 0, 1e300, 1, 1, 0});
    EXPECT_EQ(m.SolvePeriods(), 0);
    EXPECT_EQ(m.GetPeriods(), 9);
}

// Expected rates from Python's decimal at 60 digits; a rate of 0 must come out exactly.
TEST(TvmModelTest, FindsTheRate)
{
    struct Case {
        Inputs in;
        double rate;
    };
    const Case kCases[] = {
        {{1, 0, -1000, 0, 1100, 1, 1, 0}, 10},
        {{120, 0, 20000, -221.39519997843328, -5000, 12, 12, 0}, 8.5},
        {{30, 0, -250000, 13901.466137899364, 0, 1, 1, 1}, 4},
        {{5, 0, -1000, 0, 1000, 1, 1, 0}, 0},  // zero balances the equation
        // Zero balances these too, in end and begin mode; rounding just above zero changes nothing.
        {{12, 0, 1200, -100, 0, 12, 12, 0}, 0},
        {{12, 0, 1200, -100, 0, 12, 12, 1}, 0},
        {{24, 0, -2400, 50, 1200, 12, 12, 0}, 0},
        {{24, 0, -2400, 50, 1200, 12, 12, 1}, 0},
        {{5, 0, 1000, -200, 0, 1, 1, 0}, 0},
        {{5, 0, 1000, -200, 0, 1, 1, 1}, 0},
        {{360, 0, 180000, -500, 0, 12, 12, 0}, 0},
        {{360, 0, 180000, -500, 0, 12, 12, 1}, 0},
        {{7, 0, 0, -10, 70, 4, 4, 0}, 0},
        {{7, 0, 0, -10, 70, 4, 4, 1}, 0},
        {{1, 0, -0.3, 0.1, 0.2, 1, 1, 0}, 0},
        {{1, 0, -0.3, 0.1, 0.2, 1, 1, 1}, 0},
        // Tiny positive rates next to them.
        {{12, 0, 1200, -100.01, 0, 12, 12, 0}, 0.0184610177848557608},
        {{12, 0, 1200, -100.01, 0, 12, 12, 1}, 0.0218177190441247573},
        {{360, 0, 100000, -599.55, 0, 12, 12, 0}, 5.99999183174306045},
        // Rates per period of 2^18 and more, where doubles lie farther apart than 5e-11.
        {{1, 0, -1, 0, 262000, 1, 1, 0}, 26199900},
        {{1, 0, -1, 0, 300000, 1, 1, 0}, 29999900},
        {{1, 0, -1, 0, 300000, 1, 1, 1}, 29999900},
        {{2, 0, -1, 0, 90000600001, 1, 1, 0}, 30000000},
        {{2, 0, -1, 0, 90000600001, 1, 1, 1}, 30000000},
        {{1, 0, -1, 300000, 0, 1, 1, 0}, 29999900},
        {{2, 0, -1, 300000, 0, 1, 1, 0}, 29999999.9996666688888703705},
        {{1, 0, -1, 0, 1000000, 1, 1, 0}, 99999900},
    };
    for (const Case& c : kCases) {
        TvmModel m;
        Load(m, c.in);
        m.SetRate(99);
        EXPECT_EQ(m.SolveRate(), 1) << c.in.periods << " " << c.in.payment << " " << c.in.futureValue;
        if (c.rate == 0) {
            EXPECT_EQ(m.GetRate(), 0) << c.in.periods << " " << c.in.payment << " begin " << c.in.begin;
        } else {
            EXPECT_NEAR(m.GetRate(), c.rate, std::fmax(1e-6, 1e-12 * c.rate))
                << c.in.periods << " " << c.in.payment << " " << c.in.futureValue;
        }
    }

    // No rate at all would do ((1 + r)^-5 = -1): refused, the rate kept.
    TvmModel m;
    Load(m, {5, 3, 1000, 0, 1000, 1, 1, 0});
    EXPECT_EQ(m.SolveRate(), 0);
    EXPECT_EQ(m.GetRate(), 3);
    Load(m, {5, 3, 1000, 0, 1000.0000001, 1, 1, 0});
    EXPECT_EQ(m.SolveRate(), 0);
    EXPECT_EQ(m.GetRate(), 3);
}

// Rates below the old search floor of 1e-10 per period and negative rates, against Python's decimal at 60
// digits: the first were reported as 0 % (a balance within 1e-9 of the amounts counted as zero) or refused,
// the negative ones always refused.
TEST(TvmModelTest, FindsEveryRateInRange)
{
    struct Case {
        Inputs in;
        double rate;
    };
    const Case kCases[] = {
        {{12, 0, 1200, -100.0000001, 0, 12, 12, 0}, 1.84615384563313609500834471e-7},
        {{12, 0, 1200, -100.0000001, 0, 12, 12, 1}, 2.18181818135537190118507387e-7},
        {{32767, 0, 32767, -1.0000001, 0, 12, 12, 0}, 7.32421850587429243599257257e-9},
        {{12, 0, 1200, -99, 0, 12, 12, 0}, -1.85139456537418673369036162},
        {{12, 0, 1200, -99, 0, 12, 12, 1}, -2.18648239222758149782185968},
        {{5, 0, -1000, 0, 900, 1, 1, 0}, -2.08516376390232103570389548},
    };
    for (const Case& c : kCases) {
        TvmModel m;
        Load(m, c.in);
        EXPECT_EQ(m.SolveRate(), 1) << c.rate;
        EXPECT_NEAR(m.GetRate(), c.rate, 1e-12 * std::fabs(c.rate)) << c.rate;
    }
}

// At I/Y 0 the solves are sums of the amounts, made by the exact rule of the keys: PMT of N 1, PV 1234567.891,
// FV -1234567.89 was -0.00100000016391 (double differences). Where the equation has two rates the one
// nearest zero is shown; the search looked only on a side whose far end changed sign, so N 10, PV -1000,
// PMT 300, FV -2100 (3.17188720015 % and 13.8561253989 %) had none. Expected: mpmath at 40 digits.
TEST(TvmModelTest, ZeroRateSumsAreExactAndTheRateNearestZeroIsFound)
{
    const struct {
        const char* what;
        Inputs in;
        int (TvmModel::*solve)();
        double (TvmModel::*get)() const;
        double expected;
        double tolerance;  // relative
    } kCases[] = {
        {"PMT at 0 %", {1, 0, 1234567.891, 0, -1234567.89, 1, 1, 0}, &TvmModel::SolvePayment, &TvmModel::GetPayment, -0.001, 0},
        {"FV at 0 %", {1, 0, 1234567.891, -1234567.89, 0, 1, 1, 0}, &TvmModel::SolveFutureValue,
         &TvmModel::GetFutureValue, -0.001, 0},
        {"PV at 0 %", {1, 0, 0, -1234567.891, 1234567.89, 1, 1, 0}, &TvmModel::SolvePresentValue,
         &TvmModel::GetPresentValue, 0.001, 0},
        {"two rates: the lower", {10, 0, -1000, 300, -2100, 1, 1, 0}, &TvmModel::SolveRate, &TvmModel::GetRate,
         3.17188720015126, 1e-12},
        {"two rates, signs turned", {10, 0, 1000, -300, 2100, 1, 1, 0}, &TvmModel::SolveRate, &TvmModel::GetRate,
         3.17188720015126, 1e-12},
        // 1 - 2.05 x + 1.045 x^2 with x = 1 / (1 + r) is 0 at r = 10 % and r = -5 %.
        {"rates either side of zero", {2, 0, 1, -2.05, 3.095, 1, 1, 0}, &TvmModel::SolveRate, &TvmModel::GetRate, -5,
         1e-12},
    };
    for (const auto& c : kCases) {
        TvmModel m;
        Load(m, c.in);
        EXPECT_EQ((m.*c.solve)(), 1) << c.what;
        EXPECT_NEAR((m.*c.get)(), c.expected, c.tolerance * std::fabs(c.expected)) << c.what;
    }
}

// Rates to the twelve digits a row shows, against Python's decimal at 60 digits: the search stopped at
// 5e-11 of the periodic rate (0.000184622 % for 0.000184615 %, 11.99999999 % for 12 %), and the sign
// test multiplied two values, which underflows to 0 below 1e-154.
TEST(TvmModelTest, FindsTheRateToTheDigitsShown)
{
    struct Case {
        Inputs in;
        double rate;
    };
    const Case kCases[] = {
        {{12, 0, 1200, -100.0001, 0, 12, 12, 0}, 0.000184615332544412077},
        {{12, 0, 1200, -100.0001, 0, 12, 12, 1}, 0.000218181771900862309},
        {{12, 0, -1000, 0, 1126.8250301319697, 12, 12, 0}, 11.9999999999999981481},
        {{360, 0, 100000, -1028.6125969255045, 0, 12, 12, 0}, 12.0000000000000009551},
        {{1, 0, 1e-160, 0, -1.1e-160, 1, 1, 0}, 10},
        {{12, 0, 1.2e-160, -1.000001e-161, 0, 12, 12, 0}, 0.000184615332544412077},
    };
    for (const Case& c : kCases) {
        TvmModel m;
        Load(m, c.in);
        EXPECT_EQ(m.SolveRate(), 1) << c.rate;
        EXPECT_NEAR(m.GetRate(), c.rate, 1e-12 * c.rate)
            << c.in.periods << " " << c.in.payment << " " << c.in.futureValue;
    }
}

// Counts of periods at tiny rates, against Python's decimal at 60 digits (12.0000000065 and the like):
// the logarithm of a ratio near 1 lost a whole period.
TEST(TvmModelTest, SolvesPeriodsAtTinyRates)
{
    struct Case {
        Inputs in;
        int periods;
    };
    const Case kCases[] = {
        {{1, 0.0000001, 1200, -100, 0, 12, 12, 0}, 12},
        {{1, 0.0000001, 1200, -100, 0, 12, 12, 1}, 12},
        {{1, 0.0000001, 1000, -100, 200, 12, 12, 0}, 12},
        {{1, 0.0000001, 1000, -100, 200, 12, 12, 1}, 12},
        {{1, 0.0000001, 5000, -250, 0, 12, 12, 0}, 20},
    };
    for (const Case& c : kCases) {
        TvmModel m;
        Load(m, c.in);
        EXPECT_EQ(m.SolvePeriods(), 1) << c.in.presentValue << " " << c.in.futureValue << " begin " << c.in.begin;
        EXPECT_EQ(m.GetPeriods(), c.periods) << c.in.presentValue << " " << c.in.futureValue << " begin " << c.in.begin;
    }
}

TEST(TvmModelTest, CompoundingsOfZeroGiveNoRate)
{
    TvmModel m;
    Load(m, {12, 6, -1000, -10, 0, 12, 12, 0});
    ASSERT_EQ(m.SetCompoundingsPerYear(0), 1);
    EXPECT_EQ(m.SolveFutureValue(), 0);
    EXPECT_EQ(m.GetFutureValue(), 0);
    EXPECT_EQ(m.SolvePayment(), 0);
    EXPECT_EQ(m.GetPayment(), -10);
}

TEST(TvmModelTest, SettersAndClear)
{
    TvmModel m;
    EXPECT_EQ(m.GetPeriods(), 1);
    EXPECT_EQ(m.GetPaymentsPerYear(), 12);
    EXPECT_EQ(m.GetCompoundingsPerYear(), 12);
    EXPECT_EQ(m.begin, 0);
    EXPECT_EQ(m.SetPeriods(0), 0);
    EXPECT_EQ(m.SetPeriods(70000), 0);
    EXPECT_EQ(m.GetPeriods(), 1);
    EXPECT_EQ(m.SetPaymentsPerYear(0), 0);
    EXPECT_EQ(m.GetPaymentsPerYear(), 12);
    EXPECT_EQ(m.SetCompoundingsPerYear(-1), 0);
    EXPECT_EQ(m.SetCompoundingsPerYear(0), 1);
    EXPECT_EQ(m.GetCompoundingsPerYear(), 0);
    EXPECT_EQ(m.SetPaymentsPerYear(4), 1);
    EXPECT_EQ(m.GetCompoundingsPerYear(), 4);
    EXPECT_EQ(m.SetCompoundingsPerYear(2), 1);
    EXPECT_EQ(m.GetPaymentsPerYear(), 4);

    m.SetPeriods(30);
    m.SetRate(5);
    m.SetPresentValue(1);
    m.SetPayment(2);
    m.SetFutureValue(3);
    m.begin = 1;
    EXPECT_EQ(m.Clear(), 1);
    EXPECT_EQ(m.GetPeriods(), 1);
    EXPECT_EQ(m.GetRate(), 0);
    EXPECT_EQ(m.GetPresentValue(), 0);
    EXPECT_EQ(m.GetPayment(), 0);
    EXPECT_EQ(m.GetFutureValue(), 0);
    EXPECT_EQ(m.GetPaymentsPerYear(), 12);
    EXPECT_EQ(m.GetCompoundingsPerYear(), 12);
    EXPECT_EQ(m.begin, 1);
}

// Near I/Y 0 the FV and PV solves keep the digits of the small balance as the PMT solve does: at I/Y 1e-9 %
// FV gave -0.0010123457 (right -0.00101234567891) and PV 0.0010000001 (right 0.00099999999999).
// Expected: Python's decimal at 40 digits.
TEST(TvmModelTest, NearZeroRatesKeepTheDigitsOfEverySolve)
{
    const struct {
        const char* what;
        Inputs in;
        int (TvmModel::*solve)();
        double (TvmModel::*get)() const;
        double expected;
    } kCases[] = {
        {"PMT", {1, 1e-9, 1234567.891, 0, -1234567.89, 1, 1, 0}, &TvmModel::SolvePayment, &TvmModel::GetPayment,
         -0.00101234567891},
        {"FV", {1, 1e-9, 1234567.891, -1234567.89, 0, 1, 1, 0}, &TvmModel::SolveFutureValue, &TvmModel::GetFutureValue,
         -0.00101234567891},
        {"PV", {1, 1e-9, 0, -1234567.891, 1234567.89, 1, 1, 0}, &TvmModel::SolvePresentValue,
         &TvmModel::GetPresentValue, 0.00099999999999},
    };
    for (const auto& c : kCases) {
        TvmModel m;
        Load(m, c.in);
        EXPECT_EQ((m.*c.solve)(), 1) << c.what;
        EXPECT_NEAR((m.*c.get)(), c.expected, 1e-12 * std::fabs(c.expected)) << c.what;
    }
}

}  // namespace
