// CMainFrame: window class of its own, design size 240 x 268, the Exit command.
#include "explorer/core/MainFrame.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/FontCache.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/StartupOffer.h"
#include "explorer/resources/ExplorerIds.h"
#include "platform/classlib/CWinApp.h"

namespace {
// Runs the top-level window from creation to Exit and publishes it through one global pointer, set
// by the constructor and so valid before the window exists. The first paint starts a one-time
// timer, and its message runs the start-up checks. The Exit command goes to DestroyWindow, which
// frees the font cache before the base class destroys the window.
CMainFrame* g_pMainFrame = nullptr;
constexpr int kDesignWidth = 240;
constexpr int kDesignHeight = 268;
}

CMainFrame* GetMainFrame()
{
    return g_pMainFrame;
}

CMainFrame::CMainFrame()
{
    g_pMainFrame = this;
}

CMainFrame::~CMainFrame()
{
    // Clears the pointer only if it still names this frame.
    if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Being static, the name is worked out at the first call and kept for later ones.
    static CString className = AfxGetApp() ? AfxGetApp()->GetMainWndClassName() : CString(L"FerrovaneMainFrame");
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.lpszClass = RegisterWindowClass(className, 0, nullptr, nullptr, nullptr);
    return cs.lpszClass != nullptr;
}

int CMainFrame::OnCreate(CREATESTRUCTW* cs)
{
    // -1 makes Windows give up creating the window.
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    SetWindowPos(nullptr, 0, 0, ScaleForDpi(kDesignWidth), ScaleForDpi(kDesignHeight),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void CMainFrame::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_WINDOW));
    EndPaint(m_hWnd, &ps);
    if (!m_bStartupTimerStarted) {
        // Set before the timer starts, so later paints don't start another.
        m_bStartupTimerStarted = TRUE;
        m_nStartupTimer = SetTimer(kStartupTimer, kStartupDelayMs);
    }
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id != kStartupTimer) {
        CFrameWnd::OnTimer(id);
        return;
    }
    // Acts once.
    if (m_nStartupTimer) KillTimer(m_nStartupTimer);
    m_nStartupTimer = 0;
    RunStartupChecks();
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    CMethodTrace trace(L"CMainFrame::OnCmdMsg", L"%u, %d", id, code);
    if (id == ID_APP_EXIT_FRAME) {
        DestroyWindow();
        return TRUE;
    }
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CMainFrame::DestroyWindow()
{
    LogNotice(L"CMainFrame::DestroyWindow ...");
    FreeFontCache();
    return CFrameWnd::DestroyWindow();
}
