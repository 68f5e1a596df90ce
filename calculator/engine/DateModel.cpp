// Days between two dates, counted as calendar days and as 30/360 days.
#include "DateModel.h"

#include <algorithm>
#include <ctime>

// Holds a start and an end date as plain day, month and year fields and counts the days between
// them in two ways. The day setters clamp against the month stored at that moment, so a month has
// to be set before its day. The calendar count turns both dates into day numbers over one shared
// base year and subtracts them, while the 30/360 count works straight from the fields.
DateModel::DateModel() : lastResult_(0)
{
    SetToday();
}

int DateModel::SetToday()
{
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // Stored without the setters' clamps, so 29 February survives here although ClampDay would cut
    // it to 28.
    startDay_ = endDay_ = local->tm_mday;
    startMonth_ = endMonth_ = local->tm_mon + 1;
    startYear_ = endYear_ = local->tm_year + 1900;
    return 1;
}

namespace {

int ClampYear(int y)
{
    return std::min(std::max(y, 0), 3000);
}

int ClampMonth(int m)
{
    return m < 0 ? 1 : std::min(m, 12);
}

}  // namespace

int DateModel::MonthLength(int m)
{
    static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m >= 1 && m <= 12 ? kLengths[m - 1] : 0;
}

int DateModel::ClampDay(int d, int month)
{
    return d < 0 ? 1 : std::min(d, MonthLength(month));
}

int DateModel::SetStartYear(int y)
{
    startYear_ = ClampYear(y);
    return 1;
}

int DateModel::SetEndYear(int y)
{
    endYear_ = ClampYear(y);
    return 1;
}

int DateModel::SetStartMonth(int m)
{
    startMonth_ = ClampMonth(m);
    return 1;
}

int DateModel::SetEndMonth(int m)
{
    endMonth_ = ClampMonth(m);
    return 1;
}

int DateModel::SetStartDay(int d)
{
    startDay_ = ClampDay(d, startMonth_);
    return 1;
}

int DateModel::SetEndDay(int d)
{
    endDay_ = ClampDay(d, endMonth_);
    return 1;
}

int DateModel::IsLeapYear(int y)
{
    if (y < 0)
        return 0;
    if (y % 400 == 0)
        return 1;
    if (y % 4 != 0)
        return 0;
    return y % 100 != 0 ? 1 : 0;
}

int DateModel::LastLeapYear(int y)
{
    // Below year 0 the year before the leap year 0 is taken, so that year 0 counts its leap day.
    if (y < 0)
        return -4;
    int leap = y / 4 * 4;
    if (leap % 100 == 0 && leap % 400 != 0)
        leap -= 4;
    return leap;
}

int DateModel::CountLeapDays(int y1, int y2, int m1, int m2)
{
    if (y1 > y2)
        return 0;
    if (y1 == y2)
        return m1 < m2 && IsLeapYear(y1) && m1 < 3 && m2 > 2 ? 1 : 0;
    int count = IsLeapYear(y1) && m1 < 3 ? 1 : 0;
    for (int y = y1 + 1; y < y2; ++y)
        count += IsLeapYear(y);
    if (IsLeapYear(y2) && m2 >= 3)
        ++count;
    return count;
}

int DateModel::DayNumber(int base, int year, int month, int day)
{
    int days = (year - base) * 365 + day;
    // Month 0 lies 31 days back: its day 31 gives 0, one below the 1 of 1 January.
    if (month == 0)
        days -= 31;
    for (int m = 1; m < month; ++m)
        days += MonthLength(m);
    return days + CountLeapDays(base, year, 1, month);
}

int DateModel::DaysBetweenActual()
{
    // The base is the year after the last leap year before the earlier date, 2021 for one in 2024.
    // It is never later than either year, which matters because CountLeapDays counts nothing when
    // y1 is after y2.
    const int base = LastLeapYear(std::min(startYear_, endYear_) - 1) + 1;
    // 28 February and 1 March 2024 get 1154 and 1156, two days apart over the leap day.
    const int difference = DayNumber(base, endYear_, endMonth_, endDay_) -
                           DayNumber(base, startYear_, startMonth_, startDay_);
    lastResult_ = difference < 0 ? -difference : difference;
    return lastResult_;
}

int DateModel::DaysBetween360()
{
    // A day 31 counts as 30: 15 January to 31 March is 2 * 30 - 15 + 30 = 75.
    lastResult_ = ((endYear_ - startYear_) * 12 - startMonth_ + endMonth_) * 30 - std::min(startDay_, 30) +
                  std::min(endDay_, 30);
    return lastResult_;
}
