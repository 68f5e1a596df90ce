// CWnd message dispatch: the object travels in the creation parameters and lives in GWLP_USERDATA.
#include "platform/classlib/CWnd.h"

#include "platform/classlib/CWinApp.h"
#include "platform/classlib/CommonControls.h"
#include "platform/wince/DeviceDisplay.h"

namespace {
// The message the thread is handling, for Default(). It is kept off the window object: a handler may
// destroy its window, and a frame deletes its object then, before the dispatch returns.
struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
thread_local CurrentMessage t_current = {0, 0, 0};
// How many messages of this thread's windows are being handled, one inside another (a modal loop's).
thread_local int t_handling = 0;

// Ends what a modal loop of this thread shows, as its own Cancel ends it: every dialog, sheet, picker and
// progress window by Cancel, a question box by Cancel or No where it has no Cancel (OK where it has neither),
// an open menu, and any other popup running a loop of its own (WM_CANCELMODE).
void EndModalWindows(HWND main)
{
    EndMenu();
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM main) -> BOOL {
            wchar_t name[8] = L"";
            if (window == reinterpret_cast<HWND>(main) || !IsWindowVisible(window) || !GetClassNameW(window, name, 8))
                return TRUE;
            if (wcscmp(name, L"#32770") != 0) {
                PostMessageW(window, WM_CANCELMODE, 0, 0);
                return TRUE;
            }
            UINT answer = IDCANCEL;
            if (!CWnd::FromHandlePermanent(window) && !GetDlgItem(window, IDCANCEL))
                answer = GetDlgItem(window, IDNO) ? IDNO : IDOK;
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(main));
}
} // namespace

CWnd::~CWnd()
{
    if (!m_hWnd || !IsWindow(m_hWnd)) return;
    if (m_borrowed) {
        UnsubclassWindow();
        return;
    }
    // The window's own procedure takes its last messages; this object is going.
    if (m_pfnSuper) SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
    ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (m_hWnd || !IsWindow(hwnd) || FromHandlePermanent(hwnd)) return FALSE;
    m_hWnd = hwnd;
    m_borrowed = true;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StdWndProc)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND control = parent ? ::GetDlgItem(parent->m_hWnd, (int)id) : nullptr;
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND hwnd = m_hWnd;
    if (!hwnd) return nullptr;
    if (m_pfnSuper) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
    m_borrowed = false;
    return hwnd;
}

CString CWnd::GetWindowTextOf(HWND hwnd)
{
    CString text;
    int length = hwnd ? GetWindowTextLengthW(hwnd) : 0;
    if (length > 0) {
        ::GetWindowTextW(hwnd, text.GetBuffer(length + 1), length + 1);
        text.ReleaseBuffer();
    }
    return text;
}

BOOL CWnd::CreateControl(const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent,
                         UINT id, DWORD exStyle)
{
    if (m_hWnd) return FALSE;
    AfxPrepareWindowClass(className);
    HWND hwnd = CreateWindowExW(exStyle, className, text, style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!hwnd || !SubclassWindow(hwnd)) {
        if (hwnd) ::DestroyWindow(hwnd);
        return FALSE;
    }
    m_borrowed = false;
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hwnd) : nullptr) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->PreTranslateMessage(msg)) return TRUE;
        if (hwnd == stop) break;
    }
    return FALSE;
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    return hwnd ? reinterpret_cast<CWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

const wchar_t* CWnd::RegisterWindowClass(const wchar_t* name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    WNDCLASSW wc = {};
    if (GetClassInfoW(GetModuleHandleW(nullptr), name, &wc)) return name;
    wc.style = style;
    wc.lpfnWndProc = StdWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    return RegisterClassW(&wc) ? name : nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = RegisterWindowClass(L"FvWnd", CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1), nullptr);
    return cs.lpszClass != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int cx,
                    int cy, CWnd* parent, UINT id, HMENU menu)
{
    CREATESTRUCTW cs = {};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = title;
    cs.style = style;
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.hMenu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : menu;
    cs.hInstance = GetModuleHandleW(nullptr);
    cs.lpCreateParams = this;
    if (!PreCreateWindow(cs)) return FALSE;
    HWND hwnd = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                cs.hwndParent, cs.hMenu, cs.hInstance, this);
    return hwnd != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

LRESULT CALLBACK CWnd::StdWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = FromHandlePermanent(hwnd);
    if (!wnd && message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        wnd = static_cast<CWnd*>(cs->lpCreateParams);
        if (wnd) {
            wnd->m_hWnd = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(wnd));
        }
    }
    if (!wnd) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        WNDPROC super = wnd->m_pfnSuper;
        if (super) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        LRESULT result = super ? CallWindowProcW(super, hwnd, message, wParam, lParam)
                               : DefWindowProcW(hwnd, message, wParam, lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        wnd->m_hWnd = nullptr;
        wnd->m_pfnSuper = nullptr;
        wnd->m_borrowed = false;
        wnd->PostNcDestroy();
        return result;
    }
    if (message == WM_DISPLAYCHANGE) CeForgetScreenSize();  // before any handler asks for the new size
    // The device closes a program by WM_CLOSE to its main window, also while a dialog, box, sheet, picker or
    // progress window of it is open. Served inside that window's loop, the main window would go while the
    // command that opened it still runs, which then uses it: those windows are ended first, and the main
    // window closes once every loop has returned.
    CWinApp* app = AfxGetApp();
    if (message == WM_CLOSE && t_handling > 0 && app && app->m_pMainWnd == wnd) {
        EndModalWindows(hwnd);
        ::PostMessageW(hwnd, WM_CLOSE, wParam, lParam);
        return 0;
    }
    const CurrentMessage outer = t_current;
    t_current = {message, wParam, lParam};
    ++t_handling;
    // A command runs before the input that came after it: a name typed after New Folder is for its edit.
    const CHoldWaitingInput hold(message == WM_COMMAND);
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    --t_handling;
    t_current = outer;
    return result;
}

LRESULT CWnd::Default()
{
    if (m_pfnSuper) return CallWindowProcW(m_pfnSuper, m_hWnd, t_current.message, t_current.wParam, t_current.lParam);
    return DefWindowProcW(m_hWnd, t_current.message, t_current.wParam, t_current.lParam);
}

BOOL CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CWnd* wnd = child ? FromHandlePermanent(child) : nullptr;
    return wnd && wnd->OnChildNotify(message, wParam, lParam, result);
}

// The child a notification message came from, or null when it names none (menus, accelerators).
static HWND NotifyingChild(HWND parent, UINT message, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
        return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
        return reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        return item->CtlType == ODT_MENU ? nullptr : item->hwndItem;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        return item->CtlType == ODT_MENU ? nullptr : ::GetDlgItem(parent, (int)item->CtlID);
    }
    case WM_DELETEITEM:
        return reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem;
    case WM_COMPAREITEM:
        return reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem;
    default:
        return nullptr;
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HWND child = NotifyingChild(m_hWnd, message, lParam)) {
        LRESULT result = 0;
        if (child != m_hWnd && ReflectToChild(child, message, wParam, lParam, &result)) return result;
    }
    switch (message) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SIZE:
        OnSize((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_COMMAND:
        if (OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr)) return 0;
        break;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result)) return result;
        break;
    }
    default:
        break;
    }
    return Default();
}

BOOL CWnd::OnCmdMsg(UINT, int, void*, void*)
{
    return FALSE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

int CWnd::OnCreate(CREATESTRUCTW*)
{
    return (int)Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnSetFocus(HWND)
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

void CWnd::OnClose()
{
    DestroyWindow();
}
