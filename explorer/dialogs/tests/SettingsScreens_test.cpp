// Every settings page on the screen the device has (240x320 turned to 320x240 on one device, 480x640 on
// another): nothing outside the page or under the tabs, the pages laid out again on a turn; screenshots.
#include "DialogScript.h"
#include "SheetScreens.h"
#include "explorer/dialogs/EditProfileDialog.h"
#include "explorer/dialogs/SettingsSheet.h"
#include "explorer/resources/ProfileIds.h"
#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/wince/DeviceDisplay.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>

using namespace dialog_script;

namespace {

const wchar_t* const kPages[] = {L"general", L"debug", L"browser", L"recycle-bin", L"fonts", L"tree",
                                 L"list",    L"style", L"sounds",  L"buttons",     L"advanced", L"shred"};

HWND ShownPage(HWND sheet)
{
    return sheet_screens::ShownPage(sheet, 1068);
}

// Every control of the shown page lies inside the page and above the tabs.
void CheckAndCapture(HWND sheet, int index)
{
    sheet_screens::CheckAndCapturePage(sheet, index, 1068, 150, std::wstring(L"settings-") + kPages[index]);
}

TEST(SettingsScreens, EveryPageOnThisScreenAndTurned)
{
    ResetSettings();
    // As the program's frame does: navigation bar, menu bar band, work area between them.
    CeStartDeviceScreen();
    // A square screen has no other shape to start from.
    const bool portrait = GetSystemMetrics(SM_CXSCREEN) <= GetSystemMetrics(SM_CYSCREEN);
    const bool turn = GetSystemMetrics(SM_CXSCREEN) == 240 && GetSystemMetrics(SM_CYSCREEN) == 320;
    int okTopBefore = 0, okTopAfter = 0;
    Script script;
    script.Add([&]() {
        HWND sheet = FindOwnWindow(L"Settings");
        if (!sheet) return false;
        for (int i = 0; i < 12; ++i) CheckAndCapture(sheet, i);
        RECT ok, cancel;
        GetWindowRect(GetDlgItem(ShownPage(sheet), 1068), &ok);
        GetWindowRect(GetDlgItem(ShownPage(sheet), 1015), &cancel);
        okTopBefore = ok.top;
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(ShownPage(sheet), 1015)));
        EXPECT_LT(cancel.right, ok.left);
        EXPECT_GT(cancel.right, cancel.left);
        if (turn) {
            EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, sheet_screens::Turn(CE_DMDO_90));
            testing_support::PumpMessagesFor(800);
            for (int i = 0; i < 12; ++i) CheckAndCapture(sheet, i);
            GetWindowRect(GetDlgItem(ShownPage(sheet), 1068), &ok);
            okTopAfter = ok.top;
        }
        PostMessageW(ShownPage(sheet), WM_COMMAND, MAKEWPARAM(1015, BN_CLICKED), 0);
        return true;
    });
    DWORD changes = 0;
    RunSettingsSheet(nullptr, changes);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(portrait);
    if (turn) {
        EXPECT_LT(okTopAfter, okTopBefore) << "the landscape table puts the buttons higher";
    }
}

// Twelve tabs do not fit: the strip's scroll arrows are drawn at the tabs' scale, as high as most of a tab, where
// on the square 480 screen they kept their 96-dpi size beside tabs drawn twice as large.
TEST(SettingsScreens, TheTabsScrollArrowsAreAsLargeAsTheTabs)
{
    ResetSettings();
    CeStartDeviceScreen();
    Script script;
    script.Add([&]() {
        HWND sheet = FindOwnWindow(L"Settings");
        if (!sheet || !ShownPage(sheet)) return false;
        HWND tabs = FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr);
        HWND arrows = tabs ? FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr) : nullptr;
        EXPECT_NE(nullptr, arrows) << "the tabs scroll";
        RECT tab = {}, shown = {}, strip = {};
        if (arrows) {
            TabCtrl_GetItemRect(tabs, 0, &tab);
            GetWindowRect(arrows, &shown);
            GetWindowRect(tabs, &strip);
            EXPECT_GE(shown.bottom - shown.top, (tab.bottom - tab.top) * 3 / 4);
            EXPECT_EQ(strip.right, shown.right) << "the arrows end at the strip's right edge";
        }
        PostMessageW(ShownPage(sheet), WM_COMMAND, MAKEWPARAM(1015, BN_CLICKED), 0);
        return true;
    });
    DWORD changes = 0;
    RunSettingsSheet(nullptr, changes);
    EXPECT_TRUE(script.Done());
}

// With the input panel up (here as on the turned screen), the Edit profile dialog's fields stay above the panel
// and no button lies over them.
TEST(SettingsScreens, EditProfileFieldsStayReachableWithThePanelUp)
{
    ResetSettings();
    CeStartDeviceScreen();
    CDlg_EditProfile dialog;
    dialog.SetValues(L"Work", L"office");
    Script script;
    script.OnDialog(L"Edit profile", [](HWND d) {
        SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDC_PROF_DETAILS)), TRUE);
    });
    script.Add([&]() {
        SIPINFO info = {};
        info.cbSize = sizeof(info);
        if (!SipGetInfo(&info) || !(info.fdwFlags & SIPF_ON)) return false;
        HWND d = FindOwnWindow(L"Edit profile");
        if (!d) return false;
        testing_support::PumpMessagesFor(500);
        const std::string screen = testing::PrintToString(sheet_screens::ScreenName());
        for (int field : {IDC_PROF_NAME, IDC_PROF_DETAILS}) {
            RECT f = {};
            GetWindowRect(GetDlgItem(d, field), &f);
            EXPECT_LE(f.bottom, info.rcVisibleDesktop.bottom) << field << " above the panel on " << screen;
            for (int button : {IDC_PROF_OK, IDC_PROF_CANCEL}) {
                RECT b = {}, both = {};
                GetWindowRect(GetDlgItem(d, button), &b);
                EXPECT_FALSE(IntersectRect(&both, &f, &b)) << button << " over " << field << " on " << screen;
            }
        }
        testing_support::CaptureWindowToPng(
            nullptr, testing_support::ScreenshotPath((L"edit-profile-panel-" + sheet_screens::ScreenName()).c_str()));
        PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_PROF_CANCEL, BN_CLICKED), 0);
        return true;
    });
    dialog.DoModal();
    EXPECT_TRUE(script.Done());
    SipShowIM(SIPF_OFF);
}

} // namespace
