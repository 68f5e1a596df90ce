// Executable path through the device's module-name call.
#include "explorer/core/ExecutablePath.h"

#include "platform/device/DevicePaths.h"

CString GetExecutablePath()
{
    wchar_t path[MAX_PATH];
    DWORD n = CeGetModuleFileName(nullptr, path, MAX_PATH);
    return n > 0 ? CString(path, (int)n) : CString();
}
