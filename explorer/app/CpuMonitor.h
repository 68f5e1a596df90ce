// CMonitor: the device's processor load, sampled once a second from the platform's idle-time counter, or,
// where the counter is missing, from the processor time a lowest-priority spinning thread got. One monitor
// for the program's life: initialising it again while it runs changes nothing.
#pragma once
#include <windows.h>

constexpr int kCpuHistorySize = 640;

class CMonitor {
public:
    // Bit 0 starts the processor monitor (once). Always TRUE.
    static BOOL Initialize(DWORD flags);
    static BOOL InitCPUMonitor();
    // Ends the idle thread, if any; the next Initialize starts anew.
    static BOOL Finalize();
    // The load since the last sample, in percent; history[0] and history[1] hold it afterwards.
    static int SampleLoad();
    static const BYTE* GetHistory();
    static BOOL IsIdleTimeSupported();
    static BOOL IsRunning();

    // Test hook: replaces the idle-time counter (0xFFFFFFFF: not available); null restores the platform's.
    static void SetIdleTimeSource(DWORD (*source)());
};

// The load from two idle-counter readings: 0 without a previous sample or with an equal tick count, and
// when the idle share exceeds 100 (a clock wrap).
int LoadFromIdleTime(DWORD idle, DWORD lastIdle, DWORD tick, DWORD lastTick);
// The load from the idle thread's user time growth in one one-second period (100-ns units).
int LoadFromThreadTime(ULONGLONG userTime, ULONGLONG lastUserTime);
// Stores the newest load at history[0], then moves entries 0..size-2 one place on: history[0] and
// history[1] both hold it, the oldest drops out.
void PushLoadSample(BYTE* history, int size, BYTE load);
