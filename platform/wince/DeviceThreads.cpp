// Maps CE's 256 priorities onto the desktop's seven thread priorities.
#include "platform/wince/DeviceThreads.h"

// Translates CE priorities, where a smaller number is more urgent, into desktop levels and applies
// them to a thread. CE levels 253 and 254 both become THREAD_PRIORITY_LOWEST, so the mapping
// cannot be reversed.
int CeMapThreadPriority(int cePriority)
{
    switch (cePriority) {
    case CE_THREAD_PRIORITY_HIGHEST: return THREAD_PRIORITY_HIGHEST;
    case CE_THREAD_PRIORITY_ABOVE_NORMAL: return THREAD_PRIORITY_ABOVE_NORMAL;
    case CE_THREAD_PRIORITY_NORMAL: return THREAD_PRIORITY_NORMAL;
    case CE_THREAD_PRIORITY_BELOW_NORMAL: return THREAD_PRIORITY_BELOW_NORMAL;
    case CE_THREAD_PRIORITY_LOWEST:
    case CE_THREAD_PRIORITY_ABOVE_IDLE: return THREAD_PRIORITY_LOWEST;
    case CE_THREAD_PRIORITY_IDLE: return THREAD_PRIORITY_IDLE;
    default: return cePriority < CE_THREAD_PRIORITY_HIGHEST ? THREAD_PRIORITY_TIME_CRITICAL : THREAD_PRIORITY_IDLE;
    }
}

BOOL CeSetThreadPriority(HANDLE thread, int cePriority)
{
    // Checked before mapping, whose default case would turn -1 into time critical and 256 into
    // idle.
    if (cePriority < 0 || cePriority > 255) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return SetThreadPriority(thread, CeMapThreadPriority(cePriority));
}
