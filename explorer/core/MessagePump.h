// Dispatches waiting messages during long operations on the user-interface thread.
#pragma once
#include <windows.h>

// Pumps while a message waits for the window (any window of the thread when null). FALSE when the
// application is quitting (the quit message is posted again), TRUE when no message is left or a close of the
// program waits (AfxCloseWaiting), which is left for the loop outside.
BOOL PumpWaitingMessages(HWND window = nullptr);
// Pumps what waits for the thread now but the user's input: sent and posted messages and paints, up to the
// first key message; messages posted meanwhile wait. Keys typed meanwhile stay queued for the window that has
// the focus when they are taken.
BOOL PumpWaitingMessagesButInput();
