// Programs start through Wine with the device root as their folder and their Windows path in front of
// the command line, which Wine's start-up code takes off again before the program sees it.
#include "platform/wince/DeviceProcess.h"

#include "platform/device/DevicePaths.h"

namespace {

// Finds a program on the D: drive and starts it through CreateProcessW. CeCreateProcess has
// CeFindProgram turn the name into an existing device path, then puts "D:" in front for both the
// image and the quoted first word of the command line. IsFile decides each match, so a directory
// is not taken for a program.
bool IsFile(const std::wstring& devicePath)
{
    DWORD attributes = GetFileAttributesW((L"D:" + devicePath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Only a dot after the last backslash counts as an extension: "\My.App\run" becomes
// "\My.App\run.exe".
std::wstring WithExtension(const std::wstring& path)
{
    size_t slash = path.find_last_of(L'\\');
    size_t dot = path.find_last_of(L'.');
    bool hasExtension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
    return hasExtension ? path : path + L".exe";
}

} // namespace

std::wstring CeFindProgram(const std::wstring& name)
{
    if (name.empty()) return std::wstring();
    std::wstring path = CeToDevicePath(name);
    if (path.find(L'\\') != std::wstring::npos) {
        if (path[0] != L'\\') path = L"\\" + path;
        if (IsFile(path)) return path;
        path = WithExtension(path);
        return IsFile(path) ? path : std::wstring();
    }
    for (const wchar_t* folder : {L"\\Windows\\", L"\\"}) {
        // For "peghelp" the order is "\Windows\peghelp", "\Windows\peghelp.exe", "\peghelp",
        // "\peghelp.exe"; the first file found wins.
        for (const std::wstring& candidate : {folder + path, WithExtension(folder + path)})
            if (IsFile(candidate)) return candidate;
    }
    return std::wstring();
}

BOOL CeCreateProcess(LPCWSTR imageName, LPCWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                     DWORD creationFlags, LPVOID, LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION processInfo)
{
    if (!imageName || !*imageName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::wstring program = CeFindProgram(imageName);
    if (program.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::wstring winePath = L"D:" + program;
    std::wstring line = L"\"" + winePath + L"\"";
    if (commandLine && *commandLine) line += std::wstring(L" ") + commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command line, hence the modifiable buffer.
    // CREATE_SUSPENDED is the one creation flag passed on.
    if (!CreateProcessW(winePath.c_str(), &line[0], nullptr, nullptr, FALSE, creationFlags & CREATE_SUSPENDED,
                        nullptr, L"D:\\", &startup, &process))
        return FALSE;
    // With processInfo the caller owns both handles; otherwise they are closed here, which leaves
    // the program running.
    if (processInfo) {
        *processInfo = process;
    } else {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return TRUE;
}
