// The progress bar's time estimate and its texts. Durations are unsigned milliseconds; -1 means none.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

constexpr DWORD kNoEstimate = (DWORD)-1;

struct ProgressEstimate {
    DWORD elapsed = kNoEstimate;
    DWORD remaining = kNoEstimate;
    DWORD total = kNoEstimate;
};

// None before any progress, at the maximum, or when the clock went backwards; otherwise the time per
// unit so far (truncated) times the range.
ProgressEstimate EstimateProgressTimes(DWORD now, DWORD start, int pos, int minimum, int maximum);

// "1 second", "2 minutes", "1 hour, 2 minutes", "1 day, 1 hour"; "N/A" for -1 and from 6 days on.
CString FormatDuration(DWORD milliseconds);
// "Left: %s", "Passed: %s", "Time: %s"; empty for 0 and -1.
CString FormatLeftText(DWORD remaining);
CString FormatPassedText(DWORD elapsed);
CString FormatTotalText(DWORD total);
