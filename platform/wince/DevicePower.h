// The device's system idle timer.
#pragma once
#include <windows.h>

// Resets the system idle timer so the device does not suspend.
void CeSystemIdleTimerReset();

// Number of resets since start (tests observe the keep-awake rate through it).
DWORD CeGetIdleTimerResetCount();
