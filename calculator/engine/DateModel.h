// Days between two dates, counted as calendar days and as 30/360 days.
#pragma once

#include <cstdint>

// Month lengths are those of a common year (February 28) for every year; month 0 and day 0 are
// accepted and count as December of the year before and as the last day of the month before. A
// date on 29 February (a day stored before the month changed to February) is the leap day in a
// leap year and 1 March otherwise.
class DateModel {
public:
    DateModel();  // both dates the local date
    virtual ~DateModel() = default;

    // Setters clamp their argument into range and return 1.
    int SetToday();
    int SetStartYear(int y);   // 0..3000
    int SetEndYear(int y);
    int SetStartMonth(int m);  // 0..12; below 0 gives 1
    int SetEndMonth(int m);
    int SetStartDay(int d);    // 0..length of the stored month; below 0 gives 1
    int SetEndDay(int d);

    int GetStartDay() const { return startDay_; }
    int GetStartMonth() const { return startMonth_; }
    int GetStartYear() const { return startYear_; }
    int GetEndDay() const { return endDay_; }
    int GetEndMonth() const { return endMonth_; }
    int GetEndYear() const { return endYear_; }
    int GetLastResult() const { return lastResult_; }

    int DaysBetweenActual();  // calendar days, never negative; also kept as the last result
    int DaysBetween360();     // 30/360 days, negative when the end is before the start; also kept

    static int IsLeapYear(int y);  // Gregorian; 0 for y < 0

private:
    static int MonthLength(int m);  // common-year length, 0 outside 1..12
    static int ClampDay(int d, int month);
    // The last leap year up to y (y rounded down to a multiple of 4, skipping century years).
    static int LastLeapYear(int y);
    // Leap days from 1 January of y1 up to the date (y2, m2): y1's when m1 is before March, every
    // year strictly between, y2's when m2 is March or later.
    static int CountLeapDays(int y1, int y2, int m1, int m2);
    static int DayNumber(int base, int year, int month, int day);

    int32_t startDay_, startMonth_, startYear_;
    int32_t endDay_, endMonth_, endYear_;
    int32_t lastResult_;
};
