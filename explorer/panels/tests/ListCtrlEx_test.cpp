// The typed-column list in a window: columns and their types, header sorting by type, row records.
#include "explorer/panels/ListCtrlEx.h"
#include "platform/testing/GuiDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// It adds nothing to CWnd; the list needs a parent window that receives its notifications.
class HostWindow : public CWnd {};

class ListCtrlExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const wchar_t* cls = CWnd::RegisterWindowClass(L"ListCtrlExTestHost", 0, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_host.CreateEx(0, cls, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 240, 200, nullptr, 0));
        RECT r = {0, 0, 240, 200};
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, r, &m_host, 1));
        // Position -1 appends the column and the call returns its index. The types come after the
        // columns because SetColumnType refuses an index that does not exist yet.
        ASSERT_EQ(0, m_list.InsertColumn(-1, L"Name", LVCFMT_LEFT, 80));
        ASSERT_EQ(1, m_list.InsertColumn(-1, L"Size", LVCFMT_RIGHT, 60));
        ASSERT_EQ(2, m_list.InsertColumn(-1, L"Date", LVCFMT_RIGHT, -1));
        ASSERT_TRUE(m_list.SetColumnType(1, eColumnSize));
        ASSERT_TRUE(m_list.SetColumnType(2, eColumnDate));
    }
    // Destroying the host window also destroys the list window, its child.
    void TearDown() override { m_host.DestroyWindow(); }

    void AddRow(const wchar_t* name, const wchar_t* size, const wchar_t* date)
    {
        // Position -1 appends, and the other cells are written to the row the call returns.
        int row = m_list.InsertItem(-1, name);
        ASSERT_GE(row, 0);
        m_list.SetItemText(row, 1, size);
        m_list.SetItemText(row, 2, date);
    }
    std::vector<CString> Names()
    {
        std::vector<CString> names;
        for (int row = 0; row < m_list.GetItemCount(); ++row) names.push_back(m_list.GetItemText(row, 0));
        return names;
    }
    void ClickHeader(int column)
    {
        // The message is built by hand and sent to the host, as the control itself would notify
        // its parent. The list therefore sorts only because the host's message handling passes the
        // notification back to it.
        NMLISTVIEW click = {};
        click.hdr.hwndFrom = m_list.m_hWnd;
        click.hdr.idFrom = 1;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iItem = -1;
        click.iSubItem = column;
        m_host.SendMessage(WM_NOTIFY, 1, (LPARAM)&click);
    }

    HostWindow m_host;
    CListCtrlEx m_list;
};

using NameList = std::vector<CString>;

TEST_F(ListCtrlExTest, ColumnTypesAreCheckedAgainstTheColumnCount)
{
    EXPECT_EQ(3, m_list.GetColumnCount());
    EXPECT_EQ(eColumnText, m_list.GetColumnType(0));
    EXPECT_EQ(eColumnSize, m_list.GetColumnType(1));
    EXPECT_EQ(-1, m_list.GetColumnType(3)) << "a column equal to the count";
    EXPECT_EQ(-1, m_list.GetColumnType(-1));
    EXPECT_FALSE(m_list.SetColumnType(3, eColumnText));
    EXPECT_FALSE(m_list.SetColumnType(0, 5));
    EXPECT_GT(m_list.GetColumnWidth(2), 0) << "a measured heading";
}

TEST_F(ListCtrlExTest, HeaderTapsSortByTheColumnTypeAndReverse)
{
    AddRow(L"b", L"900 KB", L"3/1/2024");
    AddRow(L"a", L"1.50 MB", L"1/15/2024");
    AddRow(L"C", L"1.25 MB", L"12/1/2023");
    AddRow(L"B", L"900 KB", L"3/1/2024");
    // This tap comes before header sorting is switched on and must leave no trace, so the sort
    // column is still -1 afterwards.
    ClickHeader(1);
    m_list.SetHeaderSort(TRUE);
    EXPECT_EQ(-1, m_list.GetSortColumn()) << "no sort while header sort is off";
    ClickHeader(1);
    // Sizes are compared with their units: 1.50 MB, 1.25 MB, then the two rows of 900 KB, which
    // would come first if the leading number alone counted. The tie goes to B before b, as
    // capitals have the lower character codes.
    EXPECT_EQ((NameList{L"a", L"C", L"B", L"b"}), Names()) << "sizes: greater first, ties by case-sensitive name";
    ClickHeader(1);
    // Reversing turns the ties round as well, so the result is the exact mirror of the first
    // order.
    EXPECT_EQ((NameList{L"b", L"B", L"C", L"a"}), Names()) << "the same header reverses";
    ClickHeader(2);
    // The year weighs most, so 12/1/2023 comes before 1/15/2024 although its month is later.
    EXPECT_EQ((NameList{L"C", L"a", L"B", L"b"}), Names()) << "dates: earlier first";
    ClickHeader(0);
    EXPECT_TRUE(m_list.IsSortAscending());
    NameList byName = Names();
    // Only the first and last names are checked, which leaves the order of b and B between them
    // open.
    EXPECT_EQ(CString(L"a"), byName[0]);
    EXPECT_EQ(CString(L"C"), byName[3]);
}

TEST_F(ListCtrlExTest, RowRecordsKeepTheirUserWordThroughASort)
{
    m_list.SetHeaderSort(TRUE);
    AddRow(L"z", L"1 KB", L"");
    AddRow(L"y", L"2 KB", L"");
    ASSERT_TRUE(m_list.SetItemUserData(0, 111));
    ASSERT_TRUE(m_list.SetItemUserData(1, 222));
    EXPECT_FALSE(m_list.SetItemUserData(2, 1));
    // The tap swaps the rows, so y arrives at row 0 and must bring its 222 along; a word tied to
    // the row number would still read 111.
    ClickHeader(0);
    EXPECT_EQ(CString(L"y"), m_list.GetItemText(0, 0));
    EXPECT_EQ(222u, m_list.GetItemUserData(0));
    EXPECT_EQ(111u, m_list.GetItemUserData(1));
    EXPECT_TRUE(m_list.DeleteItem(0));
    // Deleting row 0 moves z up together with its record. A row past the end reads as 0, so 0
    // alone does not prove that a row exists.
    EXPECT_EQ(111u, m_list.GetItemUserData(0));
    EXPECT_EQ(0u, m_list.GetItemUserData(5));
    EXPECT_TRUE(m_list.DeleteAllItems());
    EXPECT_EQ(0, m_list.GetItemCount());
}

} // namespace
