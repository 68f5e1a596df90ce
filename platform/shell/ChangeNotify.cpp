// Registrations of windows and the records posted to them; the changes come from the device watcher.
#include "platform/shell/ChangeNotify.h"

#include "platform/shell/DeviceWatcher.h"
#include "platform/device/DevicePaths.h"

#include <map>
#include <mutex>
#include <string>

namespace {

struct Registration {
    DWORD mask;
    std::wstring path;    // device path without a final backslash; "\" for the root
    std::wstring folder;  // the path upper-cased
    bool recursive;
};

using Registrations = std::map<HWND, Registration>;

std::mutex g_order;  // one registration change at a time, so the watcher sees them in order
std::mutex g_lock;   // guards the three below
Registrations g_registrations;
std::map<const FILECHANGENOTIFY*, DWORD> g_outstanding;  // record -> the number of its change
DWORD g_changes = 0;                                      // the number of the last change delivered

std::wstring NormalFolder(const wchar_t* folder)
{
    if (!folder || !*folder) return L"\\";
    std::wstring path = CeToDevicePath(folder);
    if (path.empty() || path[0] != L'\\') path = L"\\" + path;
    while (path.size() > 1 && path.back() == L'\\') path.pop_back();
    return path;
}

bool PathMatches(const Registration& r, const std::wstring& path)
{
    if (path.empty()) return false;
    std::wstring p = shell::UpperPath(path);
    if (shell::ParentPath(p) == r.folder || p == r.folder) return true;
    return r.recursive && shell::IsBelowFolder(p, r.folder);
}

// The changed item's attributes, time and size as they are now: asked once for all the windows told.
struct ItemState {
    bool known = false;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
};

bool IsRemoval(LONG event)
{
    return event == SHCNE_DELETE || event == SHCNE_RMDIR || event == SHCNE_DRIVEREMOVED || event == SHCNE_MEDIAREMOVED;
}

ItemState StateOf(const shell::ChangeEvent& change)
{
    ItemState state;
    // A removed item has none; asking costs Wine a search of the whole folder for another letter case, which
    // made thousands of removals from a large folder take seconds.
    if (IsRemoval(change.event)) return state;
    const std::wstring& current = change.item2.empty() ? change.item1 : change.item2;
    state.known = GetFileAttributesExW((L"D:" + current).c_str(), GetFileExInfoStandard, &state.data) != FALSE;
    return state;
}

FILECHANGENOTIFY* NewRecord(const shell::ChangeEvent& change, const ItemState& state)
{
    size_t chars1 = change.item1.size() + 1;
    size_t chars2 = change.item2.empty() ? 0 : change.item2.size() + 1;
    size_t bytes = sizeof(FILECHANGENOTIFY) + (chars1 + chars2) * sizeof(wchar_t);
    auto* record = static_cast<FILECHANGENOTIFY*>(::operator new(bytes));
    ZeroMemory(record, bytes);
    record->dwRefCount = 1;
    FILECHANGEINFO& info = record->fci;
    info.cbSize = sizeof info;
    info.wEventId = change.event;
    info.uFlags = SHCNF_PATH;
    auto* text = reinterpret_cast<wchar_t*>(record + 1);
    wcscpy(text, change.item1.c_str());
    info.dwItem1 = reinterpret_cast<DWORD_PTR>(text);
    if (chars2) {
        wcscpy(text + chars1, change.item2.c_str());
        info.dwItem2 = reinterpret_cast<DWORD_PTR>(text + chars1);
    }
    if (state.known) {
        info.dwAttributes = state.data.dwFileAttributes;
        info.ftModified = state.data.ftLastWriteTime;
        info.nFileSize = state.data.nFileSizeLow;
    }
    return record;
}

void Deliver(const shell::ChangeEvent& change)
{
    const ItemState state = StateOf(change);
    std::lock_guard<std::mutex> hold(g_lock);
    // Changes are delivered one at a time, in the order the watcher found them, so the numbers follow that order.
    const DWORD number = ++g_changes;
    for (auto& entry : g_registrations) {
        Registration& r = entry.second;
        if (!(r.mask & (DWORD)change.event)) continue;
        if (!PathMatches(r, change.item1) && !PathMatches(r, change.item2)) continue;
        FILECHANGENOTIFY* record = NewRecord(change, state);
        if (PostMessageW(entry.first, WM_FILECHANGEINFO, 0, reinterpret_cast<LPARAM>(record)))
            g_outstanding[record] = number;
        else
            ::operator delete(record);
        // The watched folder renamed: its window is told of what happens under the new name until it registers
        // again, so a rename on, made before it has handled this record, still reaches it.
        if (change.event == SHCNE_RENAMEFOLDER && !change.item2.empty() && shell::UpperPath(change.item1) == r.folder) {
            r.path = change.item2;
            r.folder = shell::UpperPath(change.item2);
        }
    }
}

// The watcher looks at the folders of these registrations only; with none it stops. asked: the folder of a
// registration being made.
BOOL Watch(const Registrations& registrations, const std::wstring& asked = std::wstring())
{
    if (registrations.empty()) {
        shell::StopDeviceWatcher();
        return TRUE;
    }
    std::vector<shell::WatchedFolder> folders;
    for (const auto& entry : registrations) folders.push_back({entry.second.path, entry.second.recursive});
    return shell::WatchDeviceFolders(folders, Deliver, asked);
}

} // namespace

BOOL CeSHChangeNotifyRegister(HWND window, const SHCHANGENOTIFYENTRY* entry)
{
    if (!window || !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::wstring path = NormalFolder(entry ? entry->pszWatchDir : nullptr);
    Registration r{entry ? entry->dwEventMask : (DWORD)SHCNE_ALLEVENTS, path, shell::UpperPath(path),
                   entry ? entry->fRecursive != FALSE : true};
    std::lock_guard<std::mutex> order(g_order);
    Registrations next;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        next = g_registrations;
    }
    next[window] = r;
    // Not under g_lock: the watcher's thread takes it to deliver while the new folders are listed.
    if (!Watch(next, path)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    g_registrations[window] = r;
    return TRUE;
}

BOOL CeSHChangeNotifyDeregister(HWND window)
{
    std::lock_guard<std::mutex> order(g_order);
    Registrations rest;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (!g_registrations.erase(window)) {
            SetLastError(ERROR_NOT_FOUND);
            return FALSE;
        }
        rest = g_registrations;
    }
    Watch(rest);
    return TRUE;
}

void CeSHChangeNotifyFree(FILECHANGENOTIFY* notify)
{
    if (!notify) return;
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_outstanding.erase(notify)) return;
    ::operator delete(notify);
}

DWORD CeSHChangeNotifyChangeNumber(const FILECHANGENOTIFY* notify)
{
    std::lock_guard<std::mutex> hold(g_lock);
    auto record = g_outstanding.find(notify);
    return record == g_outstanding.end() ? 0 : record->second;
}

int CeSHChangeNotifyOutstanding()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return (int)g_outstanding.size();
}
