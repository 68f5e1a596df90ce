// CFrameWnd: resource loading, quitting when the main frame goes, self-deletion.
#include "platform/classlib/CFrameWnd.h"

#include "platform/classlib/CWinApp.h"

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = RegisterWindowClass(L"FvFrame", CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1), nullptr);
    return cs.lpszClass != nullptr;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, void*)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    CString title;
    title.LoadString(resourceId);
    int newline = title.Find(L'\n');
    if (newline >= 0) title = title.Left(newline);
    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(resourceId));
    if (!CreateEx(0, nullptr, title, style & ~FWS_ADDTOTITLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, parent, 0, menu)) {
        if (menu) DestroyMenu(menu);
        return FALSE;
    }
    HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(resourceId));
    if (icon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    return TRUE;
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        OnDestroy();
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this) PostQuitMessage(0);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CFrameWnd::PostNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    delete this;
}
