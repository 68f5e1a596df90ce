// The item library's entry points and its window procedure.
#include "TodayItem.h"

#include <objbase.h>

namespace {

// Connects the Today screen to the single TodayItem: the library's load and unload, the creation
// of the item's window, and the messages that window receives. InitializeCustomItem registers the
// class, creates the child window and initialises the item; from then on ItemWndProc translates
// messages into calls on it. The module handle saved at process attach is needed to register the
// class and to remove it.
const wchar_t kClassName[] = L"DstripWnd";

HINSTANCE g_module = nullptr;
bool g_comInitialized = false;
// One item serves the whole library: the window procedure keeps no data per window.
TodayItem g_item;

LRESULT CALLBACK ItemWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        g_item.Paint(dc, client);
        EndPaint(window, &paint);
        return 1;
    }
    case WM_ERASEBKGND:
        g_item.OnEraseBackground();
        // A non-zero answer says the background is done, so the white class brush is not painted
        // over it.
        return 1;
    case WM_LBUTTONDOWN:
        // Posted rather than sent, so the handler goes on without waiting for the parent to move
        // the selection here.
        PostMessageW(GetParent(window), TODAYM_TOOKSELECTION, reinterpret_cast<WPARAM>(window), 0);
        g_item.SetSelected(true);
        g_item.OnPenDown(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_LBUTTONUP:
        g_item.OnPenUp(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_DESTROY:
        return 0;
    case WM_TODAYCUSTOM_CLEARCACHE:
        g_item.OnClearCache();
        break;
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE:
        return g_item.OnQueryRefreshCache(reinterpret_cast<TODAYLISTITEM*>(wParam));
    case WM_TODAYCUSTOM_RECEIVEDSELECTION:
        g_item.SetSelected(true);
        return 1;
    case WM_TODAYCUSTOM_LOSTSELECTION:
        g_item.SetSelected(false);
        return 1;
    case WM_TODAYCUSTOM_USERNAVIGATION:
        // 1 keeps the selection on this item; 0, at either end of the focus order or for other
        // keys, lets the Today screen move on.
        if (wParam == VK_LEFT) return g_item.FocusPrevious();
        if (wParam == VK_RIGHT) return g_item.FocusNext();
        return 0;
    case WM_TODAYCUSTOM_ACTION:
        g_item.OnAction();
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // A thread already in another apartment keeps it: only a successful call is undone at detach.
        g_comInitialized = SUCCEEDED(CoInitializeEx(nullptr, 0));
        g_module = module;
    } else if (reason == DLL_PROCESS_DETACH) {
        UnregisterClassW(kClassName, g_module);
        // Freed here while the library is still loaded; the item's destructor repeats the call and
        // finds null handles.
        g_item.FreeGdiObjects();
        g_module = nullptr;
        if (g_comInitialized) CoUninitialize();
        g_comInitialized = false;
    }
    return TRUE;
}

extern "C" HWND WINAPI InitializeCustomItem(TODAYLISTITEM*, HWND parent)
{
    // Removes a class left by an earlier registration, which would make RegisterClassW fail;
    // without one the call does nothing.
    UnregisterClassW(kClassName, g_module);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ItemWndProc;
    windowClass.hInstance = g_module;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    // The height starts at 0; the item asks for its real height when the refresh query passes it a
    // record.
    HWND window = CreateWindowExW(0, kClassName, kClassName, WS_CHILD | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CeScale(240), 0, parent, nullptr, g_module, nullptr);
    if (!window) return nullptr;
    // Comes before the window is shown and updated, so the first paint finds pictures, fonts and
    // rectangles ready.
    g_item.Init(window);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ItemWndProc));
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return window;
}
