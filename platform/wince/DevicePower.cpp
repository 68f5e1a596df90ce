// The idle timer maps to the desktop's execution state.
#include "platform/wince/DevicePower.h"

#include <atomic>

namespace {
std::atomic<DWORD> g_resets{0};
}

void CeSystemIdleTimerReset()
{
    SetThreadExecutionState(ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
    ++g_resets;
}

DWORD CeGetIdleTimerResetCount()
{
    return g_resets;
}
