// The folder and path of the running program, whatever the current folder is.
#pragma once
#include <string>

// Full path of the running program's file; empty when it cannot be read.
std::wstring ProgramPath();
// The folder that holds the running program, without a trailing backslash; empty when unknown.
std::wstring ProgramFolder();
// The folder and the name joined with one backslash.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);
