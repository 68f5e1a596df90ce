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

std::wstring HostPathInWine(const std::string& path)
{
    std::wstring result = L"Z:" + std::wstring(path.begin(), path.end());
    for (wchar_t& c : result)
        if (c == L'/') c = L'\\';
    return result;
}

std::string ClaimHostFile(const std::string& stem, const std::string& suffix)
{
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string path = stem + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(GetTickCount64()) + "-" + std::to_string(++serial) + suffix;
        HANDLE claim = CreateFileW(HostPathInWine(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (claim != INVALID_HANDLE_VALUE) {
            CloseHandle(claim);
            return path;
        }
    }
    return std::string();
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
    // The status file is claimed empty; the script's status fills it last.
    const std::string rcFile = ClaimHostFile("/tmp/fv-host", ".rc");
    if (rcFile.empty()) return -1;
    const std::string base = rcFile.substr(0, rcFile.size() - 3);
    const std::wstring basePath = HostPathInWine(base);
    std::string script = "(" + command + ") >" + base + ".out 2>&1; echo $? >" + base + ".rc";
    // The script goes to sh as one argument in double quotes, as Wine's command-line parser takes them; Wine
    // hands it on in the locale's UTF-8, so names outside ASCII reach the host as spelled.
    std::wstring wide(script.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, script.data(), (int)script.size(), &wide[0], (int)wide.size()));
    std::wstring commandLine = L"Z:\\bin\\sh -c \"";
    size_t backslashes = 0;
    for (wchar_t c : wide) {
        if (c == L'"') commandLine.append(backslashes + 1, L'\\');
        backslashes = c == L'\\' ? backslashes + 1 : 0;
        commandLine += c;
    }
    commandLine.append(backslashes, L'\\');
    commandLine += L"\"";
    if (!StartHostProgram(commandLine)) {
        DeleteFileW((basePath + L".rc").c_str());
        return -1;
    }
    // The status file, written last, tells the end.
    bool exists = false;
    std::string rc;
    for (int i = 0; i < 30000 && (rc = ReadFileBytes(basePath + L".rc", &exists), !exists || rc.empty()); ++i) Sleep(10);
    if (output) *output = ReadFileBytes(basePath + L".out");
    DeleteFileW((basePath + L".rc").c_str());
    DeleteFileW((basePath + L".out").c_str());
    return exists && !rc.empty() ? atoi(rc.c_str()) : -1;
}

} // namespace testing_support
