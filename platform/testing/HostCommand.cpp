// The command's status and output come back through files: Wine signals a host process's handle as soon as
// it starts and gives no exit code.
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

int RunHostCommand(const std::string& command, std::string* output)
{
    static int serial = 0;
    std::string base = "/tmp/fv-host-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()) +
                       "-" + std::to_string(++serial);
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
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::wstring rcPath = L"Z:" + std::wstring(base.begin(), base.end());
    for (wchar_t& c : rcPath)
        if (c == L'/') c = L'\\';
    // The handle of a host process is signalled at once; the status file, written last, tells the end.
    bool exists = false;
    std::string rc;
    for (int i = 0; i < 30000 && (rc = ReadFileBytes(rcPath + L".rc", &exists), !exists || rc.empty()); ++i) Sleep(10);
    if (output) *output = ReadFileBytes(rcPath + L".out");
    DeleteFileW((rcPath + L".rc").c_str());
    DeleteFileW((rcPath + L".out").c_str());
    return exists && !rc.empty() ? atoi(rc.c_str()) : -1;
}

} // namespace testing_support
