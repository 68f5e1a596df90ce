// Application object of the class library: one per program, single-instance start, message loop.
#pragma once
#include "platform/classlib/CWnd.h"

class CWinApp {
public:
    explicit CWinApp(const wchar_t* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    // Returns the process exit code.
    virtual int ExitInstance() { return m_exitCode; }
    // Message loop; ends with ExitInstance's result.
    virtual int Run();
    // Fetches and dispatches one message; FALSE when the loop should end (quit message).
    BOOL PumpMessage();
    // The code of the last quit message PumpMessage took.
    int GetQuitCode() const { return m_exitCode; }
    // Names the registry key of the framework's own profile settings.
    void SetRegistryKey(const wchar_t* key) { m_registryKey = key ? key : L""; }
    const CString& GetRegistryKey() const { return m_registryKey; }
    // Window class of the main frame; the single-instance check looks for a window of it.
    CString GetMainWndClassName() const;
    // TRUE for the first instance; a later one brings the first's window forward and gets FALSE.
    virtual BOOL CheckSingleInstance();
    // TRUE: the common controls are initialized before InitInstance. A program whose first windows need none
    // answers FALSE; the class library then initializes them when a dialog or control first names a class
    // that is not registered yet.
    virtual BOOL InitCommonControlsAtStart() const { return TRUE; }

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    const wchar_t* m_lpCmdLine = L"";
    int m_nCmdShow = SW_SHOW;
    CString m_pszAppName;

private:
    CString m_registryKey;
    HANDLE m_instanceMutex = nullptr;
    int m_exitCode = 0;
};

// The program's one application object.
CWinApp* AfxGetApp();

// Whether the device asked the program to close (a WM_CLOSE waits for its main window). A pump inside a long
// operation leaves it waiting, and the operation ends at its next step as its Cancel ends it; the close is
// served by the loop outside once the operation has returned.
BOOL AfxCloseWaiting();

// Serves what waits behind the thread's posted messages (input, then painting, then timers) as the message
// loop would, while the program's main window is the active window (no dialog runs a loop of its own) and no
// menu, move or window holding the mouse capture is tracking the stylus, and no input given earlier waits in
// posted form (a command, a key or a lift posted to a window). Posted messages are served before all
// of these, so a steady stream of them (another program's changes, one message each) would hold taps, repaints
// and timers back until it ends; the handler of such a stream calls this after each of its messages.
void AfxServeWaitingInput();
// While one that holds lives on the thread, AfxServeWaitingInput serves nothing: a command, or a pump before
// the window that takes the user's input opens (the tree's label edit), keeps the keys typed meanwhile for
// what the command opens.
class CHoldWaitingInput {
public:
    explicit CHoldWaitingInput(bool hold = true);
    ~CHoldWaitingInput();
    CHoldWaitingInput(const CHoldWaitingInput&) = delete;
    CHoldWaitingInput& operator=(const CHoldWaitingInput&) = delete;

private:
    bool m_held;
};

// Runs the application object: single-instance check, InitInstance, message loop, ExitInstance.
int AfxWinMain(HINSTANCE instance, const wchar_t* cmdLine, int cmdShow);
