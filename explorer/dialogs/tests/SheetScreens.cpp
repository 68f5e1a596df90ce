// The sheets' checks on the device's own screen.
#include "explorer/dialogs/tests/SheetScreens.h"

#include "explorer/dialogs/tests/DialogScript.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/wince/DeviceDisplay.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace sheet_screens {

HWND ShownPage(HWND sheet, int okId)
{
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, okId) && IsWindowVisible(child)) return child;
    return nullptr;
}

std::wstring ScreenName()
{
    return std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
}

LONG Turn(DWORD orientation)
{
    DEVMODEW mode = {};
    mode.dmSize = kCeDevModeSize;
    mode.dmFields = CE_DM_DISPLAYORIENTATION;
    mode.dmDisplayOrientation = orientation;
    return CeChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_RESET, nullptr);
}

void CheckAndCapturePage(HWND sheet, int index, int okId, DWORD settleMs, const std::wstring& name)
{
    dialog_script::ShowSheetPage(sheet, index);
    testing_support::PumpMessagesFor(settleMs);
    HWND page = ShownPage(sheet, okId);
    ASSERT_NE(nullptr, page) << name;
    RECT pageRect, tabs;
    GetWindowRect(page, &pageRect);
    GetWindowRect(FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr), &tabs);
    EXPECT_LE(pageRect.bottom, tabs.top) << name;
    for (HWND control = GetWindow(page, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        if (!IsWindowVisible(control)) continue;
        wchar_t cls[32] = {};
        GetClassNameW(control, cls, 32);
        if (wcscmp(cls, L"ComboBox") == 0) continue;
        RECT r;
        GetWindowRect(control, &r);
        EXPECT_LE(r.right, pageRect.right) << name << " control " << GetDlgCtrlID(control);
        EXPECT_LE(r.bottom, pageRect.bottom) << name << " control " << GetDlgCtrlID(control);
    }
    RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testing_support::PumpMessagesFor(150);
    testing_support::CaptureWindowToPng(nullptr, testing_support::ScreenshotPath(name + L"-" + ScreenName()));
}

} // namespace sheet_screens
