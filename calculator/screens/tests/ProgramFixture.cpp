// Set-up shared by the tests that start the real calculator on the test device.
#include "ProgramFixture.h"

#include "platform/testing/GuiDriver.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/ScreenMetrics.h"

namespace program_fixture {

// Each settings group is a subkey of this key. The fixture deletes the key with everything below
// it before and after a test, so settings stored here on the device are lost.
const wchar_t kAppKey[] = L"SOFTWARE\\Zantrel\\Abacor";

// Makes the target folder, then walks the source and calls itself for each subfolder. Only the
// last level of the target path is created, so its parent has to exist; a target folder that is
// already there is simply filled. A source that cannot be searched leaves the target folder
// without new files.
void CopyTree(const std::wstring& from, const std::wstring& to)
{
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        // Following "." would copy the folder into itself without end, and ".." would climb out of
        // it.
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CopyTree(from + L"\\" + name, to + L"\\" + name);
        else
            CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void WriteDword(const wchar_t* group, const wchar_t* name, DWORD value)
{
    HKEY key;
    // Opens the group's key or creates it together with missing parents, so a value can be written
    // right after the whole tree was deleted.
    RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kAppKey) + L"\\" + group).c_str(), 0, nullptr, 0, KEY_WRITE,
                    nullptr, &key, nullptr);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

void WriteText(const wchar_t* group, const wchar_t* name, const std::wstring& text)
{
    HKEY key;
    RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kAppKey) + L"\\" + group).c_str(), 0, nullptr, 0, KEY_WRITE,
                    nullptr, &key, nullptr);
    // The registry counts bytes and wants the terminator included: "ab" is stored as 3 characters,
    // 6 bytes.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   DWORD((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

DWORD ReadDword(const wchar_t* group, const wchar_t* name)
{
    // Set beforehand so that a missing value comes back as 0xFFFFFFFF; a stored 0xFFFFFFFF cannot
    // be told apart from it.
    DWORD value = 0xFFFFFFFF, size = sizeof(value);
    RegGetValueW(HKEY_CURRENT_USER, (std::wstring(kAppKey) + L"\\" + group).c_str(), name, RRF_RT_REG_DWORD, nullptr,
                 &value, &size);
    return value;
}

void WriteLocale(DWORD language)
{
    // This value lies directly at the calculator's key and not in a group, so WriteDword, which
    // always adds a group, does not serve here.
    RegSetKeyValueW(HKEY_CURRENT_USER, kAppKey, L"Locale", REG_DWORD, &language, sizeof(language));
}

namespace {

// Appends the key's own values first and then goes down into each subkey, so the lines of a group
// stand together. A key that cannot be opened adds nothing, which makes RegistryDump return an
// empty text when the calculator has no settings.
void DumpKey(HKEY parent, const std::wstring& path, std::wstring& out)
{
    HKEY key;
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        BYTE data[2048];
        // Both sizes go in as the room available and come back as the length used, so they are set
        // anew for each value; otherwise a short name would leave too little room for the next
        // one.
        DWORD nameSize = 256, dataSize = sizeof(data), type = 0;
        if (RegEnumValueW(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
        out += path + L"\\" + name + L"=" + std::to_wstring(type) + L":";
        // Two hex digits per byte in stored order. The DWORD 3 that SetUp writes for Scrolling has
        // type 4 and its low byte first, so its line ends in "Scrolling=4:03000000".
        for (DWORD b = 0; b < dataSize; ++b) out += L"0123456789ABCDEF"[data[b] >> 4], out += L"0123456789ABCDEF"[data[b] & 15];
        out += L"\n";
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameSize = 256;
        if (RegEnumKeyExW(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // The subkey is opened again from the parent by its full path, because that path is also
        // what each line starts with.
        DumpKey(parent, path + L"\\" + name, out);
    }
    RegCloseKey(key);
}

} // namespace

std::wstring RegistryDump()
{
    std::wstring out;
    DumpKey(HKEY_CURRENT_USER, kAppKey, out);
    return out;
}

std::wstring InstallCalculator()
{
    const std::wstring folder = L"\\Program Files\\Abacor\\";
    const std::wstring built = testing_support::BuildFolder() + L"\\calculator\\screens";
    // Comes before the copies: CopyFileW makes no folders and CopyTree only the last level, so
    // both need the program's folder in place.
    const std::wstring exe = testing_support::InstallProgram(built + L"\\Abacor.exe", L"Abacor");
    for (const wchar_t* file : {L"imgdecmp.dll", L"Vorsket.dll"})
        CopyFileW((built + L"\\" + file).c_str(), (folder + file).c_str(), FALSE);
    CopyTree(built + L"\\Skins", folder + L"Skins");
    CopyTree(built + L"\\Layouts", folder + L"Layouts");
    CreateDirectoryW((folder + L"Currency").c_str(), nullptr);
    return exe;
}

int Px(int v)
{
    return CeScaleDesign(v);
}

std::wstring SizedName(const std::wstring& name)
{
    // For example "Main" becomes "Main-240x320" on a screen 240 wide and 320 high.
    return name + L"-" + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
           std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
}

void Type(HWND window, const std::wstring& text)
{
    SetForegroundWindow(window);
    for (wchar_t c : text) {
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        // With KEYEVENTF_UNICODE the scan code field carries the character itself and the virtual
        // key stays 0, so the text does not depend on the keyboard layout.
        in[0].ki.wScan = in[1].ki.wScan = c;
        in[0].ki.dwFlags = KEYEVENTF_UNICODE;
        in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof(INPUT));
        // Messages are handled after each character, before the next is sent. Five characters pump
        // for 5 * 60 + 300 = 600 ms in all.
        testing_support::PumpMessagesFor(60);
    }
    testing_support::PumpMessagesFor(300);
}

void HardwareKey(HWND window, WORD key)
{
    SetForegroundWindow(window);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    // Sends a virtual key where Type sends characters, for keys that have no character of their
    // own.
    in[0].ki.wVk = in[1].ki.wVk = key;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    testing_support::PumpMessagesFor(300);
}

void WriteMenu(const std::vector<DWORD>& items)
{
    // {6, 1} is written as NumberOfWindows 2, MenuItem0 6 and MenuItem1 1. Items of a longer menu
    // written earlier stay in the registry beyond the new count.
    WriteDword(L"Menu", L"NumberOfWindows", DWORD(items.size()));
    for (size_t i = 0; i < items.size(); ++i) WriteDword(L"Menu", (L"MenuItem" + std::to_wstring(i)).c_str(), items[i]);
}

void ProgramTest::SetUp()
{
    // Has to come before the two settings below, which it would otherwise delete again.
    RegDeleteTreeW(HKEY_CURRENT_USER, kAppKey);
    exe_ = InstallCalculator();
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // without an installed program; TearDown still runs.
    ASSERT_FALSE(exe_.empty());
    WriteDword(L"General", L"Scrolling", 3);
    WriteDword(L"Currency", L"AutoDownload", 0);
}

void ProgramTest::TearDown()
{
    // The handle is null when the test never launched the program or has already called Exit. The
    // program is ended before the key is deleted, so that nothing it stores while closing outlives
    // the test.
    if (process_.hProcess) Exit();
    RegDeleteTreeW(HKEY_CURRENT_USER, kAppKey);
}

HWND ProgramTest::Launch()
{
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this method has
    // to return a window.
    EXPECT_TRUE(testing_support::StartProgram(exe_, L"", &process_));
    dialog_ = testing_support::WaitForWindow(L"AbacorMain", nullptr, testing_support::kPatientMs);
    // The start-up ends with the windows it posts itself made and painted, when the program first waits for input.
    if (dialog_) {
        EXPECT_EQ(0u, WaitForInputIdle(process_.hProcess, testing_support::kPatientMs));
    }
    return dialog_;
}

long ProgramTest::Exit()
{
    // Needs dialog_ and the process handle still set, so both are cleared only at the end.
    PostExit();
    const long code = testing_support::WaitForExit(process_, 20000);
    // -1 is taken as "not ended in time"; the program is then terminated and -1 is still what the
    // caller gets.
    if (code == -1) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    // Clearing the handles keeps TearDown from ending the program a second time and lets a test
    // call Launch again.
    process_ = PROCESS_INFORMATION();
    dialog_ = nullptr;
    return code;
}

} // namespace program_fixture
