// The message-only windows that carry a pane's further folder watches to the change hub.
#include "explorer/panels/FolderWatchSet.h"

#include "explorer/panels/DeviceChangeRelay.h"

#include <set>

namespace {

// Keeps one message-only window per extra folder and passes the file changes it receives to the
// relay. Watch compares the wanted folders with m_watches by upper-cased path, drops what is no
// longer wanted and then adds what is new.
constexpr wchar_t kWatchClass[] = L"FvFolderWatch";

LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_FILECHANGEINFO) return DefWindowProcW(window, message, wParam, lParam);
    RelayWindowChanges(reinterpret_cast<FILECHANGENOTIFY*>(lParam));
    return 0;
}

std::wstring KeyOf(const CString& folder)
{
    CString upper = folder;
    upper.MakeUpper();
    return (const wchar_t*)upper;
}

} // namespace

CFolderWatchSet::~CFolderWatchSet()
{
    Watch({});
}

void CFolderWatchSet::Watch(const std::vector<CString>& folders)
{
    std::set<std::wstring> wanted;
    for (const CString& folder : folders) wanted.insert(KeyOf(folder));
    for (auto watch = m_watches.begin(); watch != m_watches.end();) {
        if (wanted.count(watch->first)) {
            ++watch;
            continue;
        }
        // The call needs the window, so it comes before the window is destroyed.
        WatchPaneFolder(watch->second.window, CString(), watch->second.watched);
        DestroyWindow(watch->second.window);
        watch = m_watches.erase(watch);
    }
    // Runs once per process and its result is kept; if registration failed, watches can still be
    // dropped but none are added.
    static const ATOM registered = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = WatchProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kWatchClass;
        return RegisterClassW(&wc);
    }();
    if (!registered) return;
    for (const CString& folder : folders) {
        const std::wstring key = KeyOf(folder);
        // Also catches repeats in the list: "\Docs" and "\DOCS" share one key and one window.
        if (m_watches.count(key)) continue;
        HWND window = CreateWindowExW(0, kWatchClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        // A folder left out here is not in the map, so the next Watch tries it again.
        if (!window) continue;
        FolderWatch watch = {window, CString()};
        WatchPaneFolder(window, folder, watch.watched);
        // Stored only now because the map takes a copy, which must include what WatchPaneFolder
        // was given to fill in.
        m_watches[key] = watch;
    }
}
