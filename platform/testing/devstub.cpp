// Stand-in for the device programs the suite starts that do not exist here (help viewer, calendar,
// connection error report, document viewer). Installed in "\Windows" under each of their names, it adds
// one line "<its file name><TAB><its command line>" to "\Temp\started-programs.log" and ends.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int)
{
    wchar_t module[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring name(module, length);
    name = name.substr(name.find_last_of(L'\\') + 1);
    std::wstring line = name + L"\t" + (commandLine ? commandLine : L"") + L"\r\n";
    int bytes = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), (int)line.size(), nullptr, 0, nullptr, nullptr);
    std::string text(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), (int)line.size(), &text[0], bytes, nullptr, nullptr);
    CreateDirectoryW(L"D:\\Temp", nullptr);
    HANDLE log = INVALID_HANDLE_VALUE;
    // Programs started together take turns at the file.
    for (int attempt = 0; attempt < 50 && log == INVALID_HANDLE_VALUE; ++attempt) {
        log = CreateFileW(L"D:\\Temp\\started-programs.log", FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (log == INVALID_HANDLE_VALUE) Sleep(20);
    }
    if (log == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    BOOL ok = WriteFile(log, text.data(), (DWORD)text.size(), &written, nullptr);
    CloseHandle(log);
    return ok ? 0 : 1;
}
