// devshot: waits for a program's main window on the device screen, saves the screen as a PNG and closes
// the program the orderly way.
//   devshot <window class> <png path> [close command id]
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// The program has painted its start-up screen (the bars included, and what its start-up timers open, such as
// the first start's questions) once it waits for input and the screen stays the same for a second; a screen
// that keeps changing is taken after 20 seconds.
void WaitUntilTheScreenIsComplete(HANDLE process)
{
    if (process) WaitForInputIdle(process, 20000);
    constexpr DWORD kStep = 250, kSteady = 1000, kMost = 20000;
    std::vector<unsigned char> last, now;
    int width = 0, height = 0;
    DWORD steady = 0;
    for (DWORD waited = 0; waited < kMost && steady < kSteady; waited += kStep) {
        Sleep(kStep);
        if (!testing_support::CaptureWindowPixels(nullptr, width, height, now)) continue;
        steady = now == last ? steady + kStep : 0;
        last.swap(now);
    }
}

} // namespace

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
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId);
    WaitUntilTheScreenIsComplete(process);
    bool saved = testing_support::CaptureWindowToPng(nullptr, argv[2]);
    if (!saved) fwprintf(stderr, L"devshot: could not write %s\n", argv[2]);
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
