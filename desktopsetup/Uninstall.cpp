// The uninstall entry and the uninstaller hand-off.
#include "Uninstall.h"

#include "ProgramFolder.h"
#include "StartProgram.h"

#include <vector>

const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZtDsPPC";
const wchar_t kUninstallerName[] = L"ZtPCUninst.exe";
const wchar_t kDefaultInstallDir[] = L"c:\\Program Files\\Zantrel\\Daystrip PPC";

namespace {

const wchar_t kContact[] = L"support@zantrel.example";
const wchar_t kHelpLink[] = L"http://www.zantrel.example/support/daystrip";
const wchar_t kProductPage[] = L"http://www.zantrel.example/daystrip";

LONG SetString(HKEY key, const wchar_t* name, const std::wstring& value)
{
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// The entry's InstallDir into *folder, whatever its length; the default folder when the entry holds no such text.
// False with the system's error when the value is there but cannot be read: another folder would hold another
// installation's uninstaller.
bool ReadInstallDir(HKEY root, std::wstring* folder, DWORD* error)
{
    *folder = kDefaultInstallDir;
    HKEY key;
    if (RegOpenKeyExW(root, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return true;
    // One character more than the value may fill: a stored text may lack its terminator.
    std::vector<wchar_t> value(MAX_PATH + 1, L'\0');
    DWORD type = 0;
    LONG status = ERROR_MORE_DATA;
    // A value longer than the buffer is read again at its length (again if it grew in between).
    for (int tries = 0; status == ERROR_MORE_DATA && tries < 4; ++tries) {
        DWORD bytes = static_cast<DWORD>((value.size() - 1) * sizeof(wchar_t));
        status = RegQueryValueExW(key, L"InstallDir", nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes);
        if (status == ERROR_MORE_DATA) value.assign(bytes / sizeof(wchar_t) + 2, L'\0');
    }
    RegCloseKey(key);
    if (status == ERROR_FILE_NOT_FOUND) return true;
    if (status != ERROR_SUCCESS) {
        *error = static_cast<DWORD>(status);
        return false;
    }
    if (type == REG_SZ && value[0] != L'\0') *folder = value.data();
    return true;
}

} // namespace

LONG CUninstall::RegisterUninstallEntry(HKEY root, const std::wstring& programPath) const
{
    HKEY key;
    LONG status = RegCreateKeyExW(root, kUninstallKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return status;
    const struct {
        const wchar_t* name;
        std::wstring value;
    } values[] = {
        {L"InstallDir", FolderOf(programPath)},
        {L"Contact", kContact},
        {L"DisplayIcon", programPath},
        {L"DisplayName", L"Daystrip (Pocket PC) from Zantrel"},
        {L"HelpLink", kHelpLink},
        {L"Publisher", L"Zantrel"},
        {L"UninstallString", L"\"" + programPath + L"\" -u"},
        {L"UrlInfoAbout", kProductPage},
        {L"UrlUpdateInfo", kProductPage},
    };
    for (const auto& v : values) {
        status = SetString(key, v.name, v.value);
        if (status != ERROR_SUCCESS) break;
    }
    RegCloseKey(key);
    return status;
}

UninstallResult CUninstall::RunUninstaller(HKEY root, const std::wstring& tempFolder) const
{
    UninstallResult result;
    std::wstring folder;
    if (!ReadInstallDir(root, &folder, &result.error)) {
        result.kind = UninstallResult::CopyFailed;
        result.source = std::wstring(kUninstallKey) + L"\\InstallDir";
        return result;
    }
    result.source = JoinPath(folder, kUninstallerName);
    result.target = JoinPath(tempFolder, kUninstallerName);
    if (tempFolder.empty()) {
        result.kind = UninstallResult::CopyFailed;
        result.error = ERROR_PATH_NOT_FOUND;
        return result;
    }
    if (!CopyFileW(result.source.c_str(), result.target.c_str(), FALSE)) {
        result.kind = UninstallResult::CopyFailed;
        result.error = GetLastError();
        return result;
    }
    if (!StartCommandLine(L"\"" + result.target + L"\"", &result.error)) result.kind = UninstallResult::StartFailed;
    return result;
}

std::wstring TempFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    DWORD n = GetTempPathW(MAX_PATH + 1, path);
    return n && n <= MAX_PATH ? std::wstring(path, n) : std::wstring();
}
