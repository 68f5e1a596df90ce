// Depreciation model; expected values from Python with exact fractions.
#include "DepreciationModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected figures for one calendar year. depreciableValue is the book value less the salvage, so
// it reaches 0 when the life ends and is negative while the book value is below the salvage.
struct YearCase {
    int year;
    double depreciation, bookValue, depreciableValue;
};

// Fills in everything but the year to be computed, which the caller sets. The ASSERT macros need a
// function returning void, and a failure leaves only this helper, not the test that called it.
void MakeAsset(DepreciationModel& model, double cost, double salvage, int life, int month, int startYear)
{
    ASSERT_EQ(model.SetCost(cost), 1);
    ASSERT_EQ(model.SetSalvage(salvage), 1);
    ASSERT_EQ(model.SetLife(life), 1);
    ASSERT_EQ(model.SetStartMonth(month), 1);
    ASSERT_EQ(model.SetStartYear(startYear), 1);
}

void CheckFrom(DepreciationModel& model, int startYear, const YearCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const YearCase& c = cases[i];
        // SetYear refuses a year before the start year. Lowering the start to 0 lets any year of
        // the table in, such as 2009 for an asset of 2010; the real start year is put back before
        // Compute and is accepted even when it lies after the year.
        ASSERT_EQ(model.SetStartYear(0), 1);
        ASSERT_EQ(model.SetYear(c.year), 1);
        ASSERT_EQ(model.SetStartYear(startYear), 1);
        EXPECT_EQ(model.Compute(), 1);
        const double tolerance = 1e-9;
        EXPECT_NEAR(model.GetDepreciation(), c.depreciation, tolerance) << c.year;
        EXPECT_NEAR(model.GetBookValue(), c.bookValue, tolerance) << c.year;
        EXPECT_NEAR(model.GetDepreciableValue(), c.depreciableValue, tolerance) << c.year;
    }
}

// Straight line: (10000 - 1000) / 5 = 1800 a year. The last row lies one year past the life, where
// the book value must stay at the salvage.
TEST(DepreciationModelTest, FullYearsFromJanuary)
{
    const YearCase kCases[] = {
        {2006, 1800, 8200, 7200}, {2007, 1800, 6400, 5400}, {2008, 1800, 4600, 3600},
        {2009, 1800, 2800, 1800}, {2010, 1800, 1000, 0},    {2011, 0, 1000, 0},
    };
    DepreciationModel model;
    MakeAsset(model, 10000, 1000, 5, 1, 2006);
    CheckFrom(model, 2006, kCases, sizeof kCases / sizeof kCases[0]);
}

// A start in July leaves 6 of 12 months, so 2006 carries 900. The other half year moves to 2011,
// and a life of 5 years touches six calendar years.
TEST(DepreciationModelTest, PartialFirstYearFromJuly)
{
    const YearCase kCases[] = {
        {2006, 900, 9100, 8100},  {2007, 1800, 7300, 6300}, {2010, 1800, 1900, 900},
        {2011, 900, 1000, 0},     {2012, 0, 1000, 0},
    };
    DepreciationModel model;
    MakeAsset(model, 10000, 1000, 5, 7, 2006);
    CheckFrom(model, 2006, kCases, sizeof kCases / sizeof kCases[0]);
}

// 12000 / 7 is 1714.29 a year; from April 9/12 of it fall in 2010 and the remaining 3/12, 428.57,
// in 2017. In 2009 nothing is depreciated yet and the book value is the full cost.
TEST(DepreciationModelTest, UnevenAmountsAndYearsBeforeTheStart)
{
    const YearCase kCases[] = {
        {2009, 0.0, 12345.67, 12000.0},
        {2010, 1285.7142857142858, 11059.955714285714, 10714.285714285714},
        {2011, 1714.2857142857142, 9345.67, 9000.0},
        {2016, 1714.2857142857142, 774.2414285714286, 428.57142857142856},
        {2017, 428.57142857142856, 345.67, 0.0},
        {2018, 0.0, 345.67, 0.0},
    };
    DepreciationModel model;
    MakeAsset(model, 12345.67, 345.67, 7, 4, 2010);
    CheckFrom(model, 2010, kCases, sizeof kCases / sizeof kCases[0]);
}

// The yearly amount is (500 - 2000) / 3 = -500, and from October 3/12 of it, -125, so the book
// value climbs from 500 to 625. Limiting the last year to what is left must work for negative
// amounts too.
TEST(DepreciationModelTest, SalvageAboveCostGrowsTheBookValue)
{
    const YearCase kCases[] = {
        {1999, -125, 625, -1375}, {2000, -500, 1125, -875}, {2002, -375, 2000, 0}, {2003, 0, 2000, 0},
    };
    DepreciationModel model;
    MakeAsset(model, 500, 2000, 3, 10, 1999);
    CheckFrom(model, 1999, kCases, sizeof kCases / sizeof kCases[0]);
}

TEST(DepreciationModelTest, StartMonthZeroNeverDepreciatesBeyondTheSalvage)
{
    // The first year carries 13/12 of a year's 1800; the last year only what is left.
    const YearCase kCases[] = {
        {2006, 1950, 8050, 7050}, {2009, 1800, 2650, 1650}, {2010, 1650, 1000, 0}, {2011, 0, 1000, 0},
    };
    DepreciationModel model;
    MakeAsset(model, 10000, 1000, 5, 0, 2006);
    CheckFrom(model, 2006, kCases, sizeof kCases / sizeof kCases[0]);

    // With a life of one year, 13/12 of 1200 would be 1300, so the limit already has to act in the
    // first year.
    DepreciationModel oneYear;
    MakeAsset(oneYear, 1200, 0, 1, 0, 2006);
    const YearCase kOne[] = {{2006, 1200, 0, 0}, {2007, 0, 0, 0}};
    CheckFrom(oneYear, 2006, kOne, 2);
}

// There is no yearly rate to divide out with a life of 0: the whole 9000 falls in the start year,
// and the start in July does not halve it.
TEST(DepreciationModelTest, LifeZeroDepreciatesEverythingAtOnce)
{
    const YearCase kCases[] = {{2006, 9000, 1000, 0}, {2007, 0, 1000, 0}};
    DepreciationModel model;
    MakeAsset(model, 10000, 1000, 0, 7, 2006);
    CheckFrom(model, 2006, kCases, 2);
    EXPECT_TRUE(std::isfinite(model.GetBookValue()));
}

// Cost less salvage is made by the exact rule of the keys: 1234567.891 - 1234567.89 gave 0.00100000016391.
TEST(DepreciationModelTest, AmountsAreExactDifferences)
{
    DepreciationModel m;
    // Life, month and years keep their starting values of 1, 1 and 2006, so the whole difference
    // falls in the one year computed.
    m.SetCost(1234567.891);
    m.SetSalvage(1234567.89);
    ASSERT_EQ(m.Compute(), 1);
    // Compared exactly, because a tolerance such as the 1e-9 of CheckFrom would hide most of the
    // small errors this test is about.
    EXPECT_EQ(m.GetDepreciation(), 0.001);
    EXPECT_EQ(m.GetBookValue(), 1234567.89);
    EXPECT_EQ(m.GetDepreciableValue(), 0);
    m.SetLife(4);
    m.SetStartMonth(7);
    // 2007 is a full year even with a start in July, so its share is 0.001 / 4 without a part for
    // months.
    m.SetYear(2007);
    ASSERT_EQ(m.Compute(), 1);
    EXPECT_EQ(m.GetDepreciation(), 0.00025) << "a second year's share of 0.001 over 4 years";
}

TEST(DepreciationModelTest, SettersRefuseOutOfRangeValues)
{
    DepreciationModel model;
    // A refused value returns 0 and leaves the field as it was. 2005 is refused because it lies
    // before the start year 2006.
    EXPECT_EQ(model.SetYear(2005), 0);
    EXPECT_EQ(model.GetYear(), 2006);
    EXPECT_EQ(model.SetStartMonth(13), 0);
    EXPECT_EQ(model.SetStartMonth(-1), 0);
    EXPECT_EQ(model.GetStartMonth(), 1);
    EXPECT_EQ(model.SetStartYear(10000), 0);
    EXPECT_EQ(model.SetStartYear(-1), 0);
    EXPECT_EQ(model.GetStartYear(), 2006);
    EXPECT_EQ(model.SetLife(-1), 0);
    EXPECT_EQ(model.SetLife(70000), 0);  // would not fit 16 bits
    EXPECT_EQ(model.GetLife(), 1);
    EXPECT_EQ(model.SetYear(40000), 0);
    // The largest signed 16-bit number is still a valid year, although a start year of 10000 is
    // refused above.
    EXPECT_EQ(model.SetYear(32767), 1);

    // Fields are moved off their starting values so that the checks after Clear can fail; the year
    // is still 32767 from above.
    ASSERT_EQ(model.SetLife(9), 1);
    ASSERT_EQ(model.SetStartMonth(0), 1);
    ASSERT_EQ(model.SetStartYear(1990), 1);
    ASSERT_EQ(model.SetCost(5), 1);
    EXPECT_EQ(model.Clear(), 1);
    EXPECT_EQ(model.GetLife(), 1);
    EXPECT_EQ(model.GetStartMonth(), 1);
    EXPECT_EQ(model.GetStartYear(), 2006);
    EXPECT_EQ(model.GetYear(), 2006);
    EXPECT_EQ(model.GetCost(), 0);
    EXPECT_EQ(model.GetSalvage(), 0);
    EXPECT_EQ(model.GetDepreciation(), 0);
}

// At the end of the life the book value is the salvage and later years depreciate nothing: a cost of 1000
// over 3 years left 1e-13 on the book in the third year and depreciated 1e-13 in the fourth (the exact sum of
// 2 x 333.333333333333 and 333.333333333333 is short of 1000). Expected: Python's fractions.
TEST(DepreciationModelTest, TheLifeEndsAtTheSalvage)
{
    const struct {
        const char* what;
        double cost, salvage;
        int life, year;
        double depreciation, bookValue;
    } kCases[] = {
        {"1000 over 3 years, the last", 1000, 0, 3, 2002, 1000.0 / 3, 0},
        {"1000 over 3 years, after", 1000, 0, 3, 2003, 0, 0},
        {"1 over 3 years, the last", 1, 0, 3, 2002, 1.0 / 3, 0},
        {"1 over 3 years, after", 1, 0, 3, 2003, 0, 0},
    };
    for (const auto& c : kCases) {
        DepreciationModel m;
        // The starting year 2006 is not before 2000, so each year of the table can be set
        // directly, without the detour CheckFrom takes.
        MakeAsset(m, c.cost, c.salvage, c.life, 1, 2000);
        ASSERT_EQ(m.SetYear(c.year), 1) << c.what;
        ASSERT_EQ(m.Compute(), 1) << c.what;
        // The tolerance is relative and becomes 0 when nothing should be depreciated, so a
        // remainder of 1e-13 in the fourth year fails.
        EXPECT_NEAR(m.GetDepreciation(), c.depreciation, 1e-12 * c.depreciation) << c.what;
        EXPECT_EQ(m.GetBookValue(), c.bookValue) << c.what;
        EXPECT_EQ(m.GetDepreciableValue(), c.bookValue - c.salvage) << c.what;
    }
}

}  // namespace
