// Log lines of the stand-in programs.
#include "StubLog.h"

#include <windows.h>

// Converts a line to UTF-8, ends it with CR LF and appends it to a log beside the running program,
// so that repeated calls build up a record in call order.
bool AppendStubLog(const wchar_t* logName, const std::wstring& line)
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return false;
    std::wstring log(path, n);
    log = log.substr(0, log.find_last_of(L'\\') + 1) + logName;
    std::wstring text = line + L"\r\n";
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                   nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    // Append access without general write access puts the bytes behind the existing lines.
    // FILE_SHARE_READ lets a reader open the log meanwhile.
    HANDLE file = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok;
}
