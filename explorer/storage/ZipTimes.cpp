// Time conversions of the ZIP records: Unix seconds and the "UT" extra field.
#include "explorer/storage/ZipTimes.h"

#include "explorer/storage/ByteReader.h"

namespace {

constexpr ULONGLONG kUnixEpoch = 116444736000000000ull;  // 1970-01-01 in FILETIME units
constexpr ULONGLONG kTicksPerSecond = 10000000ull;
constexpr WORD kUnixTimesId = 0x5455;  // "UT"

ULONGLONG Ticks(const FILETIME& time) { return ((ULONGLONG)time.dwHighDateTime << 32) | time.dwLowDateTime; }

FILETIME FromTicks(ULONGLONG ticks)
{
    FILETIME time;
    time.dwLowDateTime = (DWORD)ticks;
    time.dwHighDateTime = (DWORD)(ticks >> 32);
    return time;
}

}  // namespace

// Results before 1601 would be negative ticks and are clamped to zero; 0 seconds gives exactly
// kUnixEpoch.
FILETIME UnixTimeToFileTime(LONGLONG seconds)
{
    LONGLONG ticks = seconds * (LONGLONG)kTicksPerSecond + (LONGLONG)kUnixEpoch;
    return FromTicks(ticks < 0 ? 0 : (ULONGLONG)ticks);
}

DWORD FileTimeToUnixTime(const FILETIME& time)
{
    ULONGLONG ticks = Ticks(time);
    // Without this test the unsigned subtraction below would wrap for times before 1970. The
    // division then drops fractions of a second.
    if (ticks <= kUnixEpoch) return 0;
    ULONGLONG seconds = (ticks - kUnixEpoch) / kTicksPerSecond;
    return seconds > 0xFFFFFFFFull ? 0xFFFFFFFF : (DWORD)seconds;
}

BOOL ParseZipUnixTimes(const BYTE* extra, size_t size, ZipUnixTimes& times)
{
    CByteReader reader(extra, size);
    size_t at = 0;
    while (at + 4 <= size) {
        WORD id = reader.U16(at);
        WORD length = reader.U16(at + 2);
        // The declared length is checked before the block is read, so the reads below stay inside
        // the field.
        if (at + 4 + length > size) return FALSE;
        if (id == kUnixTimesId && length >= 1) {
            BYTE flags = reader.U8(at + 4);
            size_t field = at + 5, end = at + 4 + length;
            struct Slot {
                BYTE flag;
                BOOL& has;
                FILETIME& time;
            } slots[] = {{0x1, times.hasWrite, times.write},
                         {0x2, times.hasAccess, times.access},
                         {0x4, times.hasCreation, times.creation}};
            for (Slot& slot : slots) {
                // A time that is not announced takes no room, so field stays put: flags 5 put the
                // creation time right after the write time. A block of length 5 with flags 7 holds
                // only the write time: field reaches end after it and the other two stay unset.
                if (!(flags & slot.flag) || field + 4 > end) continue;
                slot.has = TRUE;
                slot.time = UnixTimeToFileTime(reader.U32(field));
                field += 4;
            }
            return TRUE;
        }
        at += 4 + length;
    }
    return FALSE;
}
