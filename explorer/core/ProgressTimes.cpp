// Time estimate and duration texts of the progress bar.
#include "explorer/core/ProgressTimes.h"

#include "explorer/core/ResourceString.h"
#include "explorer/resources/DialogIds.h"

namespace {

// Estimates elapsed, total and remaining time from the average pace so far, then words such
// durations with singular or plural units from the resources.
CString Count(DWORD n, UINT one, UINT many)
{
    CString text;
    text.Format(L"%d %s", (int)n, (const wchar_t*)LoadResourceString(n == 1 ? one : many));
    return text;
}

CString Labelled(UINT id, DWORD milliseconds)
{
    if (milliseconds == 0 || milliseconds == kNoEstimate) return CString();
    CString text;
    // The temporary string from FormatDuration lives until this statement ends, so the pointer
    // stays valid during the call.
    FormatResourceString(text, id, (const wchar_t*)FormatDuration(milliseconds));
    return text;
}

} // namespace

ProgressEstimate EstimateProgressTimes(DWORD now, DWORD start, int pos, int minimum, int maximum)
{
    ProgressEstimate e;
    // The last test also keeps the divisor below above zero.
    if (now < start || pos == 0 || pos == maximum || pos - minimum <= 0) return e;
    e.elapsed = now - start;
    // With 10,000 ms elapsed at 25 of 0 to 100, a unit takes 400 ms, the total is 40,000 and
    // 30,000 remain.
    DWORD perUnit = e.elapsed / (DWORD)(pos - minimum);
    e.total = perUnit * (DWORD)(maximum - minimum);
    e.remaining = e.total - e.elapsed;
    return e;
}

CString FormatDuration(DWORD milliseconds)
{
    if (milliseconds == kNoEstimate) return LoadResourceString(IDS_DURATION_NA);
    DWORD s = milliseconds / 1000;
    if (s < 60) return Count(s, IDS_SECOND, IDS_SECONDS);
    if (s < 3600) return Count(s / 60, IDS_MINUTE, IDS_MINUTES);
    // 3,725 seconds give 1 hour and 125 / 60 = 2 minutes; the odd 5 seconds are dropped.
    if (s < 86400) return Count(s / 3600, IDS_HOUR, IDS_HOURS) + L", " + Count(s % 3600 / 60, IDS_MINUTE, IDS_MINUTES);
    if (s / 86400 <= 5)
        return Count(s / 86400, IDS_DAY, IDS_DAYS) + L", " + Count(s % 86400 / 3600, IDS_HOUR, IDS_HOURS);
    return LoadResourceString(IDS_DURATION_NA);
}

CString FormatLeftText(DWORD remaining)
{
    return Labelled(IDS_TIME_LEFT, remaining);
}

CString FormatPassedText(DWORD elapsed)
{
    return Labelled(IDS_TIME_PASSED, elapsed);
}

CString FormatTotalText(DWORD total)
{
    return Labelled(IDS_TIME_TOTAL, total);
}
