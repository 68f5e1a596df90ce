// Time conversions of the ZIP records: DOS date and time in local time, Unix seconds, the "UT" extra field.
#pragma once
#include <windows.h>

// FILETIME (UTC) from Unix seconds, and back; times before 1970 give 0 seconds, after 2106 the largest.
FILETIME UnixTimeToFileTime(LONGLONG seconds);
DWORD FileTimeToUnixTime(const FILETIME& time);
// DOS date (high word) and time (low word) of a UTC time in the device's local time, with the offset from
// UTC in force on that date; before 1980 gives 1980-01-01 00:00:00, after 2107 the last DOS day.
DWORD FileTimeToDosDateTime(const FILETIME& utc);
// UTC time of a DOS date and time taken as local time on that date; a date the calendar does not hold gives
// FALSE.
BOOL DosDateTimeToUtc(WORD date, WORD time, FILETIME& utc);

// The times an extended-timestamp ("UT", 0x5455) block gives; each flag set when its time was present.
struct ZipUnixTimes {
    BOOL hasWrite = FALSE, hasAccess = FALSE, hasCreation = FALSE;
    FILETIME write{}, access{}, creation{};
};
// Walks the blocks of an extra field (2-byte id, 2-byte size, data) for "UT" and reads the times its flags
// announce as far as its own size holds them, each as unsigned seconds (to 2106, as other tools write them);
// FALSE without a block or for a block past the field's end.
BOOL ParseZipUnixTimes(const BYTE* extra, size_t size, ZipUnixTimes& times);
