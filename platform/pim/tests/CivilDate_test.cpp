// Civil dates against python3's proleptic Gregorian calendar (datetime.date: toordinal() - 1, isoweekday() % 7,
// days since 1899-12-30).
#include "platform/pim/CivilDate.h"

#include <gtest/gtest.h>

namespace {

// weekday counts from Sunday as 0, and days counts from 1 January of year 1 as 0.
struct DateCase {
    int year, month, day;
    int weekday;
    long long days;
    long long oleDay;
};

// The rows take in both ends of the range, years 1 and 9999, and the leap days of 1600 and 2000,
// century years that divide by 400. 1 March 1900 is day 61 because 1900 has no 29 February: 2 days
// to 1 January, then 31 and 28.
const DateCase kDates[] = {
    {1, 1, 1, 1, 0, -693593},           {1600, 2, 29, 2, 584081, -109512}, {1752, 9, 14, 4, 639796, -53797},
    {1899, 12, 30, 6, 693593, 0},       {1900, 3, 1, 4, 693654, 61},       {2000, 2, 29, 2, 730178, 36585},
    {2015, 2, 1, 0, 735629, 42036},     {2024, 3, 1, 5, 738945, 45352},    {2026, 12, 14, 1, 739963, 46370},
    {9999, 12, 31, 5, 3652058, 2958465},
};

TEST(CivilDate, DaysWeekdaysAndOleDatesMatchPython)
{
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(CivilToDays(c.year, c.month, c.day), c.days);
        EXPECT_EQ(CivilWeekday(c.year, c.month, c.day), c.weekday);
        int y, m, d;
        DaysToCivil(c.days, &y, &m, &d);
        // Packed as yyyymmdd, 29 February 2000 becomes 20000229, so one comparison covers all
        // three fields and a failure prints a readable date.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day);
        // 18:00 gives the OLE date a fraction of .75, which tests the day split before 1899: 1
        // January of year 1 becomes -693593.75 and must still be day 0, where rounding down would
        // give the day before.
        SYSTEMTIME t = {WORD(c.year), WORD(c.month), 0, WORD(c.day), 18, 0, 0, 0};
        double ole = 0;
        ASSERT_TRUE(CivilTimeToOleDate(t, &ole));
        EXPECT_EQ(OleDateDay(ole), c.days);
        SYSTEMTIME back = {};
        ASSERT_TRUE(OleDateToCivilTime(ole, &back));
        EXPECT_EQ(back.wYear * 10000 + back.wMonth * 100 + back.wDay, c.year * 10000 + c.month * 100 + c.day);
        EXPECT_EQ(back.wHour, 18);
        EXPECT_EQ(back.wDayOfWeek, c.weekday);
    }
}

// The whole part carries the sign and the fraction is added to its magnitude: day -1 with 0.25 of
// a day is -1.25, not -0.75.
TEST(CivilDate, NegativeOleDatesKeepAPositiveTimeOfDay)
{
    // 29 December 1899, 06:00 is -1.25 on the platform.
    SYSTEMTIME t = {1899, 12, 0, 29, 6, 0, 0, 0};
    double ole = 0;
    ASSERT_TRUE(CivilTimeToOleDate(t, &ole));
    EXPECT_DOUBLE_EQ(ole, -1.25);
}

// A day count is the whole part plus the time of day, so -1.25 becomes -1 + 0.25 = -0.75. From 30
// December 1899 on, both numbers are equal.
TEST(CivilDate, DayCountsRunEvenlyThroughOleDatesBefore1900)
{
    const struct {
        const char* what;
        double ole, days;
    } cases[] = {
        {"29 Dec 1899 06:00", -1.25, -0.75},     {"29 Dec 1899 18:00", -1.75, -0.25},
        {"28 Dec 1899 00:00", -2, -2},           {"1 Jan 1 12:00", -693593.5, -693592.5},
        {"30 Dec 1899 06:00", 0.25, 0.25},       {"16 Dec 2026 06:00", 46372.25, 46372.25},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(OleDateToDayCount(c.ole), c.days) << c.what;
        EXPECT_DOUBLE_EQ(DayCountToOleDate(c.days), c.ole) << c.what;
    }
    // Checked in one direction only: 0.25 and -0.25 name the same moment, and the way back yields
    // 0.25.
    EXPECT_DOUBLE_EQ(OleDateToDayCount(-0.25), 0.25) << "-0.25 is 30 December 1899, 06:00 as well";
}

TEST(CivilDate, DaysInMonthAndInvalidTimes)
{
    EXPECT_EQ(CivilDaysInMonth(2100, 2), 28);
    EXPECT_EQ(CivilDaysInMonth(2000, 2), 29);
    EXPECT_EQ(CivilDaysInMonth(2024, 4), 30);
    EXPECT_EQ(CivilDaysInMonth(2024, 13), 0);
    // In turn: year 0, year 10000, 29 February in a common year, and hour 24.
    const SYSTEMTIME bad[] = {{0, 1, 0, 1, 0, 0, 0, 0}, {10000, 1, 0, 1, 0, 0, 0, 0}, {2023, 2, 0, 29, 0, 0, 0, 0},
                              {2024, 1, 0, 1, 24, 0, 0, 0}};
    double ole;
    for (const SYSTEMTIME& t : bad) EXPECT_FALSE(CivilTimeToOleDate(t, &ole)) << t.wYear << "-" << t.wMonth;
    SYSTEMTIME out;
    // One day past each end of the range: 2958465 is 31 December 9999 and -693593 is 1 January of
    // year 1.
    EXPECT_FALSE(OleDateToCivilTime(2958466.0, &out));   // 1 January 10000
    EXPECT_FALSE(OleDateToCivilTime(-693594.0, &out));   // before year 1
}

} // namespace
