// A sampling thread watches the process's private bytes while the call runs: a peak of the process's whole
// life would hide the cost of one call after a larger one.
#include "platform/testing/CallCost.h"

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace testing_support {

namespace {

SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PagefileUsage : 0;
}

} // namespace

CallCost MeasureCall(const std::function<void()>& call)
{
    const SIZE_T base = PrivateBytes();
    std::atomic<bool> done{false};
    std::atomic<SIZE_T> most{base};
    std::thread sampler([&] {
        while (!done) {
            most = std::max<SIZE_T>(most, PrivateBytes());
            Sleep(1);
        }
    });
    const DWORD started = GetTickCount();
    call();
    const DWORD took = GetTickCount() - started;
    done = true;
    sampler.join();
    return {took, std::max<SIZE_T>(most, PrivateBytes()) - base};
}

} // namespace testing_support
