// Drives windows from a test: waits for them, sends messages, stylus taps and keys, pumps messages.
#pragma once
#include <windows.h>
#include <string>

namespace testing_support {

// Waits up to timeoutMs for a top-level window of the class (and title, when given), pumping this thread's
// messages meanwhile; null on timeout.
HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs);

// Dispatches this thread's messages for the given time.
void PumpMessagesFor(DWORD milliseconds);

// A stylus tap at client coordinates (button down and up).
void Tap(HWND window, int x, int y);

// A key press and release sent to the window.
void PressKey(HWND window, UINT virtualKey);

// A menu or button command as WM_COMMAND.
LRESULT SendCommand(HWND window, UINT id);

// Path under the build folder's "screenshots" folder for a capture of the given name (".png" appended).
std::wstring ScreenshotPath(const std::wstring& name);

} // namespace testing_support
