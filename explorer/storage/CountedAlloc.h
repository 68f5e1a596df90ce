// Counted local-heap allocation for the caches: every block obtained and not yet released is counted.
#pragma once
#include <windows.h>

// LocalAlloc with these flags; NULL on failure.
HLOCAL CountedLocalAlloc(UINT flags, SIZE_T size);
// LocalFree of a block from CountedLocalAlloc; NULL on success, the block on failure.
HLOCAL CountedLocalFree(HLOCAL block);
// Blocks allocated and not yet released.
LONG GetCountedLocalBlocks();

// Test hook: called before each allocation; returning true makes it fail. NULL: allocations never fail.
using CountedAllocFailHook = bool (*)(SIZE_T size);
void SetCountedAllocFailHook(CountedAllocFailHook hook);
