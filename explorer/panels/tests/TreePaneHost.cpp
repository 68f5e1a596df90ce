// The test host window of the tree pane.
#include "explorer/panels/tests/TreePaneHost.h"

#include "explorer/panels/DeviceChangeRelay.h"
#include "explorer/panels/IconProvider.h"
#include "platform/shell/ChangeNotify.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/shell/ScreenBands.h"

CTreePaneHost::CTreePaneHost() : m_pane(ePaneTreeA)
{
    m_clipboard.SetTarget(&m_fileOps);
}

CTreePaneHost::~CTreePaneHost()
{
    if (m_hWnd) {
        CeSHChangeNotifyDeregister(m_hWnd);
        DestroyWindow();
    }
    DestroyIconProvider();
}

BOOL CTreePaneHost::Open()
{
    CeStartDeviceScreen();
    CreateIconProvider();
    const wchar_t* cls = RegisterWindowClass(L"TreePaneHost", 0, LoadCursor(nullptr, IDC_ARROW),
                                             (HBRUSH)(COLOR_WINDOW + 1), nullptr);
    const RECT area = CeScreenBands().workArea;
    if (!CreateEx(0, cls, L"Tree pane", WS_OVERLAPPED | WS_VISIBLE, area.left, area.top, area.right - area.left,
                  area.bottom - area.top, nullptr, 0))
        return FALSE;
    RECT client;
    GetClientRect(&client);
    if (!m_pane.CreatePane(this, client, 1001)) return FALSE;
    m_pane.m_pOwner = this;
    m_hub.AddListener(&m_pane);
    m_pane.CreateRoots();
    CeSHChangeNotifyRegister(m_hWnd, nullptr);
    SetForegroundWindow(m_hWnd);
    return TRUE;
}

void CTreePaneHost::TreeSelectionChanged(int, TREEITEMDATA* selection)
{
    if (selection && selection->kind == eItemFolder && selection->data)
        m_selections.push_back((const wchar_t*)static_cast<TREEFOLDERINFO*>(selection->data)->path);
}

void CTreePaneHost::OnSize(UINT, int cx, int cy)
{
    if (m_pane.m_hWnd) {
        RECT r = {0, 0, cx, cy};
        m_pane.MoveWindow(r, TRUE);
    }
}

LRESULT CTreePaneHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_FILECHANGEINFO) {
        if (auto* notify = reinterpret_cast<FILECHANGENOTIFY*>(lParam)) {
            RelayDeviceChange(notify->fci);
            CeSHChangeNotifyFree(notify);
        }
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
