// The start-up trace: window sizes and invalidations before each window's first paint, device contexts asked for.
#include "explorer/app/StartupTrace.h"

#include <windows.h>
#include <tlhelp32.h>

#include <map>
#include <string>

namespace {

// Counts a thread's window activity by routing the user32 calls of the loaded modules through
// counting replacements and watching messages with two hooks. Starting the trace redirects the
// import slots and sets the hooks; from then on the replacements and the hooks add to one record
// per window and to two totals. Finishing removes the hooks, writes the report and drops the
// records, while the import slots stay redirected. A null record map therefore means "not
// tracing", and the replacements then merely pass their calls on.
struct WindowCounts {
    std::string className;
    std::string parentClass;
    int id = 0;
    int sizes = 0;
    // -1 stands for no size seen yet, so the first WM_SIZE before the first paint counts.
    LPARAM lastSize = -1;
    int invalidations = 0;
    bool painted = false;
};

DWORD g_thread = 0;
HHOOK g_sentHook = nullptr;
HHOOK g_postedHook = nullptr;
std::map<HWND, WindowCounts>* g_windows = nullptr;
// Totals for the whole trace; unlike the counts per window they go on after a window's first
// paint.
int g_getDc = 0;
int g_invalidateRect = 0;

// Finds the window's record or makes one, reading class, parent and id at first sight, while the
// window still exists. Records outlive their windows, so a window destroyed before the end is
// still reported. The reference stays valid when later windows are added, as map elements do not
// move.
WindowCounts& Counts(HWND window)
{
    auto found = g_windows->find(window);
    if (found != g_windows->end()) return found->second;
    WindowCounts& counts = (*g_windows)[window];
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    counts.className = name;
    char parent[64] = "-";
    if (HWND up = GetParent(window)) GetClassNameA(up, parent, sizeof parent);
    counts.parentClass = parent;
    counts.id = static_cast<int>(GetWindowLongPtrW(window, GWLP_ID));
    return counts;
}

// The import slots serve every thread of the process, but the records have no lock, so calls from
// other threads pass through uncounted.
bool Tracing()
{
    return g_windows && GetCurrentThreadId() == g_thread;
}

// Only a window on screen gets an area to paint: invalidating a hidden one draws nothing.
void Invalidated(HWND window)
{
    if (!Tracing() || !window || !IsWindowVisible(window)) return;
    WindowCounts& counts = Counts(window);
    if (!counts.painted) ++counts.invalidations;
}

// Only a new size of the window counts: a WM_SIZE repeating it lays nothing out anew, and one for a scroll bar
// that came or went is the window's content changing its client area, not the layout moving the window.
void Seen(UINT message, HWND window)
{
    if (!Tracing() || !window) return;
    WindowCounts& counts = Counts(window);
    // Set when the message is seen, before the window handles it, so what the window invalidates
    // while painting for the first time no longer counts.
    if (message == WM_PAINT) counts.painted = true;
    if (message != WM_SIZE || counts.painted) return;
    RECT r = {};
    GetWindowRect(window, &r);
    // Width and height packed into one value for the comparison: 240 x 268 becomes 268 * 65536 +
    // 240 = 17563888.
    const LPARAM size = MAKELPARAM(r.right - r.left, r.bottom - r.top);
    if (size != counts.lastSize) {
        ++counts.sizes;
        counts.lastSize = size;
    }
}

// The user32 functions counted, each with the original its replacement calls.
decltype(&InvalidateRect) g_invalidateRectOriginal = nullptr;
decltype(&InvalidateRgn) g_invalidateRgnOriginal = nullptr;
decltype(&RedrawWindow) g_redrawOriginal = nullptr;
decltype(&GetDC) g_getDcOriginal = nullptr;
decltype(&GetDCEx) g_getDcExOriginal = nullptr;
decltype(&GetWindowDC) g_getWindowDcOriginal = nullptr;

BOOL WINAPI CountedInvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    if (Tracing()) ++g_invalidateRect;
    Invalidated(window);
    return g_invalidateRectOriginal(window, rect, erase);
}

BOOL WINAPI CountedInvalidateRgn(HWND window, HRGN region, BOOL erase)
{
    Invalidated(window);
    return g_invalidateRgnOriginal(window, region, erase);
}

BOOL WINAPI CountedRedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags)
{
    // Without RDW_INVALIDATE the call adds no area to paint; it may only update or validate one.
    if (flags & RDW_INVALIDATE) Invalidated(window);
    return g_redrawOriginal(window, rect, region, flags);
}

HDC WINAPI CountedGetDC(HWND window)
{
    if (Tracing()) ++g_getDc;
    return g_getDcOriginal(window);
}

HDC WINAPI CountedGetDCEx(HWND window, HRGN clip, DWORD flags)
{
    if (Tracing()) ++g_getDc;
    return g_getDcExOriginal(window, clip, flags);
}

HDC WINAPI CountedGetWindowDC(HWND window)
{
    if (Tracing()) ++g_getDc;
    return g_getWindowDcOriginal(window);
}

// One function to redirect: its export name, the address of the variable that keeps the real
// function, and the function to call instead.
struct Replacement {
    const char* name;
    void** original;
    void* counted;
};

// Both parameters share one type, so a replacement whose signature or calling convention differs
// from the original does not compile.
template <typename Function>
Replacement Counted(const char* name, Function& original, Function counted)
{
    return {name, reinterpret_cast<void**>(&original), reinterpret_cast<void*>(counted)};
}

// Points every import slot of the module that holds one of the originals at its counted replacement.
void Redirect(HMODULE module, const Replacement* replacements, size_t count)
{
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return;
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return;
    for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); desc->Name; ++desc) {
        // FirstThunk leads to the addresses the loader has filled in, ended by a zero slot.
        // Comparing addresses instead of names also finds functions imported by ordinal.
        for (auto* slot = reinterpret_cast<void**>(base + desc->FirstThunk); *slot; ++slot) {
            for (size_t i = 0; i < count; ++i) {
                if (*slot != *replacements[i].original) continue;
                DWORD was = 0;
                // The slots may lie in read-only memory; one that cannot be made writable keeps
                // the original function.
                if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was)) continue;
                *slot = replacements[i].counted;
                VirtualProtect(slot, sizeof *slot, was, &was);
            }
        }
    }
}

// Every module but user32 itself calls the counted functions from now on.
void RedirectAllModules()
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    Replacement replacements[] = {
        Counted("InvalidateRect", g_invalidateRectOriginal, &CountedInvalidateRect),
        Counted("InvalidateRgn", g_invalidateRgnOriginal, &CountedInvalidateRgn),
        Counted("RedrawWindow", g_redrawOriginal, &CountedRedrawWindow),
        Counted("GetDC", g_getDcOriginal, &CountedGetDC),
        Counted("GetDCEx", g_getDcExOriginal, &CountedGetDCEx),
        Counted("GetWindowDC", g_getWindowDcOriginal, &CountedGetWindowDC),
    };
    // The originals must be known before the first slot changes, since the replacements call
    // through them. A name that is not found leaves null, which matches no slot because the walk
    // ends at zero.
    for (Replacement& r : replacements) *r.original = reinterpret_cast<void*>(GetProcAddress(user32, r.name));
    // Lists the modules loaded at this moment; the import slots of one loaded later are not
    // touched.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    MODULEENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry))
        if (entry.hModule != user32) Redirect(entry.hModule, replacements, sizeof replacements / sizeof *replacements);
    CloseHandle(snapshot);
}

LRESULT CALLBACK SentMessage(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        Seen(sent->message, sent->hwnd);
    }
    return CallNextHookEx(g_sentHook, code, wParam, lParam);
}

// Sees messages taken from the queue, such as an ordinary WM_PAINT, while the other hook sees
// those sent directly, such as the WM_PAINT of UpdateWindow. A message only peeked at is skipped,
// as it would otherwise be seen again on removal.
LRESULT CALLBACK PostedMessage(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        Seen(msg->message, msg->hwnd);
    }
    return CallNextHookEx(g_postedHook, code, wParam, lParam);
}

// Empty when the variable is unset, empty or too long: for a value that does not fit, the call
// returns the needed size, which is at least MAX_PATH.
std::wstring TracePath()
{
    wchar_t path[MAX_PATH] = L"";
    DWORD length = GetEnvironmentVariableW(L"FV_STARTUP_TRACE", path, MAX_PATH);
    return length && length < MAX_PATH ? std::wstring(path) : std::wstring();
}

} // namespace

void StartStartupTrace()
{
    if (g_windows || TracePath().empty()) return;
    // Records and thread must be in place before the redirection, because Tracing reads both on
    // each counted call.
    g_windows = new std::map<HWND, WindowCounts>;
    g_thread = GetCurrentThreadId();
    RedirectAllModules();
    g_sentHook = SetWindowsHookExW(WH_CALLWNDPROC, SentMessage, nullptr, g_thread);
    g_postedHook = SetWindowsHookExW(WH_GETMESSAGE, PostedMessage, nullptr, g_thread);
}

void FinishStartupTrace()
{
    if (!g_windows) return;
    UnhookWindowsHookEx(g_sentHook);
    UnhookWindowsHookEx(g_postedHook);
    std::string text;
    // The map is ordered by handle value, so the lines do not follow the order in which the
    // windows were created.
    for (const auto& entry : *g_windows) {
        const WindowCounts& c = entry.second;
        text += "window " + c.className + " " + std::to_string(c.id) + " in " + c.parentClass + " sizes " +
                std::to_string(c.sizes) + " invalidations " + std::to_string(c.invalidations) + " painted " +
                (c.painted ? "1" : "0") + "\r\n";
    }
    text += "GetDC " + std::to_string(g_getDc) + "\r\nInvalidateRect " + std::to_string(g_invalidateRect) + "\r\n";
    delete g_windows;
    g_windows = nullptr;
    // Replaces an earlier report. The path is read from the environment again, so the variable
    // must still be set; a file that cannot be created loses the counts silently.
    HANDLE file = CreateFileW(TracePath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}
