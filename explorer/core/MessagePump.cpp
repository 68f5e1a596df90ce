// Message pump through the application object, so quitting is noticed and passed on.
#include "explorer/core/MessagePump.h"

#include "platform/classlib/CWinApp.h"

BOOL PumpWaitingMessages(HWND window)
{
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_NOREMOVE)) {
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
