// NAVRECORD comparison and root-key numbers.
#include "explorer/core/NavRecord.h"

namespace {
// Compares pane locations and maps four registry roots to the numbers 1 to 4 and back. Both
// directions share one table, so its order fixes the numbers; a number outside 1 to 4 gives null.
const HKEY kRoots[] = {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_USERS};
}

BOOL CompareNavRecord(const NAVRECORD& a, const NAVRECORD& b)
{
    return a.kind == b.kind && a.param == b.param && a.path == b.path;
}

int RootKeyToIndex(HKEY root)
{
    for (int i = 0; i < 4; ++i)
        if (kRoots[i] == root) return i + 1;
    return 0;
}

HKEY IndexToRootKey(int index)
{
    return index >= 1 && index <= 4 ? kRoots[index - 1] : nullptr;
}
