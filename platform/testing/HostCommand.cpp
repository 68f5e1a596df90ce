// The command's status and output come back through files: Wine gives no handle of a host process and no
// exit code.
#include "platform/testing/HostCommand.h"

#include "platform/testing/TestDevice.h"

#include <windows.h>

#include <cstdlib>

namespace testing_support {

std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string HostDeviceHome()
{
    char value[1024];
    DWORD n = GetEnvironmentVariableA("DEVICE_HOME", value, sizeof value);
    return n == 0 || n >= sizeof value ? std::string() : std::string(value, n);
}

std::string HostDeviceRoot()
{
    return HostDeviceHome() + "/device";
}

bool StartHostProgram(const std::wstring& commandLine)
{
    std::wstring line = commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // For a host program Wine succeeds without handles: the process handle comes back null and the
    // thread handle as whatever value its own record held, so neither is closed; a close of that value
    // shut one of the test's own handles (a pane's thread, the display's).
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    if (process.hProcess) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return true;
}

int RunHostCommand(const std::string& command, std::string* output)
{
    // Test programs on different devices can have the same process id: the files' name is claimed by
    // creating its lock file, so two commands never share their status and output files.
    static int serial = 0;
    std::string base;
    std::wstring basePath, lockPath;  // the files as Wine names them (drive Z: is the host's root)
    for (int attempt = 0;; ++attempt) {
        if (attempt == 1000) return -1;
        base = "/tmp/fv-host-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()) + "-" +
               std::to_string(++serial);
        basePath = L"Z:" + std::wstring(base.begin(), base.end());
        for (wchar_t& c : basePath)
            if (c == L'/') c = L'\\';
        lockPath = basePath + L".lock";
        HANDLE lock = CreateFileW(lockPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (lock != INVALID_HANDLE_VALUE) {
            CloseHandle(lock);
            break;
        }
    }
    std::string script = "(" + command + ") >" + base + ".out 2>&1; echo $? >" + base + ".rc";
    // The script goes to sh as one argument in double quotes, as Wine's command-line parser takes them.
    std::wstring commandLine = L"Z:\\bin\\sh -c \"";
    size_t backslashes = 0;
    for (char c : script) {
        if (c == '"') commandLine.append(backslashes + 1, L'\\');
        backslashes = c == '\\' ? backslashes + 1 : 0;
        commandLine += (wchar_t)(unsigned char)c;
    }
    commandLine.append(backslashes, L'\\');
    commandLine += L"\"";
    if (!StartHostProgram(commandLine)) {
        DeleteFileW(lockPath.c_str());
        return -1;
    }
    // The status file, written last, tells the end.
    bool exists = false;
    std::string rc;
    for (int i = 0; i < 30000 && (rc = ReadFileBytes(basePath + L".rc", &exists), !exists || rc.empty()); ++i) Sleep(10);
    if (output) *output = ReadFileBytes(basePath + L".out");
    DeleteFileW((basePath + L".rc").c_str());
    DeleteFileW((basePath + L".out").c_str());
    DeleteFileW(lockPath.c_str());
    return exists && !rc.empty() ? atoi(rc.c_str()) : -1;
}

} // namespace testing_support
