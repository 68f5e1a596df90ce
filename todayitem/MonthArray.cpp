/*
 * Lays the days of a month out in a grid of weeks and weekdays, and steps from month to month.
 * PopulateMonthArray writes the grid, and the counting methods read it back by taking every
 * non-zero cell as a day.
 */
#include "MonthArray.h"

#include "platform/pim/CivilDate.h"

#include <cstring>

int MonthArray::FirstWeekday(int month, int year) { return CivilWeekday(year, month, 1); }

int MonthArray::DaysInMonth(int month, int year)
{
    return month >= 1 && month <= 12 ? CivilDaysInMonth(year, month) : 28;
}

int MonthArray::DaysInWeek(int week) const
{
    int n = 0;
    for (int c = 0; c < 7; ++c) n += cells[week][c] != 0;
    return n;
}

int MonthArray::Weeks() const
{
    int n = 0;
    for (int w = 0; w < 6; ++w) n += DaysInWeek(w) > 0;
    return n;
}

bool PopulateMonthArray(MonthArray* array, int month, int year)
{
    // Cleared before the check, so a refused month leaves an empty grid instead of the previous
    // one.
    std::memset(array->cells, 0, sizeof(array->cells));
    if (month < 1 || month > 12 || year < 1 || year > 9999) return false;
    int column = MonthArray::FirstWeekday(month, year), week = 0;
    const int days = MonthArray::DaysInMonth(month, year);
    for (int day = 1; day <= days; ++day) {
        array->cells[week][column] = static_cast<unsigned char>(day);
        // The longest case, 31 days from a Saturday, uses 6 + 31 = 37 of the 42 cells, so week
        // stays within 0 to 5.
        if (++column == 7) {
            column = 0;
            ++week;
        }
    }
    return true;
}

void StepMonth(bool forward, int* month, int* year)
{
    if (forward) {
        if (++*month > 12) {
            *month = 1;
            *year = *year >= 9999 ? 1 : *year + 1;
        }
    } else if (--*month < 1) {
        *month = 12;
        *year = *year <= 1 ? 9999 : *year - 1;
    }
}
