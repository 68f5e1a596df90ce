// The test host window of one pane.
#include "explorer/panels/tests/PaneHost.h"

#include "explorer/panels/DeviceChangeRelay.h"
#include "explorer/panels/IconProvider.h"
#include "platform/shell/ChangeNotify.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/shell/ScreenBands.h"

#include <cstdio>

// Gives a pane a real top-level window to live in during tests. CreateHost starts the device
// screen and the icons before it makes the window over the work area, and ShowHost then turns on
// change notifications, which WindowProc relays and frees. Closing undoes this in reverse,
// notifications first.
CPaneHost::CPaneHost()
{
    m_clipboard.SetTarget(&m_fileOps);
}

CPaneHost::~CPaneHost()
{
    CloseHost();
    DestroyIconProvider();
}

void CPaneHost::CloseHost()
{
    // The destructor calls this too, so it has to do nothing when there is no window.
    if (m_hWnd) {
        // Deregistered while the handle is still valid.
        CeSHChangeNotifyDeregister(m_hWnd);
        DestroyWindow();
    }
}

BOOL CPaneHost::CreateHost(const wchar_t* className, const wchar_t* title)
{
    // Comes before the work area is read below, which sets the window's size.
    CeStartDeviceScreen();
    CreateIconProvider();
    const wchar_t* cls = RegisterWindowClass(className, 0, LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1),
                                             nullptr);
    const RECT area = CeScreenBands().workArea;
    if (CreateEx(0, cls, title, WS_OVERLAPPED | WS_VISIBLE, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, nullptr, 0))
        return TRUE;
    // Said on the test's output: a run that cannot make windows fails every test at once.
    const DWORD error = GetLastError();
    fprintf(stderr, "pane host: no window (class %ls, error %lu, desktop window %p, work area %ldx%ld)\n",
            cls ? cls : L"not registered", error, (void*)GetDesktopWindow(), area.right - area.left,
            area.bottom - area.top);
    return FALSE;
}

void CPaneHost::ShowHost()
{
    CeSHChangeNotifyRegister(m_hWnd, nullptr);
    SetForegroundWindow(m_hWnd);
}

void CPaneHost::OnSize(UINT, int cx, int cy)
{
    // Size messages can arrive before AddPane has run or the pane has its window.
    if (m_pPaneWindow && m_pPaneWindow->m_hWnd) {
        RECT r = {0, 0, cx, cy};
        m_pPane->MoveWindow(r, TRUE);
    }
}

LRESULT CPaneHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_FILECHANGEINFO) {
        if (auto* notify = reinterpret_cast<FILECHANGENOTIFY*>(lParam)) {
            RelayDeviceChange(notify->fci);
            // The handler owns the notification, so it is freed only after the relay has used its
            // contents.
            CeSHChangeNotifyFree(notify);
        }
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
