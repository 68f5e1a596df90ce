// Day counts by the civil-from-days method: eras of 400 years, years starting on 1 March.
#include "platform/pim/CivilDate.h"

#include <cmath>

namespace {

const long long kOleEpoch = CivilToDays(1899, 12, 30);

// Rounds down for a positive b, where plain division rounds toward zero: FloorDiv(-1, 400) is -1,
// not 0.
long long FloorDiv(long long a, long long b) { return (a >= 0 ? a : a - b + 1) / b; }

} // namespace

long long CivilToDays(int year, int month, int day)
{
    // January and February count to the year before, which puts the leap day at the end of a year.
    const long long y = year - (month <= 2 ? 1 : 0);
    const long long era = FloorDiv(y, 400);
    const long long yoe = y - era * 400;
    const long long mp = (month + 9) % 12;
    // Months from March repeat a 153-day pattern every five: April (mp 1) starts at day 155 / 5 =
    // 31.
    const long long doy = (153 * mp + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Day 0 of this count is 1 March of year 0; 1 January of year 1 is 306 days later.
    return era * 146097 + doe - 306;
}

void DaysToCivil(long long days, int* year, int* month, int* day)
{
    const long long z = days + 306;
    const long long era = FloorDiv(z, 146097);
    const long long doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. On an era's last day, 146096,
    // they give 145999 / 365 = 399; without the last one it would be year 400.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    *day = int(doy - (153 * mp + 2) / 5 + 1);
    *month = int(mp < 10 ? mp + 3 : mp - 9);
    *year = int(yoe + era * 400 + (*month <= 2 ? 1 : 0));
}

int CivilWeekday(int year, int month, int day)
{
    // Adding 7 lifts a negative remainder, and the 1 makes day 0 a Monday.
    return int((CivilToDays(year, month, day) % 7 + 7 + 1) % 7);
}

int CivilDaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsValidCivilTime(const SYSTEMTIME& t)
{
    return t.wYear >= 1 && t.wYear <= 9999 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= CivilDaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
           t.wMilliseconds < 1000;
}

bool CivilTimeToOleDate(const SYSTEMTIME& t, double* date)
{
    if (!IsValidCivilTime(t)) return false;
    const long long day = CivilToDays(t.wYear, t.wMonth, t.wDay) - kOleEpoch;
    // Before the epoch the fraction is subtracted: 06:00 on 29 December 1899 is day -1 and becomes
    // -1.25.
    const double fraction = (t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond) / 86400.0;
    *date = day >= 0 ? double(day) + fraction : double(day) - fraction;
    return true;
}

// Truncation, not floor, finds the day of a negative date: -1.25 belongs to day -1.
long long OleDateDay(double date) { return (long long)std::trunc(date) + kOleEpoch; }

double OleDateToDayCount(double date)
{
    if (date >= 0) return date;
    const double whole = std::trunc(date);
    // Turns -1.25 into -0.75, a quarter day after -1, so that times compare and add evenly.
    return whole + (whole - date);
}

double DayCountToOleDate(double days)
{
    if (days >= 0) return days;
    // Floor is right here because the even count runs forward: -0.75 lies in day -1 and gives
    // -1.25 again.
    const double whole = std::floor(days);
    return whole - (days - whole);
}

bool OleDateToCivilTime(double date, SYSTEMTIME* t)
{
    if (!std::isfinite(date)) return false;
    const double whole = std::trunc(date);
    long long day = (long long)whole + kOleEpoch;
    // Rounding to whole seconds absorbs the inexact binary fraction; 0.25 gives 21600, which is
    // 06:00.
    long long seconds = std::llround(std::fabs(date - whole) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        day += date >= 0 ? 1 : -1;
    }
    // The output is written only past this check, so a refused date leaves it unchanged.
    if (day < 0 || day > CivilToDays(9999, 12, 31)) return false;
    int y, m, d;
    DaysToCivil(day, &y, &m, &d);
    *t = SYSTEMTIME{};
    t->wYear = WORD(y);
    t->wMonth = WORD(m);
    t->wDay = WORD(d);
    t->wDayOfWeek = WORD(CivilWeekday(y, m, d));
    t->wHour = WORD(seconds / 3600);
    t->wMinute = WORD(seconds / 60 % 60);
    t->wSecond = WORD(seconds % 60);
    return true;
}
