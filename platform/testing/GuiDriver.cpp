// Window driving for tests; all waits pump messages so windows of this thread stay alive.
#include "platform/testing/GuiDriver.h"

#include "platform/testing/TestDevice.h"

namespace testing_support {

void PumpMessagesFor(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    } while (GetTickCount() - start < milliseconds);
}

HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        HWND found = FindWindowW(className, title);
        if (found) return found;
        if (GetTickCount() - start >= timeoutMs) return nullptr;
        PumpMessagesFor(20);
    }
}

void Tap(HWND window, int x, int y)
{
    LPARAM at = MAKELPARAM(x, y);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
}

void PressKey(HWND window, UINT virtualKey)
{
    SendMessageW(window, WM_KEYDOWN, virtualKey, 1);
    SendMessageW(window, WM_KEYUP, virtualKey, 0xC0000001);
}

LRESULT SendCommand(HWND window, UINT id)
{
    return SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

std::wstring ScreenshotPath(const std::wstring& name)
{
    std::wstring folder = BuildFolder() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\" + name + L".png";
}

} // namespace testing_support
