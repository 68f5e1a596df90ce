// Output written apart from its destination and given the destination's name only when complete.
#include "explorer/storage/WorkFile.h"

CString CreateFreshFile(const wchar_t* folder, const wchar_t* prefix)
{
    wchar_t path[MAX_PATH];
    if (!GetTempFileNameW(folder, prefix, 0, path)) return CString();
    return CString(path);
}
