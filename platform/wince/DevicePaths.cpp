// The device drive is the device root: paths lose their drive letter here.
#include "platform/wince/DevicePaths.h"

#include <algorithm>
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
    // "\\?\D:\..." names the same file as "D:\...".
    const size_t from = path.compare(0, 4, L"\\\\?\\") == 0 ? 4 : 0;
    if (path.size() >= from + 2 && path[from + 1] == L':' && towupper(path[from]) == kDeviceDrive) {
        std::wstring rest = path.substr(from + 2);
        return rest.empty() ? std::wstring(L"\\") : rest;
    }
    return path;
}

namespace {

// The path without the drive letter GetFullPathNameW puts in front.
std::wstring WithoutDrive(const std::wstring& path)
{
    return path.size() >= 2 && path[1] == L':' ? path.substr(2) : path;
}

// The long form of typed, component by component: a component that is its long name in other letters keeps
// the letters typed (a name with a "~" need not be a short one); a short name takes the long one.
std::wstring LongNamesKeepingTypedLetters(const std::wstring& typed, const std::wstring& resolved)
{
    std::wstring result;
    size_t t = 0, r = 0;
    while (t < typed.size() && r < resolved.size()) {
        const size_t tEnd = std::min(typed.find(L'\\', t + 1), typed.size());
        const size_t rEnd = std::min(resolved.find(L'\\', r + 1), resolved.size());
        const std::wstring typedPart = typed.substr(t, tEnd - t), longPart = resolved.substr(r, rEnd - r);
        result += CeSameDevicePath(typedPart.c_str(), longPart.c_str()) ? typedPart : longPart;
        t = tEnd;
        r = rEnd;
    }
    return t < typed.size() || r < resolved.size() ? resolved : result;
}

} // namespace

std::wstring CeResolveDevicePath(const std::wstring& path)
{
    // Only a device path (from the root, either slash) is resolved; anything else would be taken from the
    // current folder, and two slashes lead a network path.
    const auto slash = [&path](size_t i) { return path.size() > i && (path[i] == L'\\' || path[i] == L'/'); };
    if (!slash(0) || slash(1)) return path;
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (!size) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
    if (!length || length >= size) return path;
    full.resize(length);
    full = WithoutDrive(full);
    // Only a path with a "~" can hold a short name; the others cost no look at the file system.
    if (full.find(L'~') == std::wstring::npos) return full;
    // The longest part that exists is made long; what is still to be made stays as spelled.
    wchar_t resolved[MAX_PATH];
    for (size_t end = full.size(); end > 0; end = full.rfind(L'\\', end - 1)) {
        const DWORD n = GetLongPathNameW(full.substr(0, end).c_str(), resolved, MAX_PATH);
        if (n && n < MAX_PATH)
            return LongNamesKeepingTypedLetters(WithoutDrive(full.substr(0, end)), WithoutDrive(resolved)) +
                   full.substr(end);
    }
    return full;
}

std::wstring CeSpellDevicePath(const std::wstring& path)
{
    if (path.empty() || path[0] != L'\\') return path;
    const std::wstring drive = {kDeviceDrive, L':'};
    std::wstring result;
    size_t start = 1;
    while (start < path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos) end = path.size();
        std::wstring name = path.substr(start, end - start);
        WIN32_FIND_DATAW data;
        // A name without wildcards finds that entry only, if it exists.
        HANDLE found = name.find_first_of(L"*?") == std::wstring::npos
                           ? FindFirstFileW((drive + result + L"\\" + name).c_str(), &data)
                           : INVALID_HANDLE_VALUE;
        if (found != INVALID_HANDLE_VALUE) {
            name = data.cFileName;
            FindClose(found);
        }
        result += L"\\" + name;
        start = end + 1;
    }
    return result.empty() ? std::wstring(L"\\") : result;
}

namespace {

// The length without one trailing backslash (the root "\\" keeps its own).
int TrimmedLength(const wchar_t* path)
{
    size_t length = wcslen(path);
    if (length > 1 && path[length - 1] == L'\\') --length;
    return (int)length;
}

bool SameText(const wchar_t* a, int aLength, const wchar_t* b, int bLength)
{
    return CompareStringOrdinal(a, aLength, b, bLength, TRUE) == CSTR_EQUAL;
}

} // namespace

bool CeSameDevicePath(const wchar_t* a, const wchar_t* b)
{
    return CeCompareDevicePaths(a, b) == 0;
}

int CeCompareDevicePaths(const wchar_t* a, const wchar_t* b)
{
    a = a ? a : L"";
    b = b ? b : L"";
    return CompareStringOrdinal(a, (int)wcslen(a), b, (int)wcslen(b), TRUE) - CSTR_EQUAL;
}

bool CeIsSameOrInsideDevicePath(const wchar_t* path, const wchar_t* folder)
{
    path = path ? path : L"";
    folder = folder ? folder : L"";
    const int pathLength = TrimmedLength(path), folderLength = TrimmedLength(folder);
    if (folderLength == 0 || pathLength < folderLength) return false;
    if (folderLength == 1 && folder[0] == L'\\') return path[0] == L'\\';
    return SameText(path, folderLength, folder, folderLength) &&
           (pathLength == folderLength || path[folderLength] == L'\\');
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
