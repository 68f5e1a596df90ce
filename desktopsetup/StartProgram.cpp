// Process start for the hand-offs to the application manager and the uninstaller.
#include "StartProgram.h"

#include <vector>

bool StartCommandLine(const std::wstring& commandLine, DWORD* error)
{
    // CreateProcessW may write into the command line, so it gets its own copy.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        *error = GetLastError();
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    *error = ERROR_SUCCESS;
    return true;
}
