// Control wrappers: owner drawing reaches the control object through its parent, a bound control goes back to
// its own processing when the object goes while a created one goes with its object, notifications the
// control handles itself do not reach the parent, and the GDI and image-list wrappers give back what they took.
#include "platform/classlib/CButton.h"
#include "platform/classlib/CComboBox.h"
#include "platform/classlib/CDC.h"
#include "platform/classlib/CDialog.h"
#include "platform/classlib/CEdit.h"
#include "platform/classlib/CFont.h"
#include "platform/classlib/CImageList.h"
#include "platform/classlib/CListBox.h"
#include "platform/classlib/CListCtrl.h"
#include "platform/classlib/CProgressCtrl.h"
#include "platform/classlib/CSpinButtonCtrl.h"
#include "platform/classlib/CStatic.h"
#include "platform/classlib/CToolBarCtrl.h"
#include "platform/classlib/CTreeCtrl.h"
#include "platform/classlib/CWaitCursor.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/tests/DialogTest.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The tests bind wrapper objects to the controls of a real dialog, or create new ones in it, and
// then check the effect through plain window calls. This button counts its drawings and fills
// itself black, so one test can check both that the object was called and that its drawing reached
// the screen.
class DrawnButton : public CButton {
public:
    int draws = 0;
    void DrawItem(DRAWITEMSTRUCT* item) override
    {
        ++draws;
        FillRect(item->hDC, &item->rcItem, (HBRUSH)GetStockObject(BLACK_BRUSH));
    }
};

class Host : public CDialog {
public:
    Host() : CDialog(IDD_TEST_FORM) {}
    DrawnButton ok;
    // Counts the list's commands that get as far as the dialog. What the control handles itself is
    // not counted.
    int commandsSeen = 0;

protected:
    // Ties the ok object to the dialog's OK button when data is exchanged, so the tests need no
    // binding call of their own.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDOK, ok); }
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override
    {
        if (id == IDC_TEST_LIST) ++commandsSeen;
        return CDialog::OnCmdMsg(id, code, extra, info);
    }
};

// Handles its own selection changes; its parent never sees them.
class SelfHandlingList : public CListBox {
public:
    int selectionChanges = 0;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // The high word of wParam carries the notification code. Just the selection change is
        // handled here, and other codes go on to the base class.
        if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
            ++selectionChanges;
            *result = 0;
            // TRUE ends the handling here, so the parent's OnCmdMsg is not called for this
            // notification.
            return TRUE;
        }
        return CListBox::OnChildNotify(message, wParam, lParam, result);
    }
};

} // namespace

TEST(Controls, OwnerDrawingReachesTheBoundButtonObject)
{
    Host host;
    ASSERT_TRUE(host.Create(IDD_TEST_FORM));
    HWND button = host.GetDlgItem(IDOK);
    EXPECT_EQ(&host.ok, CWnd::FromHandlePermanent(button)) << "bound by the first data exchange";
    // The button type is a number in the low bits, not a set of flags, so the old type is cleared
    // first. Combining BS_OWNERDRAW, 0xB, with a leftover 4 would give 0xF, another type.
    SetWindowLongW(button, GWL_STYLE, (GetWindowLongW(button, GWL_STYLE) & ~BS_TYPEMASK) | BS_OWNERDRAW);
    host.ShowWindow(SW_SHOW);
    // RDW_UPDATENOW paints before the call returns, so the counter can be read without running a
    // message loop.
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GT(host.ok.draws, 0);
    HDC screen = GetDC(button);
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(screen, 3, 3)) << "the object's drawing is on the screen";
    ReleaseDC(button, screen);
}

TEST(Controls, BoundControlOutlivesItsObjectCreatedControlDoesNot)
{
    Host host;
    ASSERT_TRUE(host.Create(IDD_TEST_FORM));
    HWND edit = host.GetDlgItem(IDC_TEST_NAME);
    {
        // The inner block ends the object's life while the dialog and its edit control live on.
        CEdit bound;
        ASSERT_TRUE(bound.SubclassWindow(edit));
        // The temporary object is refused because bound already holds this window.
        EXPECT_FALSE(CEdit().SubclassWindow(edit)) << "a window has one object";
        bound.LimitText(4);
    }
    EXPECT_TRUE(IsWindow(edit));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(edit));
    // The limit of 4 applies to what a user types, not to text set by a program, so all 11
    // characters are expected back.
    SetWindowTextW(edit, L"still works");
    wchar_t text[32] = {};
    GetWindowTextW(edit, text, 32);
    EXPECT_STREQ(L"still works", text);

    // The handle is kept outside the block because the label object is gone when it is checked.
    HWND created = nullptr;
    {
        CStatic label;
        ASSERT_TRUE(label.Create(L"label", WS_CHILD | WS_VISIBLE, RECT{0, 0, 40, 12}, &host));
        created = label.m_hWnd;
        EXPECT_EQ(&label, CWnd::FromHandlePermanent(created));
    }
    EXPECT_FALSE(IsWindow(created));
}

TEST(Controls, NotificationHandledByTheControlDoesNotReachItsParent)
{
    Host host;
    ASSERT_TRUE(host.Create(IDD_TEST_FORM));
    SelfHandlingList list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_TEST_LIST, &host));
    HWND listWindow = list.m_hWnd;
    // Both notifications are sent to the dialog as the list would send them, so no mouse input is
    // needed. LBN_SELCHANGE stops at the list and LBN_DBLCLK passes on to the dialog, which leaves
    // both counters at 1.
    host.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_LIST, LBN_SELCHANGE), (LPARAM)listWindow);
    host.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_LIST, LBN_DBLCLK), (LPARAM)listWindow);
    EXPECT_EQ(1, list.selectionChanges);
    EXPECT_EQ(1, host.commandsSeen) << "only the double tap reached the dialog";
}

TEST(Controls, CommonControlsAnswerThroughTheirWrappers)
{
    Host host;
    ASSERT_TRUE(host.Create(IDD_TEST_FORM));
    const RECT area = {0, 0, 100, 60};
    CListCtrl listView;
    ASSERT_TRUE(listView.Create(WS_CHILD | LVS_REPORT, area, &host, 2001));
    listView.InsertColumn(0, L"Name", LVCFMT_LEFT, 60);
    listView.InsertColumn(1, L"Size", LVCFMT_RIGHT, 30, 1);
    // InsertItem returns the new row's index. The 0 it gives is the row used by the calls below.
    EXPECT_EQ(0, listView.InsertItem(0, L"readme.txt"));
    listView.SetItemText(0, 1, L"35");
    listView.SetItemData(0, 77);
    EXPECT_STREQ(L"35", listView.GetItemText(0, 1));
    EXPECT_EQ(77u, listView.GetItemData(0));

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD, area, &host, 2002));
    HTREEITEM root = tree.InsertItem(L"\\", 0, 0, TVI_ROOT, TVI_LAST, 5);
    // Given root as its parent, the new item must be found from both ends: as the root's child and
    // through its own parent.
    HTREEITEM child = tree.InsertItem(L"Windows", 0, 0, root);
    EXPECT_EQ(root, tree.GetParentItem(child));
    EXPECT_EQ(child, tree.GetChildItem(root));
    EXPECT_STREQ(L"Windows", tree.GetItemText(child));
    EXPECT_EQ(5u, tree.GetItemData(root));

    CComboBox combo;
    // This combo box belongs to the dialog's template and is bound, while the other controls in
    // this test are created. Index 1 is its second entry.
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_TEST_COMBO, &host));
    CString item;
    combo.GetLBText(1, item);
    EXPECT_STREQ(L"Green", item);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD, area, &host, 2003));
    progress.SetRange32(0, 200);
    // 150 lies above a progress bar's default maximum of 100, so reading it back also shows that
    // the new range took effect.
    progress.SetPos(150);
    EXPECT_EQ(150, progress.GetPos());

    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD, area, &host, 2004));
    spin.SetRange32(-10, 10);
    // A negative position is kept just because the range was first set to reach down to -10.
    spin.SetPos32(-3);
    EXPECT_EQ(-3, spin.GetPos32());

    CToolBarCtrl toolbar;
    // CCS_NORESIZE keeps the toolbar in the given rectangle; by default it would fit itself to its
    // parent.
    ASSERT_TRUE(toolbar.Create(WS_CHILD | CCS_NORESIZE, area, &host, 2005));
    TBBUTTON buttons[2] = {{0, 100, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0}, {1, 101, 0, BTNS_CHECK, {}, 0, 0}};
    toolbar.AddButtons(2, buttons);
    // Buttons are addressed by command id, here 101, not by position. The second button starts
    // with state 0, so the checked bit can come from this call alone.
    toolbar.CheckButton(101);
    EXPECT_EQ(2, toolbar.GetButtonCount());
    EXPECT_TRUE(toolbar.GetState(101) & TBSTATE_CHECKED);
}

TEST(Controls, GdiWrappersGiveBackWhatTheyTook)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1));
    // An icon loaded from the system is shared, so the test does not destroy it.
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    EXPECT_EQ(0, images.Add(icon));
    EXPECT_EQ(1, images.GetImageCount());
    HIMAGELIST detached = images.Detach();
    EXPECT_EQ(nullptr, images.GetSafeHandle());
    // After Detach the wrapper holds no handle, so the caller has to destroy the list.
    EXPECT_TRUE(ImageList_Destroy(detached)) << "a detached list stays alive for its new owner";

    CFont font;
    ASSERT_TRUE(font.CreatePointFont(80, L"Tahoma"));
    LOGFONTW logFont = {};
    font.GetLogFont(&logFont);
    HDC screen = GetDC(nullptr);
    // The size is given in tenths of a point, so 80 is 8 points. The negative sign asks for
    // character height without the leading; at 96 dots per inch, 8 * 96 / 72 rounds to 11, giving
    // -11.
    EXPECT_EQ(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), logFont.lfHeight);
    ReleaseDC(nullptr, screen);

    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    // Sets a known cursor, so the last check can tell that the wait cursor's destructor put it
    // back.
    SetCursor(arrow);
    {
        CWaitCursor wait;
        // System cursors are shared, so loading one again returns the same handle and the two can
        // be compared.
        EXPECT_EQ(LoadCursorW(nullptr, IDC_WAIT), GetCursor());
    }
    EXPECT_EQ(arrow, GetCursor());
}
