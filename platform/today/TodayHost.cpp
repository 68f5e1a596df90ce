// The device's Today screen: the date line and the item libraries listed under
// HKEY_LOCAL_MACHINE\Software\Microsoft\Today\Items (value "DLL"), stacked in "Order", refreshed every two
// seconds, with the selection moved by the keys. Test hooks: WM_APP (refresh now), WM_COMMAND 1 (exit).
#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/today/TodayItems.h"
#include "platform/wince/DeviceClock.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Hosts the item windows of separate libraries as children of one full-area window and draws the
// date line itself. LoadItems fills g_items once at start; Refresh then lets the items update
// their heights in their records, and Layout turns the heights into positions. Keys arrive at the
// host, which moves g_selected and tells the items of it, while items call back for colours,
// background and selection. Start-up has to load, refresh and lay out in that order, and the
// libraries are freed after the message loop.
const wchar_t kClassName[] = L"TodayHost";
const wchar_t kItemsKey[] = L"Software\\Microsoft\\Today\\Items";
constexpr UINT kRefreshNow = WM_APP;
constexpr UINT kExitCommand = 1;
constexpr UINT_PTR kRefreshTimer = 1;

struct HostItem {
    TODAYLISTITEM record = {};  // hwndCustom null: the date line drawn by the host
    // Distance from the top of the host, set by Layout and read when the date line is painted or
    // tapped.
    int top = 0;
};

std::vector<HostItem> g_items;
// Index into g_items, or -1 while nothing is selected; the date line is index 0.
int g_selected = -1;
SYSTEMTIME g_lineDate = {};  // the date the date line was last drawn with

// Puts the date line first, whatever the items' order values, then the items that created a
// window. Without the registry key the date line stands alone.
void LoadItems(HWND host)
{
    HostItem date;
    wcscpy(date.record.szName, L"Date");
    date.record.type = tlitOwnerInfo;
    date.record.cyp = CeScale(20);
    g_items.push_back(date);

    HKEY items;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kItemsKey, 0, KEY_READ, &items) != ERROR_SUCCESS) return;
    std::vector<HostItem> custom;
    wchar_t name[32];
    // The call replaces size with the length of the name it read, so size goes back to the full
    // buffer before each call.
    for (DWORD i = 0, size = 32; RegEnumKeyExW(items, i, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         ++i, size = 32) {
        HostItem item;
        wcscpy(item.record.szName, name);
        item.record.type = tlitCustom;
        item.record.fEnabled = TRUE;
        DWORD bytes = sizeof(item.record.szDLLPath);
        if (RegGetValueW(items, name, L"DLL", RRF_RT_REG_SZ, nullptr, item.record.szDLLPath, &bytes) != ERROR_SUCCESS)
            continue;
        bytes = sizeof(DWORD);
        // An item without this value keeps order 0 and sorts to the front; equal orders keep the
        // order of enumeration.
        RegGetValueW(items, name, L"Order", RRF_RT_REG_DWORD, nullptr, &item.record.dwOrder, &bytes);
        custom.push_back(item);
    }
    RegCloseKey(items);
    std::stable_sort(custom.begin(), custom.end(),
                     [](const HostItem& a, const HostItem& b) { return a.record.dwOrder < b.record.dwOrder; });
    for (HostItem& item : custom) {
        item.record.hinstDLL = LoadLibraryW(item.record.szDLLPath);
        if (!item.record.hinstDLL) continue;
        auto init = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(reinterpret_cast<void*>(
            GetProcAddress(item.record.hinstDLL, MAKEINTRESOURCEA(ORDINAL_INITIALIZEITEM))));
        // The record passed here lies in custom, which ends with this function; later messages
        // carry the address of the copy in g_items.
        item.record.hwndCustom = init ? init(&item.record, host) : nullptr;
        if (!item.record.hwndCustom) {
            FreeLibrary(item.record.hinstDLL);
            continue;
        }
        g_items.push_back(item);
    }
    // Sent after the list is complete, because a push_back can move the records and these messages
    // carry their addresses.
    for (HostItem& item : g_items)
        if (item.record.hwndCustom)
            SendMessageW(item.record.hwndCustom, WM_TODAYCUSTOM_CLEARCACHE, reinterpret_cast<WPARAM>(&item.record), 0);
}

// Stacks the items without gaps: heights of 20, 30 and 25 give tops of 0, 20 and 50.
void Layout(HWND host)
{
    RECT client;
    GetClientRect(host, &client);
    int top = 0;
    for (HostItem& item : g_items) {
        item.top = top;
        if (item.record.hwndCustom)
            MoveWindow(item.record.hwndCustom, 0, top, client.right, int(item.record.cyp), TRUE);
        top += int(item.record.cyp);
    }
    InvalidateRect(host, nullptr, TRUE);
}

void Refresh(HWND host)
{
    bool changed = false;
    // The |= does not short-circuit, so an item is still asked, and can still update its height,
    // after an earlier one reported a change.
    for (HostItem& item : g_items)
        if (item.record.hwndCustom)
            changed |= SendMessageW(item.record.hwndCustom, WM_TODAYCUSTOM_QUERYREFRESHCACHE,
                                    reinterpret_cast<WPARAM>(&item.record), 0) != 0;
    if (changed) Layout(host);
    // At midnight no item need change its height: the date line is drawn again for the new date.
    SYSTEMTIME now;
    CeGetLocalTime(&now);
    if (now.wDay != g_lineDate.wDay || now.wMonth != g_lineDate.wMonth || now.wYear != g_lineDate.wYear)
        InvalidateRect(host, nullptr, TRUE);
}

// The Today background: a soft vertical gradient over the whole screen, drawn in host coordinates.
void PaintBackground(HWND host, HDC dc, int offsetY, const RECT& area)
{
    RECT client;
    GetClientRect(host, &client);
    // The gradient spans the full host height, shifted up by offsetY. For an item at y 50 in a
    // host 250 high it runs from -50 to 200 in item coordinates, so the item's part joins the
    // host's without a seam.
    TRIVERTEX v[2] = {{LONG(area.left), LONG(-offsetY), 0xFF00, 0xFF00, 0xFF00, 0},
                      {LONG(area.right), LONG(client.bottom - offsetY), 0xD800, 0xE600, 0xF400, 0}};
    GRADIENT_RECT r = {0, 1};
    GradientFill(dc, v, 2, &r, 1, GRADIENT_FILL_RECT_V);
}

// The old item hears of its loss before g_selected changes, the new one after. Selecting the
// current index again sends nothing.
void Select(HWND host, int index, WPARAM key)
{
    if (index == g_selected) return;
    if (g_selected >= 0 && g_items[size_t(g_selected)].record.hwndCustom)
        SendMessageW(g_items[size_t(g_selected)].record.hwndCustom, WM_TODAYCUSTOM_LOSTSELECTION, 0, 0);
    g_selected = index;
    if (g_selected >= 0 && g_items[size_t(g_selected)].record.hwndCustom)
        SendMessageW(g_items[size_t(g_selected)].record.hwndCustom, WM_TODAYCUSTOM_RECEIVEDSELECTION, key, 0);
    InvalidateRect(host, nullptr, TRUE);
}

void OnKey(HWND host, WPARAM key)
{
    const int count = int(g_items.size());
    HWND item = g_selected >= 0 ? g_items[size_t(g_selected)].record.hwndCustom : nullptr;
    if (key == VK_UP || key == VK_DOWN) {
        // Adding count - 1 steps back without a negative remainder: with 3 entries, up from 0
        // gives (0 + 2) % 3 = 2. With nothing selected, either key picks the date line.
        Select(host, g_selected < 0 ? 0 : (g_selected + (key == VK_DOWN ? 1 : count - 1)) % count, key);
    } else if ((key == VK_LEFT || key == VK_RIGHT) && item) {
        // The item gets the key first, to move within itself; a zero answer passes the selection
        // to the neighbour.
        if (!SendMessageW(item, WM_TODAYCUSTOM_USERNAVIGATION, key, 0))
            Select(host, (g_selected + (key == VK_RIGHT ? 1 : count - 1)) % count, key);
    } else if (key == VK_RETURN && item) {
        SendMessageW(item, WM_TODAYCUSTOM_ACTION, 0, 0);
    }
}

void PaintHost(HWND host, HDC dc)
{
    RECT client;
    GetClientRect(host, &client);
    PaintBackground(host, dc, 0, client);
    LOGFONTW font = {};
    font.lfHeight = -CeScale(12);
    font.lfWeight = FW_BOLD;
    wcscpy(font.lfFaceName, L"Tahoma");
    HFONT bold = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(dc, bold);
    SetBkMode(dc, TRANSPARENT);
    SYSTEMTIME now;
    CeGetLocalTime(&now);
    // Refresh compares against this date, so it is stored with each painting.
    g_lineDate = now;
    for (const HostItem& item : g_items) {
        if (item.record.hwndCustom) continue;
        RECT line = {0, item.top, client.right, item.top + int(item.record.cyp)};
        if (&item - &g_items[0] == g_selected) {
            HBRUSH highlight = GetSysColorBrush(COLOR_HIGHLIGHT);
            FillRect(dc, &line, highlight);
        }
        wchar_t text[80] = {};
        if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &now, nullptr, text, 80))
            swprintf(text, 80, L"%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
        // Indented after the highlight is filled, so the highlight still spans the full width.
        line.left = CeScale(6);
        SetTextColor(dc, &item - &g_items[0] == g_selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        DrawTextW(dc, text, -1, &line, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // A font cannot be deleted properly while it is selected into a device context.
    SelectObject(dc, old);
    DeleteObject(bold);
}

LRESULT CALLBACK HostProc(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(host, &paint);
        PaintHost(host, dc);
        EndPaint(host, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, since PaintHost covers the whole client area; erasing
        // first would flicker.
        return 1;
    case WM_SIZE:
        Layout(host);
        return 0;
    case WM_TIMER:
    case kRefreshNow:
        Refresh(host);
        return 0;
    case WM_KEYDOWN:
        OnKey(host, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        // Looks for the date line alone, since taps on items go to their own windows. The bottom
        // edge is excluded and belongs to the next entry.
        for (size_t i = 0; i < g_items.size(); ++i)
            if (!g_items[i].record.hwndCustom && HIWORD(lParam) >= g_items[i].top &&
                HIWORD(lParam) < g_items[i].top + int(g_items[i].record.cyp))
                Select(host, int(i), 0);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kExitCommand) DestroyWindow(host);
        return 0;
    case TODAYM_GETCOLOR:
        if (wParam == TODAYCOLOR_HIGHLIGHT) return GetSysColor(COLOR_HIGHLIGHT);
        if (wParam == TODAYCOLOR_HIGHLIGHTEDTEXT) return GetSysColor(COLOR_HIGHLIGHTTEXT);
        return RGB(0, 0, 0);
    case TODAYM_DRAWWATERMARK: {
        auto* info = reinterpret_cast<TODAYDRAWWATERMARKINFO*>(lParam);
        // The item's top-left corner in host coordinates tells PaintBackground which part of the
        // gradient lies behind it.
        POINT origin = {0, 0};
        MapWindowPoints(info->hwnd, host, &origin, 1);
        PaintBackground(host, info->hdc, origin.y, info->rc);
        return 0;
    }
    case TODAYM_TOOKSELECTION:
        // The item already took the selection itself, so it gets no received message; the previous
        // item is still told of its loss.
        for (size_t i = 0; i < g_items.size(); ++i)
            if (g_items[i].record.hwndCustom == reinterpret_cast<HWND>(wParam)) {
                if (g_selected >= 0 && g_selected != int(i) && g_items[size_t(g_selected)].record.hwndCustom)
                    SendMessageW(g_items[size_t(g_selected)].record.hwndCustom, WM_TODAYCUSTOM_LOSTSELECTION, 0, 0);
                g_selected = int(i);
            }
        // Brings the keyboard back to the host, where OnKey handles the navigation.
        SetFocus(host);
        InvalidateRect(host, nullptr, TRUE);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(host, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = HostProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    // The Today screen fills the work area between the navigation bar and an empty menu bar.
    CeStartDeviceScreen();
    const RECT area = CeScreenBands().workArea;
    HWND host = CreateWindowExW(0, kClassName, L"Start", WS_POPUP | WS_CLIPCHILDREN, area.left, area.top,
                                area.right - area.left, area.bottom - area.top, nullptr, nullptr, instance, nullptr);
    CeSetFullScreenFlags(host, SHIDIF_SIZEDLGFULLSCREEN);
    CeFitFullScreenWindow(host);
    SHMENUBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    bar.hwndParent = host;
    bar.dwFlags = SHCMBF_EMPTYBAR;
    SHCreateMenuBar(&bar);
    LoadItems(host);
    Refresh(host);
    // Needed even after Refresh, which lays out just when an item reports a change.
    Layout(host);
    ShowWindow(host, SW_SHOW);
    SetForegroundWindow(host);
    SetFocus(host);
    SetTimer(host, kRefreshTimer, 2000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // DestroyWindow has destroyed the child windows by now, so no window procedure is left in a
    // library being unloaded.
    for (HostItem& item : g_items)
        if (item.record.hinstDLL) FreeLibrary(item.record.hinstDLL);
    return 0;
}
