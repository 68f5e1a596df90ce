// The runtime's floor for the start-up benchmark: the explorer's windows made plainly (navigation and menu
// bars, frame, view, header bar, address bar, two trees, two lists, splitters, bottom toolbar, 24 windows
// with the ones the controls make themselves) and list 1003 filled with the names in "\Windows".
#include <windows.h>
#include <commctrl.h>

namespace {

// Builds a fixed tree of stock controls and plain windows under a hidden frame, fills one list
// with file names, then shows the frame and runs a message loop. Apart from ending the program
// when the frame is destroyed, the windows do nothing beyond their default handling, so the time
// to the first paint is that of the system and its controls. Nothing is laid out again later:
// positions are computed once, at creation.
constexpr int kViewId = 0xE900, kListA = 1003;
// The bars and the program fill a height of 320: 26 above, 268 for the frame and 26 below.
constexpr int kWidth = 240, kTop = 26, kHeight = 268;
// The benchmark finds the frame by this class name and the list through the ids of the view and
// list A, so these values must agree with its own.
const wchar_t* const kFrameClass = L"FvFloorWindow";
const wchar_t* const kPlainClass = L"FvFloorPlain";

// WM_CLOSE goes to the default handling, which destroys the frame; the quit message posted here
// then ends the loop.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Children are created visible but stay off screen until their hidden frame is shown. For a child
// window the menu argument carries its id.
HWND Child(const wchar_t* cls, DWORD style, int x, int y, int w, int h, HWND parent, int id)
{
    return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

HWND Popup(const wchar_t* cls, int x, int y, int w, int h)
{
    return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, cls, L"", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Adds four columns, then one row per entry of the folder, hidden ones included. If the folder
// cannot be read the list stays empty, and the benchmark, which waits for at least one row, times
// out.
void FillWithWindowsFolder(HWND list)
{
    const wchar_t* const columns[] = {L"Name", L"Size", L"Type", L"Modified"};
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNW column = {LVCF_TEXT | LVCF_WIDTH, 0, i ? 50 : 90, const_cast<wchar_t*>(columns[i])};
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(L"\\Windows\\*", &data);
    if (search == INVALID_HANDLE_VALUE) return;
    int row = 0;
    do {
        if (!wcscmp(data.cFileName, L".") || !wcscmp(data.cFileName, L"..")) continue;
        // Each row's index is the current row count, so names are appended in the order the search
        // returns them.
        LVITEMW item = {LVIF_TEXT, row++, 0};
        item.pszText = data.cFileName;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    } while (FindNextFileW(search, &data));
    FindClose(search);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, wchar_t*, int)
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    // Registers the toolbar, tree and list classes; creating those controls would fail without it.
    InitCommonControlsEx(&controls);
    WNDCLASSW cls = {};
    cls.lpfnWndProc = FrameProc;
    cls.hInstance = instance;
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    cls.lpszClassName = kFrameClass;
    RegisterClassW(&cls);
    cls.lpfnWndProc = DefWindowProcW;
    cls.lpszClassName = kPlainClass;
    RegisterClassW(&cls);

    // The device's bars above and below the program.
    Popup(kPlainClass, 0, 0, kWidth, kTop);
    HWND menuBar = Popup(kPlainClass, 0, kTop + kHeight, kWidth, 26);
    Child(TOOLBARCLASSNAMEW, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE, 0, 0, kWidth, 26, menuBar, 1);

    HWND frame = CreateWindowExW(0, kFrameClass, L"Floor", WS_POPUP, 0, kTop, kWidth, kHeight, nullptr, nullptr,
                                 instance, nullptr);
    if (!frame) return 1;
    HWND view = Child(kPlainClass, WS_BORDER, 0, 0, kWidth, kHeight - 24, frame, kViewId);
    Child(TOOLBARCLASSNAMEW, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_BOTTOM, 0, kHeight - 24, kWidth, 24, frame, 0xE801);
    HWND header = Child(TOOLBARCLASSNAMEW, TBSTYLE_FLAT | CCS_NORESIZE, 0, 0, kWidth, 22, view, 1000);
    Child(L"Static", 0, 180, 2, 40, 18, header, 1);
    HWND address = Child(kPlainClass, 0, 0, 22, kWidth, 22, view, 1005);
    Child(L"ComboBox", CBS_DROPDOWN | WS_VSCROLL, 0, 0, 200, 120, address, 1);
    Child(L"Button", WS_BORDER, 200, 0, 40, 22, address, 2);
    // Header and address bar take 22 each, so the panes start at 44 and each half is (268 - 24 -
    // 44) / 2 = 100 high. The lists start at 103, leaving 3 for the upright splitter at 100.
    const int top = 44, half = (kHeight - 24 - top) / 2;
    Child(WC_TREEVIEWW, TVS_HASLINES | TVS_HASBUTTONS, 0, top, 100, half, view, 1001);
    Child(WC_TREEVIEWW, TVS_HASLINES | TVS_HASBUTTONS, 0, top + half, 100, half, view, 1002);
    HWND list = Child(WC_LISTVIEWW, LVS_REPORT, 103, top, kWidth - 103, half, view, kListA);
    Child(WC_LISTVIEWW, LVS_REPORT, 103, top + half, kWidth - 103, half, view, 1004);
    Child(kPlainClass, 0, 100, top, 3, 2 * half, view, 1006);
    Child(kPlainClass, 0, 0, top + half - 1, kWidth, 2, view, 1007);
    // Filled while the frame is hidden, so no row is drawn on insertion and the list is complete
    // once it can be seen.
    FillWithWindowsFolder(list);
    ShowWindow(frame, SW_SHOW);
    // Paints the frame itself at once; the child windows get their paint messages through the loop
    // below.
    UpdateWindow(frame);
    MSG msg;
    // The comparison ends the loop on the quit message (0) and also on an error (-1).
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
