// devshot: waits for a program's main window on the device screen, saves the screen as a PNG and closes
// the program the orderly way.
//   devshot <window class> <png path> [close command id]
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        fwprintf(stderr, L"usage: devshot <window class> <png path> [close command id]\n");
        return 2;
    }
    HWND window = testing_support::WaitForWindow(argv[1], nullptr, 60000);
    if (!window) {
        fwprintf(stderr, L"devshot: no window of class %s appeared\n", argv[1]);
        return 1;
    }
    Sleep(1500);  // let the first paint and the start-up timers run
    bool saved = testing_support::CaptureWindowToPng(nullptr, argv[2]);
    if (!saved) fwprintf(stderr, L"devshot: could not write %s\n", argv[2]);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (argc > 3)
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(_wtoi(argv[3]), 0), 0);
    else
        PostMessageW(window, WM_CLOSE, 0, 0);
    if (process) {
        WaitForSingleObject(process, 30000);
        CloseHandle(process);
    }
    return saved ? 0 : 1;
}
