// CE thread priorities on the desktop scheduler.
#include "platform/wince/DeviceThreads.h"

#include <gtest/gtest.h>

TEST(DeviceThreads, PrioritiesMapInOrder)
{
    // CE priorities run from 0, the most urgent, to 255. The named levels pair with the desktop
    // levels of the same name, and plain 0, above the named ones, shares the desktop's highest.
    struct Case {
        int ce;
        int desktop;
    } cases[] = {
        {0, THREAD_PRIORITY_TIME_CRITICAL},
        {CE_THREAD_PRIORITY_TIME_CRITICAL, THREAD_PRIORITY_TIME_CRITICAL},
        {CE_THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_HIGHEST},
        {CE_THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL},
        {CE_THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_NORMAL},
        {CE_THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_BELOW_NORMAL},
        {CE_THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_LOWEST},
        {CE_THREAD_PRIORITY_IDLE, THREAD_PRIORITY_IDLE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.desktop, CeMapThreadPriority(c.ce)) << c.ce;

    // This changes the thread running the tests and reads the result back through the desktop
    // call; normal priority is restored afterwards so later tests are not slowed.
    EXPECT_TRUE(CeSetThreadPriority(GetCurrentThread(), CE_THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, GetThreadPriority(GetCurrentThread()));
    EXPECT_TRUE(CeSetThreadPriority(GetCurrentThread(), CE_THREAD_PRIORITY_NORMAL));
    // 256 is one past the last CE priority.
    EXPECT_FALSE(CeSetThreadPriority(GetCurrentThread(), 256));
}
