// Wine's searches return "." and ".." and know no storage cards; the device's do neither.
#include "platform/wince/DeviceFind.h"

#include "platform/device/DeviceConfig.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/device/DevicePaths.h"
#include "platform/device/FolderReader.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

struct Search {
    bool atRoot;
    std::wstring folder;   // the pattern's folder part with its final backslash
    std::wstring pattern;  // the pattern's name part
    // For a pattern with wildcards: the folder read sharing deletion, so a long listing never keeps another
    // program from removing or renaming the folder (Wine's own search would). Its handle is the search's.
    std::shared_ptr<CFolderReader> reader;
};

std::mutex g_lock;
std::map<HANDLE, Search> g_searches;

bool HasWildcards(const std::wstring& name)
{
    return name.find_first_of(L"*?") != std::wstring::npos;
}

// The search's next entry, from its reader or from Wine's search.
bool NextEntry(HANDLE h, const Search& search, WIN32_FIND_DATAW* data)
{
    return search.reader ? search.reader->Next(data) : FindNextFileW(h, data) != FALSE;
}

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
    Search search = SearchOf(pattern);
    HANDLE h = INVALID_HANDLE_VALUE;
    if (HasWildcards(search.pattern)) {
        search.reader = std::make_shared<CFolderReader>(CeHostPath(search.folder.empty() ? L"." : search.folder).c_str());
        if (!search.reader->IsOpen()) return INVALID_HANDLE_VALUE;
        if (!search.reader->Next(data)) {
            SetLastError(ERROR_NO_MORE_FILES);
            return INVALID_HANDLE_VALUE;
        }
        h = search.reader->Handle();
    } else {
        h = FindFirstFileW(CeHostPath(pattern).c_str(), data);
        if (h == INVALID_HANDLE_VALUE) return h;
    }
    while (Skipped(search, *data)) {
        if (!NextEntry(h, search, data)) {
            if (!search.reader) FindClose(h);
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
    Search current = {false, std::wstring(), L"*", nullptr};
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = g_searches.find(search);
        if (it != g_searches.end()) current = it->second;
    }
    do {
        if (!NextEntry(search, current, data)) {
            SetLastError(ERROR_NO_MORE_FILES);
            return FALSE;
        }
    } while (Skipped(current, *data));
    DeviceEntry(current, data);
    return TRUE;
}

BOOL CeFindClose(HANDLE search)
{
    std::shared_ptr<CFolderReader> reader;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = g_searches.find(search);
        if (it != g_searches.end()) {
            reader = it->second.reader;
            g_searches.erase(it);
        }
    }
    // A reader closes its handle as it goes.
    return reader ? TRUE : FindClose(search);
}

namespace {

// The path the host opens for host (links followed, spelled as the host stores it); empty when it is not there.
std::wstring OpenedPath(const std::wstring& host)
{
    HANDLE h = CreateFileW(host.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::wstring();
    std::wstring opened(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(h, &opened[0], (DWORD)opened.size(), VOLUME_NAME_DOS);
    if (length >= opened.size()) {
        opened.resize(length);
        length = GetFinalPathNameByHandleW(h, &opened[0], (DWORD)opened.size(), VOLUME_NAME_DOS);
    }
    CloseHandle(h);
    opened.resize(length < opened.size() ? length : 0);
    return opened;
}

// A path as Wine names a file it opened: every name without its trailing dots and spaces.
std::wstring AsWineNamesOpened(const std::wstring& path)
{
    std::wstring named;
    auto endName = [&named] {
        while (!named.empty() && (named.back() == L'.' || named.back() == L' ')) named.pop_back();
    };
    for (wchar_t c : path) {
        if (c == L'\\') endName();
        named += c;
    }
    endName();
    return named;
}

// Wine opens the file a link points to and names it by the path it found there.
bool IsFileLink(const std::wstring& host)
{
    const std::wstring opened = OpenedPath(host);
    if (opened.empty() || CeSameDevicePath(opened.c_str(), AsWineNamesOpened(host).c_str())) return false;
    // The path differs: through a link to one of its folders (then it is its folder's path and its own name),
    // or the file is a link.
    const size_t slash = host.rfind(L'\\');
    std::wstring folder = OpenedPath(host.substr(0, slash + 1));
    if (folder.empty()) return true;
    if (folder.back() == L'\\') folder.pop_back();
    return !CeSameDevicePath(opened.c_str(), (folder + AsWineNamesOpened(host.substr(slash))).c_str());
}

} // namespace

DWORD CeEntryAttributes(const wchar_t* path)
{
    const std::wstring host = CeHostPath(path);
    DWORD attributes = GetFileAttributesW(host.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) && IsFileLink(host))
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes;
}

DWORD CeGetFileAttributes(const wchar_t* path)
{
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = CeEntryAttributes(path);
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
