// End to end: Ferrovane's frame on the device screen, caption-less in the work area with its menu bar
// below and the navigation bar above, and resized with the screen when the display turns to 320x240.
#include "platform/shell/ScreenBands.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceDisplay.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

// Runs the installed program on the emulated screen and measures its top-level windows from
// outside. The expected rectangles come from ComputeScreenBands, the actual ones from
// GetWindowRect; RectIs compares them once and reports both, while WaitForRect polls and pumps
// messages, because the program handles a turn in its own time. The portrait checks have to come
// before Turn, which changes the screen size that the later bands are computed from.
constexpr UINT kExitCommand = 32783;

::testing::AssertionResult RectIs(HWND window, const RECT& expected)
{
    RECT actual = {};
    GetWindowRect(window, &actual);
    if (EqualRect(&expected, &actual)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected.left << "," << expected.top << ","
                                         << expected.right << "," << expected.bottom << " got " << actual.left << ","
                                         << actual.top << "," << actual.right << "," << actual.bottom;
}

// Waits for the window to reach the rectangle (the turn reaches the program through its messages).
bool WaitForRect(HWND window, const RECT& expected, DWORD timeoutMs)
{
    // The unsigned difference stays right when the tick counter wraps past zero. Pumping is the
    // loop's step, so the first look comes at once and a timeout of 0 returns false without
    // looking.
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; PumpMessagesFor(50)) {
        RECT actual = {};
        GetWindowRect(window, &actual);
        if (EqualRect(&expected, &actual)) return true;
    }
    return false;
}

LONG Turn(DWORD orientation, DWORD flags)
{
    // The record is zeroed and dmFields names the orientation alone, so the zero width and height
    // are not taken as a request.
    DEVMODEW mode = {};
    mode.dmSize = kCeDevModeSize;
    mode.dmFields = CE_DM_DISPLAYORIENTATION;
    mode.dmDisplayOrientation = orientation;
    return CeChangeDisplaySettingsEx(nullptr, &mode, nullptr, flags, nullptr);
}

} // namespace

TEST(FrameScreen, FrameFillsTheWorkAreaAndFollowsTheTurn)
{
    ASSERT_EQ(240, GetSystemMetrics(SM_CXSCREEN)) << "the device starts as a 240x320 screen";
    std::wstring exe = InstallProgram(BuildFolder() + L"\\explorer\\Ferrovane.exe", L"Ferrovane");
    ASSERT_FALSE(exe.empty());
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(StartProgram(exe, L"", &process));
    HWND frame = WaitForWindow(L"FerrovaneMainFrame", nullptr, 30000);
    ASSERT_NE(nullptr, frame);
    PumpMessagesFor(800);

    const ScreenBands portrait = ComputeScreenBands(240, 320, 96);
    EXPECT_TRUE(RectIs(frame, portrait.workArea));
    EXPECT_FALSE(GetWindowLongW(frame, GWL_STYLE) & WS_CAPTION) << "no desktop caption";
    HWND bar = FindMenuBar(frame);
    ASSERT_NE(nullptr, bar) << "the frame has its menu bar";
    EXPECT_TRUE(RectIs(bar, portrait.menuBar));
    HWND nav = FindWindowW(L"FvNavigationBar", nullptr);
    ASSERT_NE(nullptr, nav);
    // The navigation bar's window can exist before it is shown, so up to 5 seconds are allowed; a
    // timeout is reported by the check that follows.
    for (DWORD start = GetTickCount(); !IsWindowVisible(nav) && GetTickCount() - start < 5000;) PumpMessagesFor(50);
    EXPECT_TRUE(IsWindowVisible(nav));
    EXPECT_TRUE(RectIs(nav, portrait.navBar));
    EXPECT_EQ(L"Ferrovane", WindowText(frame)) << "the title the navigation bar shows";
    EXPECT_TRUE(CaptureWindowToPng(nullptr, ScreenshotPath(L"Ferrovane-frame-240x320")));

    ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, Turn(CE_DMDO_90, CDS_RESET));
    EXPECT_EQ(320, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(240, GetSystemMetrics(SM_CYSCREEN));
    const ScreenBands landscape = ComputeScreenBands(320, 240, 96);
    EXPECT_TRUE(WaitForRect(frame, landscape.workArea, 5000));
    // After a failed wait this prints both rectangles, which WaitForRect's plain false does not.
    EXPECT_TRUE(RectIs(frame, landscape.workArea));
    EXPECT_TRUE(WaitForRect(bar, landscape.menuBar, 2000));
    EXPECT_TRUE(RectIs(nav, landscape.navBar));
    DEVMODEW query = {};
    query.dmSize = kCeDevModeSize;
    query.dmFields = CE_DM_DISPLAYORIENTATION;
    // CDS_TEST changes nothing here: the call fills in the orientation, which the record leaves at
    // zero.
    ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, CeChangeDisplaySettingsEx(nullptr, &query, nullptr, CDS_TEST, nullptr));
    EXPECT_EQ(static_cast<DWORD>(CE_DMDO_90), query.dmDisplayOrientation) << "every program reads the turn";
    PumpMessagesFor(500);
    EXPECT_TRUE(CaptureWindowToPng(nullptr, ScreenshotPath(L"Ferrovane-frame-320x240")));

    // Posted, not sent, so the test does not block inside the program's exit handling and can wait
    // for the process with a time limit.
    PostMessageW(frame, WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0);
    EXPECT_EQ(0, WaitForExit(process, 30000));
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}
