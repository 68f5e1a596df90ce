/*
 * Turns one appointment and its distance in days into the two text lines of the agenda. The
 * distance picks how the day is written; both date and time ask the system's formatter first and
 * fall back to text built here when it refuses.
 */
#include "AgendaText.h"

#include "platform/pim/CivilDate.h"

#include <cstdio>

namespace {

// GetDateFormatW with the picture; dates it refuses (before 1601 on some platforms) are written from the
// locale's names, so no appointment goes without its day.
std::wstring DatePicture(const SYSTEMTIME& date, const wchar_t* picture)
{
    wchar_t text[80] = {};
    if (GetDateFormatW(0, 0, &date, picture, text, 80)) return text;
    const bool weekday = picture[0] == L'd';
    // LOCALE_SDAYNAME1 is Monday while CivilWeekday counts from 0 for Sunday, so Sunday gives (0 +
    // 6) % 7 = 6, the seventh name.
    const LCTYPE name = weekday ? LOCALE_SDAYNAME1 + (CivilWeekday(date.wYear, date.wMonth, date.wDay) + 6) % 7
                                : LOCALE_SABBREVMONTHNAME1 + (date.wMonth >= 1 && date.wMonth <= 12 ? date.wMonth - 1 : 0);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, name, text, 80);
    if (weekday) return text;
    wchar_t withDay[96];
    _snwprintf(withDay, 95, L"%s %02u", text, unsigned(date.wDay));
    withDay[95] = 0;
    return withDay;
}

std::wstring TimeText(const SYSTEMTIME& time)
{
    wchar_t text[40] = {};
    if (!GetTimeFormatW(0, TIME_NOSECONDS, &time, nullptr, text, 40))
        _snwprintf(text, 39, L"%u:%02u", unsigned(time.wHour), unsigned(time.wMinute));
    return text;
}

} // namespace

AgendaLines FormatAgendaLines(const AppointmentRecord& r, long long d)
{
    AgendaLines lines;
    // Weekday names serve for 2 to 7 days ahead; from 8 on they would be ambiguous, so the date is
    // written. Zero and negative distances show the subject alone.
    if (d >= 8) lines.first = DatePicture(r.start, L"MMM dd") + L": " + r.subject;
    else if (d >= 2) lines.first = DatePicture(r.start, L"dddd") + L": " + r.subject;
    else if (d == 1) lines.first = std::wstring(L"Tomorrow: ") + r.subject;
    else lines.first = r.subject;
    const std::wstring times = r.allDay ? L"All Day" : TimeText(r.start) + L"-" + TimeText(r.end);
    lines.second = r.location[0] ? times + L" (" + r.location + L")" : times;
    return lines;
}
