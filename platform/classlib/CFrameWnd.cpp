// CFrameWnd: resource loading, the device look, the command update, quitting when the main frame goes.
#include "platform/classlib/CFrameWnd.h"

#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CWinApp.h"
#include "platform/classlib/ResourceTypes.h"
#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"

#include <commctrl.h>

// Builds a captionless frame over the work area from one resource id and keeps its commands' state
// current. PreCreateWindow supplies a window class when none is named; LoadFrame creates the
// window and stores the menu bar that GetMenu and DrawMenuBar work on. The two update passes, over
// the bar's buttons and over an opening popup, send a CCmdUI through OnCmdMsg. WM_DESTROY ends the
// message loop if this is the main frame, and PostNcDestroy deletes the object, so a frame must be
// allocated with new.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = RegisterWindowClass(L"FvFrame", CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1), nullptr);
    return cs.lpszClass != nullptr;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, void*)
{
    CeStartDeviceScreen();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    CString title;
    title.LoadString(resourceId);
    // Only the first line of the string becomes the title: "Notes\nDocument" gives "Notes".
    int newline = title.Find(L'\n');
    if (newline >= 0) title = title.Left(newline);
    RECT area = CeScreenBands().workArea;
    style &= ~(FWS_ADDTOTITLE | WS_CAPTION | WS_THICKFRAME | WS_BORDER);
    if (!CreateEx(0, nullptr, title, style, area.left, area.top, area.right - area.left, area.bottom - area.top,
                  parent, 0, nullptr))
        return FALSE;
    // The frame fills the work area whatever size its creation gave it.
    CeSetFullScreenFlags(m_hWnd, SHIDIF_SIZEDLGFULLSCREEN);
    CeFitFullScreenWindow(m_hWnd);
    HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(resourceId));
    if (icon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    SHMENUBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    bar.hwndParent = m_hWnd;
    bar.nToolBarId = resourceId;
    bar.hInstRes = instance;
    // With menu-bar data present dwFlags stays 0, and the bar is built from that resource.
    if (LoadResourceWords(instance, resourceId, RT_MENUBAR_ID).empty())
        bar.dwFlags = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(4)) ? SHCMBF_HMENU
                                                                                                : SHCMBF_EMPTYBAR;
    // A bar that can't be built from its resource is tried again empty. The frame stands even if
    // that fails too, which is why the users of m_hWndMenuBar test it for null.
    if (!SHCreateMenuBar(&bar)) {
        bar.dwFlags = SHCMBF_EMPTYBAR;
        SHCreateMenuBar(&bar);
    }
    m_hWndMenuBar = bar.hwndMB;
    return TRUE;
}

HMENU CFrameWnd::GetMenu() const
{
    return m_hWndMenuBar ? reinterpret_cast<HMENU>(::SendMessageW(m_hWndMenuBar, SHCMBM_GETMENU, 0, 0)) : nullptr;
}

void CFrameWnd::DrawMenuBar()
{
    if (!m_hWndMenuBar) return;
    int count = static_cast<int>(::SendMessageW(m_hWndMenuBar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        if (!::SendMessageW(m_hWndMenuBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button))) continue;
        // Drop-down buttons only open popups, whose items get their update in OnInitMenuPopup.
        if (button.fsStyle & BTNS_DROPDOWN) continue;
        CCmdUI ui;
        ui.m_nID = button.idCommand;
        ui.m_toolbar = m_hWndMenuBar;
        OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    }
    ::InvalidateRect(m_hWndMenuBar, nullptr, TRUE);
}

void CFrameWnd::OnInitMenuPopup(HMENU popup, UINT, BOOL sysMenu)
{
    if (sysMenu) return;
    // The count is read again on each pass, so the loop still ends correctly if an update handler
    // adds or removes items.
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        UINT id = GetMenuItemID(popup, i);
        if (id == 0 || id == static_cast<UINT>(-1)) continue; // separators and submenus
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_pMenu = popup;
        ui.m_nIndex = i;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    }
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITMENUPOPUP) {
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    if (message == WM_DESTROY) {
        OnDestroy();
        m_hWndMenuBar = nullptr;
        CWinApp* app = AfxGetApp();
        // This test needs m_pMainWnd as it was, so it comes before PostNcDestroy clears it. Other
        // frames close without ending the program.
        if (app && app->m_pMainWnd == this) PostQuitMessage(0);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CFrameWnd::PostNcDestroy()
{
    CWinApp* app = AfxGetApp();
    // Cleared first so that the application keeps no pointer to a deleted object. No member may be
    // touched after the delete.
    if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    delete this;
}
