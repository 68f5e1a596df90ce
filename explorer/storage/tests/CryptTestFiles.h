// The files of a crypt test's own folder on the test device: written whole, listed, emptied.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace crypt_test_files {

inline void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(bytes.size(), written);
}

// The names of the folder's files, to see that no temporary output is left behind.
inline std::vector<std::wstring> FolderFiles(const wchar_t* folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((std::wstring(folder) + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

// Creates the folder (one inside \Temp) when missing and deletes every file in it, read-only ones too.
inline void EmptyFolder(const wchar_t* folder)
{
    CreateDirectoryW(L"\\Temp", nullptr);
    CreateDirectoryW(folder, nullptr);
    for (const std::wstring& name : FolderFiles(folder)) {
        std::wstring path = std::wstring(folder) + L"\\" + name;
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
    }
}

} // namespace crypt_test_files
