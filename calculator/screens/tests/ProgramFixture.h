// Set-up shared by the tests that start the real calculator on the test device.
#pragma once

#include <windows.h>

#include <string>

namespace program_fixture {

// The calculator's registry key under HKEY_CURRENT_USER.
extern const wchar_t kAppKey[];

// Copies a folder with everything in it (existing files are replaced).
void CopyTree(const std::wstring& from, const std::wstring& to);
// Writes a DWORD or a text value into a group of the calculator's settings.
void WriteDword(const wchar_t* group, const wchar_t* name, DWORD value);
void WriteText(const wchar_t* group, const wchar_t* name, const std::wstring& text);

} // namespace program_fixture
