// The device drive is the device root: paths lose their drive letter here.
#include "platform/device/DevicePaths.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <vector>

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

bool IsSlash(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// A device path from the root (either slash, not two: two lead a network path).
bool IsRooted(const std::wstring& path)
{
    return !path.empty() && IsSlash(path[0]) && !(path.size() > 1 && IsSlash(path[1]));
}

// A rooted device path with "\\" for "/", its "." and ".." steps taken and doubled slashes dropped; a
// trailing slash kept as one backslash. Names keep every letter, trailing dots and spaces too.
std::wstring Normalized(const std::wstring& path)
{
    std::wstring result;
    size_t start = 0;
    while (start < path.size()) {
        while (start < path.size() && IsSlash(path[start])) ++start;
        size_t end = start;
        while (end < path.size() && !IsSlash(path[end])) ++end;
        const std::wstring name = path.substr(start, end - start);
        if (name == L"..") {
            result.resize(result.empty() ? 0 : result.rfind(L'\\'));
        } else if (!name.empty() && name != L".") {
            result += L'\\';
            result += name;
        }
        start = end;
    }
    if (result.empty()) return L"\\";
    if (IsSlash(path.back())) result += L'\\';
    return result;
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

std::atomic<ULONGLONG> g_resolverLooks{0};

// The long name of an existing device path, or empty. Wine's GetLongPathName takes "\\?\" for a network
// path and leaves it as it is, so it is handed the drive's own form.
std::wstring LongPathOf(const std::wstring& path)
{
    ++g_resolverLooks;
    const std::wstring host = std::wstring(1, kDeviceDrive) + L':' + path;
    const DWORD size = GetLongPathNameW(host.c_str(), nullptr, 0);
    if (!size) return std::wstring();
    std::wstring result(size, L'\0');
    const DWORD length = GetLongPathNameW(host.c_str(), &result[0], size);
    if (!length || length >= size) return std::wstring();
    result.resize(length);
    return CeToDevicePath(result);
}

} // namespace

std::wstring CeHostPath(const std::wstring& path)
{
    const std::wstring device = CeToDevicePath(path);
    if (!IsRooted(device)) return path;
    std::wstring normal = Normalized(device);
    if (normal.size() > 1 && normal.back() == L'\\') normal.pop_back();
    return std::wstring(L"\\\\?\\") + kDeviceDrive + L':' + normal;
}

std::wstring CeResolveDevicePath(const std::wstring& path)
{
    // Only a device path is resolved; anything else would be taken from the current folder.
    if (!IsRooted(path)) return path;
    const std::wstring full = Normalized(path);
    // Only a path with a "~" can hold a short name; the others cost no look at the file system.
    if (full.find(L'~') == std::wstring::npos) return full;
    // The longest part that exists is made long; what is still to be made stays as spelled.
    for (size_t end = full.size(); end > 0; end = full.rfind(L'\\', end - 1)) {
        const std::wstring part = full.substr(0, end);
        // Folders above the last "~" hold no short name.
        if (part.find(L'~') == std::wstring::npos) return full;
        const std::wstring resolved = LongPathOf(part);
        if (!resolved.empty()) return LongNamesKeepingTypedLetters(part, resolved) + full.substr(end);
    }
    return full;
}

ULONGLONG CeResolverLooks()
{
    return g_resolverLooks;
}

bool CeNamesFit(const std::wstring& path)
{
    size_t run = 0;
    for (wchar_t c : path) {
        run = IsSlash(c) ? 0 : run + 1;
        if (run > kCeMaxNameChars) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
    }
    return true;
}

std::wstring CeNewNameAsStored(const std::wstring& path)
{
    std::wstring resolved = CeResolveDevicePath(path);
    const size_t name = resolved.rfind(L'\\') + 1;
    while (resolved.size() > name && (resolved.back() == L'.' || resolved.back() == L' ')) resolved.pop_back();
    return resolved;
}

std::wstring CeSpellDevicePath(const std::wstring& path)
{
    if (path.empty() || path[0] != L'\\') return path;
    std::wstring result;
    size_t start = 1;
    while (start < path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos) end = path.size();
        std::wstring name = path.substr(start, end - start);
        WIN32_FIND_DATAW data;
        // A name without wildcards finds that entry only, if it exists.
        HANDLE found = name.find_first_of(L"*?") == std::wstring::npos
                           ? FindFirstFileW(CeHostPath(result + L"\\" + name).c_str(), &data)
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

namespace {

struct FileIdentity {
    DWORD volume = 0, high = 0, low = 0;
    bool operator==(const FileIdentity& o) const { return volume == o.volume && high == o.high && low == o.low; }
};

// What the host path names, links followed; FALSE when it is not there.
bool HostIdentityOf(const std::wstring& hostPath, FileIdentity* identity)
{
    HANDLE h = CreateFileW(hostPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(h, &info) != FALSE;
    CloseHandle(h);
    *identity = FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return known;
}

bool IdentityOf(const std::wstring& path, FileIdentity* identity)
{
    return HostIdentityOf(CeHostPath(path), identity);
}

// The host's folders that hold the device's root, from its parent up to the host's root, as Wine's drive of
// the host's root spells them; none where the host cannot say where the device's root is. A link can lead to
// one: every device path lies inside it.
const std::vector<std::wstring>& FoldersAboveDeviceRoot()
{
    static const std::vector<std::wstring> folders = [] {
        std::vector<std::wstring> above;
        using UnixName = char*(CDECL*)(const wchar_t*);
        const auto unixName =
            (UnixName)(void*)GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
        char* root = unixName ? unixName(CeHostPath(L"\\").c_str()) : nullptr;
        if (!root) return above;
        const int n = MultiByteToWideChar(CP_UTF8, 0, root, -1, nullptr, 0);
        std::wstring path(n > 0 ? n - 1 : 0, L'\0');
        if (n > 0) MultiByteToWideChar(CP_UTF8, 0, root, -1, &path[0], n);
        HeapFree(GetProcessHeap(), 0, root);
        while (path.size() > 1 && path.back() == L'/') path.pop_back();
        for (size_t slash = path.rfind(L'/'); slash != std::wstring::npos && slash > 0; slash = path.rfind(L'/')) {
            path.resize(slash);
            above.push_back(L"\\\\?\\Z:" + path);
        }
        if (!path.empty() && path[0] == L'/') above.push_back(L"\\\\?\\Z:\\");
        for (std::wstring& folder : above) std::replace(folder.begin(), folder.end(), L'/', L'\\');
        return above;
    }();
    return folders;
}

} // namespace

bool CeIsWithinDeviceFolder(const wchar_t* path, const wchar_t* folder)
{
    if (!path || !folder) return false;
    FileIdentity target;
    if (!IdentityOf(folder, &target)) return false;
    std::wstring part = CeResolveDevicePath(CeToDevicePath(path));
    if (!IsRooted(part)) return false;
    while (part.size() > 1 && part.back() == L'\\') part.pop_back();
    for (;;) {
        FileIdentity found;
        if (IdentityOf(part, &found) && found == target) return true;
        if (part.size() <= 1) break;
        const size_t slash = part.rfind(L'\\');
        part.resize(slash == 0 ? 1 : slash);
    }
    for (const std::wstring& above : FoldersAboveDeviceRoot()) {
        FileIdentity found;
        if (HostIdentityOf(above, &found) && found == target) return true;
    }
    return false;
}

bool CeIsSameDeviceEntry(const wchar_t* a, const wchar_t* b)
{
    FileIdentity first, second;
    return a && b && IdentityOf(a, &first) && IdentityOf(b, &second) && first == second;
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
