// The outside tools the ZIP tests check against (Info-ZIP, Python's zipfile), run as host programs.
#pragma once
#include <windows.h>

#include <string>

namespace zip_test {

// The host's path of a device path.
std::string UnixPath(const std::wstring& path);
// Runs a shell command line on the host with TZ=UTC; its exit code, output and error text in output.
int RunHost(const std::string& command, std::string* output = nullptr);
// A fresh, empty folder under "\Temp\ZipTest" for one test; its device path.
std::wstring FreshFolder(const std::wstring& name);
// Writes a file of the given bytes; its write time set when unixTime is not 0.
void WriteFileBytes(const std::wstring& path, const std::string& bytes, LONGLONG unixTime = 0);
std::string ReadFileBytes(const std::wstring& path);
BOOL Exists(const std::wstring& path);
// Single-quoted for the shell.
std::string Quote(const std::string& text);

}  // namespace zip_test
