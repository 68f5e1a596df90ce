// Counted local-heap allocation with a failure hook.
#include "explorer/storage/CountedAlloc.h"

#include <atomic>

namespace {
// Wraps LocalAlloc and LocalFree so that one atomic count rises only when an allocation succeeds
// and falls only when a free succeeds; a settable hook can refuse a request before the heap is
// asked.
constexpr ULONGLONG kMaxBlockBytes = 0x7FFFFFFF;
std::atomic<LONG> g_blocks{0};
std::atomic<CountedAllocFailHook> g_failHook{nullptr};
}

HLOCAL CountedLocalAlloc(UINT flags, SIZE_T size)
{
    // Copied once, so the test and the call use the same pointer even if the hook is changed
    // meanwhile.
    CountedAllocFailHook hook = g_failHook;
    if (hook && hook(size)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HLOCAL block = LocalAlloc(flags, size);
    if (block) ++g_blocks;
    return block;
}

HLOCAL CountedLocalAllocArray(UINT flags, ULONGLONG count, ULONGLONG unit)
{
    // Dividing the limit keeps the product from overflowing: with unit 512, count may be at most
    // 4194303.
    if (count == 0 || unit == 0 || count > kMaxBlockBytes / unit) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return CountedLocalAlloc(flags, (SIZE_T)(count * unit));
}

HLOCAL CountedLocalFree(HLOCAL block)
{
    if (!block) return nullptr;
    HLOCAL result = LocalFree(block);
    if (!result) --g_blocks;
    return result;
}

LONG GetCountedLocalBlocks()
{
    return g_blocks;
}

void SetCountedAllocFailHook(CountedAllocFailHook hook)
{
    g_failHook = hook;
}
