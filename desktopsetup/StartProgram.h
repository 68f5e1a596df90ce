// Starts a command line as a new process that nobody waits for.
#pragma once
#include <windows.h>
#include <string>

// The first token of the command line names the program (quote it when it holds spaces).
// False with the system error in *error when the process cannot be made.
bool StartCommandLine(const std::wstring& commandLine, DWORD* error);
