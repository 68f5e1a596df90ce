// CWinApp: the application object's life from the entry point to the exit code.
#include "platform/classlib/CWinApp.h"

#include "platform/classlib/CommonControls.h"

namespace {
CWinApp* g_app = nullptr;
// CHoldWaitingInput objects alive on this thread.
thread_local int t_inputHolds = 0;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWinApp::CWinApp(const wchar_t* appName)
{
    if (appName) m_pszAppName = appName;
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (m_instanceMutex) CloseHandle(m_instanceMutex);
    if (g_app == this) g_app = nullptr;
}

CString CWinApp::GetMainWndClassName() const
{
    return m_pszAppName + L"MainFrame";
}

BOOL CWinApp::CheckSingleInstance()
{
    CString name = L"Local\\" + m_pszAppName + L".Instance";
    m_instanceMutex = CreateMutexW(nullptr, FALSE, name);
    if (!m_instanceMutex || GetLastError() != ERROR_ALREADY_EXISTS) return TRUE;
    // The first instance may still be starting: wait a little for its window.
    for (int i = 0; i < 100; ++i) {
        HWND other = FindWindowW(GetMainWndClassName(), nullptr);
        if (other) {
            if (IsIconic(other)) ::ShowWindow(other, SW_RESTORE);
            SetForegroundWindow(other);
            break;
        }
        Sleep(50);
    }
    return FALSE;
}

BOOL CWinApp::PumpMessage()
{
    MSG msg;
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
        m_exitCode = (int)msg.wParam;
        return FALSE;
    }
    if (CWnd::WalkPreTranslateTree(nullptr, &msg)) return TRUE;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return TRUE;
}

CHoldWaitingInput::CHoldWaitingInput(bool hold) : m_held(hold)
{
    if (m_held) ++t_inputHolds;
}

CHoldWaitingInput::~CHoldWaitingInput()
{
    if (m_held) --t_inputHolds;
}

BOOL AfxCloseWaiting()
{
    const CWinApp* app = AfxGetApp();
    const HWND main = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
    MSG msg;
    return main && PeekMessageW(&msg, main, WM_CLOSE, WM_CLOSE, PM_NOREMOVE | PM_NOYIELD);
}

void AfxServeWaitingInput()
{
    if (t_inputHolds) return;
    const CWinApp* app = AfxGetApp();
    const HWND root = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
    constexpr DWORD kTracking = GUI_INMENUMODE | GUI_INMOVESIZE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE;
    // What waits now, not what a timer of short period or a repaint keeps bringing. A window holding the mouse
    // capture runs its own loop (a tree's tap waits there for the button to go up before it takes the focus):
    // the input is that loop's, which would never see the button go up if it were served here.
    for (int served = 0; served < 32; ++served) {
        GUITHREADINFO gui = {};
        gui.cbSize = sizeof(gui);
        if (!root || !GetGUIThreadInfo(GetCurrentThreadId(), &gui) || (gui.flags & kTracking) ||
            gui.hwndActive != root || gui.hwndCapture)
            return;
        MSG msg;
        // The user's input waiting in posted form (a command a menu or bar posts, a key or lift posted again)
        // keeps its place before input that came after it: keys typed after New Folder or Rename was chosen are
        // the name, not type-ahead for the window the command acts on.
        if (PeekMessageW(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE | PM_QS_POSTMESSAGE) ||
            PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE | PM_QS_POSTMESSAGE) ||
            PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE | PM_QS_POSTMESSAGE))
            return;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT) &&
            !PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT) &&
            !PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
            return;
        if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        // The characters of a key are posted by the translation; the loop would serve them before the next key,
        // so a Return taken here next would end an edit without the letters typed before it.
        MSG typed;
        while (PeekMessageW(&typed, nullptr, WM_CHAR, WM_DEADCHAR, PM_REMOVE | PM_QS_POSTMESSAGE) ||
               PeekMessageW(&typed, nullptr, WM_SYSCHAR, WM_SYSDEADCHAR, PM_REMOVE | PM_QS_POSTMESSAGE)) {
            if (CWnd::WalkPreTranslateTree(nullptr, &typed)) continue;
            DispatchMessageW(&typed);
        }
    }
}

int CWinApp::Run()
{
    while (PumpMessage()) {
    }
    return ExitInstance();
}

int AfxWinMain(HINSTANCE instance, const wchar_t* cmdLine, int cmdShow)
{
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = cmdLine ? cmdLine : L"";
    app->m_nCmdShow = cmdShow;
    if (app->m_pszAppName.IsEmpty()) {
        wchar_t path[MAX_PATH];
        DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
        CString name(path, (int)n);
        name = name.Mid(name.ReverseFind(L'\\') + 1);
        int dot = name.ReverseFind(L'.');
        app->m_pszAppName = dot > 0 ? name.Left(dot) : name;
    }
    if (!app->CheckSingleInstance()) return 0;

    if (app->InitCommonControlsAtStart()) AfxInitCommonControls();

    if (!app->InitInstance()) {
        if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
