// The device screen in this process: work area and bars, captions taken off, the menu bar's buttons,
// popups and command update, full-screen dialog sizing and the navigation bar's "ok", the input panel's
// broadcasts, and tap-and-hold on list and tree views.
#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/shell/InputPanel.h"
#include "platform/shell/MenuBar.h"
#include "platform/shell/tests/RectAssert.h"
#include "platform/testing/GuiDriver.h"
#include "platform/wince/DeviceDisplay.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace testing_support;

// Drives the device screen with real windows of this process and checks what they receive, where
// they end up and what is drawn. The fixture makes a fresh owner window for each test, and
// OwnerProc and DialogProc note commands, setting changes and holds in g_seen. A test calls the
// shell functions or sends input, pumps messages so that posted work and timers can run, then
// compares g_seen, window rectangles or pixels with what it expects. Owner and dialog write to the
// same lists, so a test that uses both sees their commands in one sequence.
struct Seen {
    std::vector<UINT> commands;
    std::vector<WPARAM> settingChanges;
    std::vector<DWORD> holds;  // dwItemSpec of each GN_CONTEXTMENU
    std::vector<POINT> holdPoints;
    int buttonUps = 0;
    RECT popup = {};
};
// Global because window procedures and the captureless timer callback are plain function pointers,
// with no test object to write to.
Seen g_seen;

constexpr UINT kSave = 2002, kByName = 2003;

// Messages noted here are answered with 0 and stop; the rest get the default handling, which the
// owner needs for creation, painting and activation.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // The low word is the command id; the high word tells menu, accelerator and control
        // sources apart and would spoil the comparison with plain ids.
        g_seen.commands.push_back(LOWORD(wParam));
        return 0;
    case WM_SETTINGCHANGE:
        g_seen.settingChanges.push_back(wParam);
        return 0;
    case WM_INITMENUPOPUP: {
        // The program's command update: Save is greyed, By name is checked.
        auto popup = reinterpret_cast<HMENU>(wParam);
        // Both ids are looked up in the popup about to open. A popup that holds neither item is
        // left as it is, so there is no need to ask which one it is.
        EnableMenuItem(popup, kSave, MF_BYCOMMAND | MF_GRAYED);
        CheckMenuItem(popup, kByName, MF_BYCOMMAND | MF_CHECKED);
        return 0;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Only this code promises the longer NMRGINFO, whose first member is the NMHDR, so the
        // code is checked before lParam is read as one. The list and tree views send other
        // notifications through here too.
        if (header->code == GN_CONTEXTMENU) {
            g_seen.holds.push_back(reinterpret_cast<NMRGINFO*>(lParam)->dwItemSpec);
            g_seen.holdPoints.push_back(reinterpret_cast<NMRGINFO*>(lParam)->ptAction);
        }
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The class is registered again for each test; from the second time on the call fails and changes
// nothing, because the class from the first time is still there.
HWND MakeOwner()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = L"ScreenTestOwner";
    RegisterClassW(&wc);
    RECT area = CeScreenBands().workArea;
    // WS_OVERLAPPEDWINDOW asks for a caption on purpose: the first test checks that the device
    // screen has taken it off.
    HWND owner = CreateWindowExW(0, wc.lpszClassName, L"Screen test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, area.left,
                                 area.top, area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                                 wc.hInstance, nullptr);
    SetForegroundWindow(owner);
    return owner;
}

class DeviceScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before MakeOwner, which sizes the owner from the screen's bands. It runs once per
        // test in the same process, so repeated calls have to be harmless.
        CeStartDeviceScreen();
        // Emptied before the owner exists, so that exact counts, such as the first broadcast being
        // number 1, start from zero.
        g_seen = Seen();
        m_owner = MakeOwner();
        ASSERT_NE(nullptr, m_owner);
    }
    void TearDown() override
    {
        // The owner goes first, so the broadcast for the panel going down no longer reaches
        // OwnerProc. Its child windows and owned dialogs go with it, also when a failed assertion
        // left a test early.
        DestroyWindow(m_owner);
        // The panel's state outlives a test. Left up, it would make the first SIPF_ON of the
        // broadcast test no change, and that step would count 0 broadcasts instead of 1.
        SipShowIM(SIPF_OFF);
        PumpMessagesFor(50);
    }
    HWND m_owner = nullptr;
};

// The zeroed structure has a null hwndMB, so a test can tell from the handle as well as from the
// result whether a bar was made.
SHMENUBARINFO BarInfo(HWND owner, UINT id, DWORD flags = 0)
{
    SHMENUBARINFO info = {};
    info.cbSize = sizeof(info);
    info.hwndParent = owner;
    info.nToolBarId = id;
    info.dwFlags = flags;
    return info;
}

RECT WindowRect(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

// Columns of the navigation bar, left of x, that show the face colour of its "ok" button.
int OkFaceColumnsLeftOf(HWND nav, int x)
{
    RECT client;
    GetClientRect(nav, &client);
    const int width = client.right, height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height stores the top row first, so row * width + column finds a pixel directly.
    // At 32 bits per pixel the rows have no padding that would upset this sum.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nav);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, picture);
    // Copies what the bar shows at this moment and asks for no repaint, so leftovers of an earlier
    // drawing are counted too.
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    int columns = 0;
    const DWORD* pixels = static_cast<const DWORD*>(bits);
    // A 32-bit DIB pixel reads as 0x00RRGGBB, the reverse of a COLORREF: red 52, green 110 and
    // blue 204 give 0x346ECC. The mask below drops the unused top byte, which may hold anything.
    const DWORD face = (52u << 16) | (110u << 8) | 204u;
    for (int column = 0; column < x && column < width; ++column)
        for (int row = 0; row < height; ++row)
            if ((pixels[row * width + column] & 0xFFFFFF) == face) {
                // One matching pixel is enough for a column, so the result is a width in columns
                // and not an area.
                ++columns;
                break;
            }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nav, screen);
    return columns;
}

} // namespace

TEST_F(DeviceScreen, WorkAreaLiesBetweenTheBarsAndWindowsLoseTheirCaption)
{
    EXPECT_EQ(240, GetSystemMetrics(SM_CXSCREEN)) << "the test device is a 240x320 screen";
    EXPECT_EQ(320, GetSystemMetrics(SM_CYSCREEN));
    RECT work = {};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_TRUE(SameRect(CeScreenBands().workArea, work));
    // The bars take 26 scaled units each at top and bottom. Where CeScale leaves 26 as it is, the
    // work area is 0,26,240,294.
    EXPECT_TRUE(SameRect(RECT{0, CeScale(26), 240, 320 - CeScale(26)}, work));
    // Gives the navigation bar time to appear and to notice that the owner is active before it is
    // looked at.
    PumpMessagesFor(300);
    HWND bar = CeNavigationBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(SameRect(CeScreenBands().navBar, WindowRect(bar)));
    EXPECT_TRUE(IsWindowVisible(bar)) << "a window of this process is active";
    EXPECT_FALSE(GetWindowLongW(m_owner, GWL_STYLE) & WS_CAPTION);
    RECT client = {};
    GetClientRect(m_owner, &client);
    // Treats the rectangle as two points and moves both from client to screen coordinates. With no
    // caption or border left, they match the work area exactly.
    MapWindowPoints(m_owner, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_TRUE(SameRect(work, client)) << "the client rectangle is the window rectangle";
}

TEST_F(DeviceScreen, MenuBarButtonsPopupsAndCommandUpdate)
{
    SHMENUBARINFO info = BarInfo(m_owner, 300);
    ASSERT_TRUE(SHCreateMenuBar(&info));
    HWND bar = info.hwndMB;
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(bar, SHFindMenuBar(m_owner));
    EXPECT_EQ(bar, FindMenuBar(m_owner));
    EXPECT_TRUE(SameRect(CeScreenBands().menuBar, WindowRect(bar)));
    EXPECT_EQ(3, SendMessageW(bar, MBM_BUTTONINFO, 0, 0));
    EXPECT_EQ(3, SendMessageW(bar, TB_BUTTONCOUNT, 0, 0)) << "toolbar messages reach the buttons";

    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
    ASSERT_NE(nullptr, menu);
    // The last argument is a button's command id, not its position: 1001 and 1002 are the
    // drop-downs, and 1003 has no submenu to give.
    EXPECT_EQ(GetSubMenu(menu, 0), reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 1001)));
    EXPECT_EQ(GetSubMenu(menu, 1), reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 1002)));
    EXPECT_EQ(nullptr, reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 1003))) << "a soft key";

    // Each row names a button and an item by their text. "&File" shows that the accelerator mark
    // does not matter, Paste is an item that is not found, and View is a button that is not found.
    struct Item {
        const wchar_t* button;
        const wchar_t* item;
        bool found, checked, greyed;
    } items[] = {
        {L"File", L"Open", true, false, false},
        {L"File", L"Save", true, false, true},
        {L"&File", L"By name", true, true, false},
        {L"Edit", L"Copy", true, false, false},
        {L"Edit", L"Paste", false, false, false},
        {L"View", L"Open", false, false, false},
    };
    for (const Item& i : items) {
        // The flags expected for Save and By name are those OwnerProc sets in WM_INITMENUPOPUP, so
        // the owner must have had that message for the popup before its state is read.
        MenuItemState state = GetMenuItemState(m_owner, i.button, i.item);
        EXPECT_EQ(i.found, state.found) << i.item;
        EXPECT_EQ(i.checked, state.checked) << i.item;
        EXPECT_EQ(i.greyed, state.greyed) << i.item;
    }
    EXPECT_FALSE(PickMenuItem(m_owner, L"File", L"Save")) << "greyed items are refused";
    EXPECT_TRUE(PickMenuItem(m_owner, L"File", L"Open"));
    EXPECT_TRUE(PickMenuItem(m_owner, L"Edit", L"Copy"));
    EXPECT_TRUE(PressSoftKey(m_owner, L"New"));
    EXPECT_FALSE(PressSoftKey(m_owner, L"Help"));
    PumpMessagesFor(100);
    // The commands arrive in the order of the picks: Open 2001, Copy 2004 and the soft key New
    // 1003. The greyed Save and the missing Help leave no trace.
    EXPECT_EQ((std::vector<UINT>{2001, 2004, 1003}), g_seen.commands);
}

TEST_F(DeviceScreen, DropDownPopupsOpenUpwardsFromTheBar)
{
    SHMENUBARINFO info = BarInfo(m_owner, 300);
    ASSERT_TRUE(SHCreateMenuBar(&info));
    // While the popup's own loop runs, a timer notes where the popup is and closes it.
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
        // SetTimer repeats until it is killed, so the first call ends it and the callback runs
        // once.
        KillTimer(nullptr, id);
        // "#32768" is the system's window class for popup menus. If none is open, g_seen.popup
        // stays empty and the test fails on that below.
        HWND popup = FindWindowW(L"#32768", nullptr);
        if (popup) GetWindowRect(popup, &g_seen.popup);
        // Ends the popup's own message loop. Without it the menu would wait for a choice that
        // never comes and the test would hang.
        EndMenu();
    });
    ASSERT_TRUE(PressSoftKey(m_owner, L"Edit"));
    // Runs well past the timer's 300 ms, so the popup has been opened, measured and closed by the
    // time the checks begin.
    PumpMessagesFor(800);
    RECT band = CeScreenBands().menuBar;
    EXPECT_FALSE(IsRectEmpty(&g_seen.popup)) << "the popup opened";
    // The two bounds leave a narrow slot for the popup's bottom edge: with the band's top at 294,
    // anything from 285 to 295 passes. This allows for borders but not for a popup that floats or
    // covers the bar.
    EXPECT_LE(g_seen.popup.bottom, band.top + 1) << "it opens above the bar";
    EXPECT_GT(g_seen.popup.bottom, band.top - 10) << "right on top of it";
    EXPECT_TRUE(g_seen.commands.empty()) << "closing without a choice sends nothing";
}

TEST_F(DeviceScreen, MenuBarFromAMissingOrBrokenResourceIsRefused)
{
    // The rows pair an id and flags with the result and the button count. Id 300 has three buttons
    // when read as a menu bar but two with SHCMBF_HMENU, where the count comes from the menu's
    // items and the soft key has no part.
    struct Case {
        const char* what;
        UINT id;
        DWORD flags;
        bool ok;
        int buttons;
    } cases[] = {
        {"missing resource", 999, 0, false, 0},
        {"count beyond the words", 301, 0, false, 0},
        {"empty bar ignores the id", 999, SHCMBF_EMPTYBAR, true, 0},
        {"plain menu: one drop-down per item", 300, SHCMBF_HMENU, true, 2},
    };
    for (const Case& c : cases) {
        SHMENUBARINFO info = BarInfo(m_owner, c.id, c.flags);
        EXPECT_EQ(c.ok, SHCreateMenuBar(&info) != FALSE) << c.what;
        // The handle must agree with the result, so a refused bar leaves no window behind in the
        // structure.
        EXPECT_EQ(c.ok, info.hwndMB != nullptr) << c.what;
        if (info.hwndMB) {
            EXPECT_EQ(c.buttons, SendMessageW(info.hwndMB, TB_BUTTONCOUNT, 0, 0)) << c.what;
            // Removes the bar so that the next row starts with an owner that has none.
            DestroyWindow(info.hwndMB);
        }
    }
    // The parent is valid here, and cbSize is a size no SHMENUBARINFO has, so the size is what
    // this refusal turns on.
    SHMENUBARINFO wrongSize = {};
    wrongSize.cbSize = 4;
    wrongSize.hwndParent = m_owner;
    EXPECT_FALSE(SHCreateMenuBar(&wrongSize));
}

namespace {
// Notes the command but leaves the dialog open, so one dialog can take several presses of "ok".
// TRUE for WM_INITDIALOG lets the system set the first focus.
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND) {
        g_seen.commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    if (message == WM_SETTINGCHANGE) {
        // Hands the panel's change to the shell, which fits the dialog again according to the
        // flags it was initialised with.
        SHHandleWMSettingChange(dialog, wParam, 0, nullptr);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

// A full-screen dialog with "ok" on the navigation bar and an empty menu bar, in front; null when it fails.
HWND ShowFullScreenDialogWithOk(HWND owner)
{
    // The dialog is modeless, so the call returns at once and the test goes on; the caller has to
    // destroy the dialog it gets.
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(400), owner, DialogProc, 0);
    if (!dialog) return nullptr;
    // SHIDIM_FLAGS marks the flags member as filled in; with a mask of 0 the call is refused, as
    // the sizing test checks.
    SHINITDLGINFO init = {SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_DONEBUTTON | SHIDIF_EMPTYMENU};
    if (!SHInitDialog(&init)) {
        DestroyWindow(dialog);
        return nullptr;
    }
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    // Lets activation and the bar's repaint settle, since the callers go on to press or measure
    // the "ok" button.
    PumpMessagesFor(300);
    return dialog;
}
} // namespace

TEST_F(DeviceScreen, FullScreenDialogsAreSizedByTheirFlags)
{
    const DWORD sizing[] = {SHIDIF_SIZEDLG, SHIDIF_SIZEDLGFULLSCREEN, SHIDIF_FULLSCREENNOMENUBAR};
    for (DWORD flags : sizing) {
        HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(400), m_owner, DialogProc, 0);
        ASSERT_NE(nullptr, dialog);
        SHINITDLGINFO init = {SHIDIM_FLAGS, dialog, flags | SHIDIF_DONEBUTTON};
        ASSERT_TRUE(SHInitDialog(&init));
        EXPECT_FALSE(GetWindowLongW(dialog, GWL_STYLE) & WS_CAPTION) << flags;
        // The expected rectangle comes from the same flags without SHIDIF_DONEBUTTON, so the
        // button must have no effect on the size.
        EXPECT_TRUE(SameRect(FullScreenRect(CeScreenBands(), flags, false), WindowRect(dialog))) << flags;
        // With the input panel up, only the dialog sized above it shrinks.
        SipShowIM(SIPF_ON);
        // No messages are pumped in between, so the dialog must have its new size by the time
        // SipShowIM returns.
        EXPECT_TRUE(SameRect(FullScreenRect(CeScreenBands(), flags, true), WindowRect(dialog))) << flags;
        SipShowIM(SIPF_OFF);
        EXPECT_TRUE(SameRect(FullScreenRect(CeScreenBands(), flags, false), WindowRect(dialog))) << flags;
        DestroyWindow(dialog);
    }
    SHINITDLGINFO noMask = {0, m_owner, SHIDIF_SIZEDLG};
    EXPECT_FALSE(SHInitDialog(&noMask));
}

// A dialog procedure that leaves the input panel's setting change to the device screen.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// PlainDialogProc never calls SHHandleWMSettingChange, so the dialog can only follow the panel if
// the screen itself moves it, again before SipShowIM returns.
TEST_F(DeviceScreen, TheScreenFitsDialogsSizedAboveThePanelWhenThePanelComesAndGoes)
{
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(400), m_owner, PlainDialogProc, 0);
    ASSERT_NE(nullptr, dialog);
    SHINITDLGINFO init = {SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLG};
    ASSERT_TRUE(SHInitDialog(&init));
    const ScreenBands bands = CeScreenBands();
    SipShowIM(SIPF_ON);
    EXPECT_TRUE(SameRect(bands.aboveInputPanel, WindowRect(dialog))) << "above the panel as it comes up";
    SipShowIM(SIPF_OFF);
    EXPECT_TRUE(SameRect(bands.workArea, WindowRect(dialog))) << "the whole work area again as it goes";
    DestroyWindow(dialog);
}

TEST_F(DeviceScreen, NavigationBarOkSendsIdokToTheActiveDialog)
{
    HWND dialog = ShowFullScreenDialogWithOk(m_owner);
    ASSERT_NE(nullptr, dialog);
    EXPECT_NE(nullptr, SHFindMenuBar(dialog)) << "an empty menu bar";
    HWND nav = CeNavigationBar();
    RECT navRect = WindowRect(nav);
    // Client coordinates of the bar: 10 scaled units in from the right end and 13 down, the middle
    // of a bar 26 high. On a bar 240 wide and unscaled that is 230,13, while the title point is
    // 60,13.
    const LPARAM okAt = MAKELPARAM(navRect.right - navRect.left - CeScale(10), CeScale(13));
    const LPARAM titleAt = MAKELPARAM(CeScale(60), CeScale(13));
    // The title is tried first, while the list is still empty, so a command sent from there cannot
    // be mistaken for the button's.
    SendMessageW(nav, WM_LBUTTONUP, 0, titleAt);
    PumpMessagesFor(100);
    EXPECT_TRUE(g_seen.commands.empty()) << "the title is no button";
    SendMessageW(nav, WM_LBUTTONUP, 0, okAt);
    PumpMessagesFor(100);
    EXPECT_EQ(std::vector<UINT>{IDOK}, g_seen.commands);
    SHDoneButton(dialog, SHDB_HIDE);
    SendMessageW(nav, WM_LBUTTONUP, 0, okAt);
    PumpMessagesFor(100);
    EXPECT_EQ(1u, g_seen.commands.size()) << "a hidden button sends nothing";
    SHDoneButton(dialog, SHDB_SHOWCANCEL);
    SendMessageW(nav, WM_LBUTTONUP, 0, okAt);
    PumpMessagesFor(100);
    EXPECT_EQ((std::vector<UINT>{IDOK, IDCANCEL}), g_seen.commands);
    DestroyWindow(dialog);
}

TEST_F(DeviceScreen, InputPanelBroadcastsOnlyChangesAndKeepsItsState)
{
    // The last column is a running total. Switching on gives 1 and switching on again stays at 1;
    // the unknown flag 7 is refused and leaves the panel up; switching off gives 2, and a repeat
    // adds nothing.
    struct Step {
        DWORD flags;
        BOOL result;
        bool up;
        size_t broadcasts;
    } steps[] = {
        {SIPF_ON, TRUE, true, 1}, {SIPF_ON, TRUE, true, 1}, {7, FALSE, true, 1},
        {SIPF_OFF, TRUE, false, 2}, {SIPF_OFF, TRUE, false, 2},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.result, SipShowIM(s.flags)) << s.flags;
        PumpMessagesFor(30);
        EXPECT_EQ(s.up, CeInputPanelUp()) << s.flags;
        EXPECT_EQ(s.broadcasts, g_seen.settingChanges.size()) << s.flags;
    }
    for (WPARAM change : g_seen.settingChanges) EXPECT_EQ(static_cast<WPARAM>(SPI_SETSIPINFO), change);
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    EXPECT_TRUE(SHSipPreference(m_owner, SIP_UP));
    ASSERT_TRUE(SipGetInfo(&info));
    EXPECT_TRUE(info.fdwFlags & SIPF_ON);
    EXPECT_TRUE(SameRect(CeScreenBands().inputPanel, info.rcSipRect));
    EXPECT_TRUE(SameRect(CeScreenBands().aboveInputPanel, info.rcVisibleDesktop));
    EXPECT_TRUE(SHSipPreference(m_owner, SIP_FORCEDOWN));
    EXPECT_FALSE(CeInputPanelUp());
    // A size that does not fit SIPINFO is refused, so callers must set cbSize before the call.
    info.cbSize = 3;
    EXPECT_FALSE(SipGetInfo(&info));
    HWND button = FindWindowW(SIPBUTTON_CLASS, nullptr);
    EXPECT_EQ(CeInputPanelButton(), button) << "the button is found by its class";
}

namespace {
// Counts and then passes the message on, so the control still handles the button-up as it would
// without the counter.
LRESULT CALLBACK CountButtonUps(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_LBUTTONUP) ++g_seen.buttonUps;
    return DefSubclassProc(window, message, wParam, lParam);
}
} // namespace

TEST_F(DeviceScreen, ListAndTreeViewsRaiseTheHoldAndPassTheButtonUp)
{
    // Both views are children of the owner, so their GN_CONTEXTMENU notifications arrive in
    // OwnerProc.
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 200, 120, m_owner,
                                reinterpret_cast<HMENU>(7), nullptr, nullptr);
    HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE, 0, 130, 200, 100, m_owner,
                                reinterpret_cast<HMENU>(8), nullptr, nullptr);
    ASSERT_TRUE(list && tree);
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 180;
    ListView_InsertColumn(list, 0, &column);
    const wchar_t* rows[] = {L"alpha", L"beta", L"gamma"};
    for (int i = 0; i < 3; ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<wchar_t*>(rows[i]);
        ListView_InsertItem(list, &item);
    }
    TVINSERTSTRUCTW node = {};
    node.hInsertAfter = TVI_LAST;
    node.item.mask = TVIF_TEXT;
    node.item.pszText = const_cast<wchar_t*>(L"root");
    HTREEITEM root = TreeView_InsertItem(tree, &node);
    // The program's own subclass above the control's, as a pane has.
    SetWindowSubclass(list, CountButtonUps, 1, 0);
    SetWindowSubclass(tree, CountButtonUps, 1, 0);
    RECT row = {};
    // The row's place is asked for and not assumed, because header and row heights depend on the
    // font and the scale.
    ListView_GetItemRect(list, 1, &row, LVIR_BOUNDS);
    const int x = 40, y = (row.top + row.bottom) / 2;
    UpdateWindow(m_owner);

    StylusTap(list, x, y);
    PumpMessagesFor(200);
    EXPECT_EQ(1, g_seen.buttonUps) << "a tap's button-up reaches the list's window procedure";
    EXPECT_TRUE(g_seen.holds.empty()) << "a tap is no hold";

    PumpMessagesFor(GetDoubleClickTime() + 100); // a second press at once would be a double tap
    Hold(list, x, y);
    ASSERT_EQ(1u, g_seen.holds.size()) << "a hold raises the gesture";
    EXPECT_EQ(1u, g_seen.holds[0]) << "with the row under the stylus";
    POINT expected = {x, y};
    // The gesture reports its point in screen coordinates, while the stylus was placed in the
    // list's own.
    ClientToScreen(list, &expected);
    EXPECT_EQ(expected.x, g_seen.holdPoints[0].x);
    EXPECT_EQ(expected.y, g_seen.holdPoints[0].y);
    EXPECT_EQ(1, ListView_GetSelectedCount(list));

    // At y = 2 the point lies above the first row, where a report view has its header. The hold is
    // still raised, with -1 in place of a row.
    SendMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, 2));
    ASSERT_EQ(2u, g_seen.holds.size()) << "a right click raises it too";
    EXPECT_EQ(static_cast<DWORD>(-1), g_seen.holds[1]) << "no row there";

    RECT nodeRect = {};
    TreeView_GetItemRect(tree, root, &nodeRect, TRUE);
    // TRUE above asked for the rectangle of the label alone, so 5 units in from its left edge is
    // on the text and not on the indent.
    Hold(tree, nodeRect.left + 5, (nodeRect.top + nodeRect.bottom) / 2);
    ASSERT_EQ(3u, g_seen.holds.size());
    // dwItemSpec has 32 bits and a tree item handle may have 64, so only the low half is compared.
    EXPECT_EQ(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(root)), g_seen.holds[2]);
}

TEST_F(DeviceScreen, GestureAnswersNothingForAQuickTap)
{
    SHRGINFO info = {sizeof(info), m_owner, {10, 10}, SHRG_RETURNCMD};
    // Queued before the gesture begins, so the recogniser finds the stylus already lifted and has
    // no hold to wait for.
    PostMessageW(m_owner, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(0u, SHRecognizeGesture(&info)) << "the button-up is already queued";
    MSG msg;
    // The recogniser may look at the button-up but must not take it, or the window would never
    // learn that the tap ended. PM_REMOVE here also clears it for what follows.
    EXPECT_TRUE(PeekMessageW(&msg, m_owner, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) << "and left there";
    info.cbSize = 1;
    EXPECT_EQ(0u, SHRecognizeGesture(&info));
}

// Last: the host's screen does not turn back, so the device stays turned for the rest of the program.
TEST_F(DeviceScreen, TheKeptScreenSizeFollowsATurnOfTheHostScreen)
{
    const SIZE before = CeScreenSize();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), before.cx);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), before.cy);
    HWND dialog = ShowFullScreenDialogWithOk(m_owner);
    ASSERT_NE(nullptr, dialog);
    // The button keeps within the last 33 scaled units of the bar, so on an unscaled bar 240 wide
    // everything left of 207 must be free of its colour.
    const int okLeft = int(WindowRect(CeNavigationBar()).right) - CeScale(33);
    ASSERT_EQ(0, OkFaceColumnsLeftOf(CeNavigationBar(), okLeft));
    // Counting over the whole width finds the button, which proves that the colour is the right
    // one and that the zero above means something.
    ASSERT_GT(OkFaceColumnsLeftOf(CeNavigationBar(), before.cx), 0) << "the ok button is drawn";
    // The host's own call, not the device's: only WM_DISPLAYCHANGE tells the process.
    DEVMODEW turn = {};
    turn.dmSize = sizeof(turn);
    turn.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    // Width and height change places: 240x320 becomes 320x240.
    turn.dmPelsWidth = DWORD(before.cy);
    turn.dmPelsHeight = DWORD(before.cx);
    ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsExW(nullptr, &turn, nullptr, 0, nullptr));
    PumpMessagesFor(100);
    const SIZE turned = CeScreenSize();
    const RECT navBar = WindowRect(CeNavigationBar());
    EXPECT_EQ(before.cy, turned.cx);
    EXPECT_EQ(before.cx, turned.cy);
    EXPECT_EQ(before.cy, navBar.right) << "the navigation bar spans the turned screen";
    // Moving the bar and redrawing it are separate steps, so the pixels get more time than the
    // rectangle did.
    PumpMessagesFor(300);
    // Unscaled, this looks left of 320 - 33 = 287. A button left over from the narrow bar, between
    // 207 and 240, would be counted here.
    EXPECT_EQ(0, OkFaceColumnsLeftOf(CeNavigationBar(), before.cy - CeScale(33)))
        << "the ok button is drawn once, at the right end of the widened bar";
    DestroyWindow(dialog);
}
