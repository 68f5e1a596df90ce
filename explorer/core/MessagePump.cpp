// Message pump through the application object, so quitting is noticed and passed on.
#include "explorer/core/MessagePump.h"

#include "platform/classlib/CWinApp.h"

// The look passes PM_NOYIELD: Wine gives the processor away on every look that finds the queue empty, which
// costs a time slice per look on a busy machine when a long operation looks once per unit of work.
BOOL PumpWaitingMessages(HWND window)
{
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_NOREMOVE | PM_NOYIELD)) {
        if (msg.message == WM_QUIT) {
            PeekMessageW(&msg, window, 0, 0, PM_REMOVE);
            PostQuitMessage((int)msg.wParam);
            return FALSE;
        }
        CWinApp* app = AfxGetApp();
        if (app) {
            if (!app->PumpMessage()) {
                PostQuitMessage(app->GetQuitCode());
                return FALSE;
            }
        } else if (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return TRUE;
}
