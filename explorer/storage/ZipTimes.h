// Time conversions of the ZIP records: Unix seconds and the "UT" extra field.
#pragma once
#include <windows.h>

// FILETIME (UTC) from Unix seconds, and back; times before 1970 give 0 seconds, after 2106 the largest.
FILETIME UnixTimeToFileTime(LONGLONG seconds);
DWORD FileTimeToUnixTime(const FILETIME& time);

// The times an extended-timestamp ("UT", 0x5455) block gives; each flag set when its time was present.
struct ZipUnixTimes {
    BOOL hasWrite = FALSE, hasAccess = FALSE, hasCreation = FALSE;
    FILETIME write{}, access{}, creation{};
};
// Walks the blocks of an extra field (2-byte id, 2-byte size, data) for "UT" and reads the times its flags
// announce as far as its own size holds them, each as unsigned seconds (to 2106, as other tools write them);
// FALSE without a block or for a block past the field's end.
BOOL ParseZipUnixTimes(const BYTE* extra, size_t size, ZipUnixTimes& times);
