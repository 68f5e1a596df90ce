// Every settings page on the screen the device has (240x320 turned to 320x240 on one device, 480x640 on
// another): nothing outside the page or under the tabs, the pages laid out again on a turn; screenshots.
#include "DialogScript.h"
#include "explorer/dialogs/SettingsSheet.h"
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
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, 1068) && IsWindowVisible(child)) return child;
    return nullptr;
}

std::wstring ScreenName()
{
    return std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
}

// Every control of the shown page lies inside the page and above the tabs.
void CheckAndCapture(HWND sheet, int index)
{
    ShowSheetPage(sheet, index);
    testing_support::PumpMessagesFor(150);
    HWND page = ShownPage(sheet);
    ASSERT_NE(nullptr, page) << kPages[index];
    RECT pageRect, tabs;
    GetWindowRect(page, &pageRect);
    GetWindowRect(FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr), &tabs);
    EXPECT_LE(pageRect.bottom, tabs.top) << kPages[index];
    for (HWND control = GetWindow(page, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        if (!IsWindowVisible(control)) continue;
        RECT r;
        GetWindowRect(control, &r);
        wchar_t cls[32] = {};
        GetClassNameW(control, cls, 32);
        if (wcscmp(cls, L"ComboBox") == 0) continue;  // its height includes the drop-down
        EXPECT_LE(r.right, pageRect.right) << kPages[index] << " control " << GetDlgCtrlID(control);
        EXPECT_LE(r.bottom, pageRect.bottom) << kPages[index] << " control " << GetDlgCtrlID(control);
    }
    RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testing_support::PumpMessagesFor(150);
    testing_support::CaptureWindowToPng(
        nullptr, testing_support::ScreenshotPath(std::wstring(L"settings-") + kPages[index] + L"-" + ScreenName()));
}

LONG Turn(DWORD orientation)
{
    DEVMODEW mode = {};
    mode.dmSize = kCeDevModeSize;
    mode.dmFields = CE_DM_DISPLAYORIENTATION;
    mode.dmDisplayOrientation = orientation;
    return CeChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_RESET, nullptr);
}

TEST(SettingsScreens, EveryPageOnThisScreenAndTurned)
{
    ResetSettings();
    // As the program's frame does: navigation bar, menu bar band, work area between them.
    CeStartDeviceScreen();
    const bool portrait = GetSystemMetrics(SM_CXSCREEN) < GetSystemMetrics(SM_CYSCREEN);
    const bool turn = GetSystemMetrics(SM_CXSCREEN) == 240;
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
            EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, Turn(CE_DMDO_90));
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

} // namespace
