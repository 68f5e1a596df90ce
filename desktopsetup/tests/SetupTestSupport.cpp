// Files and folders of the setup tests.
#include "SetupTestSupport.h"

#include <filesystem>

namespace setup_test {

// Gives the tests file, registry and folder helpers that report trouble through their return value
// or not at all, leaving it to the test's own checks to show it. A started process is observed
// through its log: WaitForLog polls the file with ReadTextFile until it holds still. ScratchFolder
// builds on DeleteTree and MakeFolders to give a test its folder.
const wchar_t kInstallFolder[] = L"C:\\Program Files\\Zantrel\\Daystrip PPC";
const wchar_t kRegisteredManager[] = L"C:\\Program Files\\Device Sync\\CEAppMgr.exe";

std::string Utf8(const std::wstring& text)
{
    // The first call only measures. The length passed leaves out the terminator, so the result has
    // none; an empty text measures 0 and gives an empty string.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], n, nullptr, nullptr);
    return bytes;
}

bool WriteTextFile(const std::wstring& path, const std::string& text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
              written == text.size();
    CloseHandle(file);
    return ok;
}

std::string ReadTextFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);
    return text;
}

bool FileExists(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void MakeFolders(const std::wstring& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
}

void DeleteTree(const std::wstring& folder)
{
    // The overload with an error code does not throw when a file is still in use, which matters
    // because ~ScratchFolder calls this.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string WaitForLog(const std::wstring& path, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        std::string text = ReadTextFile(path);
        // A text without a final line break is a line still being written.
        if (!text.empty() && text.back() == '\n') {
            // The writer may still add lines: the log is done once it stops changing.
            Sleep(300);
            if (ReadTextFile(path) == text) return text;
            continue;
        }
        // The unsigned difference stays right when the tick count wraps to 0.
        if (GetTickCount() - start >= timeoutMs) return std::string();
        Sleep(50);
    }
}

std::wstring ReadRegString(HKEY root, const wchar_t* key, const wchar_t* name, DWORD* type, DWORD* bytes)
{
    HKEY opened;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return L"<no key>";
    wchar_t value[1024] = {};
    // Holds back one zeroed character, so that a value stored without its terminator still ends. A
    // value of more than 2046 bytes is reported as missing.
    DWORD size = sizeof value - sizeof(wchar_t);
    DWORD kind = 0;
    LONG status = RegQueryValueExW(opened, name, nullptr, &kind, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(opened);
    if (type) *type = kind;
    if (bytes) *bytes = size;
    return status == ERROR_SUCCESS ? value : L"<missing>";
}

DWORD CountValues(HKEY root, const wchar_t* key)
{
    HKEY opened;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return 0;
    DWORD count = 0;
    RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(opened);
    return count;
}

ScratchFolder::ScratchFolder(const std::wstring& name) : m_path(L"C:\\setup tests\\" + name)
{
    // Clears what an interrupted run left behind. Two live objects of the same name would share
    // one folder and delete each other's files.
    DeleteTree(m_path);
    MakeFolders(m_path);
}

ScratchFolder::~ScratchFolder()
{
    DeleteTree(m_path);
}

} // namespace setup_test
