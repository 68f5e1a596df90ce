// Date model; calendar-day counts from Python's datetime, 30/360 counts from the day-count formula.
#include "DateModel.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Sets a date through the setters: the day is set under January so that 29 to 31 February are
// reachable the way the worksheet reaches them (changing the month after the day).
void SetStart(DateModel& model, int day, int month, int year)
{
    // SetStartDay limits the day to the length of the month then set, while SetStartMonth leaves a
    // day already set alone. The month asked for must therefore come last: with February set
    // first, 31 would be cut before the model ever held it.
    model.SetStartYear(year);
    // January also serves month 0, under which each day would be set to 0; the row for the 15th of
    // month 0 needs its 15 to survive.
    model.SetStartMonth(1);
    model.SetStartDay(day);
    model.SetStartMonth(month);
}

// Works as SetStart does, on the other date; the two dates are set independently, so either helper
// may run first.
void SetEnd(DateModel& model, int day, int month, int year)
{
    model.SetEndYear(year);
    model.SetEndMonth(1);
    model.SetEndDay(day);
    model.SetEndMonth(month);
}

TEST(DateModelTest, CountsCalendarAnd360Days)
{
    // days360 is 360 x years + 30 x months + days, with day 31 counted as 30 at both ends and the
    // sign kept. For 31 January to 28 February 2007 that is 30 + (28 - 30) = 28.
    struct Case {
        int startDay, startMonth, startYear, endDay, endMonth, endYear, actual, days360;
    };
    // The calendar count has no sign: 15 June 2010 back to 3 February 2008 is 863, where the
    // 30/360 count is -720 - 120 - 12 = -852. The rows from 28 February to 1 March tell 1900, a
    // common year (1 day), from 2000, a leap year (2 days).
    const Case kCases[] = {
        {1, 1, 2004, 1, 1, 2005, 366, 360},
        {1, 3, 2004, 1, 3, 2005, 365, 360},
        {31, 1, 2007, 28, 2, 2007, 28, 28},
        {15, 6, 2010, 3, 2, 2008, 863, -852},
        {28, 2, 1900, 1, 3, 1900, 1, 3},
        {28, 2, 2000, 1, 3, 2000, 2, 3},
        {1, 1, 1899, 31, 12, 2101, 74143, 73079},
        {1, 1, 1, 31, 12, 3000, 1095726, 1079999},
        {29, 2, 2004, 1, 3, 2004, 1, 2},
        {29, 2, 2004, 28, 2, 2005, 365, 359},
        {12, 10, 1582, 4, 7, 1776, 70758, 69742},
        {31, 12, 2099, 1, 1, 2100, 1, 1},
        {1, 1, 2001, 1, 1, 2001, 0, 0},
        {30, 4, 2400, 1, 1, 2401, 246, 241},
        {5, 5, 1995, 17, 11, 2023, 10423, 10272},
    };
    for (const Case& c : kCases) {
        DateModel model;
        SetStart(model, c.startDay, c.startMonth, c.startYear);
        SetEnd(model, c.endDay, c.endMonth, c.endYear);
        EXPECT_EQ(model.DaysBetweenActual(), c.actual) << c.startYear << "-" << c.startMonth << "-" << c.startDay;
        // GetLastResult holds whichever count ran last, so it has to be read before the next count
        // replaces it.
        EXPECT_EQ(model.GetLastResult(), c.actual);
        EXPECT_EQ(model.DaysBetween360(), c.days360) << c.startYear << "-" << c.startMonth << "-" << c.startDay;
        EXPECT_EQ(model.GetLastResult(), c.days360);
        // Swapped dates: the same calendar count, the opposite 30/360 count.
        SetStart(model, c.endDay, c.endMonth, c.endYear);
        SetEnd(model, c.startDay, c.startMonth, c.startYear);
        EXPECT_EQ(model.DaysBetweenActual(), c.actual);
        EXPECT_EQ(model.DaysBetween360(), -c.days360);
    }
}

// Days and months outside the calendar roll over as datetime counts them; the Gregorian calendar repeats every
// 400 years, so year 0 is a leap year (datetime gives 366 and 365 for the year 400).
TEST(DateModelTest, RolledOverDatesAndYearZero)
{
    struct Case {
        const char* what;
        int startDay, startMonth, startYear, endDay, endMonth, endYear;
        // A 0 here shows that both spellings name the same day. The 15th of month 0 gives 16 days
        // to 31 December 2004 and one more to 1 January, 17.
        int actual;
    } cases[] = {
        {"day 0 of March 2004 is 29 February 2004", 0, 3, 2004, 1, 3, 2004, 1},
        {"15th of month 0 of 2005 is 15 December 2004", 15, 0, 2005, 1, 1, 2005, 17},
        {"29 February of a common year is 1 March", 29, 2, 2005, 1, 3, 2005, 0},
        {"31 February 2004 is 2 March 2004", 31, 2, 2004, 2, 3, 2004, 0},
        {"year 0 is a leap year", 1, 1, 0, 1, 1, 1, 366},
        {"March of year 0 to March of year 1", 1, 3, 0, 1, 3, 1, 365},
    };
    for (const Case& c : cases) {
        DateModel model;
        SetStart(model, c.startDay, c.startMonth, c.startYear);
        SetEnd(model, c.endDay, c.endMonth, c.endYear);
        EXPECT_EQ(model.DaysBetweenActual(), c.actual) << c.what;
    }
}

TEST(DateModelTest, SettersClampIntoRange)
{
    DateModel model;
    // A negative month goes to 1, not 0, although 0 itself is accepted below; the day setter
    // treats -3 and 0 the same way.
    model.SetStartMonth(-5);
    EXPECT_EQ(model.GetStartMonth(), 1);
    model.SetStartMonth(15);
    EXPECT_EQ(model.GetStartMonth(), 12);
    model.SetStartMonth(0);
    EXPECT_EQ(model.GetStartMonth(), 0);
    model.SetStartDay(5);
    EXPECT_EQ(model.GetStartDay(), 0);  // month 0 has no days
    // The month has to leave 0 first, since under month 0 the day could only become 0.
    model.SetStartMonth(2);
    model.SetStartDay(31);
    EXPECT_EQ(model.GetStartDay(), 28);
    model.SetStartDay(29);
    EXPECT_EQ(model.GetStartDay(), 28);
    model.SetStartDay(-3);
    EXPECT_EQ(model.GetStartDay(), 1);
    model.SetStartDay(0);
    EXPECT_EQ(model.GetStartDay(), 0);
    model.SetStartYear(3001);
    EXPECT_EQ(model.GetStartYear(), 3000);
    // For years the lower limit is 0 itself, so -1 becomes 0 and not 1.
    model.SetStartYear(-1);
    EXPECT_EQ(model.GetStartYear(), 0);

    model.SetEndMonth(4);
    model.SetEndDay(31);
    EXPECT_EQ(model.GetEndDay(), 30);
    model.SetEndMonth(13);
    EXPECT_EQ(model.GetEndMonth(), 12);
    model.SetEndYear(99999);
    EXPECT_EQ(model.GetEndYear(), 3000);

    // Negative years are never leap years, even when divisible by 4; 0 passes as a multiple of
    // 400.
    EXPECT_EQ(DateModel::IsLeapYear(-4), 0);
    EXPECT_EQ(DateModel::IsLeapYear(0), 1);
    EXPECT_EQ(DateModel::IsLeapYear(1900), 0);
    EXPECT_EQ(DateModel::IsLeapYear(2000), 1);
    EXPECT_EQ(DateModel::IsLeapYear(2004), 1);
    EXPECT_EQ(DateModel::IsLeapYear(2006), 0);
}

TEST(DateModelTest, StartsOnTheLocalDate)
{
    std::time_t now = std::time(nullptr);
    // localtime returns a pointer to storage that later calls may overwrite, so the fields are
    // copied at once.
    const std::tm local = *std::localtime(&now);
    DateModel model;
    EXPECT_EQ(model.GetStartDay(), local.tm_mday);
    // tm_mon counts from 0 and tm_year from 1900, hence the two corrections.
    EXPECT_EQ(model.GetStartMonth(), local.tm_mon + 1);
    EXPECT_EQ(model.GetStartYear(), local.tm_year + 1900);
    EXPECT_EQ(model.GetEndDay(), local.tm_mday);
    EXPECT_EQ(model.GetEndMonth(), local.tm_mon + 1);
    EXPECT_EQ(model.GetEndYear(), local.tm_year + 1900);
    EXPECT_EQ(model.DaysBetweenActual(), 0);

    // The start is moved away from today first; otherwise the year check would pass even if
    // SetToday did nothing.
    SetStart(model, 1, 1, 2000);
    EXPECT_EQ(model.SetToday(), 1);
    EXPECT_EQ(model.GetStartYear(), local.tm_year + 1900);
}

}  // namespace
