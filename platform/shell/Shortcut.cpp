// Shortcut files in the device's text form, stored in the ANSI code page.
#include "platform/shell/Shortcut.h"

#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceIo.h"

#include <cwchar>
#include <string>

// Turns a target path into a small length-prefixed file and back again. Creation builds the text
// in wide characters, converts it, and deletes the file if the write falls short. Reading checks
// the prefix and converts what follows the first '#'. The two functions share only the file
// format.
BOOL CeSHCreateShortcut(const wchar_t* shortcutPath, const wchar_t* target)
{
    if (!shortcutPath || !target) return FALSE;
    // The length counts wide characters before conversion, not bytes: target "\a.exe" gives
    // "6#\a.exe".
    std::wstring text = std::to_wstring(wcslen(target)) + L"#" + target;
    int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string data(bytes, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), (int)text.size(), &data[0], bytes, nullptr, nullptr);
    // Through the device's file calls: a full storage card refuses it, and no partial shortcut stays.
    HANDLE file = CeCreateFile(shortcutPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD written = 0;
    BOOL ok = CeWriteFile(file, data.data(), (DWORD)data.size(), &written, nullptr) && written == data.size();
    // Saved now because closing and deleting the file may overwrite the last error.
    DWORD error = GetLastError();
    CeCloseHandle(file);
    if (ok) return TRUE;
    CeDeleteFile(shortcutPath);
    SetLastError(error);
    return FALSE;
}

BOOL CeSHGetShortcutTarget(const wchar_t* shortcutPath, wchar_t* buffer, int maxChars)
{
    if (!shortcutPath || !buffer || maxChars <= 0) return FALSE;
    HANDLE file = CreateFileW(shortcutPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    char data[1024];
    DWORD got = 0;
    BOOL read = ReadFile(file, data, sizeof data - 1, &got, nullptr);
    CloseHandle(file);
    if (!read) return FALSE;
    data[got] = '\0';
    char* hash = strchr(data, '#');
    if (!hash || hash == data) return FALSE;
    // Only the form of the prefix is checked; its value is not compared with the target's length.
    for (char* p = data; p < hash; ++p)
        if (*p < '0' || *p > '9') return FALSE;
    std::string target(hash + 1);
    while (!target.empty() && (target.back() == '\r' || target.back() == '\n')) target.pop_back();
    int n = MultiByteToWideChar(CP_ACP, 0, target.c_str(), (int)target.size(), buffer, maxChars - 1);
    // An empty target also converts to zero characters, so "0#" succeeds with an empty string.
    if (n == 0 && !target.empty()) return FALSE;
    buffer[n] = L'\0';
    return TRUE;
}
