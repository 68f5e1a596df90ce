// Wine's searches return "." and ".." and know no storage cards; the device's do neither.
#include "platform/wince/DeviceFind.h"

#include "platform/device/DeviceConfig.h"

#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex g_lock;
std::map<HANDLE, bool> g_rootSearches;  // search handle -> searches the device root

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
        if (_wcsicmp(card.folder.c_str(), name) == 0) return true;
    return false;
}

void MarkCard(bool atRoot, WIN32_FIND_DATAW* data)
{
    if (atRoot && (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsCardFolder(data->cFileName))
        data->dwFileAttributes |= CE_FILE_ATTRIBUTE_STORAGE_CARD;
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
    bool atRoot = PatternIsAtRoot(pattern);
    while (IsDotEntry(data->cFileName)) {
        if (!FindNextFileW(h, data)) {
            FindClose(h);
            SetLastError(ERROR_NO_MORE_FILES);
            return INVALID_HANDLE_VALUE;
        }
    }
    MarkCard(atRoot, data);
    std::lock_guard<std::mutex> guard(g_lock);
    g_rootSearches[h] = atRoot;
    return h;
}

BOOL CeFindNextFile(HANDLE search, WIN32_FIND_DATAW* data)
{
    bool atRoot = false;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = g_rootSearches.find(search);
        if (it != g_rootSearches.end()) atRoot = it->second;
    }
    do {
        if (!FindNextFileW(search, data)) return FALSE;
    } while (IsDotEntry(data->cFileName));
    MarkCard(atRoot, data);
    return TRUE;
}

BOOL CeFindClose(HANDLE search)
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_rootSearches.erase(search);
    }
    return FindClose(search);
}

DWORD CeGetFileAttributes(const wchar_t* path)
{
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return attributes;
    std::wstring p(path);
    if (p.size() >= 2 && p[1] == L':') p = p.substr(2);
    while (p.size() > 1 && p.back() == L'\\') p.pop_back();
    if (p.size() > 1 && p[0] == L'\\' && p.find(L'\\', 1) == std::wstring::npos && IsCardFolder(p.c_str() + 1))
        attributes |= CE_FILE_ATTRIBUTE_STORAGE_CARD;
    return attributes;
}
