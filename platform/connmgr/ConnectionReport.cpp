// Starts the connection error report through the shell.
#include "platform/connmgr/ConnectionReport.h"

#include <shellapi.h>

#include <string>

// Cuts the running program's path after its last backslash and appends the report program's name,
// so both must share a folder; with SEE_MASK_FLAG_NO_UI a failed start shows no error box, only
// FALSE.
BOOL CeStartConnectionReport(const wchar_t* parameters)
{
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path, length);
    program = program.substr(0, program.find_last_of(L'\\') + 1) + L"msremnet.exe";
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpFile = program.c_str();
    info.lpParameters = parameters;
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info);
}
