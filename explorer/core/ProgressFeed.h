// The feed of one progress window bar: at most one update per 100 ms, the first (0) and the last (the
// range) always shown, a repeated position never, percentages worked out without overflow.
#pragma once
#include <windows.h>

constexpr DWORD kProgressThrottleMs = 100;

struct ProgressFeed {
    DWORD range = 0;
    DWORD lastPos = 0;
    DWORD lastTick = 0;
};

// pos x 100 / range in 64 bits; 0 for range 0, 100 at or beyond the range.
int ProgressPercent(DWORD pos, DWORD range);
// TRUE with the percentage when the position is to be shown at the tick; the feed then remembers it.
BOOL AdvanceProgressFeed(ProgressFeed& feed, DWORD pos, DWORD now, int& percent);
