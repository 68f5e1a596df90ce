// The wizard object's texts and the hand-off of the installation files to the application manager.
#include "General.h"

#include "Message.h"
#include "ProgramFolder.h"
#include "StartProgram.h"
#include "resources/SetupIds.h"

#include <vector>

// Loads the wizard's texts when the object is made and later builds the one command line that
// hands the chosen INI files to the application manager. Each file is checked as it is added, and
// the first failure ends the hand-off before anything is started. Failures travel back in a
// HandOffResult, from which the wizard picks its message. Finding the manager's path in the
// registry is a separate step that falls back to a fixed path.
const wchar_t kAppManagerKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe";
const wchar_t kDefaultAppManager[] = L"C:\\Program Files\\Microsoft ActiveSync\\CEAPPMGR.EXE";

namespace {

void LoadInto(HINSTANCE instance, UINT id, wchar_t* buffer, int chars)
{
    // Copies at most chars - 1 characters and ends the text, so a longer string is cut to fit its
    // field.
    lstrcpynW(buffer, LoadSetupString(instance, id, chars).c_str(), chars);
}

bool IsFile(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    // A folder that bears the file's name does not count as the file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

CGeneral::CGeneral(HINSTANCE instance, const std::wstring& folder, const std::wstring& managerPath)
    : m_instance(instance), m_folder(folder), m_managerPath(managerPath)
{
    LoadInto(instance, IDS_WELCOME, m_welcome, 1000);
    LoadInto(instance, IDS_CHOICE, m_choice, 1000);
    LoadInto(instance, IDS_COMPLETE, m_completion, 1000);
    LoadInto(instance, IDS_FINISH, m_finishCaption, 32);
    // The string ids of the products must be consecutive, in the order of m_products.
    for (int i = 0; i < kProducts; ++i) {
        LoadInto(instance, IDS_DESCRIPTION_FIRST + i, m_products[i].description, 1000);
        LoadInto(instance, IDS_NAME_FIRST + i, m_products[i].name, 64);
    }
    LOGFONTW font{};
    font.lfHeight = 20;
    font.lfWeight = FW_BOLD;
    lstrcpyW(font.lfFaceName, L"Arial");
    m_titleFont = CreateFontIndirectW(&font);
}

CGeneral::~CGeneral()
{
    if (m_titleFont) DeleteObject(m_titleFont);
}

bool CGeneral::AppendIniArgument(std::wstring& command, UINT stringId, const wchar_t* fallback,
                                 HandOffResult& result)
{
    std::wstring name = LoadSetupString(m_instance, stringId, MAX_PATH);
    if (name.empty()) name = fallback;
    std::wstring path = JoinPath(m_folder, name);
    if (!IsFile(path)) {
        result.kind = HandOffResult::MissingFile;
        // Only the name is kept, since the message for a missing file gets the folder as a
        // separate argument.
        result.file = name;
        return false;
    }
    command += L" \"" + path + L"\"";
    // The longest line accepted has 1299 characters, which leaves one of the 1300 for the
    // terminator.
    if (command.size() >= kCommandChars) {
        result.kind = HandOffResult::TooLong;
        return false;
    }
    return true;
}

HandOffResult CGeneral::LaunchAppManager()
{
    HandOffResult result;
    if (m_folder.empty()) {
        result.kind = HandOffResult::NoFolder;
        return result;
    }
    // The order here is the order of the arguments. The third entry applies even when no product
    // is chosen, so the product at index 2 comes fourth.
    const struct {
        UINT stringId;
        const wchar_t* fallback;
        BOOL applies;
    } files[] = {
        {IDS_INI_FERROVANE, L"fv.ini", m_install[0]},
        {IDS_INI_ABACOR, L"calc.ini", m_install[1]},
        {IDS_INI_DAYSTRIP, L"cal.ini", TRUE},
        {IDS_INI_CARDWRIGHT, L"kq.ini", m_install[2]},
    };
    std::wstring command = L"\"" + m_managerPath + L"\"";
    for (const auto& file : files) {
        // Returning here leaves commandLine empty; it is filled only once all files that apply
        // have been added.
        if (file.applies && !AppendIniArgument(command, file.stringId, file.fallback, result)) return result;
    }
    result.commandLine = command;
    if (!StartCommandLine(command, &result.error)) result.kind = HandOffResult::StartFailed;
    return result;
}

std::wstring ReadAppManagerPath(HKEY root)
{
    HKEY key;
    if (RegOpenKeyExW(root, kAppManagerKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return kDefaultAppManager;
    // One zeroed character more than the size given to the query, so a value stored without a
    // terminator still ends. A value over 1300 characters makes the query fail and gives the
    // default path.
    std::vector<wchar_t> value(kCommandChars + 1, L'\0');
    DWORD size = static_cast<DWORD>(kCommandChars * sizeof(wchar_t));
    DWORD type = 0;
    LONG status = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return kDefaultAppManager;
    std::wstring path(value.data());
    if (type == REG_EXPAND_SZ) {
        std::vector<wchar_t> expanded(kCommandChars + 1, L'\0');
        DWORD n = ExpandEnvironmentStringsW(path.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
        // The count includes the terminator; one larger than the buffer means the expanded path
        // did not fit.
        if (n == 0 || n > expanded.size()) return kDefaultAppManager;
        path = expanded.data();
    }
    // The path is quoted when the command line is built; a registered value may carry its own quotes.
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') path = path.substr(1, path.size() - 2);
    // A value of just two quotes is empty once they are removed and also gives the default.
    return path.empty() ? kDefaultAppManager : path;
}
