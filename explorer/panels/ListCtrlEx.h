// CListCtrlEx: a report list for the explorer's dialogs with typed columns that sort on a header tap, a
// per-row store of cell texts and one user word, minimum column widths, alternate row colours and
// tap-and-hold menus for rows and for empty space.
#pragma once
#include "explorer/panels/ColumnSort.h"
#include "platform/classlib/CArray.h"
#include "platform/classlib/CImageList.h"
#include "platform/classlib/CListCtrl.h"

#include <map>

// Sent to the command target after every tap: wParam the key flags, lParam the position (x low, y high).
constexpr UINT WM_LISTEX_TAPUP = 0xA400;

class CListCtrlEx : public CListCtrl {
public:
    CListCtrlEx() = default;
    ~CListCtrlEx() override;

    // column -1 appends; width -1 measures the heading. The width becomes the column's minimum. -1 on failure.
    int InsertColumn(int column, const wchar_t* heading, int format = LVCFMT_LEFT, int width = -1,
                     int subItem = -1);
    BOOL SetColumnType(int column, int type);
    int GetColumnType(int column) const;
    void EnsureColumnWidth(int column, int minimum);
    void AutoSizeColumns();
    void SetAutoSizeColumns(BOOL on) { m_bAutoSize = on; }

    // Inserts a row (row -1 appends while no sort column is chosen) with a record holding its cell texts.
    int InsertItem(int row, const wchar_t* text, int image = -1);
    BOOL SetItemText(int row, int column, const wchar_t* text);
    DWORD GetItemUserData(int row) const;
    BOOL SetItemUserData(int row, DWORD word);
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();

    // Own image lists: small 16 (32 high-res), large 32 (64 high-res), masked, 10 initial images.
    BOOL CreateImageLists(BOOL highRes, BOOL small, BOOL large, int grow);
    void ApplyImageLists();
    // Appends an icon resource of the program to the small list; a missing icon is logged and skipped.
    void AddSmallIcon(UINT resourceId);

    void SetRowColors(BOOL on, COLORREF odd, COLORREF even);
    void SetHeaderSort(BOOL on) { m_bHeaderSort = on; }
    void SetPopupMenus(UINT rowMenu, UINT emptyMenu);
    void SetCommandTarget(CWnd* target) { m_pCommandTarget = target; }
    void SetOwner(CWnd* target, UINT rowMenu, BOOL headerSort);
    int GetContextItem() const { return m_nTappedRow; }
    // A new column sorts ascending; the same column again reverses.
    void SortByColumn(int column);

    int GetSortColumn() const { return m_nSortColumn; }
    BOOL IsSortAscending() const { return m_bSortAscending; }
    int GetColumnCount() const { return m_nColumnCount; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    struct RowRecord {
        std::map<short, CString> cells;
        DWORD userWord = 0;
    };

    RowRecord* GetRecord(int row) const;
    void FreeRecords();
    void SizeColumnToContent(int column);
    void SetImageListOf(HIMAGELIST list, int which);
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);
    void OnContextMenu(const POINT& screenPoint);
    static int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM self);

    CArray<int> m_minWidths;
    CArray<int> m_columnTypes;
    int m_nSortColumn = -1;
    BOOL m_bSortAscending = TRUE;
    int m_nIconWidth = 0;
    BOOL m_bAutoSize = TRUE;
    CImageList m_smallImages, m_largeImages;
    BOOL m_bHeaderSort = FALSE;
    BOOL m_bRowColors = FALSE;
    COLORREF m_crOdd = 0xFFF3DF, m_crEven = 0xFFFFFF;
    int m_nTappedRow = 0;
    CWnd* m_pCommandTarget = nullptr; // null: the control itself
    BOOL m_bHoldMenuShown = FALSE;
    UINT m_nRowMenu = 0, m_nEmptyMenu = 0;
    int m_nColumnCount = 0;
};
