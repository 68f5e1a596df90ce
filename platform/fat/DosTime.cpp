// DOS dates and times in local time, converted with the offset in force on their date.
#include "platform/fat/DosTime.h"

namespace {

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
    SYSTEMTIME universal;
    FILETIME converted;
    if (!TzSpecificLocalTimeToSystemTime(Zone(), &local, &universal) || !SystemTimeToFileTime(&universal, &converted))
        return FALSE;
    *utc = converted;
    return TRUE;
}
