// The report list on a dialog: its style and 25-pixel rows set after creation, row moves, the ellipsis, and the
// image toggled by a tap.
#include "ReportListCtrl.h"

#include "platform/classlib/CDialog.h"

#include <gtest/gtest.h>

namespace {

// Puts a ReportListCtrl over control 301 of dialog 300 and drives it through its own methods and
// plain window messages. SetUp fills four rows with distinct text and lParam and alternating
// images, so a test can tell where a row went and whether its data went along. The fixture is
// built anew for each test, so row moves and toggled images do not carry over.
class Host : public CDialog {
public:
    Host() : CDialog(300) { m_bFullScreen = FALSE; }
};

class ReportListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(host_.Create(300));
        ASSERT_TRUE(list_.Attach(host_.GetDlgItem(301)));
        images_ = ImageList_Create(16, 16, ILC_COLOR24, 2, 0);
        // The strip of 32 by 16 pixels gives two images, index 0 and 1. Its bits are left unset
        // because the tests compare only indices. The image list copies the bitmap, so it can be
        // deleted at once.
        HBITMAP strip = CreateBitmap(32, 16, 1, 32, nullptr);
        ImageList_Add(images_, strip, nullptr);
        DeleteObject(strip);
        list_.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, LPARAM(images_));
        const wchar_t* const texts[] = {L"Basic", L"Scientific", L"Units", L"Currency"};
        for (int i = 0; i < 4; ++i) {
            LVITEMW item = {};
            item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
            item.iItem = i;
            item.pszText = const_cast<wchar_t*>(texts[i]);
            // Rows 0 to 3 get images 0, 1, 0, 1 and lParam 100 to 103.
            item.iImage = i % 2;
            item.lParam = 100 + i;
            list_.InsertItem(&item);
        }
    }
    void TearDown() override
    {
        // The list is a child of the dialog, so the subclass comes off while its window still
        // exists.
        list_.UnsubclassWindow();
        host_.DestroyWindow();
        ImageList_Destroy(images_);
    }

    LVITEMW Item(int index)
    {
        LVITEMW item = {};
        // Only image and lParam are asked for; texts are read through GetItemText.
        item.mask = LVIF_IMAGE | LVIF_PARAM;
        item.iItem = index;
        list_.GetItem(&item);
        return item;
    }

    Host host_;
    ReportListCtrl list_;
    HIMAGELIST images_ = nullptr;
};

TEST_F(ReportListCtrlTest, StyleAndRowsOfTwentyFivePixels)
{
    const DWORD style = DWORD(GetWindowLongW(list_.m_hWnd, GWL_STYLE));
    EXPECT_EQ(0u, style & (LVS_EDITLABELS | LVS_SHOWSELALWAYS));
    // The view type is a two-bit value and not a set of flags, so it is compared under its mask:
    // LVS_LIST contains the LVS_REPORT bit too.
    EXPECT_EQ(DWORD(LVS_REPORT), style & LVS_TYPEMASK);
    EXPECT_EQ(DWORD(LVS_NOCOLUMNHEADER | LVS_OWNERDRAWFIXED | LVS_SINGLESEL),
              style & (LVS_NOCOLUMNHEADER | LVS_OWNERDRAWFIXED | LVS_SINGLESEL));
    // The message reads the wanted part of the row from the left field before it overwrites the
    // rectangle.
    RECT row = {LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(list_.SendMessage(LVM_GETITEMRECT, 1, LPARAM(&row)));
    EXPECT_EQ(ReportListCtrl::RowHeight(), row.bottom - row.top) << "Wine measured the owner-drawn rows";
    EXPECT_GT(list_.GetColumnWidth(0), 0);
}

TEST_F(ReportListCtrlTest, MovesKeepTheRowAndFocusIt)
{
    // Moves that lead nowhere return 0 and change nothing: up from the first row, down from the
    // last, to index 4 of four rows, and from a negative index.
    EXPECT_EQ(0, list_.MoveUp(0));
    EXPECT_EQ(0, list_.MoveDown(3));
    EXPECT_EQ(0, list_.MoveItem(0, 4));
    EXPECT_EQ(0, list_.MoveToTop(-1));
    EXPECT_EQ(L"Basic", std::wstring(list_.GetItemText(0, 0)));
    // The order becomes Basic, Units, Scientific, Currency. Image 1 and lParam 101 must travel
    // with the text, and the focus follows to index 2.
    ASSERT_EQ(1, list_.MoveDown(1));
    EXPECT_EQ(L"Scientific", std::wstring(list_.GetItemText(2, 0)));
    EXPECT_EQ(1, Item(2).iImage);
    EXPECT_EQ(101, Item(2).lParam);
    EXPECT_EQ(2, list_.GetFocusedItem());
    // Currency goes from index 3 to 0 and then back to 3; the final count shows that a move leaves
    // no copy behind.
    ASSERT_EQ(1, list_.MoveToTop(3));
    EXPECT_EQ(L"Currency", std::wstring(list_.GetItemText(0, 0)));
    EXPECT_EQ(0, list_.GetFocusedItem());
    ASSERT_EQ(1, list_.MoveToBottom(0));
    EXPECT_EQ(L"Currency", std::wstring(list_.GetItemText(3, 0)));
    EXPECT_EQ(4, list_.GetItemCount());
}

TEST_F(ReportListCtrlTest, TextOneCharacterTooWideEndsInAnEllipsis)
{
    HDC dc = GetDC(list_.m_hWnd);
    const std::wstring text = L"Conversions";
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    // A width equal to the text's own still counts as fitting; one pixel less forces the cut.
    EXPECT_EQ(text, ReportListCtrl::EllipsisText(dc, text, size.cx));
    const std::wstring cut = ReportListCtrl::EllipsisText(dc, text, size.cx - 1);
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(L"...", cut.substr(cut.size() - 3));
    // Position 0 means that the part before the dots is an unchanged beginning of the text.
    EXPECT_EQ(0u, text.find(cut.substr(0, cut.size() - 3)));
    SIZE cutSize = {};
    GetTextExtentPoint32W(dc, cut.c_str(), int(cut.size()), &cutSize);
    EXPECT_LT(cutSize.cx, size.cx - 1);
    // The three dots are the shortest result, even where they do not fit themselves.
    EXPECT_EQ(L"...", ReportListCtrl::EllipsisText(dc, text, 1));
    ReleaseDC(list_.m_hWnd, dc);
}

TEST_F(ReportListCtrlTest, TappingTheImageTogglesIt)
{
    RECT icon = {LVIR_ICON, 0, 0, 0};
    ASSERT_TRUE(list_.SendMessage(LVM_GETITEMRECT, 0, LPARAM(&icon)));
    ASSERT_GT(icon.right, icon.left);
    const LPARAM at = MAKELPARAM((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
    EXPECT_EQ(0, Item(0).iImage);
    // A press and a release at the same spot make one tap, so two taps lead from image 0 to 1 and
    // back.
    list_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    list_.SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(1, Item(0).iImage);
    list_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    list_.SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(0, Item(0).iImage);
    RECT label = {LVIR_LABEL, 0, 0, 0};
    list_.SendMessage(LVM_GETITEMRECT, 1, LPARAM(&label));
    // Row 1 starts with image 1, so a toggle by mistake would show as 0.
    const LPARAM onText = MAKELPARAM(label.right - 2, (label.top + label.bottom) / 2);
    list_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onText);
    list_.SendMessage(WM_LBUTTONUP, 0, onText);
    EXPECT_EQ(1, Item(1).iImage) << "a tap on the text leaves the image";
}

} // namespace
