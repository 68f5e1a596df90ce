// The least a Win32 program can do to show what the calculator's main dialog shows: a display of 2 rectangles
// and 3 texts over a group of 12 keys and a keypad of 20 keys, each key a rectangle with its text, painted
// straight to the screen. A tap on the keypad posts the key to the main window, which sets the display.
#include <windows.h>
#include <windowsx.h>

#include <string>

namespace {

// Posted by KeysProc to its parent with the key's index in wParam; MainProc turns it into new
// display text.
constexpr UINT kKeyTapped = WM_APP + 1;
constexpr int kWidth = 240;
// Created before any window exists and deleted after the message loop, because both paint routines
// select it.
HFONT g_font;

// Keys are numbered from 0, left to right and then down, so key i sits at column i % columns, row
// i / columns.
struct Grid {
    int columns, rows;
};

// Paints a grid of keys over the whole client area; the key under the stylus is drawn pressed.
void PaintKeys(HWND window, HDC dc, const Grid& grid, int pressed)
{
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    // Integer division can leave a few pixels at the right and bottom that stay grey: 80 pixels
    // over 3 rows gives 26 each, with 2 over.
    const int w = client.right / grid.columns, h = client.bottom / grid.rows;
    SelectObject(dc, g_font);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < grid.columns * grid.rows; ++i) {
        // The insets leave a 3-pixel grey gap between keys. In a 240x160 window of 5x4 keys a cell
        // is 48x40, so key 7 (column 2, row 1) spans 97,41 to 142,78.
        RECT key = {i % grid.columns * w + 1, i / grid.columns * h + 1, (i % grid.columns + 1) * w - 2,
                    (i / grid.columns + 1) * h - 2};
        FillRect(dc, &key, static_cast<HBRUSH>(GetStockObject(i == pressed ? BLACK_BRUSH : WHITE_BRUSH)));
        SetTextColor(dc, i == pressed ? RGB(255, 255, 255) : 0);
        const std::wstring label = std::to_wstring(i);
        DrawTextW(dc, label.c_str(), -1, &key, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
}

// Maps a client point back to the key index, counting the gaps as part of a key. At 100,50 in the
// 240x160 keypad: column 100 * 5 / 240 = 2, row 50 * 4 / 160 = 1, so key 7.
int KeyAt(HWND window, const Grid& grid, LPARAM at)
{
    RECT client;
    GetClientRect(window, &client);
    const int column = GET_X_LPARAM(at) * grid.columns / client.right, row = GET_Y_LPARAM(at) * grid.rows / client.bottom;
    return row * grid.columns + column;
}

LRESULT CALLBACK KeysProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both key windows share this procedure; the child id given at creation picks the 12-key or
    // the 20-key grid.
    const Grid grid = GetWindowLongPtrW(window, GWLP_ID) == 2 ? Grid{4, 3} : Grid{5, 4};
    switch (message) {
    case WM_LBUTTONDOWN:
        // Stored as index plus one, so that 0, the value a new window starts with, means no key is
        // pressed; WM_PAINT subtracts the one again and -1 matches no key.
        SetWindowLongPtrW(window, GWLP_USERDATA, KeyAt(window, grid, lParam) + 1);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        InvalidateRect(window, nullptr, FALSE);
        PostMessageW(GetParent(window), kKeyTapped, KeyAt(window, grid, lParam), 0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        PaintKeys(window, dc, grid, int(GetWindowLongPtrW(window, GWLP_USERDATA)) - 1);
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK DisplayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_SETTEXT also goes to the default procedure, which keeps the text that the paint code
    // reads back below.
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client, frame = {49, 5, 237, 43}, menu = {3, 5, 43, 43};
    GetClientRect(window, &client);
    FillRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(dc, &menu, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    SelectObject(dc, g_font);
    SetBkMode(dc, TRANSPARENT);
    wchar_t shown[64] = {};
    GetWindowTextW(window, shown, 64);
    const wchar_t* const texts[] = {L"DEG", L"2+3", shown};
    const int lefts[] = {110, 75, 130};
    for (int i = 0; i < 3; ++i) {
        RECT at = {lefts[i], i < 2 ? 6 : 15, 230, 43};
        DrawTextW(dc, texts[i], -1, &at, DT_SINGLELINE | (i < 2 ? 0 : DT_RIGHT));
    }
    EndPaint(window, &ps);
    return 0;
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kKeyTapped: {
        // Key 4 (top right) clears to "0.", any other shows "2.".
        HWND display = GetDlgItem(window, 1);
        SetWindowTextW(display, wParam == 4 ? L"0." : L"2.");
        // Setting the text draws nothing here, since DisplayProc draws the number only on
        // WM_PAINT.
        InvalidateRect(display, nullptr, FALSE);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    g_font = CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    const struct {
        const wchar_t* name;
        WNDPROC proc;
    } classes[] = {{L"PaintFloor", MainProc}, {L"PaintFloorKeys", KeysProc}, {L"PaintFloorDisplay", DisplayProc}};
    for (const auto& c : classes) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = c.proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = c.name;
        RegisterClassW(&wc);
    }
    // Stays hidden until its children exist. Their heights, 54 + 80 + 160, add up to its 294.
    HWND main = CreateWindowExW(0, L"PaintFloor", L"Floor", WS_POPUP, 0, 26, kWidth, 294, nullptr, nullptr, instance,
                                nullptr);
    CreateWindowExW(0, L"PaintFloorDisplay", L"0.", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, 54, main, HMENU(1), instance,
                    nullptr);
    CreateWindowExW(0, L"PaintFloorKeys", L"", WS_CHILD | WS_VISIBLE, 0, 54, kWidth, 80, main, HMENU(2), instance,
                    nullptr);
    CreateWindowExW(0, L"PaintFloorKeys", L"", WS_CHILD | WS_VISIBLE, 0, 134, kWidth, 160, main, HMENU(3), instance,
                    nullptr);
    ShowWindow(main, SW_SHOW);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    // By now the main window and its children are destroyed, so nothing can paint with the font.
    DeleteObject(g_font);
    return 0;
}
