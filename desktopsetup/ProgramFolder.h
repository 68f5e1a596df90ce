// The folder and path of the running program, whatever the current folder is.
#pragma once
#include <string>

// Full path of the running program's file; empty when it cannot be read.
std::wstring ProgramPath();
// The folder that holds a file: without a trailing backslash, but for a drive's root ("C:\\", "\\\\?\\C:\\",
// "\\\\.\\C:\\") or the root ("\\"); empty for a bare name.
std::wstring FolderOf(const std::wstring& path);
// The folder that holds the running program (FolderOf); empty when unknown.
std::wstring ProgramFolder();
// The folder and the name joined with one backslash.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);
