// The processor monitor's arithmetic, its history and its one life per program.
#include "explorer/app/CpuGraphCtrl.h"
#include "explorer/app/CpuMonitor.h"

#include <gtest/gtest.h>

TEST(CpuMonitor, LoadFromTheIdleCounter)
{
    struct Case {
        const char* what;
        DWORD idle, lastIdle, tick, lastTick;
        int load;
    };
    // The load is 100 minus the idle share of the elapsed ticks: in "half idle" the idle counter
    // gains 500 over 1000 ticks, giving 50. A zero lastTick or no elapsed time gives 0, and an
    // idle share above 100 is clamped so the load can't go negative.
    const Case cases[] = {
        {"first sample", 500, 0, 1000, 0, 0},
        {"same tick", 500, 400, 1000, 1000, 0},
        {"half idle", 1500, 1000, 2000, 1000, 50},
        {"all idle", 2000, 1000, 2000, 1000, 0},
        {"busy", 1000, 1000, 2000, 1000, 100},
        {"idle share over 100 (clock wrap)", 5000, 1000, 2000, 1000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.load, LoadFromIdleTime(c.idle, c.lastIdle, c.tick, c.lastTick)) << c.what;
}

TEST(CpuMonitor, LoadFromTheIdleThread)
{
    EXPECT_EQ(0, LoadFromThreadTime(10000000ull, 0)) << "a whole second idle";
    EXPECT_EQ(0, LoadFromThreadTime(30000000ull, 0)) << "more than a second counts as one";
    // Thread times are in 100 ns units, so 2500000 is a quarter second idle out of one second,
    // leaving a load of 75.
    EXPECT_EQ(75, LoadFromThreadTime(2500000ull, 0));
    EXPECT_EQ(100, LoadFromThreadTime(5, 5));
}

TEST(CpuMonitor, HistoryMovesWithinItsEnd)
{
    // A guard byte after the history catches a copy one entry too far.
    BYTE history[kCpuHistorySize + 1] = {};
    history[kCpuHistorySize] = 0xAB;
    // A nonzero last entry makes an overrun visible: shifting one entry too many would copy this 7
    // over the guard.
    history[kCpuHistorySize - 1] = 7;
    PushLoadSample(history, kCpuHistorySize, 42);
    EXPECT_EQ(42, history[0]);
    EXPECT_EQ(42, history[1]) << "entry 1 repeats the newest load";
    EXPECT_EQ(0xAB, history[kCpuHistorySize]) << "nothing written past the history";
    PushLoadSample(history, kCpuHistorySize, 10);
    EXPECT_EQ(10, history[0]);
    EXPECT_EQ(10, history[1]);
    // The earlier load has moved from entry 1 to entry 2, while entry 0 was simply overwritten.
    EXPECT_EQ(42, history[2]);
    EXPECT_EQ(0xAB, history[kCpuHistorySize]);
}

TEST(CpuMonitor, GraphShowsOneSamplePerPixelAtMostTheHistory)
{
    EXPECT_EQ(100, CCpuGraphCtrl::VisibleSampleCount(100));
    // The widths used here need kCpuHistorySize - 1 to lie between 100 and 640.
    EXPECT_EQ(kCpuHistorySize - 1, CCpuGraphCtrl::VisibleSampleCount(640)) << "never past the history's end";
    EXPECT_EQ(kCpuHistorySize - 1, CCpuGraphCtrl::VisibleSampleCount(2000));
    EXPECT_EQ(0, CCpuGraphCtrl::VisibleSampleCount(-3));
}

namespace {
// Stands in for a device without an idle counter; Initialize takes this value as unsupported.
DWORD NoIdleTime()
{
    return 0xFFFFFFFF;
}
} // namespace

TEST(CpuMonitor, OneMonitorForTheProgramsLife)
{
    CMonitor::SetIdleTimeSource(NoIdleTime);
    CMonitor::Initialize(1);
    EXPECT_FALSE(CMonitor::IsIdleTimeSupported()) << "falls back to the idle thread";
    DWORD threadsBefore = 0;
    {
        HANDLE self = GetCurrentProcess();
        // Counted after the first Initialize, so handles opened by that start are already in the
        // baseline.
        GetProcessHandleCount(self, &threadsBefore);
    }
    for (int i = 0; i < 5; ++i) CMonitor::Initialize(1);
    DWORD threadsAfter = 0;
    GetProcessHandleCount(GetCurrentProcess(), &threadsAfter);
    EXPECT_EQ(threadsBefore, threadsAfter) << "rebuilding the graph starts no further idle thread";
    EXPECT_TRUE(CMonitor::IsRunning());
    // One Finalize stops the monitor despite six Initialize calls, so starts are not counted.
    CMonitor::Finalize();
    EXPECT_FALSE(CMonitor::IsRunning());
    CMonitor::SetIdleTimeSource(nullptr);
    CMonitor::Initialize(1);
    EXPECT_TRUE(CMonitor::IsIdleTimeSupported()) << "the device's idle counter";
    EXPECT_EQ(0, CMonitor::SampleLoad()) << "the first sample after start";
    // Lets the tick count advance, so the second sample has an interval to measure.
    Sleep(300);
    int load = CMonitor::SampleLoad();
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
    CMonitor::Finalize();
}
