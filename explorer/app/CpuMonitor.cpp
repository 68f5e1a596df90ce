// The processor monitor behind the header bar's graph.
#include "explorer/app/CpuMonitor.h"

#include "explorer/core/AppLog.h"
#include "platform/wince/DeviceInfo.h"
#include "platform/wince/DeviceThreads.h"

#include <cstring>

namespace {

// Measures how busy the processor is and keeps the results in one state shared by the whole
// program. InitCPUMonitor makes a trial read to choose the source: the platform's idle counter or,
// failing that, a spinning thread whose processor time counts as idle time. SampleLoad compares
// the source with its previous reading, turns the difference into a percentage and pushes it into
// the history. Finalize ends the thread, and the next start chooses the source again.
constexpr DWORD kNoIdleTime = 0xFFFFFFFF;
constexpr int kLowestPriority = 255;

struct MonitorState {
    BYTE history[kCpuHistorySize] = {};
    ULONGLONG threadUserTime = 0;
    BOOL idleTimeSupported = FALSE;
    BOOL running = FALSE;
    HANDLE idleThread = nullptr;
    HANDLE stopEvent = nullptr;
    DWORD lastIdle = 0;
    DWORD lastTick = 0;
};

MonitorState g_monitor;
DWORD (*g_idleSource)() = nullptr;

DWORD ReadIdleTime()
{
    return g_idleSource ? g_idleSource() : CeGetIdleTime();
}

// Spins until told to stop; the processor time it gets is the idle time.
DWORD WINAPI IdleThreadMain(void* stopEvent)
{
    // A timeout of 0 polls without sleeping, so the thread uses all the time it is given.
    while (WaitForSingleObject(stopEvent, 0) == WAIT_TIMEOUT) {
    }
    return 0;
}

ULONGLONG ThreadUserTime(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return 0;
    return (static_cast<ULONGLONG>(user.dwHighDateTime) << 32) | user.dwLowDateTime;
}

void StopIdleThread()
{
    if (!g_monitor.idleThread) return;
    SetEvent(g_monitor.stopEvent);
    // The handles are closed only after this wait, since the thread polls the event until it ends.
    WaitForSingleObject(g_monitor.idleThread, 5000);
    CloseHandle(g_monitor.idleThread);
    CloseHandle(g_monitor.stopEvent);
    g_monitor.idleThread = nullptr;
    g_monitor.stopEvent = nullptr;
}

} // namespace

int LoadFromIdleTime(DWORD idle, DWORD lastIdle, DWORD tick, DWORD lastTick)
{
    if (lastTick == 0 || tick == lastTick) return 0;
    // Unsigned subtraction stays right when a counter wraps once between the readings. 700 ms idle
    // in 1000 ms gives 70, so the load is 30.
    DWORD idlePercent = (idle - lastIdle) * 100 / (tick - lastTick);
    return idlePercent <= 100 ? static_cast<int>(100 - idlePercent) : 0;
}

int LoadFromThreadTime(ULONGLONG userTime, ULONGLONG lastUserTime)
{
    // From 100-ns units to milliseconds: 3,000,000 units are 300 ms idle, a load of 70. The cap
    // below keeps a late sample from going negative.
    ULONGLONG idleMs = (userTime - lastUserTime) / 10000;
    if (idleMs > 1000) idleMs = 1000;
    return 100 - static_cast<int>(idleMs / 10);
}

void PushLoadSample(BYTE* history, int size, BYTE load)
{
    // The history holds size entries: moving size - 1 of them keeps the copy inside it.
    history[0] = load;
    // The ranges overlap, hence memmove. With four entries a, b, c, d, a new load n leaves n, n,
    // b, c.
    memmove(history + 1, history, size - 1);
}

BOOL CMonitor::Initialize(DWORD flags)
{
    LogTrace(L"CMonitor::Initialize(dwFlags = 0x%x)...", flags);
    if (flags & 1) InitCPUMonitor();
    LogTrace(L"CMonitor::Initialize()");
    return TRUE;
}

BOOL CMonitor::InitCPUMonitor()
{
    if (g_monitor.running) return TRUE;
    LogTrace(L"CMonitor::InitCPUMonitor()...");
    g_monitor.running = TRUE;
    if (ReadIdleTime() == kNoIdleTime) {
        g_monitor.idleTimeSupported = FALSE;
        LogNotice(L"  GetIdleTime() not supported...");
        g_monitor.threadUserTime = 0;
        g_monitor.stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        g_monitor.idleThread = CreateThread(nullptr, 0, IdleThreadMain, g_monitor.stopEvent, 0, nullptr);
        // At the lowest priority the thread gets only time that no other thread wants.
        if (g_monitor.idleThread) CeSetThreadPriority(g_monitor.idleThread, kLowestPriority);
    } else {
        g_monitor.idleTimeSupported = TRUE;
        LogNotice(L"  GetIdleTime() supported...");
    }
    LogTrace(L"CMonitor::InitCPUMonitor()");
    return TRUE;
}

BOOL CMonitor::Finalize()
{
    LogTrace(L"CMonitor::Finalize()...");
    StopIdleThread();
    g_monitor.running = FALSE;
    // Makes the first counter sample after a restart report 0 instead of a load spanning the
    // pause.
    g_monitor.lastTick = 0;
    LogTrace(L"CMonitor::Finalize()");
    return TRUE;
}

int CMonitor::SampleLoad()
{
    int load = 0;
    // The thread's existence picks the method, not the idleTimeSupported flag.
    if (g_monitor.idleThread) {
        ULONGLONG user = ThreadUserTime(g_monitor.idleThread);
        load = LoadFromThreadTime(user, g_monitor.threadUserTime);
        g_monitor.threadUserTime = user;
    } else {
        load = LoadFromIdleTime(ReadIdleTime(), g_monitor.lastIdle, GetTickCount(), g_monitor.lastTick);
        g_monitor.lastIdle = ReadIdleTime();
        g_monitor.lastTick = GetTickCount();
    }
    PushLoadSample(g_monitor.history, kCpuHistorySize, static_cast<BYTE>(load));
    return load;
}

const BYTE* CMonitor::GetHistory()
{
    return g_monitor.history;
}

BOOL CMonitor::IsIdleTimeSupported()
{
    return g_monitor.idleTimeSupported;
}

BOOL CMonitor::IsRunning()
{
    return g_monitor.running;
}

void CMonitor::SetIdleTimeSource(DWORD (*source)())
{
    g_idleSource = source;
}
