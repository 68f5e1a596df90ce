// Counted local-heap allocation for the caches: every block obtained and not yet released is counted.
#pragma once
#include <windows.h>

// LocalAlloc with these flags; NULL on failure.
HLOCAL CountedLocalAlloc(UINT flags, SIZE_T size);
// count x unit bytes, the product taken in 64 bits: NULL when it is 0 or above the largest block (2 GB - 1).
HLOCAL CountedLocalAllocArray(UINT flags, ULONGLONG count, ULONGLONG unit);
// LocalFree of a block from CountedLocalAlloc; NULL on success, the block on failure.
HLOCAL CountedLocalFree(HLOCAL block);
// Blocks allocated and not yet released.
LONG GetCountedLocalBlocks();

// Test hook: called before each allocation; returning true makes it fail. NULL: allocations never fail.
using CountedAllocFailHook = bool (*)(SIZE_T size);
void SetCountedAllocFailHook(CountedAllocFailHook hook);
