// The day cells of one month: 7 weekday columns (0 Sunday) by 6 weeks, 0 for an empty cell.
#pragma once

struct MonthArray {
    unsigned char cells[6][7];

    // Weekday of day 1 (0 Sunday), counted on the civil calendar for every year 1 to 9999.
    static int FirstWeekday(int month, int year);
    // 28 for a month outside 1 to 12.
    static int DaysInMonth(int month, int year);
    // Number of weeks holding at least one day, and the days in week w.
    int Weeks() const;
    int DaysInWeek(int week) const;
};

// Fills the cells for the month; false (cells cleared) for a month outside 1 to 12 or a year outside 1 to 9999.
bool PopulateMonthArray(MonthArray* array, int month, int year);

// The month and year one step forward or back; the year after 9999 is 1 and the one before 1 is 9999.
void StepMonth(bool forward, int* month, int* year);
