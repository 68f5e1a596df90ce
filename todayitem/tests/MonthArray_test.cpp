// Month cells and month steps; weekdays and week counts checked with python3's calendar module.
#include "MonthArray.h"

#include <gtest/gtest.h>

namespace {

struct MonthCase {
    int month, year;
    // 0 is Sunday: Python counts Monday as 0, so its Sunday, 6, becomes (6 + 1) % 7 = 0.
    int firstWeekday;  // python: (calendar.weekday(y, m, 1) + 1) % 7
    int days;
    int weeks;         // python: len(calendar.Calendar(6).monthdayscalendar(y, m))
};

// Covers four to six weeks, both century leap rules (2000 has 29 days in February, 2100 has 28)
// and both end years. August 2026 starts in column 6, so 6 + 31 = 37 cells need six rows; February
// 2015 fills exactly four.
const MonthCase kMonths[] = {
    {2, 2015, 0, 28, 4}, {8, 2026, 6, 31, 6}, {12, 2026, 2, 31, 5}, {2, 2100, 1, 28, 5},
    {2, 2000, 2, 29, 5}, {1, 1, 1, 31, 5},    {12, 9999, 3, 31, 5}, {10, 1582, 5, 31, 6},
};

TEST(MonthArray, MonthsMatchPythonsCalendar)
{
    for (const MonthCase& c : kMonths) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        EXPECT_EQ(MonthArray::FirstWeekday(c.month, c.year), c.firstWeekday);
        EXPECT_EQ(MonthArray::DaysInMonth(c.month, c.year), c.days);
        MonthArray a;
        ASSERT_TRUE(PopulateMonthArray(&a, c.month, c.year));
        EXPECT_EQ(a.Weeks(), c.weeks);
        EXPECT_EQ(a.cells[0][c.firstWeekday], 1);
        // The largest value in all 42 cells must be the month's length, which catches a missing
        // last day as well as a day too many.
        int last = 0;
        for (int w = 0; w < 6; ++w)
            for (int d = 0; d < 7; ++d) last = a.cells[w][d] > last ? a.cells[w][d] : last;
        EXPECT_EQ(last, c.days);
    }
}

TEST(MonthArray, BadMonthsGiveEmptyCells)
{
    MonthArray a;
    EXPECT_FALSE(PopulateMonthArray(&a, 13, 2024));
    EXPECT_FALSE(PopulateMonthArray(&a, 1, 0));
    EXPECT_EQ(a.Weeks(), 0);
    // A month outside 1 to 12 still gets a day count, 28, rather than 0.
    EXPECT_EQ(MonthArray::DaysInMonth(0, 2024), 28);
}

TEST(MonthArray, StepsWrapAtYearsAndAtTheEndsOfTheCalendar)
{
    struct Step { bool forward; int month, year, wantMonth, wantYear; };
    // The calendar is a ring: stepping back from January of year 1 gives December 9999, and
    // forward returns.
    const Step steps[] = {{true, 12, 2024, 1, 2025}, {false, 1, 1, 12, 9999}, {true, 12, 9999, 1, 1},
                          {false, 3, 2024, 2, 2024}};
    for (const Step& s : steps) {
        int m = s.month, y = s.year;
        StepMonth(s.forward, &m, &y);
        EXPECT_EQ(m, s.wantMonth);
        EXPECT_EQ(y, s.wantYear);
    }
}

} // namespace
