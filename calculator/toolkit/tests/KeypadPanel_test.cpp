// Keypad panels: grid geometry, names and counts from the layout file and the custom groups, stylus routing.
#include "KeypadPanel.h"
#include "platform/wince/ScreenMetrics.h"
#include "SkinFixture.h"
#include "StringUtil.h"

#include <gtest/gtest.h>

namespace {

// Lays out keypad panels on a hidden 240 by 80 window at 96 dpi and checks the keys' places,
// counts, kinds and stylus handling. The fixture writes Button.ini and Layout.ini itself and loads
// them into the program-wide ButtonIni() and LayoutIni(), where the panels find their groups by
// name. Screen metrics and both files have to be in place before a test calls Layout. Custom key
// groups are program-wide too, so TearDown takes them away and the next test starts without them.
class KeypadPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ScreenMetrics metrics = ScreenMetricsFor({240, 320}, 96);
        CeSetScreenMetrics(&metrics);
        GetStringUtil();
        folder_ = skin_fixture::Folder(L"keypadpanel");
        skin_fixture::WriteText(folder_ + L"Button.ini", skin_fixture::ButtonFile());
        // Group 1 gives no count, group 2 promises 12 keys but has an empty third name, and group
        // 3 asks for more keys than the cap allows.
        skin_fixture::WriteText(folder_ + L"Layout.ini",
                                "[Init]\r\nNumberOfGroups=3\r\n"
                                "[1]\r\nName=Plain\r\n"
                                "[2]\r\nNumberOfButtons=12\r\nBtn1=One\r\nBtn2=MS\r\nBtn3=\r\n"
                                "[3]\r\nNumberOfButtons=400\r\n"
                                "[Odd]\r\nNumberOfButtons=7\r\n"
                                "[Main]\r\nNumberOfButtons=20\r\n");
        ASSERT_EQ(1, ButtonIni().Load((folder_ + L"Button.ini").c_str()));
        ASSERT_EQ(1, LayoutIni().Load((folder_ + L"Layout.ini").c_str()));
        ClearKeyFaceTable();
        // STATIC is a system class and needs no registration; a bare WS_POPUP has no border, so
        // the client area is the full 240 by 80 that the expected sizes start from.
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 240, 80, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        SetCustomKeyGroups(nullptr);
        DestroyWindow(window_);
    }

    std::wstring folder_;
    HWND window_ = nullptr;
};

} // namespace

// Six columns and four rows with margins of 1 and gaps of 3: 240 - 2 - 5 * 3 = 223 gives keys 37
// wide, and 80 - 2 - 3 * 3 = 69 gives keys 17 high.
TEST_F(KeypadPanelTest, GridGeometryAtNinetySixDpi)
{
    KeypadPanel panel;
    ASSERT_EQ(1, panel.Layout(WM_USER + 1, window_, window_, L"1"));
    EXPECT_EQ(24, panel.Count()) << "no NumberOfButtons: 24";
    EXPECT_EQ(37, panel.GetButtonWidth(0)) << "(240 - 2 - 15) / 6";
    EXPECT_EQ((80 - 2 - 9) / 4, panel.GetButtonHeight(0));
    EXPECT_EQ(1, panel.GetButtonPos(0).x);
    EXPECT_EQ(1 + 37 + 3, panel.GetButtonPos(1).x);
    EXPECT_EQ(1, panel.Key(23)->KeyGroup()) << "a key without a Btn entry is Plus";
    // Key 0 covers x 1 to 37 and key 1 starts at 41, so 39 falls in the gap of 38 to 40.
    EXPECT_EQ(KeypadPanel::kNoKey, panel.HitTest(POINT{39, 5})) << "the gap between keys";
    EXPECT_EQ(1, panel.HitTest(POINT{41, 5}));
    EXPECT_EQ(-1, panel.GetButtonPos(30).x);
    EXPECT_EQ(-1, panel.GetButtonWidth(30));
}

TEST_F(KeypadPanelTest, CountsNamesAndGridsFromTheLayoutAndCustomGroups)
{
    KeypadPanel panel;
    // Btn entries count from 1 and keys from 0: with Btn3 empty, keys 0 and 1 exist and Key(2) is
    // null, although the group asks for 12.
    EXPECT_EQ(0, panel.Layout(WM_USER + 1, window_, window_, L"2")) << "an empty name ends the layout";
    EXPECT_NE(nullptr, panel.Key(1));
    EXPECT_EQ(nullptr, panel.Key(2));
    EXPECT_EQ(40, panel.ButtonCount(L"3")) << "counts are capped at 40";

    EXPECT_EQ(1, panel.Layout(WM_USER + 1, window_, window_, L"Odd"));
    EXPECT_EQ(7, panel.Count()) << "the count stays as read";
    // Key 9 is the last cell of the grid and exists although Count() is 7, so Count() does not
    // bound the key objects.
    EXPECT_EQ(0, panel.Key(9)->GridKind()) << "an odd count makes a 5 x 2 grid of kind 0";
    EXPECT_EQ(1, panel.Layout(WM_USER + 1, window_, window_, L"Main"));
    EXPECT_EQ(8, panel.Key(0)->GridKind());

    EXPECT_EQ(0, panel.ButtonCount(L"Custom2")) << "no custom groups known";
    // The number in a custom name is 1-based: Custom2 takes counts[1] and names[1], and the 500 of
    // Custom3 is cut to 40 just as a count from the file is.
    uint32_t counts[3] = {2, 12, 500};
    static std::wstring names[3][40];
    names[1][0] = L"One";
    for (int i = 1; i < 12; ++i) names[1][i] = L"MS";
    const CustomKeyGroups custom = {counts, names};
    SetCustomKeyGroups(&custom);
    EXPECT_EQ(12, panel.ButtonCount(L"Custom2"));
    EXPECT_EQ(40, panel.ButtonCount(L"Custom3"));
    EXPECT_EQ(24, panel.ButtonCount(L"custom2")) << "names compare exactly";
    ASSERT_EQ(1, panel.Layout(WM_USER + 1, window_, window_, L"Custom2"));
    EXPECT_EQ(0, panel.Key(0)->KeyGroup());
    EXPECT_EQ(1, panel.Key(0)->GridKind()) << "12 keys: 6 x 2, kind 1";
}

TEST_F(KeypadPanelTest, StylusGoesToTheCapturedKeyOnly)
{
    KeypadPanel panel;
    // The layout reports 0, yet the two keys made before the empty name still work; the second one
    // is used here.
    ASSERT_EQ(0, panel.Layout(WM_USER + 1, window_, window_, L"2"));
    MSG msg;
    // Empties the window's queue, so that a message found later comes from the stylus calls.
    while (PeekMessageW(&msg, window_, 0, 0, PM_REMOVE)) {}
    const POINT inside = {panel.GetButtonPos(1).x + 5, panel.GetButtonPos(1).y + 5};
    panel.OnMouseDown(inside);
    panel.OnMouseMove(POINT{inside.x + 2, inside.y + 1});
    panel.OnMouseUp(POINT{inside.x + 2, inside.y + 1});
    ASSERT_TRUE(PeekMessageW(&msg, window_, WM_USER + 1, WM_USER + 1, PM_REMOVE)) << "moved within: still posts";
    EXPECT_EQ(4u, msg.wParam);
    EXPECT_EQ(0, msg.lParam);

    // A small move keeps the key pressed; the move that leaves it shows it unpressed; the release outside
    // sends nothing.
    const POINT outside = {panel.GetButtonPos(1).x + panel.GetButtonWidth(1) + 20, inside.y};
    panel.OnMouseDown(inside);
    panel.OnMouseMove(POINT{inside.x + 1, inside.y});
    EXPECT_EQ(1, panel.Key(1)->IsPressed());
    panel.OnMouseMove(outside);
    EXPECT_EQ(0, panel.Key(1)->IsPressed()) << "the stylus left the key";
    panel.OnMouseMove(POINT{inside.x + 1, inside.y});
    EXPECT_EQ(0, panel.Key(1)->IsPressed()) << "a key left stays released";
    panel.OnMouseUp(outside);
    // The first press's message was already removed, so one found here could only come from the
    // second press.
    EXPECT_FALSE(PeekMessageW(&msg, window_, WM_USER + 1, WM_USER + 1, PM_REMOVE)) << "released outside";

    KeypadPanel empty;
    empty.OnMouseUp(inside);
    empty.OnMouseMove(inside);
    empty.OnMouseDown(inside);
    EXPECT_EQ(KeypadPanel::kNoKey, empty.HitTest(inside)) << "a panel without keys ignores the stylus";
}
