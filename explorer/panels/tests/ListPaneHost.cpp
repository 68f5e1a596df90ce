// The test host window of the list pane.
#include "explorer/panels/tests/ListPaneHost.h"

#include "explorer/panels/DeviceChangeRelay.h"
#include "explorer/panels/IconProvider.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/shell/ScreenBands.h"

CListPaneHost::CListPaneHost() : m_pane(ePaneListA)
{
    m_clipboard.SetTarget(&m_fileOps);
}

CListPaneHost::~CListPaneHost()
{
    if (m_hWnd) {
        CeSHChangeNotifyDeregister(m_hWnd);
        DestroyWindow();
    }
    DestroyIconProvider();
}

BOOL CListPaneHost::Open()
{
    CeStartDeviceScreen();
    CreateIconProvider();
    const wchar_t* cls = RegisterWindowClass(L"ListPaneHost", 0, LoadCursor(nullptr, IDC_ARROW),
                                             (HBRUSH)(COLOR_WINDOW + 1), nullptr);
    const RECT area = CeScreenBands().workArea;
    if (!CreateEx(0, cls, L"List pane", WS_OVERLAPPED | WS_VISIBLE, area.left, area.top, area.right - area.left,
                  area.bottom - area.top, nullptr, 0))
        return FALSE;
    RECT client;
    GetClientRect(&client);
    if (!m_pane.CreatePane(this, client, 1)) return FALSE;
    m_pane.m_pOwner = this;
    m_pane.SetViewStyle(LVS_REPORT);
    m_pane.AttachToParent(this, 0);
    m_hub.AddListener(&m_pane);
    CeSHChangeNotifyRegister(m_hWnd, nullptr);
    SetForegroundWindow(m_hWnd);
    return TRUE;
}

void CListPaneHost::ListLocationChanged(int paneId, NAVRECORD* location)
{
    m_calls.push_back(L"ListLocationChanged(" + std::to_wstring(paneId) + L"," + (const wchar_t*)location->path + L")");
}

void CListPaneHost::OpenFile(const wchar_t* path)
{
    m_calls.push_back(std::wstring(L"OpenFile(") + path + L")");
}

void CListPaneHost::SetActivePanel(int paneId)
{
    m_active = paneId;
}

void CListPaneHost::OnSize(UINT, int cx, int cy)
{
    if (m_pane.m_hWnd) {
        RECT r = {0, 0, cx, cy};
        m_pane.MoveWindow(r, TRUE);
    }
}

LRESULT CListPaneHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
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
