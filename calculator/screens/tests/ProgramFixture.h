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
// A DWORD of a group of the settings; 0xFFFFFFFF when missing.
DWORD ReadDword(const wchar_t* group, const wchar_t* name);
// The stored language number ("Locale" at the calculator's key).
void WriteLocale(DWORD language);
// Every value under the calculator's key as "key\name=type:data" lines, sorted by the registry's order.
std::wstring RegistryDump();

// Installs the built program with its decoder, unit names library, skins and layouts and an empty
// currency folder in "\Program Files\Abacor\"; the installed program's path.
std::wstring InstallCalculator();
// Design pixels on the test device's screen (96 or 192 dpi).
int Px(int v);
// A screenshot name with the screen size, for runs on devices of other sizes.
std::wstring SizedName(const std::wstring& name);
// Characters typed through the input queue, and a key pressed and released, into the window.
void Type(HWND window, const std::wstring& text);
void HardwareKey(HWND window, WORD key);

} // namespace program_fixture
