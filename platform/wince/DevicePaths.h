// Device paths: no drive letter, the device's special folders and module names.
#pragma once
#include <windows.h>
#include <string>

// Device special-folder ids (the shell's CSIDL numbers the programs ask for).
enum : int {
    CE_CSIDL_PROGRAMS = 2,
    CE_CSIDL_PERSONAL = 5,
    CE_CSIDL_STARTUP = 7,
    CE_CSIDL_STARTMENU = 11,
    CE_CSIDL_MYMUSIC = 13,
    CE_CSIDL_APPDATA = 26,
    CE_CSIDL_WINDOWS = 36,
    CE_CSIDL_PROGRAM_FILES = 38,
};

// Turns a Wine path on the device drive ("D:\Temp", "D:/Temp", "\\?\D:\Temp") into a device path ("\Temp",
// "/Temp"); other paths unchanged.
std::wstring CeToDevicePath(const std::wstring& path);

// A device path from the root as the device names it: "/" taken for "\", "." and ".." steps taken, the short
// names of the folders and files that exist made long (other names keep the letters given), no drive letter;
// a path of any length. Any other path comes back unchanged.
std::wstring CeResolveDevicePath(const std::wstring& path);

// A device path from the root with every component that exists spelled as the file system has it ("\temp\A"
// for "\Temp\a" gives "\Temp\a"); what does not exist stays as given.
std::wstring CeSpellDevicePath(const std::wstring& path);

// TRUE when two device paths (or two names) are one as the device's file system compares them: the case
// of every letter folded, not only of ASCII ones ("Müll" is "MÜLL"); otherwise as spelled (a trailing
// backslash counts). Neither path is resolved: callers compare resolved paths.
bool CeSameDevicePath(const wchar_t* a, const wchar_t* b);
// Orders paths or names by the same comparison: below 0, 0 or above 0; 0 exactly when CeSameDevicePath is
// TRUE, so a sorted table of names finds a name as the file system would.
int CeCompareDevicePaths(const wchar_t* a, const wchar_t* b);
// TRUE when path is folder or lies anywhere below it, compared as CeSameDevicePath compares, one trailing
// backslash of either ignored.
bool CeIsSameOrInsideDevicePath(const wchar_t* path, const wchar_t* folder);

// GetModuleFileName with the device drive letter removed; returns the length copied, 0 on failure.
DWORD CeGetModuleFileName(HMODULE module, wchar_t* buffer, DWORD size);

// Full device path of the platform's core library ("\Windows\coredll.dll").
std::wstring CeGetCoreLibraryPath();

// Path of a device special folder into buffer (MAX_PATH characters); FALSE for unknown ids.
// The folder is created when create is TRUE.
BOOL CeGetSpecialFolderPath(HWND owner, wchar_t* buffer, int csidl, BOOL create);
