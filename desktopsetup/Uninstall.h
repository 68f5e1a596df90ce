// CUninstall: the uninstall entry of the PC's program list and the start of the publisher's uninstaller.
#pragma once
#include <windows.h>
#include <string>

// Where the entry lives under HKEY_LOCAL_MACHINE.
extern const wchar_t kUninstallKey[];
// The uninstaller's file name, in the installation folder and in the temporary folder.
extern const wchar_t kUninstallerName[];
// The installation folder read when the entry has none.
extern const wchar_t kDefaultInstallDir[];

struct UninstallResult {
    enum Kind { Started, CopyFailed, StartFailed } kind = Started;
    std::wstring source;  // the uninstaller in the installation folder
    std::wstring target;  // its copy in the temporary folder
    DWORD error = 0;      // the system error of the failed step
};

class CUninstall {
public:
    // Writes the entry's nine values for the program at programPath (InstallDir is its folder) under
    // root\kUninstallKey. UninstallString is the quoted program path followed by " -u". Returns
    // ERROR_SUCCESS or the first failure (for instance ERROR_ACCESS_DENIED without elevation).
    LONG RegisterUninstallEntry(HKEY root, const std::wstring& programPath) const;

    // Copies the uninstaller from the entry's InstallDir (or the default folder) over any earlier copy in
    // tempFolder and starts the copy. Nothing is started when the copy fails.
    UninstallResult RunUninstaller(HKEY root, const std::wstring& tempFolder) const;
};

// The temporary folder (GetTempPathW) with its trailing backslash.
std::wstring TempFolder();
