// The device drive is the device root: paths lose their drive letter here.
#include "platform/wince/DevicePaths.h"

#include <cwchar>

namespace {

// The drive letter under which Wine mounts the device folder.
constexpr wchar_t kDeviceDrive = L'D';

struct SpecialFolder {
    int csidl;
    const wchar_t* path;
};

const SpecialFolder kSpecialFolders[] = {
    {CE_CSIDL_PROGRAMS, L"\\Windows\\Start Menu\\Programs"},
    {CE_CSIDL_PERSONAL, L"\\My Documents"},
    {CE_CSIDL_STARTUP, L"\\Windows\\StartUp"},
    {CE_CSIDL_STARTMENU, L"\\Windows\\Start Menu"},
    {CE_CSIDL_MYMUSIC, L"\\My Documents\\My Music"},
    {CE_CSIDL_APPDATA, L"\\Application Data"},
    {CE_CSIDL_WINDOWS, L"\\Windows"},
    {CE_CSIDL_PROGRAM_FILES, L"\\Program Files"},
};

} // namespace

std::wstring CeToDevicePath(const std::wstring& path)
{
    if (path.size() >= 2 && path[1] == L':' && towupper(path[0]) == kDeviceDrive) {
        std::wstring rest = path.substr(2);
        return rest.empty() ? std::wstring(L"\\") : rest;
    }
    return path;
}

DWORD CeGetModuleFileName(HMODULE module, wchar_t* buffer, DWORD size)
{
    if (!buffer || size == 0) return 0;
    wchar_t full[MAX_PATH];
    DWORD n = GetModuleFileNameW(module, full, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return 0;
    std::wstring device = CeToDevicePath(full);
    if (device.size() >= size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    wcscpy(buffer, device.c_str());
    return (DWORD)device.size();
}

std::wstring CeGetCoreLibraryPath()
{
    return L"\\Windows\\coredll.dll";
}

BOOL CeGetSpecialFolderPath(HWND, wchar_t* buffer, int csidl, BOOL create)
{
    if (!buffer) return FALSE;
    for (const SpecialFolder& f : kSpecialFolders) {
        if (f.csidl != csidl) continue;
        wcscpy(buffer, f.path);
        if (create) CreateDirectoryW(f.path, nullptr);
        return TRUE;
    }
    buffer[0] = L'\0';
    return FALSE;
}
