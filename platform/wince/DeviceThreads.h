// Windows CE thread priorities (0 highest to 255 lowest; 248-255 the eight classic levels).
#pragma once
#include <windows.h>

enum : int {
    CE_THREAD_PRIORITY_TIME_CRITICAL = 248,
    CE_THREAD_PRIORITY_HIGHEST = 249,
    CE_THREAD_PRIORITY_ABOVE_NORMAL = 250,
    CE_THREAD_PRIORITY_NORMAL = 251,
    CE_THREAD_PRIORITY_BELOW_NORMAL = 252,
    CE_THREAD_PRIORITY_LOWEST = 253,
    CE_THREAD_PRIORITY_ABOVE_IDLE = 254,
    CE_THREAD_PRIORITY_IDLE = 255,
};

// The desktop priority a CE priority maps to (priorities below 248 are real-time: time critical).
int CeMapThreadPriority(int cePriority);

BOOL CeSetThreadPriority(HANDLE thread, int cePriority);
