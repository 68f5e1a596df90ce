// Pictures of a dialog and a property sheet on the device screen, saved under build/screenshots for a person to
// look at; run on the 240x320 test device and again on 320x240 and 480x640 devices.
#include "platform/classlib/CPropertySheet.h"
#include "platform/classlib/tests/DialogTest.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::wstring ScreenName()
{
    return std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
}

// Shows the window, lets it paint and saves it; the saved picture has the window's size.
void Capture(CWnd& window, const std::wstring& name)
{
    window.ShowWindow(SW_SHOW);
    window.UpdateWindow();
    testing_support::PumpMessagesFor(300);
    const std::wstring path = testing_support::ScreenshotPath(name + L"-" + ScreenName());
    ASSERT_TRUE(testing_support::CaptureWindowToPng(window.m_hWnd, path));
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT rect;
    window.GetWindowRect(&rect);
    EXPECT_TRUE(EqualRect(&rect, &area)) << "full screen on " << std::string(path.begin(), path.end());
}

} // namespace

TEST(Screens, DialogAndPropertySheet)
{
    CDialog dialog(IDD_TEST_FORM);
    ASSERT_TRUE(dialog.Create(IDD_TEST_FORM));
    Capture(dialog, L"classlib-dialog");
    dialog.DestroyWindow();

    CPropertyPage first(IDD_TEST_PAGE_ONE), second(IDD_TEST_PAGE_TWO);
    CPropertySheet sheet(L"Test sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create());
    Capture(sheet, L"classlib-sheet");
    sheet.DestroyWindow();
}
