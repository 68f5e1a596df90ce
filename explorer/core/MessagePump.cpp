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
        // A close of the program is left for the loop outside. Taken here, it would be put back at once (the main
        // window closes once every handler returned), ahead of the paint that ends this pump, and taken again.
        if (AfxCloseWaiting()) return TRUE;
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

BOOL PumpWaitingMessagesButInput()
{
    // What waits now: a marker posted behind it ends the pump, so a steady stream of posted messages (another
    // program's changes, one message each) cannot hold the caller until the stream ends.
    constexpr UINT kServedUpToHere = WM_APP + 0x3F1;
    PostThreadMessageW(GetCurrentThreadId(), kServedUpToHere, 0, 0);
    // The handlers of those messages serve no input either.
    CHoldWaitingInput hold;
    const UINT waiting = PM_NOYIELD | PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE | PM_QS_PAINT;
    MSG msg;
    BOOL quitting = FALSE;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | waiting)) {
        // A key posted to a window (a translation's letters, the input panel's) keeps its place before the rest.
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) break;
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | waiting);
        if (msg.message == kServedUpToHere && !msg.hwnd) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD | PM_QS_PAINT)) DispatchMessageW(&msg);
            return TRUE;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage((int)msg.wParam);
            quitting = TRUE;
            break;
        }
        DispatchMessageW(&msg);
    }
    // Left early: the marker goes too.
    while (PeekMessageW(&msg, (HWND)-1, kServedUpToHere, kServedUpToHere, PM_REMOVE)) {
    }
    return !quitting;
}
