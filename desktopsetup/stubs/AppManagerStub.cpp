// CEAppMgr.exe stand-in: the desktop's application manager is not here. It records its command line and
// whether each ".ini" file it was given exists, in CEAppMgr.log beside itself; it installs nothing.
// Exit code 0 when every file exists, 2 when one is missing, 3 without any file.
#include "StubLog.h"

#include <windows.h>
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const wchar_t* log = L"CEAppMgr.log";
    AppendStubLog(log, std::wstring(L"command ") + GetCommandLineW());
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    int files = 0;
    bool missing = false;
    for (int i = 1; arguments && i < count; ++i) {
        DWORD attributes = GetFileAttributesW(arguments[i]);
        bool found = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        AppendStubLog(log, std::wstring(found ? L"found " : L"missing ") + arguments[i]);
        missing = missing || !found;
        ++files;
    }
    LocalFree(arguments);
    return files == 0 ? 3 : missing ? 2 : 0;
}
