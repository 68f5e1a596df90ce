// Wine's searches return "." and ".." and know no storage cards; the device's do neither.
#include "platform/wince/DeviceFind.h"

#include "platform/device/DeviceConfig.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DevicePaths.h"

#include <map>
#include <mutex>
#include <string>

namespace {

struct Search {
    bool atRoot;
    std::wstring folder;   // the pattern's folder part with its final backslash
    std::wstring pattern;  // the pattern's name part
};

std::mutex g_lock;
std::map<HANDLE, Search> g_searches;

bool IsDotEntry(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// A pattern searches the root when its folder part is "\" (or nothing, the current folder being the root).
bool PatternIsAtRoot(const wchar_t* pattern)
{
    std::wstring p(pattern);
    if (p.size() >= 2 && p[1] == L':') p = p.substr(2);
    size_t last = p.find_last_of(L"\\/");
    return last == std::wstring::npos || last == 0;
}

bool IsCardFolder(const wchar_t* name)
{
    for (const device::CardConfig& card : device::GetDeviceConfig().cards)
        if (CeSameDevicePath(card.folder.c_str(), name)) return true;
    return false;
}

Search SearchOf(const wchar_t* pattern)
{
    std::wstring p(pattern);
    size_t last = p.find_last_of(L"\\/");
    Search search;
    search.atRoot = PatternIsAtRoot(pattern);
    search.folder = last == std::wstring::npos ? std::wstring() : p.substr(0, last + 1);
    search.pattern = last == std::wstring::npos ? p : p.substr(last + 1);
    return search;
}

// Entries the device would not list: the dot entries and names matched through their short names.
bool Skipped(const Search& search, const WIN32_FIND_DATAW& data)
{
    return IsDotEntry(data.cFileName) || !CeNameMatches(search.pattern.c_str(), data.cFileName);
}

void DeviceEntry(const Search& search, WIN32_FIND_DATAW* data)
{
    if (search.atRoot && (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsCardFolder(data->cFileName))
        data->dwFileAttributes |= CE_FILE_ATTRIBUTE_STORAGE_CARD;
    data->dwFileAttributes = CeDeviceAttributes(search.folder + data->cFileName, data->dwFileAttributes);
}

bool Matches(const wchar_t* pattern, const wchar_t* name)
{
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == L'*') {
            for (const wchar_t* rest = name;; ++rest) {
                if (Matches(pattern + 1, rest)) return true;
                if (!*rest) return false;
            }
        }
        if (!*name) return pattern[0] == L'.' && pattern[1] == L'*' && pattern[2] == L'\0';
        // Every letter's case folded, as the file system folds it (the runtime's towupper folds ASCII only).
        if (*pattern != L'?' && CompareStringOrdinal(pattern, 1, name, 1, TRUE) != CSTR_EQUAL) return false;
    }
    return *name == L'\0';
}

} // namespace

HANDLE CeFindFirstFile(const wchar_t* pattern, WIN32_FIND_DATAW* data)
{
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = FindFirstFileW(pattern, data);
    if (h == INVALID_HANDLE_VALUE) return h;
    Search search = SearchOf(pattern);
    while (Skipped(search, *data)) {
        if (!FindNextFileW(h, data)) {
            FindClose(h);
            SetLastError(ERROR_NO_MORE_FILES);
            return INVALID_HANDLE_VALUE;
        }
    }
    DeviceEntry(search, data);
    std::lock_guard<std::mutex> guard(g_lock);
    g_searches[h] = search;
    return h;
}

BOOL CeFindNextFile(HANDLE search, WIN32_FIND_DATAW* data)
{
    Search current = {false, std::wstring(), L"*"};
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = g_searches.find(search);
        if (it != g_searches.end()) current = it->second;
    }
    do {
        if (!FindNextFileW(search, data)) return FALSE;
    } while (Skipped(current, *data));
    DeviceEntry(current, data);
    return TRUE;
}

BOOL CeFindClose(HANDLE search)
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_searches.erase(search);
    }
    return FindClose(search);
}

DWORD CeGetFileAttributes(const wchar_t* path)
{
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return attributes;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return CeDeviceAttributes(path, attributes);
    std::wstring p(path);
    if (p.size() >= 2 && p[1] == L':') p = p.substr(2);
    while (p.size() > 1 && p.back() == L'\\') p.pop_back();
    if (p.size() > 1 && p[0] == L'\\' && p.find(L'\\', 1) == std::wstring::npos && IsCardFolder(p.c_str() + 1))
        attributes |= CE_FILE_ATTRIBUTE_STORAGE_CARD;
    return attributes;
}

bool CeNameMatches(const wchar_t* pattern, const wchar_t* name)
{
    if (!pattern || !name) return false;
    if (wcscmp(pattern, L"*.*") == 0) return true;
    return Matches(pattern, name);
}
