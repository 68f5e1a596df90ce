// Starting programs as the device does: the program is named apart from its command line, bare names are
// found in "\Windows", and the command line the program receives does not repeat its name.
#pragma once
#include <windows.h>
#include <string>

// Starts a program. imageName is a device path ("\Windows\peghelp.exe") or a bare name ("peghelp",
// "poutlook.exe"), ".exe" added when it has no extension; commandLine (may be NULL) is passed as it is.
// The unused arguments are the device's (security, inheritance, environment, folder, start-up record).
// FALSE with ERROR_INVALID_PARAMETER for no name, ERROR_FILE_NOT_FOUND when no program of that name exists.
BOOL CeCreateProcess(LPCWSTR imageName, LPCWSTR commandLine, LPSECURITY_ATTRIBUTES processSecurity,
                     LPSECURITY_ATTRIBUTES threadSecurity, BOOL inheritHandles, DWORD creationFlags,
                     LPVOID environment, LPCWSTR currentFolder, LPSTARTUPINFOW startupInfo,
                     LPPROCESS_INFORMATION processInfo);

// The device path of the program a name starts: a path as it is (".exe" added when it has no extension),
// a bare name from "\Windows" and then the root; empty when there is none.
std::wstring CeFindProgram(const std::wstring& name);
