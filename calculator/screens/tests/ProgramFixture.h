// Set-up shared by the tests that start the real calculator on the test device.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace program_fixture {

// The calculator's registry key under HKEY_CURRENT_USER.
extern const wchar_t kAppKey[];
// The main dialog's message for a pick in its menu (wParam: the position).
constexpr UINT kMenuPick = WM_USER + 3;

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
// Design pixels on the test device's screen (twice over on the 192-dpi screens and the square 480 one).
int Px(int v);
// A screenshot name with the screen size, for runs on devices of other sizes.
std::wstring SizedName(const std::wstring& name);
// Characters typed through the input queue, and a key pressed and released, into the window.
void Type(HWND window, const std::wstring& text);
void HardwareKey(HWND window, WORD key);
// The menu's screens in their order (NumberOfWindows and MenuItem0, 1, ...).
void WriteMenu(const std::vector<DWORD>& items);

// A test that installs the calculator on clean settings (no scroll animation, no currency download), starts it
// and ends it; a program still running at the end is ended and the settings are removed.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the installed program; its main dialog, nullptr when none showed within 30 s.
    HWND Launch();
    // Ends the program (PostExit), terminating it when it has not ended within 20 s; its exit code.
    long Exit();
    // How the test asks the program to end; closing the main dialog by default.
    virtual void PostExit() { PostMessageW(dialog_, WM_CLOSE, 0, 0); }

    std::wstring exe_;
    PROCESS_INFORMATION process_ = {};
    HWND dialog_ = nullptr;
};

} // namespace program_fixture
