// DOS dates and times in local time, converted with the offset in force on their date.
#include "platform/fat/DosTime.h"

#include <atomic>

namespace {

constexpr LONGLONG kTicksPerMillisecond = 10000;
constexpr LONGLONG kTicksPerMinute = 60000 * kTicksPerMillisecond;
constexpr LONGLONG kTicksPerDay = 1440 * kTicksPerMinute;

// The zone's rules, read once: asked for them at every conversion, Wine reads them anew each time, which made
// a raw walk spend most of its time converting its entries' three times.
const TIME_ZONE_INFORMATION* Zone()
{
    static const TIME_ZONE_INFORMATION zone = [] {
        TIME_ZONE_INFORMATION read = {};
        GetTimeZoneInformation(&read);
        return read;
    }();
    return &zone;
}

// UTC of a local time by the zone's rules, in 100 ns ticks since 1601.
BOOL ZoneLocalToUtc(const SYSTEMTIME& local, LONGLONG* utc)
{
    SYSTEMTIME universal;
    FILETIME converted;
    if (!TzSpecificLocalTimeToSystemTime(Zone(), &local, &universal) || !SystemTimeToFileTime(&universal, &converted))
        return FALSE;
    *utc = (LONGLONG)converted.dwHighDateTime << 32 | converted.dwLowDateTime;
    return TRUE;
}

// Days from 1601-01-01 to a date of the Gregorian calendar from 1601 on.
LONGLONG DaysSince1601(int year, int month, int day)
{
    year -= month <= 2;
    const int era = year / 400, yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return (LONGLONG)era * 146097 + dayOfEra - 719468 + 134774;  // from 0000-03-01, then from 1970-01-01
}

// A day whose times are each converted by the zone's rules.
constexpr LONGLONG kAskTheZone = 0;

// The UTC minute (since 1601) of a local day's midnight when every time of the day takes the same offset from
// UTC, else kAskTheZone. The rules change the offset at most twice a year, so a day whose first and last
// instants take the same offset takes it throughout; only a zone with both changes in one month could change
// it twice within a day.
LONGLONG MeasureDay(const SYSTEMTIME& local)
{
    const TIME_ZONE_INFORMATION* zone = Zone();
    if (zone->DaylightDate.wMonth && zone->DaylightDate.wMonth == zone->StandardDate.wMonth) return kAskTheZone;
    SYSTEMTIME first = local, last = local;
    first.wHour = first.wMinute = first.wSecond = first.wMilliseconds = 0;
    last.wHour = 23;
    last.wMinute = last.wSecond = 59;
    last.wMilliseconds = 999;
    LONGLONG firstUtc, lastUtc;
    if (!ZoneLocalToUtc(first, &firstUtc) || !ZoneLocalToUtc(last, &lastUtc)) return kAskTheZone;
    const LONGLONG midnight = DaysSince1601(local.wYear, local.wMonth, local.wDay) * kTicksPerDay;
    if (lastUtc - firstUtc != kTicksPerDay - kTicksPerMillisecond || (firstUtc - midnight) % kTicksPerMinute)
        return kAskTheZone;
    return firstUtc / kTicksPerMinute;
}

// MeasureDay of a day of the DOS years, kept by its DOS date: a walk meets the same few days again and again.
// Each slot holds a date and its answer in one word, so threads may share them without a lock.
LONGLONG DayMidnight(const SYSTEMTIME& local)
{
    static std::atomic<ULONGLONG> slots[256];
    const ULONGLONG date = (ULONGLONG)(local.wYear - 1980) << 9 | local.wMonth << 5 | local.wDay;
    std::atomic<ULONGLONG>& slot = slots[date % 256];
    const ULONGLONG held = slot.load(std::memory_order_relaxed);
    if (held >> 48 == date) return (LONGLONG)(held & 0xFFFFFFFFFFFF);
    const LONGLONG midnight = MeasureDay(local);
    slot.store(date << 48 | (ULONGLONG)midnight, std::memory_order_relaxed);
    return midnight;
}

bool IsDosDay(const SYSTEMTIME& t)
{
    return t.wYear >= 1980 && t.wYear <= 2107 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 && t.wDay <= 31;
}

} // namespace

DWORD FileTimeToDosDateTime(const FILETIME& utc, BYTE* fine)
{
    SYSTEMTIME universal, st;
    if (fine) *fine = 0;
    if (!FileTimeToSystemTime(&utc, &universal) || !SystemTimeToTzSpecificLocalTime(Zone(), &universal, &st) ||
        st.wYear < 1980)
        return (1 << 5 | 1) << 16;
    if (st.wYear > 2107) return ((127u << 9 | 12 << 5 | 31) << 16) | (23u << 11 | 59 << 5 | 29);
    if (fine) *fine = (BYTE)(st.wSecond % 2 * 100 + st.wMilliseconds / 10);
    DWORD date = (DWORD)(st.wYear - 1980) << 9 | st.wMonth << 5 | st.wDay;
    DWORD time = (DWORD)st.wHour << 11 | st.wMinute << 5 | st.wSecond / 2;
    return date << 16 | time;
}

BOOL DosDateTimeToUtc(WORD date, WORD time, FILETIME& utc)
{
    FILETIME stamp;
    SYSTEMTIME local;
    return DosDateTimeToFileTime(date, time, &stamp) && FileTimeToSystemTime(&stamp, &local) &&
           LocalTimeToUtc(local, &utc);
}

BOOL LocalTimeToUtc(const SYSTEMTIME& local, FILETIME* utc)
{
    LONGLONG ticks;
    const LONGLONG midnight = IsDosDay(local) ? DayMidnight(local) : kAskTheZone;
    if (midnight == kAskTheZone) {
        if (!ZoneLocalToUtc(local, &ticks)) return FALSE;
    } else {
        // The limits the calendar sets on the time of day, as the zone's conversion checks them.
        if (local.wHour > 23 || local.wMinute > 59 || local.wSecond > 59 || local.wMilliseconds > 999) return FALSE;
        ticks = (midnight + local.wHour * 60 + local.wMinute) * kTicksPerMinute +
                (local.wSecond * 1000 + local.wMilliseconds) * kTicksPerMillisecond;
    }
    utc->dwLowDateTime = (DWORD)ticks;
    utc->dwHighDateTime = (DWORD)(ticks >> 32);
    return TRUE;
}
