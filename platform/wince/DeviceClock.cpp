/*
 * Tries the file named by DEVICE_CLOCK first and falls through to the system clock when the
 * variable, the file or any field of its text fails a check.
 */
#include "platform/wince/DeviceClock.h"

#include <cstdio>

void CeGetLocalTime(SYSTEMTIME* time)
{
    wchar_t path[MAX_PATH];
    // A path too long for the buffer returns the size it needs, MAX_PATH or more, and so counts as
    // unset.
    const DWORD length = GetEnvironmentVariableW(L"DEVICE_CLOCK", path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            char text[40] = {};
            DWORD read = 0;
            ReadFile(file, text, sizeof(text) - 1, &read, nullptr);
            CloseHandle(file);
            // Five matched fields leave s untouched, so it starts at 0: "2024-03-05 14:07" gives
            // 14:07:00.
            int y, mo, d, h, mi, s = 0;
            if (sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 5 && y >= 1 && y <= 9999 &&
                mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 &&
                s < 60) {
                *time = SYSTEMTIME{WORD(y), WORD(mo), 0, WORD(d), WORD(h), WORD(mi), WORD(s), 0};
                return;
            }
        }
    }
    GetLocalTime(time);
}
