// Property sheets: pages made when first shown, activation hooks in order, a page that refuses to be left,
// the tabs at the bottom, the pages laid out again when the sheet's size changes, Enter and page buttons
// closing the sheet.
#include "platform/classlib/CPropertySheet.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/tests/DialogTest.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

// These pages record what happens to them while the tests drive a real sheet. Their hooks write to
// an event list shared by both pages before they call the base class, so comparing one vector
// checks which hooks ran and in what order across the two pages. A test can also make a page
// refuse to be left, count its size messages, or choose the code its button closes the sheet with.
class TestPage : public CPropertyPage {
public:
    TestPage(UINT templateId, std::vector<std::string>& events, const char* name)
        : CPropertyPage(templateId), m_events(events), m_name(name)
    {
    }
    BOOL OnSetActive() override
    {
        m_events.push_back(m_name + " set active");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        m_events.push_back(m_name + " kill active");
        // The call is logged before the answer is given, so a refused switch still leaves its
        // trace in the event list. A refusal does not reach the base class.
        return refuseToLeave ? FALSE : CPropertyPage::OnKillActive();
    }
    bool refuseToLeave = false;
    // Counts from the page's construction, including sizes sent while its window is being made, so
    // tests compare it with an earlier reading.
    int sizes = 0;
    int closeCode = IDOK;

protected:
    BOOL OnInitDialog() override
    {
        m_events.push_back(m_name + " init");
        return CPropertyPage::OnInitDialog();
    }
    void OnSize(UINT type, int cx, int cy) override
    {
        ++sizes;
        CPropertyPage::OnSize(type, cx, cy);
    }
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override
    {
        // Just the test button is taken here. It ends the whole sheet, not the page, and closeCode
        // becomes the result of the sheet's DoModal.
        if (id != IDC_TEST_PAGE_BUTTON) return CPropertyPage::OnCmdMsg(id, code, extra, info);
        GetSheet()->EndDialog(closeCode);
        return TRUE;
    }

private:
    std::vector<std::string>& m_events;
    std::string m_name;
};

class TestSheet : public CPropertySheet {
public:
    TestSheet() : CPropertySheet(L"Test sheet") {}
    std::function<void()> onInit;

protected:
    BOOL OnInitDialog() override
    {
        // The base class goes first: the actions run by onInit look up controls of the first page,
        // which must have its window by then.
        BOOL result = CPropertySheet::OnInitDialog();
        if (onInit) onInit();
        return result;
    }
};

// The order of the members matters. The pages keep a reference to events, so it is declared before
// them, and the sheet comes last because it is given pointers to the pages. Destruction runs the
// other way, so the sheet goes while its pages still exist.
struct Sheet {
    std::vector<std::string> events;
    TestPage first{IDD_TEST_PAGE_ONE, events, "first"};
    TestPage second{IDD_TEST_PAGE_TWO, events, "second"};
    TestSheet sheet;
    Sheet()
    {
        sheet.AddPage(&first);
        sheet.AddPage(&second);
    }
};

RECT WindowRectIn(HWND window, HWND parent)
{
    RECT rect;
    GetWindowRect(window, &rect);
    // A null source window means screen coordinates. The count of 2 treats the RECT as two POINTs,
    // its top left and bottom right corners.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Selects a tab the way a tap does: the selection changes and the tab control notifies its parent.
void SelectTab(TestSheet& sheet, int index)
{
    CTabCtrl* tabs = sheet.GetTabControl();
    // TCM_SETCURSEL moves the selection without sending TCN_SELCHANGE, so the notification has to
    // be sent by hand or the sheet would not learn of the change.
    tabs->SetCurSel(index);
    NMHDR header = {tabs->m_hWnd, (UINT_PTR)tabs->GetDlgCtrlID(), (UINT)TCN_SELCHANGE};
    // SendMessage returns after the sheet has handled the notification, so the header may live on
    // the stack and the page hooks have run when this helper returns.
    sheet.SendMessage(WM_NOTIFY, header.idFrom, (LPARAM)&header);
}

} // namespace

TEST(CPropertySheet, PagesAreMadeWhenFirstShownAndSwitchThroughTheirHooks)
{
    Sheet s;
    ASSERT_TRUE(s.sheet.Create());
    EXPECT_EQ((std::vector<std::string>{"first init", "first set active"}), s.events);
    EXPECT_FALSE(s.second.m_hWnd) << "a page never shown has no window";
    CTabCtrl* tabs = s.sheet.GetTabControl();
    ASSERT_EQ(2, tabs->GetItemCount());
    wchar_t text[32] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 32;
    tabs->GetItem(1, &item);
    EXPECT_STREQ(L"Second", text) << "the tab text is the template's title";

    s.events.clear();
    SelectTab(s.sheet, 1);
    // The old page is asked first, and the new one gets its window after the old one has agreed.
    EXPECT_EQ((std::vector<std::string>{"first kill active", "second init", "second set active"}), s.events);
    EXPECT_EQ(1, s.sheet.GetActiveIndex());
    // The style bit tells whether the page itself is shown. IsWindowVisible would also depend on
    // the windows above it.
    EXPECT_FALSE(s.first.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(s.second.GetStyle() & WS_VISIBLE);

    s.events.clear();
    s.second.refuseToLeave = true;
    SelectTab(s.sheet, 0);
    // A single event means the first page was not activated and the second was not activated again
    // after its refusal.
    EXPECT_EQ((std::vector<std::string>{"second kill active"}), s.events);
    EXPECT_EQ(1, s.sheet.GetActiveIndex());
    // SelectTab had already moved the selection to 0, so the sheet must put it back to 1.
    EXPECT_EQ(1, tabs->GetCurSel()) << "the refused tab is not left selected";
    s.sheet.DestroyWindow();
}

TEST(CPropertySheet, TabsSitAtTheBottomAndPagesFollowTheSheetsSize)
{
    Sheet s;
    ASSERT_TRUE(s.sheet.Create());
    // Visiting both pages gives both a window. A page not yet shown would have nothing to measure
    // below.
    s.sheet.SetActivePage(1);
    s.sheet.SetActivePage(0);
    for (SIZE size : {SIZE{240, 268}, SIZE{320, 188}, SIZE{480, 536}}) {
        int before = s.second.sizes;
        s.sheet.SetWindowPos(nullptr, 0, 26, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client;
        s.sheet.GetClientRect(&client);
        RECT tabs = WindowRectIn(s.sheet.GetTabControl()->m_hWnd, s.sheet.m_hWnd);
        EXPECT_EQ(client.bottom, tabs.bottom) << size.cx;
        // The tabs are compared with the outer width given to SetWindowPos, so this also requires
        // a sheet with no frame at its sides.
        EXPECT_EQ(size.cx, tabs.right - tabs.left) << size.cx;
        for (TestPage* page : {&s.first, &s.second}) {
            RECT rect = WindowRectIn(page->m_hWnd, s.sheet.m_hWnd);
            EXPECT_EQ(0, rect.top) << size.cx;
            EXPECT_EQ(size.cx, rect.right - rect.left) << size.cx;
            EXPECT_EQ(tabs.top, rect.bottom) << size.cx << ": the page ends where the tabs begin";
        }
        EXPECT_GT(s.second.sizes, before) << size.cx << ": a hidden page is laid out again too";
    }
    s.sheet.DestroyWindow();
}

TEST(CPropertySheet, ModalSheetFillsTheWorkAreaAndEndsFromItsPages)
{
    struct Case {
        const char* what;
        std::function<void(Sheet&)> act;
        INT_PTR expected;
    };
    // The actions run inside OnInitDialog, before the modal loop. Posted messages wait in the
    // queue until that loop takes them, so the sheet is fully set up when it is told to close.
    const Case cases[] = {
        {"a page button ending the sheet with OK",
         [](Sheet& s) { PostMessageW(s.first.GetDlgItem(IDC_TEST_PAGE_BUTTON), BM_CLICK, 0, 0); }, IDOK},
        {"a page button ending the sheet with its own code",
         [](Sheet& s) {
             s.first.closeCode = 9;
             PostMessageW(s.first.GetDlgItem(IDC_TEST_PAGE_BUTTON), BM_CLICK, 0, 0);
         },
         9},
        {"Enter in a page",
         [](Sheet& s) { PostMessageW(s.first.GetDlgItem(IDC_TEST_PAGE_EDIT), WM_KEYDOWN, VK_RETURN, 1); }, IDOK},
        {"Escape in a page",
         [](Sheet& s) { PostMessageW(s.first.GetDlgItem(IDC_TEST_PAGE_EDIT), WM_KEYDOWN, VK_ESCAPE, 1); },
         IDCANCEL},
        {"the sheet's own OK", [](Sheet& s) { s.sheet.PostMessage(WM_COMMAND, IDOK); }, IDOK},
    };
    for (const Case& c : cases) {
        Sheet s;
        RECT window = {};
        // The rectangle is read here because the sheet's window is gone once DoModal returns.
        s.sheet.onInit = [&] {
            s.sheet.GetWindowRect(&window);
            c.act(s);
        };
        EXPECT_EQ(c.expected, s.sheet.DoModal()) << c.what;
        RECT area;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        EXPECT_TRUE(EqualRect(&window, &area)) << c.what;
        EXPECT_FALSE(s.first.m_hWnd) << c.what << ": the pages go with the sheet";
    }
}

namespace {

// Runs the posted messages as the program's loop does: each offered to the windows' PreTranslateMessage first.
void RunPosted()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message taken by PreTranslateMessage must not be dispatched as well, or one key press
        // would act twice.
        if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A key pressed with modifiers held, as the focused window gets it.
void PressWith(std::initializer_list<UINT> held, UINT key)
{
    BYTE state[256] = {};
    // The high bit, 0x80, marks a key as down in the table that GetKeyState reads. Posting
    // WM_KEYDOWN does not change that table, so the modifiers have to be set first.
    for (UINT k : held) state[k] = 0x80;
    SetKeyboardState(state);
    // The key goes to whatever window has the focus, so callers set the focus before calling.
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    RunPosted();
    // All keys are released again, or a held Ctrl or Shift would leak into the next press.
    BYTE none[256] = {};
    SetKeyboardState(none);
}

} // namespace

TEST(CPropertySheet, KeysShowTheOtherPages)
{
    struct Case {
        const char* what;
        std::initializer_list<UINT> held;
        UINT key;
        int from, to;
    };
    // With two pages the ends meet: one step forward from page 1 gives 0, and one step back from
    // page 0 gives 1.
    const Case cases[] = {
        {"Ctrl+Tab", {VK_CONTROL}, VK_TAB, 0, 1},
        {"Ctrl+Tab round the end", {VK_CONTROL}, VK_TAB, 1, 0},
        {"Ctrl+PageDown", {VK_CONTROL}, VK_NEXT, 0, 1},
        {"Ctrl+Shift+Tab round the start", {VK_CONTROL, VK_SHIFT}, VK_TAB, 0, 1},
        {"Ctrl+PageUp", {VK_CONTROL}, VK_PRIOR, 1, 0},
        {"Tab alone moves within the page", {}, VK_TAB, 0, 0},
    };
    for (const Case& c : cases) {
        Sheet s;
        ASSERT_TRUE(s.sheet.Create()) << c.what;
        s.sheet.SetActivePage(c.from);
        SetForegroundWindow(s.sheet.m_hWnd);
        // With no starting control, GetNextDlgTabItem returns the page's first tab stop, so the
        // key is pressed inside the page.
        SetFocus(GetNextDlgTabItem(s.sheet.GetActivePage()->m_hWnd, nullptr, FALSE));
        PressWith(c.held, c.key);
        EXPECT_EQ(c.to, s.sheet.GetActiveIndex()) << c.what;
        EXPECT_TRUE(IsChild(s.sheet.GetActivePage()->m_hWnd, GetFocus())) << c.what << ": the focus on the page shown";
        s.sheet.DestroyWindow();
    }
}

TEST(CPropertySheet, TabReachesTheTabsWhereLeftAndRightShowThePages)
{
    Sheet s;
    ASSERT_TRUE(s.sheet.Create());
    SetForegroundWindow(s.sheet.m_hWnd);
    HWND tabs = s.sheet.GetTabControl()->m_hWnd;
    EXPECT_FALSE(GetWindowLongW(tabs, GWL_STYLE) & TCS_FOCUSNEVER);
    // Tab from the page's last control and Shift+Tab from its first both land on the tabs.
    HWND first = GetNextDlgTabItem(s.first.m_hWnd, nullptr, FALSE);
    // Going backwards from the first tab stop wraps round to the last one, so no control id is
    // needed.
    HWND last = GetNextDlgTabItem(s.first.m_hWnd, first, TRUE);
    SetFocus(last);
    PressWith({}, VK_TAB);
    EXPECT_EQ(tabs, GetFocus()) << "Tab from the page's last control";
    SetFocus(first);
    PressWith({VK_SHIFT}, VK_TAB);
    EXPECT_EQ(tabs, GetFocus()) << "Shift+Tab from the page's first control";
    SetFocus(tabs);
    PressWith({}, VK_RIGHT);
    EXPECT_EQ(1, s.sheet.GetActiveIndex()) << "Right on the tabs";
    // The focus is not set again here: Left works just because showing the other page left the
    // focus on the tabs.
    PressWith({}, VK_LEFT);
    EXPECT_EQ(0, s.sheet.GetActiveIndex()) << "Left on the tabs";
    s.sheet.DestroyWindow();
}
