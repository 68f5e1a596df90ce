// End to end: the real Ferrovane.exe reaches its dialogs: Edit > Settings opens the settings sheet, whose empty
// menu bar covers the frame's, and Cancel leaves the profile as it was; a ".enc" file opened from a list pane
// asks for the decryption password.
#include "explorer/app/tests/FerrovaneProgramTest.h"
#include "platform/testing/Printers.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceRegistry.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

const wchar_t* const kProfileKey = FerrovaneProgramTest::kFerrovaneProfile;
const wchar_t* const kDialogClass = L"#32770";
constexpr UINT kSettingsCommand = 32945;
constexpr UINT kViewId = 0xE900;

// Profile values the sheet's pages write.
const wchar_t* const kWatchedValues[] = {L"MainListShowHidden", L"MainTreeShowHidden", L"MainListDPadSupport",
                                         L"MainViewFontSize", L"MainListShowStripes"};

std::vector<DWORD> WatchedValues()
{
    std::vector<DWORD> values;
    for (const wchar_t* name : kWatchedValues) {
        DWORD value = 0xDEAD;
        ReadRegDword(value, kProfileKey, name, HKEY_LOCAL_MACHINE);
        values.push_back(value);
    }
    return values;
}

BOOL CALLBACK FindShownList(HWND window, LPARAM found)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (wcscmp(name, WC_LISTVIEWW) != 0 || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Waits for a window to go away; true when it did.
bool WaitGone(HWND window, DWORD timeoutMs)
{
    for (DWORD waited = 0; IsWindow(window) && waited < timeoutMs; waited += 100) PumpMessagesFor(100);
    return !IsWindow(window);
}

class DialogCommands : public FerrovaneProgramTest {};

} // namespace

TEST_F(DialogCommands, SettingsOpensTheSheetAndCancelKeepsTheProfile)
{
    ASSERT_TRUE(Start());
    const std::vector<DWORD> before = WatchedValues();
    PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kSettingsCommand, 0), 0);
    HWND sheet = WaitForWindow(kDialogClass, L"Settings", 15000);
    ASSERT_NE(nullptr, sheet) << "Edit > Settings opens the settings sheet";
    PumpMessagesFor(500);
    EXPECT_NE(nullptr, FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr)) << "the sheet shows its page tabs";
    // The sheet's own empty menu bar lies over the band, not the frame's File, Edit and View.
    RECT frameBar = {};
    GetWindowRect(FindMenuBar(m_frame), &frameBar);
    HWND sheetBar = FindMenuBar(sheet);
    ASSERT_NE(nullptr, sheetBar) << "the sheet has a menu bar";
    const POINT inBand = {frameBar.left + 8, (frameBar.top + frameBar.bottom) / 2};
    EXPECT_EQ(sheetBar, GetAncestor(WindowFromPoint(inBand), GA_ROOT));
    CaptureWindowToPng(nullptr, ScreenshotPath(L"explorer-settings-from-menu-240x320"));
    PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(WaitGone(sheet, 10000)) << "Cancel closes the sheet";
    EXPECT_EQ(before, WatchedValues()) << "Cancel leaves the profile's values as they were";
    EXPECT_TRUE(IsWindowEnabled(m_frame)) << "the frame takes input again";
}

TEST_F(DialogCommands, OpeningAnEncryptedFileFromTheListAsksForThePassword)
{
    WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
    CreateDirectoryW(L"\\Temp\\wire", nullptr);
    HANDLE file = CreateFileW(L"\\Temp\\wire\\secret.ENC", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, "not really encrypted", 20, &written, nullptr);
    CloseHandle(file);
    RememberFolder(L"\\Temp");

    ASSERT_TRUE(Start());
    HWND view = GetDlgItem(m_frame, kViewId);
    HWND list = nullptr;
    EnumChildWindows(view, FindShownList, reinterpret_cast<LPARAM>(&list));
    ASSERT_NE(nullptr, list) << "a list pane is shown";
    // The folder's rows: ".." and the file.
    const int row = 1;
    ASSERT_TRUE(OpenInList(list, L"\\Temp\\wire", 2));
    // End selects the file's row, Return opens it.
    PostMessageW(list, WM_KEYDOWN, VK_END, 1);
    PostMessageW(list, WM_KEYUP, VK_END, 0xC0000001);
    ASSERT_EQ(row, AwaitValue([list] { return SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED); },
                              LRESULT(row)));
    PostMessageW(list, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(list, WM_KEYUP, VK_RETURN, 0xC0000001);

    HWND password = WaitForWindow(kDialogClass, L"Decrypt File", 15000);
    ASSERT_NE(nullptr, password) << "opening the .enc file asks for its password";
    PumpMessagesFor(800);
    CaptureWindowToPng(nullptr, ScreenshotPath(L"explorer-decrypt-from-list-240x320"));
    PostMessageW(password, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(WaitGone(password, 10000));
    bool exists = true;
    ReadFileBytes(L"\\Temp\\wire\\secret", &exists);
    EXPECT_FALSE(exists) << "a cancelled password makes no plain file";
    EXPECT_EQ("not really encrypted", ReadFileBytes(L"\\Temp\\wire\\secret.ENC")) << "the source is kept";
}
