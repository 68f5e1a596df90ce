// What one call costs the process: its time and the most private memory it took above the level at its start.
#pragma once
#include <windows.h>

#include <functional>

namespace testing_support {

struct CallCost {
    DWORD milliseconds;
    SIZE_T extraBytes;  // the process's private bytes, sampled every millisecond while the call runs
};

CallCost MeasureCall(const std::function<void()>& call);

} // namespace testing_support
