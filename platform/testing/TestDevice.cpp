// Test device helpers; paths come from the environment the test runner sets.
#include "platform/testing/TestDevice.h"

#include "platform/device/DeviceConfig.h"

namespace testing_support {
namespace {

std::wstring EnvironmentPath(const wchar_t* name)
{
    wchar_t value[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::wstring();
    return device::UnixToWinePath(value);
}

} // namespace

std::wstring DeviceDataFolder()
{
    return EnvironmentPath(L"DEVICE_HOME");
}

std::wstring BuildFolder()
{
    return EnvironmentPath(L"FV_BUILD_DIR");
}

std::wstring InstallProgram(const std::wstring& builtExe, const std::wstring& name)
{
    std::wstring folder = L"\\Program Files\\" + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring target = folder + L"\\" + name + L".exe";
    if (!CopyFileW(builtExe.c_str(), target.c_str(), FALSE)) return std::wstring();
    return target;
}

bool StartProgram(const std::wstring& exe, const std::wstring& arguments, PROCESS_INFORMATION* process)
{
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    return CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, L"D:\\", &startup,
                          process) != FALSE;
}

long WaitForExit(const PROCESS_INFORMATION& process, DWORD timeoutMs)
{
    if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return (long)code;
}

std::string ReadFileBytes(const std::wstring& path, bool* exists)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (exists) *exists = h != INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes;
    char buf[8192];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
    CloseHandle(h);
    return bytes;
}

} // namespace testing_support
