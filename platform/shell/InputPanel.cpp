// The input panel: a small keyboard above the menu bar, its button in the menu bar band, and the state
// calls. A change of state is sent to every top-level window of the process as WM_SETTINGCHANGE(SPI_SETSIPINFO).
#include "platform/shell/InputPanel.h"

#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/shell/DeviceScreenParts.h"

namespace {

const wchar_t kPanelClass[] = L"FvInputPanel";
const wchar_t* const kRows[] = {L"1234567890", L"qwertyuiop", L"asdfghjkl", L"zxcvbnm,.\b"};
constexpr int kRowCount = 5; // the four rows and the space bar

bool g_up = false;
bool g_buttonWanted = false;
HWND g_panel = nullptr;
HWND g_button = nullptr;

RECT ButtonBand()
{
    RECT band = CeScreenBands().menuBar;
    return {band.right - CeScale(kInputPanelButtonWidth96), band.top, band.right, band.bottom};
}

// The character of the key under a point of the panel's client area, 0 for none.
wchar_t KeyAt(HWND panel, POINT at)
{
    RECT client;
    GetClientRect(panel, &client);
    int rowHeight = (client.bottom - client.top) / kRowCount;
    int row = rowHeight ? at.y / rowHeight : 0;
    if (row >= kRowCount) return 0;
    if (row == kRowCount - 1) return L' ';
    int keys = lstrlenW(kRows[row]);
    int keyWidth = (client.right - client.left) / 10;
    int offset = (client.right - client.left - keys * keyWidth) / 2;
    int index = keyWidth ? (at.x - offset) / keyWidth : -1;
    return (at.x >= offset && index >= 0 && index < keys) ? kRows[row][index] : 0;
}

void PaintPanel(HWND panel)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(panel, &ps);
    RECT client;
    GetClientRect(panel, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    LOGFONTW lf = {};
    lf.lfHeight = -CeScale(11);
    lstrcpyW(lf.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    int rowHeight = (client.bottom - client.top) / kRowCount;
    int keyWidth = (client.right - client.left) / 10;
    for (int row = 0; row < kRowCount; ++row) {
        bool spaceRow = row == kRowCount - 1;
        int keys = spaceRow ? 1 : lstrlenW(kRows[row]);
        int width = spaceRow ? keyWidth * 6 : keyWidth;
        int offset = (client.right - client.left - keys * width) / 2;
        for (int k = 0; k < keys; ++k) {
            RECT key = {offset + k * width + 1, row * rowHeight + 1, offset + (k + 1) * width - 1, (row + 1) * rowHeight - 1};
            FillRect(dc, &key, GetSysColorBrush(COLOR_WINDOW));
            FrameRect(dc, &key, GetSysColorBrush(COLOR_BTNSHADOW));
            wchar_t label[2] = {spaceRow ? L' ' : kRows[row][k], 0};
            DrawTextW(dc, label[0] == L'\b' ? L"\x2190" : label, -1, &key, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    EndPaint(panel, &ps);
}

void PaintButton(HWND button)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(button, &ps);
    RECT client;
    GetClientRect(button, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // A keyboard glyph: an outlined box with two rows of dots.
    int w = client.right - client.left, h = client.bottom - client.top;
    RECT box = {w / 6, h / 3, w - w / 6, h - h / 4};
    FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    int step = (box.right - box.left) / 5;
    for (int i = 1; i < 5; ++i)
        for (int r = 0; r < 2; ++r) {
            RECT dot = {box.left + i * step - 1, box.top + (r + 1) * (box.bottom - box.top) / 3 - 1,
                        box.left + i * step + 1, box.top + (r + 1) * (box.bottom - box.top) / 3 + 1};
            FillRect(dc, &dot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    EndPaint(button, &ps);
}

void TypeKey(wchar_t key)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    HWND foreground = GetForegroundWindow();
    DWORD thread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    if (!thread || !GetGUIThreadInfo(thread, &info) || !info.hwndFocus) return;
    PostMessageW(info.hwndFocus, WM_CHAR, key, 1);
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool isButton = window == g_button;
    switch (message) {
    case WM_PAINT:
        isButton ? PaintButton(window) : PaintPanel(window);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_LBUTTONUP:
        if (isButton) {
            SipShowIM(g_up ? SIPF_OFF : SIPF_ON);
        } else {
            wchar_t key = KeyAt(window, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            if (key) TypeKey(key);
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND MakeWindow(const wchar_t* className, const RECT& at)
{
    RegisterChromeClass(className, PanelProc);
    return CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, className, L"", WS_POPUP, at.left,
                           at.top, at.right - at.left, at.bottom - at.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// The windows are made when first shown: a program whose windows never ask for them makes neither.
HWND PanelWindow()
{
    if (!g_panel) g_panel = MakeWindow(kPanelClass, CeScreenBands().inputPanel);
    return g_panel;
}

HWND ButtonWindow()
{
    if (!g_button) g_button = MakeWindow(SIPBUTTON_CLASS, ButtonBand());
    return g_button;
}

// Wine puts a window shown after the panel or its button above them in the screen's picture a moment later,
// though they stay in front for taps: each shown one is shown again a while after a new front window, which
// lifts it.
constexpr UINT kRaiseAgainMs = 250;
UINT_PTR g_raiseTimer = 0;

bool Shown(HWND window)
{
    return window && IsWindowVisible(window);
}

void CALLBACK RaiseAgain(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    g_raiseTimer = 0;
    for (HWND window : {g_button, g_panel}) {
        if (!Shown(window)) continue;
        ShowWindow(window, SW_HIDE);
        ShowWindow(window, SW_SHOWNOACTIVATE);
    }
}

// The panel's window comes up at the thread's next turn of its message loop, as the device's panel runs
// beside the program: a panel put up and down again before then is neither made nor drawn. It goes down at
// once, so a panel that is down takes no taps.
UINT_PTR g_followTimer = 0;

void CALLBACK FollowState(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    g_followTimer = 0;
    if (!CeDeviceScreenStarted() || !g_up || !PanelWindow()) return;
    ShowWindow(g_panel, SW_SHOWNOACTIVATE);
    SetWindowPos(g_panel, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RaiseInputPanelSoon();
}

// The state belongs to the process, so only its own windows are told: windows of other programs would read
// their own. A broadcast waited for every other program on the device to answer. Full-screen windows are
// fitted to the room the panel leaves first.
BOOL CALLBACK TellInputPanelChange(HWND window, LPARAM)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId()) return TRUE;
    if (CeGetFullScreenFlags(window)) CeFitFullScreenWindow(window);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    return TRUE;
}

} // namespace

void RaiseInputPanelSoon()
{
    if ((Shown(g_panel) || Shown(g_button)) && !g_raiseTimer)
        g_raiseTimer = SetTimer(nullptr, 0, kRaiseAgainMs, RaiseAgain);
}

void CreateInputPanelWindows()
{
    if (g_up && PanelWindow()) ShowWindow(g_panel, SW_SHOWNOACTIVATE);
}

void PlaceInputPanelWindows()
{
    RECT panel = CeScreenBands().inputPanel;
    RECT button = ButtonBand();
    if (g_panel)
        SetWindowPos(g_panel, HWND_TOPMOST, panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top,
                     SWP_NOACTIVATE);
    if (g_button)
        SetWindowPos(g_button, HWND_TOPMOST, button.left, button.top, button.right - button.left,
                     button.bottom - button.top, SWP_NOACTIVATE);
}

void RefreshInputPanelButton(HWND target)
{
    bool wanted = target && WantsInputPanelButton(target);
    if (wanted == g_buttonWanted || !CeDeviceScreenStarted()) return;
    g_buttonWanted = wanted;
    if (!wanted && !g_button) return;
    if (!ButtonWindow()) return;
    ShowWindow(g_button, wanted ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (wanted) SetWindowPos(g_button, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool CeInputPanelUp()
{
    return g_up;
}

HWND CeInputPanelButton()
{
    return g_button;
}

void CeSetInputPanelState(bool up)
{
    g_up = up;
}

BOOL SipShowIM(DWORD flags)
{
    if (flags != SIPF_ON && flags != SIPF_OFF) return FALSE;
    bool up = flags == SIPF_ON;
    if (up == g_up) return TRUE;
    g_up = up;
    if (!up && g_panel)
        ShowWindow(g_panel, SW_HIDE);
    else if (up && CeDeviceScreenStarted() && !g_followTimer)
        g_followTimer = SetTimer(nullptr, 0, 0, FollowState);
    EnumWindows(TellInputPanelChange, 0);
    return TRUE;
}

BOOL SipGetInfo(SIPINFO* info)
{
    if (!info || info->cbSize != sizeof(SIPINFO)) return FALSE;
    ScreenBands bands = CeScreenBands();
    info->fdwFlags = SIPF_DOCKED | (g_up ? SIPF_ON : SIPF_OFF);
    info->rcSipRect = bands.inputPanel;
    info->rcVisibleDesktop = g_up ? bands.aboveInputPanel : bands.workArea;
    info->dwImDataSize = 0;
    return TRUE;
}

BOOL SHSipPreference(HWND window, SIPSTATE state)
{
    if (window && !IsWindow(window)) return FALSE;
    switch (state) {
    case SIP_UP:
        return SipShowIM(SIPF_ON);
    case SIP_DOWN:
    case SIP_FORCEDOWN:
        return SipShowIM(SIPF_OFF);
    case SIP_UNCHANGED:
    case SIP_INPUTDIALOG:
        return TRUE;
    }
    return FALSE;
}
