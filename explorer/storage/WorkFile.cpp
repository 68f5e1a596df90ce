// Output written apart from its destination and given the destination's name only when complete.
#include "explorer/storage/WorkFile.h"

#include "explorer/core/PathHelpers.h"
#include "platform/wince/DeviceIo.h"

CString CreateFreshFile(const wchar_t* folder, const wchar_t* prefix)
{
    // Names are tried from a point that differs from run to run, so a folder's old work files cost few tries.
    const DWORD start = GetTickCount();
    for (DWORD i = 0; i < 0x10000; ++i) {
        CString name, path = folder;
        name.Format(L"%.3s%04X.tmp", prefix, (start + i) & 0xFFFF);
        AppendPathComponent(path, name);
        HANDLE file = CeCreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CeCloseHandle(file);
            return path;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return CString();
    }
    SetLastError(ERROR_FILE_EXISTS);
    return CString();
}
