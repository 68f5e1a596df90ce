// CMainFrame: creation, layout, accelerators, shell notifications, the CPU timer and destruction.
#include "explorer/app/MainFrame.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/FontCache.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/DeviceChangeRelay.h"
#include "explorer/panels/FileWrappers.h"
#include "explorer/resources/ExplorerIds.h"
#include "explorer/resources/MainWindowIds.h"
#include "platform/classlib/CWinApp.h"
#include "platform/classlib/ResourceTypes.h"
#include "platform/shell/AygShell.h"
#include "platform/shell/ChangeNotify.h"
#include "platform/shell/DeviceScreen.h"

namespace {

// Ties the main window together: it creates the bottom toolbar, the main view and the command bar,
// lays them out, and routes keys, timer ticks and card events to them. LoadFrame does the creation
// in an order the later steps need, and DestroyWindow undoes it. The pane callbacks at the end
// arrive because the frame registers itself as the view's panel owner, and most just pass on to
// the view. The saved profile settings decide whether the toolbar shows, both at creation and in
// RecalcLayout.
CMainFrame* g_pMainFrame = nullptr;
constexpr COLORREF kStripMask = 0xFEFEFE;
constexpr int kCommandBarImages = 4;
constexpr DWORD kCardEvents = SHCNE_DRIVEADD | SHCNE_DRIVEREMOVED | SHCNE_MEDIAINSERTED | SHCNE_MEDIAREMOVED;

// A focused edit box (the address bar's field, a label being renamed) keeps its own Ctrl keys, so Ctrl+X,
// Ctrl+C and Ctrl+V cut, copy and paste text there instead of files.
BOOL FocusIsEditBox()
{
    // Without a focused window the answer is FALSE, so accelerators keep working.
    HWND focus = GetFocus();
    wchar_t cls[32] = {};
    return focus && GetClassNameW(focus, cls, 32) && lstrcmpiW(cls, L"Edit") == 0;
}

} // namespace

CMainFrame* GetMainFrame()
{
    // Null before a frame is constructed and after it is destructed. CExplorerApp::InitInstance
    // compares it with its own pointer to learn whether a failed LoadFrame has already deleted the
    // frame.
    return g_pMainFrame;
}

CMainFrame::CMainFrame()
{
    g_pMainFrame = this;
}

CMainFrame::~CMainFrame()
{
    // The test keeps a frame that goes away from clearing the pointer of another one.
    if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs)
{
    // The class name is settled on the first call and kept for later ones.
    static CString className = AfxGetApp() ? AfxGetApp()->GetMainWndClassName() : CString(L"FerrovaneMainFrame");
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.lpszClass = RegisterWindowClass(className, 0, nullptr, nullptr, nullptr);
    // A failed registration returns FALSE and so stops the window from being created.
    return cs.lpszClass != nullptr;
}

BOOL CMainFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, void* context)
{
    if (!CFrameWnd::LoadFrame(resourceId, style, parent, context)) return FALSE;
    // The frame has its final rectangle and its menu bar now: its children are made at their sizes.
    if (!CreateChildren() || !CreateCommandBar()) {
        // Destroying the window can delete this object, so nothing here may touch a member
        // afterwards.
        DestroyWindow();
        return FALSE;
    }
    // The accelerator table shares the frame's resource id. If it is missing, PreTranslateMessage
    // skips the translation.
    m_hAccel = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
    m_clipboard.Reset();
    // The frame acts on cards and media only, which come and go at the root: watching more would have the
    // device watcher list every folder of the device at start-up and a few times a second after.
    wchar_t root[] = L"\\";
    const SHCHANGENOTIFYENTRY cards = {kCardEvents, root, FALSE};
    // A failed registration is only logged and start-up goes on; the flag tells DestroyWindow
    // whether there is something to deregister.
    if (CeSHChangeNotifyRegister(m_hWnd, &cards))
        m_bNotifyRegistered = TRUE;
    else
        LogWarn(L"Error register the main window for shell notifications");
    // Started after the children exist, since each tick reaches through the main view to the
    // graph.
    SetTimer(kCpuTimer, 1000);
    ApplyPaneOptions();
    UpdateLayoutButtons();
    return TRUE;
}

BOOL CMainFrame::CreateChildren()
{
    // The bottom toolbar is made hidden; shown, it takes its buttons' height below the view.
    if (!m_toolBar.Create(this, kMainToolBarId)) return FALSE;
    if (!m_toolBar.LoadToolBar(IsHiResScreen() ? IDR_MAIN_TOOLBAR_HR : IDR_MAIN_TOOLBAR)) return FALSE;
    RECT view = {};
    GetClientRect(&view);
    // The toolbar's height is taken off before the view is created: a 640 high client with a 48
    // high bar gives a view down to 592 and the bar from there. RecalcLayout uses the same
    // arithmetic and must stay in step.
    if (GetProfileSettings().m_bShowToolbar) {
        const int height = m_toolBar.GetBarHeight();
        view.bottom -= height;
        ::SetWindowPos(m_toolBar.m_hWnd, nullptr, 0, view.bottom, view.right, height,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    if (!m_mainView.Create(this, kMainViewId, view)) return FALSE;
    m_mainView.SetPanelOwner(this);
    return TRUE;
}

BOOL CMainFrame::CreateCommandBar()
{
    HWND bar = GetMenuBar();
    // The menu bar comes from the base class's LoadFrame, so this can only run after it.
    if (!bar || !GetMenu()) {
        LogWarn(L"Error insert menubar");
        return FALSE;
    }
    ToolbarResource buttons;
    BOOL hiRes = IsHiResScreen();
    if (!LoadToolbarResource(GetModuleHandleW(nullptr), hiRes ? IDR_CMDBAR_BUTTONS_HR : IDR_CMDBAR_BUTTONS, buttons))
        return FALSE;
    HBITMAP strip = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr),
                                                    MAKEINTRESOURCEW(hiRes ? IDB_CMDBAR_HR : IDB_CMDBAR),
                                                    IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!strip) return FALSE;
    BITMAP info = {};
    GetObjectW(strip, sizeof(info), &info);
    // The strip holds four images side by side, so one 64 wide gives images 16 wide.
    int width = info.bmWidth / kCommandBarImages;
    // The image list is filled once; a repeated call would otherwise append the same images again.
    if (!m_commandBarImages.GetSafeHandle()) {
        m_commandBarImages.Create(width, info.bmHeight, ILC_COLOR24 | ILC_MASK, kCommandBarImages, 0);
        m_commandBarImages.Add(strip, kStripMask);
    }
    DeleteObject(strip);
    ::SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(width, info.bmHeight));
    ::SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_commandBarImages.GetSafeHandle()));
    ::SendMessageW(bar, TB_AUTOSIZE, 0, 0);
    ::SendMessageW(bar, WM_SIZE, 0, 0);
    return TRUE;
}

void CMainFrame::RecalcLayout()
{
    RECT client = {};
    GetClientRect(&client);
    int toolbarHeight = 0;
    // A size message can arrive before the children are made, hence the window tests. With the
    // toolbar switched off its height stays 0 and the view gets the whole client area.
    if (m_toolBar.m_hWnd && GetProfileSettings().m_bShowToolbar) {
        toolbarHeight = m_toolBar.GetBarHeight();
        ::MoveWindow(m_toolBar.m_hWnd, 0, client.bottom - toolbarHeight, client.right, toolbarHeight, TRUE);
    }
    if (m_mainView.m_hWnd) ::MoveWindow(m_mainView.m_hWnd, 0, 0, client.right, client.bottom - toolbarHeight, TRUE);
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CFrameWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED) return;
    RecalcLayout();
    // Logged once, at the first real size after the view exists; earlier size messages leave the
    // flag set.
    if (m_bFirstSize && cx >= 1 && cy >= 1 && m_mainView.m_hWnd) {
        m_bFirstSize = FALSE;
        RECT r = {};
        m_mainView.GetWindowRect(&r);
        // Turns the screen rectangle into frame coordinates, treating it as two points.
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        const RECT menuBar = CeScreenBands().menuBar;
        // The logged bottom stops above the menu bar: on a 640 high screen with a 52 high bar the
        // limit is 588.
        int limit = GetScreenHeight() - (menuBar.bottom - menuBar.top);
        LogNotice(L"Moved to: %d %d %d %d", r.left, r.top, r.right, r.bottom < limit ? r.bottom : limit);
    }
}

void CMainFrame::OnSetFocus(HWND)
{
    if (m_mainView.m_hWnd) m_mainView.SetFocus();
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id == kCpuTimer) {
        m_mainView.GetHeaderBar().GetGraph().Sample();
        DrawMenuBar();
        return;
    }
    CFrameWnd::OnTimer(id);
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    // Plain Tab or Shift+Tab inside the main view moves between its parts. An edit box keeps its
    // Tab, as when a label is renamed, unless it belongs to the address bar. This comes before the
    // edit box test below, which would otherwise end the address bar's case early.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && !(::GetKeyState(VK_CONTROL) & 0x8000) &&
        !(::GetKeyState(VK_MENU) & 0x8000) && ::IsChild(m_mainView.m_hWnd, msg->hwnd) &&
        (!FocusIsEditBox() || ::IsChild(m_mainView.GetAddressBar().m_hWnd, msg->hwnd)))
        return m_mainView.MoveFocusByTab((::GetKeyState(VK_SHIFT) & 0x8000) != 0);
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST || !m_hAccel) return FALSE;
    if (FocusIsEditBox()) return FALSE;
    return TranslateAcceleratorW(m_hWnd, m_hAccel, msg) != 0;
}

void CMainFrame::OnFileChange(WPARAM, LPARAM lParam)
{
    auto* notify = reinterpret_cast<FILECHANGENOTIFY*>(lParam);
    if (!notify) return;
    // Only cards and media coming and going reach the hub; the explorer announces its own file changes.
    if ((DWORD)notify->fci.wEventId & kCardEvents) RelayDeviceChange(notify->fci);
    // The record must be given back after use, and only after the relay has read it.
    CeSHChangeNotifyFree(notify);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_FILECHANGEINFO) {
        OnFileChange(wParam, lParam);
        return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

BOOL CMainFrame::DestroyWindow()
{
    LogNotice(L"CMainFrame::DestroyWindow ...");
    // The panes close and the registration ends while the window handles are still valid; the base
    // class destroys the window last. LoadFrame also comes here when creating the children fails,
    // before anything was registered.
    m_mainView.ClosePanes();
    if (m_bNotifyRegistered) CeSHChangeNotifyDeregister(m_hWnd);
    m_bNotifyRegistered = FALSE;
    FreeFontCache();
    return CFrameWnd::DestroyWindow();
}

void CMainFrame::ShowCommandBar()
{
    if (GetMenuBar()) ::ShowWindow(GetMenuBar(), SW_SHOWNOACTIVATE);
}

void CMainFrame::ApplyPaneOptions()
{
    // Pushes the saved options for both lists into the view, so it needs the panes to exist.
    // LoadFrame calls it for that reason after CreateChildren.
    const ProfileSettings& p = GetProfileSettings();
    m_mainView.SetListViewMode(ePaneListA, static_cast<int>(p.m_dwListViewModeA));
    m_mainView.SetListViewMode(ePaneListB, static_cast<int>(p.m_dwListViewModeB));
    m_mainView.ShowListHeader(ePaneListA, p.m_bListShowHeaderA);
    m_mainView.ShowListHeader(ePaneListB, p.m_bListShowHeaderB);
    m_mainView.ApplyListMultiSelect(ePaneListA);
    m_mainView.ApplyListMultiSelect(ePaneListB);
    UpdateMenu();
}

void CMainFrame::ApplyBars()
{
    m_toolBar.ShowWindow(GetProfileSettings().m_bShowToolbar ? SW_SHOW : SW_HIDE);
    // The setting must be up to date by now, because RecalcLayout reads it to decide how much
    // height the toolbar takes.
    RecalcLayout();
    m_mainView.ShowHeaderBar();
    m_mainView.ShowAddressBar();
    UpdateMenu();
}

void CMainFrame::ToggleToolbar()
{
    ProfileSettings& p = GetProfileSettings();
    // Changed through the reference, so the settings themselves flip before the window is shown or
    // hidden and the layout recalculated.
    p.m_bShowToolbar = !p.m_bShowToolbar;
    m_toolBar.ShowWindow(p.m_bShowToolbar ? SW_SHOW : SW_HIDE);
    RecalcLayout();
    UpdateMenu();
}

void CMainFrame::UpdateLayoutButtons()
{
    // Without a toolbar window there are no buttons to check.
    if (!m_toolBar.m_hWnd) return;
    m_toolBar.CheckButton(ID_LAYOUT_SINGLE, m_mainView.IsSingleLayout());
    m_toolBar.CheckButton(ID_LAYOUT_VERTICAL, m_mainView.IsVerticalLayout());
    m_toolBar.CheckButton(ID_LAYOUT_HORIZONTAL, m_mainView.IsHorizontalLayout());
    m_toolBar.CheckButton(ID_LAYOUT_QUADRO, m_mainView.IsQuadroLayout());
}

void CMainFrame::TreeSelectionChanged(int paneId, TREEITEMDATA* selection)
{
    // Only the two tree panes may report a tree selection; other ids are ignored.
    // ListLocationChanged filters for the list panes in the same way.
    if (paneId == ePaneTreeA || paneId == ePaneTreeB) m_mainView.OnTreeSelectionChanged(paneId, selection);
}

void CMainFrame::ListLocationChanged(int paneId, NAVRECORD* location)
{
    if (paneId == ePaneListA || paneId == ePaneListB) m_mainView.OnListLocationChanged(paneId, location);
}

void CMainFrame::OpenFile(const wchar_t* path)
{
    m_mainView.OpenFile(path);
}

void CMainFrame::SetActivePanel(int paneId)
{
    m_mainView.SetActivePanel(paneId);
}

int CMainFrame::GetActivePanel()
{
    return m_mainView.GetActivePanel();
}

void CMainFrame::UpdateNavButtons()
{
    m_mainView.UpdateNavButtons();
}
