// Helpers of the setup program's tests on the test desktop PC: its folders, files and the stand-ins' logs.
#pragma once
#include <windows.h>
#include <string>

namespace setup_test {

// Where the test desktop holds the setup program, its uninstaller and the installation files.
extern const wchar_t kInstallFolder[];
// The application manager stand-in registered under App Paths on the test desktop.
extern const wchar_t kRegisteredManager[];

// Writes text (UTF-8) to a file, replacing it; false on failure.
bool WriteTextFile(const std::wstring& path, const std::string& text);
// The file's bytes; empty when it cannot be read.
std::string ReadTextFile(const std::wstring& path);
bool FileExists(const std::wstring& path);
// Creates the folder and the folders above it.
void MakeFolders(const std::wstring& folder);
// Deletes the folder with everything in it.
void DeleteTree(const std::wstring& folder);
// Waits up to timeoutMs for the file to hold whole lines that stop changing; returns its text, empty on timeout.
std::string WaitForLog(const std::wstring& path, DWORD timeoutMs);
// A string value of root\key; "<no key>" or "<missing>" when there is none. type and bytes, when given,
// receive its registry type and its stored size.
std::wstring ReadRegString(HKEY root, const wchar_t* key, const wchar_t* name, DWORD* type = nullptr,
                           DWORD* bytes = nullptr);
// How many values root\key holds; 0 when it cannot be opened.
DWORD CountValues(HKEY root, const wchar_t* key);
// UTF-8 of a wide text.
std::string Utf8(const std::wstring& text);

// A fresh empty folder for one test under "C:\setup tests", deleted at the end of its scope.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::wstring& name);
    ~ScratchFolder();
    const std::wstring& Path() const { return m_path; }
    // The path of a file or folder inside.
    std::wstring operator/(const std::wstring& name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path;
};

} // namespace setup_test
