// Set-up shared by the tests that start the real calculator on the test device.
#include "ProgramFixture.h"

namespace program_fixture {

const wchar_t kAppKey[] = L"SOFTWARE\\Zantrel\\Abacor";

void CopyTree(const std::wstring& from, const std::wstring& to)
{
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CopyTree(from + L"\\" + name, to + L"\\" + name);
        else
            CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void WriteDword(const wchar_t* group, const wchar_t* name, DWORD value)
{
    HKEY key;
    RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kAppKey) + L"\\" + group).c_str(), 0, nullptr, 0, KEY_WRITE,
                    nullptr, &key, nullptr);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

void WriteText(const wchar_t* group, const wchar_t* name, const std::wstring& text)
{
    HKEY key;
    RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kAppKey) + L"\\" + group).c_str(), 0, nullptr, 0, KEY_WRITE,
                    nullptr, &key, nullptr);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   DWORD((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

} // namespace program_fixture
