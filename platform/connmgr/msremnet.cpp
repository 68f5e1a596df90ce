// Stand-in of the device's desktop link program as the connection error report starts it: it adds its
// command line to "msremnet.log" in the temporary folder and ends.
#include <windows.h>

#include <cwchar>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int)
{
    wchar_t path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, path);
    wcscat(path, L"msremnet.log");
    HANDLE log = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        return 1;
    char line[512];
    int n = WideCharToMultiByte(CP_UTF8, 0, commandLine, -1, line, sizeof line - 2, nullptr, nullptr);
    if (n > 0) {
        line[n - 1] = '\n';
        DWORD written = 0;
        WriteFile(log, line, DWORD(n), &written, nullptr);
    }
    CloseHandle(log);
    return 0;
}
