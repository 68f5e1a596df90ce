// ZtPCUninst.exe stand-in: the publisher's uninstaller is not here. It records where it runs from and its
// command line in ZtPCUninst.log beside itself; it removes nothing.
#include "StubLog.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const wchar_t* log = L"ZtPCUninst.log";
    AppendStubLog(log, L"module " + std::wstring(path, n < MAX_PATH ? n : 0));
    AppendStubLog(log, std::wstring(L"command ") + GetCommandLineW());
    return 0;
}
