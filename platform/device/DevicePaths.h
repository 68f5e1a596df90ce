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

// The path Win32 is handed for a device path ("\Temp\a", "D:\Temp\a", "\\?\D:\Temp\a"): "\\?\D:" and the
// path from the root with "/" taken for "\" and its "." and ".." steps taken. In that form Wine acts on the
// entry of exactly that name: a name ending in a dot or a space keeps it (Wine's DOS rules would drop it and
// name the sibling without it), and a path past 259 characters is neither cut nor refused. The device calls
// that act on an entry by name (open and create, find, attributes, delete, move, new and removed folders, the
// card's room) hand Win32 this form; any other path (another drive, a device name, a relative path) comes
// back unchanged.
std::wstring CeHostPath(const std::wstring& path);

// A device path from the root as the device names it: "/" taken for "\", "." and ".." steps taken, the short
// names of the folders and files that exist made long (other names keep the letters given), no drive letter;
// a path of any length, every name as given (trailing dots and spaces too). Any other path comes back
// unchanged. A command resolves its paths once, at its entry, and hands the resolved paths down.
std::wstring CeResolveDevicePath(const std::wstring& path);
// Test hook: how many times this process's resolver looked at the file system (for a name with a "~").
ULONGLONG CeResolverLooks();
// TRUE when every name of the path fits the device's file system (255 characters at most); else FALSE
// with ERROR_FILENAME_EXCED_RANGE. The calls that make a name ask it (Wine said a longer one was not found).
bool CeNamesFit(const std::wstring& path);
constexpr size_t kCeMaxNameChars = 255;

// The resolved path a new name typed by the user is stored under: the last name without its trailing dots
// and spaces, as the device's file system stores a new name (an entry made by another program keeps its own
// name and is named by it).
std::wstring CeNewNameAsStored(const std::wstring& path);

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

// TRUE when path is folder or lies anywhere below it as the file system finds them: the folder, and each
// folder on the way from path up to the root, is compared by what it is (its volume and file number), not by
// its spelling, so a path through a link to folder, or through a link to a folder above it, lies inside it
// too; so does every path when folder is a link to a host folder that holds the device's root. Parts of path
// still to be made are left out. FALSE when folder is not there.
bool CeIsWithinDeviceFolder(const wchar_t* path, const wchar_t* folder);

// TRUE when both paths name one entry as the file system finds them (its volume and file number, links
// followed); FALSE when either is not there.
bool CeIsSameDeviceEntry(const wchar_t* a, const wchar_t* b);

// GetModuleFileName with the device drive letter removed; returns the length copied, 0 on failure.
DWORD CeGetModuleFileName(HMODULE module, wchar_t* buffer, DWORD size);

// Full device path of the platform's core library ("\Windows\coredll.dll").
std::wstring CeGetCoreLibraryPath();

// Path of a device special folder into buffer (MAX_PATH characters); FALSE for unknown ids.
// The folder is created when create is TRUE.
BOOL CeGetSpecialFolderPath(HWND owner, wchar_t* buffer, int csidl, BOOL create);
