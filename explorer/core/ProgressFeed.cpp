// Progress window bar feed.
#include "explorer/core/ProgressFeed.h"

// Lets a new position through once more than 100 ms have passed since the last one shown, while 0
// and the range skip that wait.
int ProgressPercent(DWORD pos, DWORD range)
{
    if (range == 0) return 0;
    if (pos >= range) return 100;
    return (int)((unsigned long long)pos * 100ull / range);
}

BOOL AdvanceProgressFeed(ProgressFeed& feed, DWORD pos, DWORD now, int& percent)
{
    // Unsigned subtraction keeps the interval right when the tick count wraps.
    if (now - feed.lastTick <= kProgressThrottleMs && pos != 0 && pos != feed.range) return FALSE;
    if (pos == feed.lastPos) return FALSE;
    feed.lastPos = pos;
    feed.lastTick = now;
    percent = ProgressPercent(pos, feed.range);
    return TRUE;
}
