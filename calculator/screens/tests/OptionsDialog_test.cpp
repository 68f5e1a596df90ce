// End to end: the options sheet of the real Abacor.exe on the test device: its pages, what each changes,
// the rebuild after OK, and Cancel.
#include "ProgramFixture.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/ScreenMetrics.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <climits>

#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;
using namespace program_fixture;

namespace {

constexpr int kDisplayId = 1001;
constexpr int kCustomPreviewId = 1090;
// The menu of the fixture: Basic, Scientific, Currency Converter, Custom 1; then Options (4 + 1), Help and Exit
// (4 + 4) with separators.
const DWORD kMenu[] = {6, 7, 2, 3};
constexpr int kExitPosition = 8;

// Pages in tab order and a control only that page has.
enum Page { kGeneral, kCalculator, kAdvanced, kGroups, kCustomize, kCurrency, kSkins, kPages };
const int kPageMarks[kPages] = {228, 213, 1077, 242, 229, 207, 230};
const wchar_t* const kPageNames[kPages] = {L"general", L"calculator", L"advanced", L"groups",
                                           L"customize", L"currency", L"skins"};

HWND VisiblePage(HWND sheet)
{
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (std::wstring(name) == L"#32770" && IsWindowVisible(child)) return child;
    }
    return nullptr;
}

// The page a window is: the index of the control only it has, or -1.
int PageOf(HWND page)
{
    for (int i = 0; i < kPages; ++i)
        if (page && GetDlgItem(page, kPageMarks[i])) return i;
    return -1;
}

// The sheet a page is on: a modal box that a page's control opens disables it.
HWND SheetOf(HWND page) { return GetParent(page); }

// A click; the test goes on once the page has handled it or a modal box it opened shows.
void Click(HWND page, int id) { SendAndAwait(GetDlgItem(page, id), BM_CLICK, 0, 0, SheetOf(page)); }

void Choose(HWND page, int id, int index, UINT selectMessage = CB_SETCURSEL, WORD notification = CBN_SELCHANGE)
{
    HWND control = GetDlgItem(page, id);
    SendMessageW(control, selectMessage, WPARAM(index), 0);
    SendAndAwait(page, WM_COMMAND, MAKEWPARAM(id, notification), LPARAM(control), SheetOf(page));
}

// The text of a message box (its static text) once it shows; the box is answered with OK.
std::wstring AnswerBox(const wchar_t* caption)
{
    HWND box = WaitForWindow(L"#32770", caption, kPatientMs);
    if (!box) return L"<no box>";
    std::wstring text;
    WaitUntil([&] { return !(text = WindowText(GetDlgItem(box, 0xFFFF))).empty(); });
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(box, IDOK)));
    WaitUntil([box] { return !IsWindow(box); });
    return text;
}

// The keys of the Customize page's preview: command names and centres.
struct PreviewKey {
    std::wstring name;
    int x, y;
};
std::vector<PreviewKey> PreviewKeys(HWND page, int* slot)
{
    const std::wstring text = WindowText(GetDlgItem(page, kCustomPreviewId));
    std::vector<PreviewKey> keys;
    const size_t colon = text.find(L':');
    if (slot) *slot = _wtoi(text.c_str());
    std::wstringstream in(text.substr(colon + 1));
    std::wstring item;
    while (std::getline(in, item, L'|')) {
        const size_t at = item.rfind(L'@'), comma = item.rfind(L',');
        keys.push_back({item.substr(0, at), _wtoi(item.c_str() + at + 1), _wtoi(item.c_str() + comma + 1)});
    }
    return keys;
}

COLORREF ScreenPixel(HWND window, int x, int y)
{
    POINT p = {x, y};
    ClientToScreen(window, &p);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

std::wstring ReadText(const wchar_t* group, const wchar_t* name)
{
    wchar_t value[256] = {};
    DWORD size = sizeof(value);
    RegGetValueW(HKEY_CURRENT_USER, (std::wstring(kAppKey) + L"\\" + group).c_str(), name, RRF_RT_REG_SZ, nullptr,
                 value, &size);
    return value;
}

class OptionsDialog : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        WriteMenu(std::vector<DWORD>(std::begin(kMenu), std::end(kMenu)));
        WriteLocale(9);
    }

    HWND Start(int position)
    {
        WriteDword(L"Menu", L"SelectedWindow", DWORD(position));
        return Launch();
    }

    // The menu's Exit, or the device closing the program (WM_CLOSE to its main dialog).
    void PostExit() override
    {
        if (deviceClose_) PostMessageW(dialog_, WM_CLOSE, 0, 0);
        else PostMessageW(dialog_, kMenuPick, exitPosition_, 0);
    }

    // Opens the options from the menu (after menuGroups groups); the sheet. The pick is answered once the sheet
    // has closed and the program has taken what it changed (Settle).
    HWND Open(int menuGroups = 4)
    {
        opened_ = SendAsync(dialog_, kMenuPick, menuGroups + 1, 0);
        sheet_ = WaitForWindow(L"#32770", L"Abacor Options", kPatientMs);
        // The sheet is there before its first page is complete.
        WaitUntil([this] { return IsWindowVisible(sheet_) && PageOf(VisiblePage(sheet_)) >= 0; });
        WaitForPaint(sheet_);
        return sheet_;
    }
    void Settle() { EXPECT_TRUE(WaitUntil([this] { return Answered(opened_); })) << "the options' end"; }

    // Shows a page by the tab control's keys, as a user moving along the tabs; the page's window.
    HWND Show(Page page)
    {
        HWND tabs = FindWindowExW(sheet_, nullptr, WC_TABCONTROLW, nullptr);
        for (int tries = 0; tries < 2 * kPages && PageOf(VisiblePage(sheet_)) != page; ++tries) {
            const int current = int(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
            SendAndAwait(tabs, WM_KEYDOWN, current < page ? VK_RIGHT : VK_LEFT, 0, sheet_);
        }
        return VisiblePage(sheet_);
    }

    // Closes the sheet with OK or Cancel and waits for the main dialog to take over again.
    void Close(int button)
    {
        PostMessageW(sheet_, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        EXPECT_TRUE(WaitUntil([this] { return !IsWindow(sheet_); }));
        Settle();
    }

    void Shot(const std::wstring& name) { EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(SizedName(name)))); }

    HWND sheet_ = nullptr;
    ULONG_PTR opened_ = 0;
    int exitPosition_ = kExitPosition;
    bool deviceClose_ = false;
};

} // namespace

// The device's navigation bar of the program: the top-most window of its process across the top band.
HWND NavigationBarOf(DWORD process)
{
    struct Search {
        DWORD process;
        HWND found;
    } search = {process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            if (owner != s->process || std::wstring(name) != L"FvNavigationBar") return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A tap on the navigation bar's right end, where its "ok" is, through the input queue as the stylus gives it,
// while the window is in front; whether the bar showed.
bool TapNavigationBarsOk(DWORD process, HWND window)
{
    HWND bar = NavigationBarOf(process);
    if (!bar || !WaitUntil([bar] { return IsWindowVisible(bar) != FALSE; })) return false;
    RECT band = {};
    GetClientRect(bar, &band);
    POINT ok = {band.right - band.bottom * 18 / 26, band.bottom / 2};
    ClientToScreen(bar, &ok);
    ScreenToClient(window, &ok);
    StylusTap(window, ok.x, ok.y);
    return true;
}

TEST_F(OptionsDialog, TheNavigationBarsOkClosesTheSheet)
{
    ASSERT_NE(nullptr, Start(0));
    ASSERT_NE(nullptr, Open());
    Shot(L"Abacor-options-ok");
    ASSERT_TRUE(TapNavigationBarsOk(process_.dwProcessId, sheet_)) << "the navigation bar shows";
    EXPECT_TRUE(WaitUntil([this] { return !IsWindow(sheet_); })) << "ok closes the sheet";
    Settle();
    EXPECT_TRUE(IsWindowEnabled(dialog_)) << "the calculator takes input again";
}

TEST_F(OptionsDialog, TheNavigationBarsOkClosesTheAboutBox)
{
    ASSERT_NE(nullptr, Start(0));
    ASSERT_NE(nullptr, Open());
    Click(Show(kGeneral), 228);
    HWND about = WaitForWindow(L"#32770", L"Abacor", kPatientMs);
    ASSERT_NE(nullptr, about);
    ASSERT_TRUE(WaitUntil([about] { return IsWindowVisible(about) != FALSE; }));
    WaitForPaint(about);
    Shot(L"Abacor-about-ok");
    ASSERT_TRUE(TapNavigationBarsOk(process_.dwProcessId, about)) << "the navigation bar shows";
    EXPECT_TRUE(WaitUntil([about] { return !IsWindow(about); })) << "ok closes the About box";
    if (IsWindow(about)) PostMessageW(about, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([this] { return IsWindowEnabled(sheet_) != FALSE; })) << "the sheet takes input again";
    Close(IDOK);
    EXPECT_EQ(0, Exit());
}

TEST_F(OptionsDialog, EnterKeepsAndEscapeUndoesAsOkAndCancelDo)
{
    const struct {
        WORD key;
        DWORD mode;  // the entry mode stored afterwards: R.P.N. (4) kept, or the one before (1)
    } cases[] = {{VK_RETURN, 4}, {VK_ESCAPE, 1}};
    for (const auto& c : cases) {
        WriteDword(L"Calculator", L"CalcMode", 1);
        ASSERT_NE(nullptr, Start(0));
        ASSERT_NE(nullptr, Open());
        Click(Show(kCalculator), 250);
        HardwareKey(sheet_, c.key);
        EXPECT_TRUE(WaitUntil([this] { return !IsWindow(sheet_); })) << "key " << c.key << " closes the sheet";
        if (IsWindow(sheet_)) PostMessageW(sheet_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        Settle();
        EXPECT_EQ(0, Exit());
        EXPECT_EQ(c.mode, ReadDword(L"Calculator", L"CalcMode")) << "key " << c.key;
    }
}

// The keys alone show the other pages, as the input queue gives them to the focused control of a page.
TEST_F(OptionsDialog, CtrlTabAndCtrlPageKeysShowTheOtherPages)
{
    ASSERT_NE(nullptr, Start(0));
    ASSERT_NE(nullptr, Open());
    const struct {
        const char* what;
        std::initializer_list<UINT> keys;
        int page;
    } cases[] = {{"Ctrl+Tab", {VK_CONTROL, VK_TAB}, kGeneral + 1},
                 {"Ctrl+PageDown", {VK_CONTROL, VK_NEXT}, kGeneral + 2},
                 {"Ctrl+PageUp", {VK_CONTROL, VK_PRIOR}, kGeneral + 1},
                 {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT, VK_TAB}, kGeneral}};
    SetForegroundWindow(sheet_);
    for (const auto& c : cases) {
        TypeChord(c.keys);
        EXPECT_TRUE(WaitUntil([&] { return PageOf(VisiblePage(sheet_)) == c.page; })) << c.what;
    }
    PostMessageW(sheet_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    Settle();
    EXPECT_EQ(0, Exit());
}

TEST_F(OptionsDialog, SevenTabsGeneralFirstAndEveryPageShown)
{
    ASSERT_NE(nullptr, Start(0));
    ASSERT_NE(nullptr, Open());
    HWND tabs = FindWindowExW(sheet_, nullptr, WC_TABCONTROLW, nullptr);
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(7, int(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)));
    EXPECT_EQ(kGeneral, PageOf(VisiblePage(sheet_)));
    for (int page = 0; page < kPages; ++page) {
        HWND shown = Show(Page(page));
        EXPECT_EQ(page, PageOf(shown)) << "tab " << page;
        // Every control of the page lies inside the page, above the tabs and clear of its scroll bar, or the page
        // scrolls to it.
        RECT area;
        GetClientRect(shown, &area);
        MapWindowPoints(shown, nullptr, reinterpret_cast<POINT*>(&area), 2);
        if (GetWindowLongPtrW(shown, GWL_STYLE) & WS_VSCROLL) area.bottom = LONG_MAX;
        LONG reach = area.left;
        for (HWND control = GetWindow(shown, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
            if (!IsWindowVisible(control)) continue;
            RECT r;
            GetWindowRect(control, &r);
            reach = std::max(reach, r.right);
            EXPECT_TRUE(r.left >= area.left && r.right <= area.right && r.top >= area.top && r.bottom <= area.bottom)
                << kPageNames[page] << " control " << GetDlgCtrlID(control) << " at " << r.left << "," << r.top << "-"
                << r.right << "," << r.bottom;
        }
        // On a portrait or square screen the page fills the sheet's width (on the square 480 screen it took the
        // left half in small type); a landscape page keeps the portrait width.
        if (GetSystemMetrics(SM_CXSCREEN) <= GetSystemMetrics(SM_CYSCREEN)) {
            EXPECT_GT(reach, area.left + (area.right - area.left) * 3 / 4) << kPageNames[page];
        }
        Shot(std::wstring(L"Abacor-options-") + kPageNames[page]);
    }
    // The About box from the General page.
    Click(Show(kGeneral), 228);
    HWND about = WaitForWindow(L"#32770", L"Abacor", kPatientMs);
    ASSERT_NE(nullptr, about);
    WaitUntil([about] { return IsWindowVisible(about); });
    EXPECT_EQ(L"About Abacor", WindowText(GetDlgItem(about, 1056)));
    EXPECT_EQ(L"Version 3.0.2", WindowText(GetDlgItem(about, 1057)));
    EXPECT_EQ(0u, WindowText(GetDlgItem(about, 1059)).find(L"Software Developed by"));
    {
        // The icon beside the heading, not over it; the notice across the box on a portrait or square screen
        // (on the square 480 one the texts kept the top-left quarter in small type, under the large icon).
        auto place = [about](int id) {
            RECT r = {};
            GetWindowRect(GetDlgItem(about, id), &r);
            MapWindowPoints(nullptr, about, reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        RECT client = {};
        GetClientRect(about, &client);
        EXPECT_LE(place(1058).right, place(1056).left) << "the icon runs into the heading";
        if (GetSystemMetrics(SM_CXSCREEN) <= GetSystemMetrics(SM_CYSCREEN)) {
            EXPECT_GT(place(1060).right, client.right * 3 / 4) << "the notice ends at " << place(1060).right
                                                               << " of " << client.right;
        }
    }
    Shot(L"Abacor-about");
    PostMessageW(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    WaitUntil([about] { return !IsWindow(about); });
    Close(IDOK);
    EXPECT_EQ(0, Exit());
}

// The General page's check boxes and radio buttons are drawn at the page's scale, the design dpi: on the square
// 480 screen at 96 dpi as large as on the 480x640 screen, where they kept the system's 96-dpi box beside texts
// twice its size.
TEST_F(OptionsDialog, TheGeneralPagesBoxesAreDrawnAtThePagesScale)
{
    ASSERT_NE(nullptr, Start(0));
    ASSERT_NE(nullptr, Open());
    HWND page = Show(kGeneral);
    const int box = 12 * CeScreenMetrics().designDpi / 96;
    // The check boxes and radio buttons the screen shows: a page taller than the screen's room shows the rest
    // when scrolled, the input panel may cover some, and on a loaded machine the page shows a moment later.
    auto shown = [page] {
        std::vector<HWND> found;
        for (HWND control = GetWindow(page, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
            const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
            wchar_t kind[16] = {};
            GetClassNameW(control, kind, 16);
            if (_wcsicmp(kind, L"Button") || (type != BS_AUTOCHECKBOX && type != BS_AUTORADIOBUTTON)) continue;
            RECT r;
            GetWindowRect(control, &r);
            if (WindowFromPoint({r.left + 1, r.top + 1}) == control &&
                WindowFromPoint({r.left + 1, r.bottom - 1}) == control)
                found.push_back(control);
        }
        return found;
    };
    std::vector<HWND> controls;
    WaitUntil([&] { return (controls = shown()).size() >= 3; });
    const size_t boxes = controls.size();
    for (HWND control : controls) {
        // The screen shows the other program's paint a moment later on a loaded machine.
        int width = 0;
        WaitUntil([&] { return abs((width = CheckBoxWidthOnScreen(control)) - box) <= 1; });
        EXPECT_NEAR(box, width, 1) << "button " << GetDlgCtrlID(control) << " " << WindowText(control);
    }
    EXPECT_GE(boxes, 3u) << "scroll speeds and check boxes shown";
    Close(IDOK);
    EXPECT_EQ(0, Exit());
}

TEST_F(OptionsDialog, OpensOnTheCurrencyPageFromTheCurrencyScreen)
{
    ASSERT_NE(nullptr, Start(2));
    ASSERT_NE(nullptr, Open());
    HWND page = VisiblePage(sheet_);
    EXPECT_EQ(kCurrency, PageOf(page));
    Shot(L"Abacor-options-from-currency");
    // Auto Update clicked twice leaves the setting as it was.
    Click(page, 206);
    Click(page, 206);
    Close(IDOK);
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(0u, ReadDword(L"Currency", L"AutoDownload"));
}

TEST_F(OptionsDialog, RpnTakesEffectWithoutARebuildAndTheStoredStackSizeIsKept)
{
    WriteDword(L"Calculator", L"StackSize", 7);
    WriteDword(L"Calculator", L"CalcMode", 1);
    ASSERT_NE(nullptr, Start(0));
    HWND display = GetDlgItem(dialog_, kDisplayId);
    ASSERT_NE(nullptr, Open());
    HWND page = Show(kCalculator);
    ASSERT_EQ(kCalculator, PageOf(page));
    for (int id : {201, 202, 203})
        EXPECT_EQ(BST_UNCHECKED, SendDlgItemMessageW(page, id, BM_GETCHECK, 0, 0)) << "no button for a stack of 7";
    Click(page, 250);
    EXPECT_EQ(BST_CHECKED, SendDlgItemMessageW(page, 250, BM_GETCHECK, 0, 0));
    Close(IDOK);
    EXPECT_EQ(display, GetDlgItem(dialog_, kDisplayId)) << "nothing rebuilt";
    Type(dialog_, L"2");
    HardwareKey(dialog_, VK_RETURN);
    Type(dialog_, L"3+");
    EXPECT_EQ(0u, WindowText(display).find(L"5")) << WindowText(display);
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(4u, ReadDword(L"Calculator", L"CalcMode"));
    EXPECT_EQ(7u, ReadDword(L"Calculator", L"StackSize")) << "the stored stack size is kept";
}

TEST_F(OptionsDialog, ClearTypeDrawsTheDisplayAgainWithoutARebuild)
{
    ASSERT_NE(nullptr, Start(0));
    HWND display = GetDlgItem(dialog_, kDisplayId);
    auto drawn = [this] { return reinterpret_cast<UINT_PTR>(GetPropW(dialog_, L"AbacorPicturesDrawn")); };
    const UINT_PTR before = drawn();
    ASSERT_NE(nullptr, Open());
    HWND page = Show(kGeneral);
    const LRESULT was = SendDlgItemMessageW(page, 211, BM_GETCHECK, 0, 0);
    Click(page, 211);
    EXPECT_NE(was, SendDlgItemMessageW(page, 211, BM_GETCHECK, 0, 0));
    Close(IDOK);
    EXPECT_EQ(display, GetDlgItem(dialog_, kDisplayId)) << "nothing rebuilt";
    EXPECT_TRUE(WaitUntil([&] { return drawn() > before; })) << "the display's texts drawn with the new quality";
    EXPECT_EQ(0, Exit());
}

TEST_F(OptionsDialog, ANewSkinRebuildsTheScreenInItsColoursAndIsStored)
{
    ASSERT_NE(nullptr, Start(0));
    HWND display = GetDlgItem(dialog_, kDisplayId);
    const COLORREF before = ScreenPixel(display, 6, 6);
    ASSERT_NE(nullptr, Open());
    HWND page = Show(kSkins);
    HWND list = GetDlgItem(page, 230);
    EXPECT_EQ(2, int(SendMessageW(list, LB_GETCOUNT, 0, 0)));
    const int slate = int(SendMessageW(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(L"Slate")));
    ASSERT_GE(slate, 0);
    Choose(page, 230, slate, LB_SETCURSEL, LBN_SELCHANGE);
    Close(IDOK);
    HWND rebuilt = GetDlgItem(dialog_, kDisplayId);
    EXPECT_NE(display, rebuilt) << "the screen's windows are made again";
    EXPECT_NE(before, ScreenPixel(rebuilt, 6, 6)) << "the display in the new skin's colours";
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(L"Slate.ini", ReadText(L"General", L"IniFile"));
}

TEST_F(OptionsDialog, TheRebuiltScreenShowsWithoutASlide)
{
    // The program counts the slides it has played in a property of its main dialog.
    WriteDword(L"General", L"Scrolling", 1);
    auto slides = [&] { return reinterpret_cast<UINT_PTR>(GetPropW(dialog_, L"AbacorSlidesPlayed")); };
    ASSERT_NE(nullptr, Start(2));  // the currency screen
    const UINT_PTR before = slides();
    PostMessageW(dialog_, kMenuPick, 2, 0);
    EXPECT_EQ(before + 1, AwaitValue(slides, before + 1)) << "a group switch slides";
    const HWND display = GetDlgItem(dialog_, kDisplayId);
    ASSERT_NE(nullptr, Open());
    HWND page = Show(kSkins);
    const int slate = int(SendDlgItemMessageW(page, 230, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(L"Slate")));
    ASSERT_GE(slate, 0);
    Choose(page, 230, slate, LB_SETCURSEL, LBN_SELCHANGE);
    PostMessageW(sheet_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The menu pick is answered once the rebuild has ended; the count is read once the main dialog and every
    // window in it have painted.
    EXPECT_TRUE(WaitUntil([&] { return GetDlgItem(dialog_, kDisplayId) != display; })) << "the screen is made again";
    Settle();
    std::vector<HWND> windows = {dialog_};
    EnumChildWindows(
        dialog_, [](HWND w, LPARAM out) { return reinterpret_cast<std::vector<HWND>*>(out)->push_back(w), TRUE; },
        reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) EXPECT_TRUE(WaitForPaint(window));
    EXPECT_EQ(before + 1, slides()) << "the options' rebuild does not slide";
    EXPECT_EQ(0, Exit());
}

TEST_F(OptionsDialog, GroupsRefuseNoneKeepNineAndReorderTheMenu)
{
    ASSERT_NE(nullptr, Start(0));
    // Unmarking the four groups of the menu (the list's first rows): string 360, nothing changes.
    ASSERT_NE(nullptr, Open());
    HWND page = Show(kGroups);
    HWND list = GetDlgItem(page, 242);
    for (int row = 0; row < 4; ++row) {
        SendAndAwait(list, WM_KEYDOWN, VK_SPACE, 0, sheet_);
        SendAndAwait(list, WM_KEYDOWN, VK_DOWN, 0, sheet_);
    }
    Shot(L"Abacor-options-groups-unmarked");
    RECT inside = {};
    GetClientRect(list, &inside);
    EXPECT_EQ(inside.bottom / Px(25), int(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0))) << "rows of 25 pixels";
    PostMessageW(sheet_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(L"Unable to select 0 groups.  Settings will not be changed", AnswerBox(L"Groups Error"));
    Settle();
    EXPECT_EQ(L"Abacor - Basic", WindowText(dialog_));

    // Marking seven more (eleven): string 361, the first nine in list order become the menu.
    ASSERT_NE(nullptr, Open());
    page = Show(kGroups);
    list = GetDlgItem(page, 242);
    for (int row = 0; row < 4; ++row) SendAndAwait(list, WM_KEYDOWN, VK_DOWN, 0, sheet_);
    for (int row = 4; row < 11; ++row) {
        SendAndAwait(list, WM_KEYDOWN, VK_SPACE, 0, sheet_);
        SendAndAwait(list, WM_KEYDOWN, VK_DOWN, 0, sheet_);
    }
    PostMessageW(sheet_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(L"Unable to select more then 9 groups.  Only the first 9 groups will be added",
              AnswerBox(L"Groups Error"));
    Settle();

    // Moving the second group to the top makes it the first of the menu.
    ASSERT_NE(nullptr, Open(9));
    page = Show(kGroups);
    list = GetDlgItem(page, 242);
    SendAndAwait(list, WM_KEYDOWN, VK_DOWN, 0, sheet_);
    Click(page, 220);
    Close(IDOK);
    EXPECT_EQ(L"Abacor - Scientific", WindowText(dialog_)) << "the first group of the new menu is selected";
    exitPosition_ = 9 + 4;
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(9u, ReadDword(L"Menu", L"NumberOfWindows"));
    const DWORD expected[] = {7, 6, 2, 3, 4, 5, 0, 1, 8};
    for (DWORD i = 0; i < 9; ++i)
        EXPECT_EQ(expected[i], ReadDword(L"Menu", (L"MenuItem" + std::to_wstring(i)).c_str())) << "position " << i;
}

TEST_F(OptionsDialog, CustomizeShowsFortyKeysAndSwitchSwapsTwo)
{
    ASSERT_NE(nullptr, Start(0));
    ASSERT_NE(nullptr, Open());
    HWND page = Show(kCustomize);
    ASSERT_EQ(kCustomize, PageOf(page));
    Choose(page, 1053, 7);  // 40 keys for custom group 1
    int slot = -1;
    std::vector<PreviewKey> keys = PreviewKeys(page, &slot);
    ASSERT_EQ(40u, keys.size());
    Shot(L"Abacor-options-customize-40");
    // Key 2 selected, Switch, then a tap on key 5: the two command names trade places.
    const std::wstring second = keys[2].name, fifth = keys[5].name;
    auto selected = [&] {
        PreviewKeys(page, &slot);
        return slot;
    };
    StylusTap(page, keys[2].x, keys[2].y);
    EXPECT_EQ(2, AwaitValue(selected, 2)) << "a tap selects the key painted under it";
    // A tap on a key's left edge selects that key, not its neighbour.
    StylusTap(page, keys[7].x - (keys[7].x - keys[6].x) / 2 + 2, keys[7].y);
    EXPECT_EQ(7, AwaitValue(selected, 7));
    StylusTap(page, keys[2].x, keys[2].y);
    EXPECT_EQ(2, AwaitValue(selected, 2));
    Click(page, 229);
    StylusTap(page, keys[5].x, keys[5].y);
    // The preview's text is made again as the keys trade places: a look may find fewer keys.
    auto third = [&] {
        const std::vector<PreviewKey> now = PreviewKeys(page, &slot);
        return now.size() > 2 ? now[2].name : std::wstring();
    };
    EXPECT_EQ(fifth, AwaitValue(third, fifth));
    keys = PreviewKeys(page, &slot);
    ASSERT_EQ(40u, keys.size());
    EXPECT_EQ(fifth, keys[2].name);
    EXPECT_EQ(second, keys[5].name);
    Close(IDOK);
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(40u, ReadDword(L"Custom0", L"NumberOfButtons"));
    EXPECT_EQ(fifth, ReadText(L"Custom0", L"2"));
    EXPECT_EQ(second, ReadText(L"Custom0", L"5"));
}

TEST_F(OptionsDialog, DeutschShowsTheRestartTextInGermanAndStoresTheLocale)
{
    ASSERT_NE(nullptr, Start(0));
    ASSERT_NE(nullptr, Open());
    HWND page = Show(kGeneral);
    Choose(page, 203, 2);
    EXPECT_EQ(L"Damit diese \u00C4nderungen wirksam werden, beenden Sie Abacor und starten Sie es neu", AnswerBox(L""));
    DWORD locale = 0, size = sizeof(locale);
    RegGetValueW(HKEY_CURRENT_USER, kAppKey, L"Locale", RRF_RT_REG_DWORD, nullptr, &locale, &size);
    EXPECT_EQ(7u, locale) << "stored at once";
    Close(IDOK);
    EXPECT_EQ(0, Exit());
    // At the next start the sheet speaks German.
    ASSERT_NE(nullptr, Start(0));
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ(L"Sprache:", WindowText(GetDlgItem(Show(kGeneral), 1072)));
    Shot(L"Abacor-options-general-de");
    Close(IDOK);
}

// The controls of a page whose text does not fit them: single-line texts measured in the pages' font (Tahoma 8
// at the screen's dpi) against the control's width less its check box or frame.
std::vector<std::wstring> CutTexts(HWND page, const std::wstring& where)
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    HFONT font = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
    HGDIOBJ old = SelectObject(screen, font);
    std::vector<std::wstring> cut;
    for (HWND control = GetWindow(page, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        GetClassNameW(control, name, 32);
        std::wstring text = WindowText(control);
        text.erase(std::remove(text.begin(), text.end(), L'&'), text.end());
        if (!IsWindowVisible(control) || text.empty() || text.find(L'\n') != std::wstring::npos) continue;
        const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
        int frame;
        if (_wcsicmp(name, L"Button") != 0) continue;
        if (type == BS_GROUPBOX) frame = MulDiv(12, dpi, 96);
        else if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX || type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON)
            frame = MulDiv(17, dpi, 96);
        else frame = MulDiv(6, dpi, 96);
        SIZE extent = {};
        GetTextExtentPoint32W(screen, text.c_str(), int(text.size()), &extent);
        RECT r;
        GetClientRect(control, &r);
        if (extent.cx + frame > r.right)
            cut.push_back(where + L" \"" + text + L"\" needs " + std::to_wstring(extent.cx + frame) + L" of " +
                          std::to_wstring(r.right));
    }
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return cut;
}

TEST_F(OptionsDialog, EveryLanguageTranslatesThePagesAndTheirTextsFit)
{
    // Texts that are the same word in a language and in English.
    const std::vector<std::wstring> sameWords = {L"3",      L"4",       L"12",     L"TVM",   L"R.P.N.", L"D.A.L.",
                                                 L"Normal", L"General", L"Notation", L"Skins", L"Symbol", L"Linear",
                                                 L"Algebraic"};
    const struct {
        DWORD language;
        const wchar_t* name;
    } languages[] = {{9, L"en"}, {12, L"fr"}, {3, L"ca"}, {22, L"pt"}, {7, L"de"}, {10, L"es"}, {16, L"it"}, {4, L"zh"}};
    std::vector<std::vector<std::wstring>> english(kPages);
    for (const auto& l : languages) {
        WriteLocale(l.language);
        ASSERT_NE(nullptr, Start(0)) << l.name;
        ASSERT_NE(nullptr, Open()) << l.name;
        std::vector<std::wstring> cut, untranslated;
        for (int page = 0; page < kPages; ++page) {
            HWND shown = Show(Page(page));
            const std::wstring where = std::wstring(l.name) + L" " + kPageNames[page];
            for (const std::wstring& c : CutTexts(shown, where)) cut.push_back(c);
            std::vector<std::wstring> texts;
            for (HWND control = GetWindow(shown, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
                wchar_t name[32] = {};
                GetClassNameW(control, name, 32);
                const bool labelled = (_wcsicmp(name, L"Button") == 0 || _wcsicmp(name, L"Static") == 0) &&
                                      GetDlgCtrlID(control) != kCustomPreviewId;
                texts.push_back(labelled ? WindowText(control) : L"");
            }
            if (l.language == 9) english[page] = texts;
            for (size_t i = 0; l.language != 9 && i < texts.size() && i < english[page].size(); ++i)
                if (!texts[i].empty() && texts[i] == english[page][i] &&
                    std::find(sameWords.begin(), sameWords.end(), texts[i]) == sameWords.end())
                    untranslated.push_back(where + L" \"" + texts[i] + L"\"");
        }
        Show(kCurrency);
        Shot(std::wstring(L"Abacor-options-currency-") + l.name);
        Show(kCalculator);
        Shot(std::wstring(L"Abacor-options-calculator-") + l.name);
        EXPECT_EQ(std::vector<std::wstring>(), cut) << "texts cut by their controls";
        EXPECT_EQ(std::vector<std::wstring>(), untranslated) << "texts left in English";
        Close(IDOK);
        EXPECT_EQ(0, Exit());
    }
}

TEST_F(OptionsDialog, CancelLeavesTheRegistryAsItWas)
{
    ASSERT_NE(nullptr, Start(0));
    EXPECT_EQ(0, Exit());
    const std::wstring before = RegistryDump();
    ASSERT_NE(nullptr, Start(0));
    ASSERT_NE(nullptr, Open());
    Click(Show(kCalculator), 250);
    Click(VisiblePage(sheet_), 214);
    Choose(Show(kSkins), 203, 1);
    Click(Show(kAdvanced), 1077);
    HWND list = GetDlgItem(Show(kGroups), 242);
    SendAndAwait(list, WM_KEYDOWN, VK_SPACE, 0, sheet_);
    Choose(Show(kCustomize), 1053, 0);
    Choose(Show(kGeneral), 203, 1);
    AnswerBox(L"");
    Close(IDCANCEL);
    EXPECT_EQ(L"Abacor - Basic", WindowText(dialog_));
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(before, RegistryDump());
}

TEST_F(OptionsDialog, FromAWorksheetOnTheCurrencyScreenOnlyTheAdvancedPage)
{
    ASSERT_NE(nullptr, Start(2));
    // The time-value-of-money worksheet (open-worksheet key 0), then Options as its Options key asks for it.
    SendAndAwait(dialog_, WM_USER + 1, 13, 0, dialog_);
    ASSERT_NE(nullptr, Open());
    HWND tabs = FindWindowExW(sheet_, nullptr, WC_TABCONTROLW, nullptr);
    EXPECT_EQ(1, int(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)));
    EXPECT_EQ(kAdvanced, PageOf(VisiblePage(sheet_))) << "not blank, not the currency page";
    Shot(L"Abacor-options-from-worksheet");
    Close(IDOK);
    EXPECT_EQ(0, Exit());
}

// The device closes the program (WM_CLOSE to its main dialog) while the options, or the About box over them,
// are open: the windows close, the program ends cleanly and what it saves on exit is saved (the screen the
// user switched to).
TEST_F(OptionsDialog, TheDeviceClosesTheProgramWhileEachOfItsWindowsIsOpen)
{
    struct Case {
        const char* what;
        bool about;  // the About box opened over the options
    };
    const Case cases[] = {{"the options", false}, {"the About box over the options", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(nullptr, Start(0));
        SendAndAwait(dialog_, kMenuPick, 1, 0, dialog_);
        ASSERT_NE(nullptr, Open());
        if (c.about) {
            Click(Show(kGeneral), 228);
            HWND about = WaitForWindow(L"#32770", L"Abacor", kPatientMs);
            ASSERT_NE(nullptr, about);
            ASSERT_TRUE(WaitUntil([about] { return IsWindowVisible(about) != FALSE; }));
        }
        deviceClose_ = true;
        EXPECT_EQ(0, Exit()) << "the program ends cleanly";
        deviceClose_ = false;
        EXPECT_EQ(1u, ReadDword(L"Menu", L"SelectedWindow")) << "the screen switched to is saved";
    }
}
