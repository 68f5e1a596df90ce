// The input panel's windows are made when first shown, at the next turn of the message loop; this program has
// its own device screen, started here.
#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/shell/InputPanel.h"
#include "platform/shell/tests/RectAssert.h"
#include "platform/testing/GuiDriver.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const wchar_t kPanelClass[] = L"FvInputPanel";

RECT WindowRect(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

TEST(InputPanel, WindowsAreMadeWhenFirstShown)
{
    CeStartDeviceScreen();
    EXPECT_EQ(nullptr, FindWindowW(kPanelClass, nullptr)) << "no panel while it is down";
    EXPECT_EQ(nullptr, FindWindowW(SIPBUTTON_CLASS, nullptr)) << "no button while no window wants it";
    EXPECT_EQ(nullptr, CeInputPanelButton());

    // Up and down again before the message loop turns: the panel is never made.
    ASSERT_TRUE(SipShowIM(SIPF_ON));
    EXPECT_TRUE(CeInputPanelUp());
    ASSERT_TRUE(SipShowIM(SIPF_OFF));
    PumpMessagesFor(100);
    EXPECT_EQ(nullptr, FindWindowW(kPanelClass, nullptr)) << "no panel for a state that did not last";

    ASSERT_TRUE(SipShowIM(SIPF_ON));
    PumpMessagesFor(100);
    HWND panel = FindWindowW(kPanelClass, nullptr);
    ASSERT_NE(nullptr, panel) << "the panel when first shown";
    EXPECT_TRUE(IsWindowVisible(panel));
    EXPECT_TRUE(SameRect(CeScreenBands().inputPanel, WindowRect(panel)));
    // Down goes at once, before the message loop turns: a panel that is down takes no tap meanwhile.
    ASSERT_TRUE(SipShowIM(SIPF_OFF));
    EXPECT_FALSE(IsWindowVisible(panel)) << "the panel is hidden as it goes down";
    PumpMessagesFor(100);
    EXPECT_FALSE(IsWindowVisible(panel));

    // A window with a menu bar that keeps the button, in front: the button shows at the band's right end.
    RECT area = CeScreenBands().workArea;
    HWND owner = CreateWindowExW(0, L"STATIC", L"Panel test", WS_POPUP | WS_VISIBLE, area.left, area.top,
                                 area.right - area.left, area.bottom - area.top, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    SetForegroundWindow(owner);
    SHMENUBARINFO bar = {};
    bar.cbSize = sizeof bar;
    bar.hwndParent = owner;
    bar.dwFlags = SHCMBF_EMPTYBAR;
    ASSERT_TRUE(SHCreateMenuBar(&bar));
    CeRefreshNavigationBar();
    PumpMessagesFor(100);
    HWND button = FindWindowW(SIPBUTTON_CLASS, nullptr);
    ASSERT_NE(nullptr, button) << "the button once a window wants it";
    EXPECT_EQ(CeInputPanelButton(), button);
    EXPECT_TRUE(IsWindowVisible(button));
    const RECT band = CeScreenBands().menuBar;
    EXPECT_EQ(band.right, WindowRect(button).right);
    EXPECT_EQ(band.top, WindowRect(button).top);
    DestroyWindow(owner);
}

} // namespace
