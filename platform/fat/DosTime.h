// DOS dates and times, as FAT directories and ZIP records keep them: the device's local time, with the offset
// from UTC in force on the date itself (summer or winter time), not today's.
#pragma once
#include <windows.h>

// DOS date (high word) and time (low word) of a UTC time in local time; before 1980 gives 1980-01-01 00:00:00,
// after 2107 the last DOS day. fine, when given, gets what the two-second time leaves out, in hundredths of a
// second (0-199: the odd second and the hundredths), as FAT's creation time keeps it.
DWORD FileTimeToDosDateTime(const FILETIME& utc, BYTE* fine = nullptr);
// UTC time of a DOS date and time taken as local time on that date; a date the calendar does not hold gives
// FALSE.
BOOL DosDateTimeToUtc(WORD date, WORD time, FILETIME& utc);
// UTC time of a local time on its date; FALSE, utc unchanged, for values the calendar does not hold.
BOOL LocalTimeToUtc(const SYSTEMTIME& local, FILETIME* utc);
