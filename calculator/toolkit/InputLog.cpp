// The calculator's log of refused input.
#include "InputLog.h"

#include <windows.h>

#include <cstdarg>
#include <cwchar>
#include <string>

namespace {

InputLogSink g_sink = nullptr;

void AppendToFile(const wchar_t* record)
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    wchar_t stamp[32];
    // The stamp takes 22 characters, for example "[2000-01-02 03:04:05] ".
    swprintf(stamp, 32, L"[%04u-%02u-%02u %02u:%02u:%02u] ", now.wYear, now.wMonth, now.wDay, now.wHour,
             now.wMinute, now.wSecond);
    const std::wstring line = stamp + std::wstring(record) + L"\r\n";
    // This first call only measures. The length is passed explicitly, so no terminator is counted
    // or written to the file.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(bytes > 0 ? bytes : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), &utf8[0], bytes, nullptr, nullptr);
    // With append access alone, writes go to the end of the file without a seek, and sharing for
    // writing lets another handle append meanwhile.
    HANDLE file = CreateFileW(InputLogPath(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, utf8.data(), DWORD(utf8.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace

const wchar_t* InputLogPath()
{
    // Worked out once (thread-safe): the program's path with ".log" for its extension, empty when unknown.
    static const std::wstring path = [] {
        wchar_t module[MAX_PATH] = {};
        const DWORD n = GetModuleFileNameW(nullptr, module, MAX_PATH);
        // A result of MAX_PATH means the path was cut off, which counts as unknown.
        const std::wstring name(module, n > 0 && n < MAX_PATH ? n : 0);
        const size_t dot = name.rfind(L'.'), slash = name.rfind(L'\\');
        // A dot before the last backslash belongs to a folder: "C:\a.b\calc" gives an empty path,
        // "C:\a.b\calc.exe" gives "C:\a.b\calc.log".
        return dot == std::wstring::npos || (slash != std::wstring::npos && slash > dot) ? std::wstring()
                                                                                       : name.substr(0, dot) + L".log";
    }();
    return path.c_str();
}

void SetInputLogSink(InputLogSink sink) { g_sink = sink; }

void LogInput(const wchar_t* format, ...)
{
    wchar_t record[512];
    va_list args;
    va_start(args, format);
    const int n = _vsnwprintf(record, 511, format, args);
    va_end(args);
    // _vsnwprintf gives a negative number for a text that is too long and adds no terminator then,
    // nor at exactly 511 characters, so it is set here in each case.
    record[n < 0 ? 511 : n] = 0;
    if (g_sink)
        g_sink(record);
    else if (InputLogPath()[0])
        AppendToFile(record);
}
