// The typed-column list: columns, rows with their cell records, sorting, colours, taps and hold menus.
#include "explorer/panels/ListCtrlEx.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/PopupMenu.h"
#include "explorer/storage/StorageErrors.h"
#include "platform/shell/AygShell.h"

#include <cwchar>

namespace {

// Room the list view leaves around a heading's text.
constexpr int kHeadingPadding = 12;

} // namespace

// Records hang on the control's rows, so they can be reached only while the window exists. A
// window destroyed earlier has already given them up in WM_DESTROY.
CListCtrlEx::~CListCtrlEx()
{
    if (m_hWnd) FreeRecords();
}

int CListCtrlEx::InsertColumn(int column, const wchar_t* heading, int format, int width, int subItem)
{
    // The heading is measured in the font the list has at this moment, so the font should be set
    // before columns are added.
    if (width == -1)
        width = (int)::SendMessageW(m_hWnd, LVM_GETSTRINGWIDTHW, 0, (LPARAM)heading) + kHeadingPadding;
    // With three columns, both -1 and 7 come out as index 3, the end.
    const bool append = column == -1 || column >= m_nColumnCount;
    int at = CListCtrl::InsertColumn(append ? m_nColumnCount : column, heading, format, width, subItem);
    if (at < 0) return -1;
    // Both arrays grow together with m_nColumnCount, so an index below the count is valid in each;
    // SetColumnType and CompareRows index them on that ground.
    if (append) {
        m_minWidths.Add(width);
        m_columnTypes.Add(eColumnText);
        ++m_nColumnCount;
    } else {
        EnsureColumnWidth(at, width);
    }
    return at;
}

// The type decides how CompareRows reads the column's texts. It works from the next sort on; rows
// already listed are not sorted again here.
BOOL CListCtrlEx::SetColumnType(int column, int type)
{
    if (column < 0 || column >= m_nColumnCount || type < eColumnText || type > eColumnDecimal) return FALSE;
    m_columnTypes[column] = type;
    return TRUE;
}

int CListCtrlEx::GetColumnType(int column) const
{
    return (column < 0 || column >= m_nColumnCount) ? -1 : m_columnTypes[column];
}

// Only widens, never narrows. Column 0 also has to hold the icon: a minimum of 60 with 16-pixel
// icons becomes 76.
void CListCtrlEx::EnsureColumnWidth(int column, int minimum)
{
    if (column == 0) minimum += m_nIconWidth;
    if (GetColumnWidth(column) < minimum) SetColumnWidth(column, minimum);
}

// Fits the column to its texts and heading, then raises it to the minimum recorded when the column
// was appended.
void CListCtrlEx::SizeColumnToContent(int column)
{
    SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    if (column < m_minWidths.GetCount()) EnsureColumnWidth(column, m_minWidths[column]);
}

void CListCtrlEx::AutoSizeColumns()
{
    SetRedraw(FALSE);
    for (int column = 0; column < m_nColumnCount; ++column) {
        SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
        // For columns above 0 this changes nothing, as the minimum is the width just fitted.
        // Column 0 gains the icon's room: 80 with 16-pixel icons becomes 96.
        EnsureColumnWidth(column, GetColumnWidth(column));
    }
    SetRedraw(TRUE);
}

int CListCtrlEx::InsertItem(int row, const wchar_t* text, int image)
{
    // Once a sort column is chosen, -1 is left as it is and becomes index 0 below. The row is not
    // sorted into place until the next SortByColumn.
    if (row == -1 && m_nSortColumn == -1) row = GetItemCount();
    auto* record = new RowRecord;
    record->cells[0] = text ? text : L"";
    for (short column = 1; column < m_nColumnCount; ++column) record->cells[column] = L"";
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = row < 0 ? 0 : row;
    item.pszText = const_cast<wchar_t*>(text ? text : L"");
    item.iImage = image;
    // The row's item data owns the record from here on. If the insertion fails, no row holds it
    // and it is deleted at once.
    item.lParam = (LPARAM)record;
    int at = CListCtrl::InsertItem(&item);
    if (at < 0) {
        delete record;
        return -1;
    }
    if (m_bAutoSize && m_nColumnCount > 0) SizeColumnToContent(0);
    return at;
}

BOOL CListCtrlEx::SetItemText(int row, int column, const wchar_t* text)
{
    if (!CListCtrl::SetItemText(row, column, text)) return FALSE;
    if (m_bAutoSize && column < m_nColumnCount) SizeColumnToContent(column);
    // CompareRows reads the record, not the control, so a text set on the control alone would
    // still sort by its old value.
    if (RowRecord* record = GetRecord(row)) record->cells[(short)column] = text ? text : L"";
    return TRUE;
}

// The control's item data is taken by the record pointer. Callers keep their own value through
// SetItemUserData and must not write the item data themselves.
CListCtrlEx::RowRecord* CListCtrlEx::GetRecord(int row) const
{
    return reinterpret_cast<RowRecord*>(GetItemData(row));
}

DWORD CListCtrlEx::GetItemUserData(int row) const
{
    RowRecord* record = GetRecord(row);
    return record ? record->userWord : 0;
}

BOOL CListCtrlEx::SetItemUserData(int row, DWORD word)
{
    if (row < 0 || row >= GetItemCount()) return FALSE;
    RowRecord* record = GetRecord(row);
    // A row that has no record gets one with no cell texts; such cells compare as empty when
    // sorted.
    if (!record) {
        record = new RowRecord;
        if (!SetItemData(row, (DWORD_PTR)record)) {
            delete record;
            return FALSE;
        }
    }
    record->userWord = word;
    return TRUE;
}

BOOL CListCtrlEx::DeleteItem(int row)
{
    // The pointer is read first because the row's data is gone after the deletion, but it is freed
    // only once the control has removed the row, so a refused deletion keeps its record.
    RowRecord* record = GetRecord(row);
    if (!CListCtrl::DeleteItem(row)) return FALSE;
    delete record;
    return TRUE;
}

void CListCtrlEx::FreeRecords()
{
    for (int row = GetItemCount() - 1; row >= 0; --row) {
        delete GetRecord(row);
        // Clearing the pointer makes a second pass harmless, as when WM_DESTROY and then the
        // destructor both come here: deleting null does nothing.
        SetItemData(row, 0);
    }
}

BOOL CListCtrlEx::DeleteAllItems()
{
    // Must come before the base call, after which the rows that lead to the records no longer
    // exist.
    FreeRecords();
    return CListCtrl::DeleteAllItems();
}

BOOL CListCtrlEx::CreateImageLists(BOOL highRes, BOOL small, BOOL large, int grow)
{
    BOOL ok = TRUE;
    const int smallSize = highRes ? 32 : 16, largeSize = highRes ? 64 : 32;
    // A list that already exists is kept and counts as success. Create stands before "&& ok", so a
    // failure of the small list does not stop the large one from being made.
    if (small && !m_smallImages.GetSafeHandle())
        ok = m_smallImages.Create(smallSize, smallSize, ILC_COLOR32 | ILC_MASK, 10, grow) && ok;
    if (large && !m_largeImages.GetSafeHandle())
        ok = m_largeImages.Create(largeSize, largeSize, ILC_COLOR32 | ILC_MASK, 10, grow) && ok;
    return ok;
}

void CListCtrlEx::SetImageListOf(HIMAGELIST list, int which)
{
    SetImageList(list, which);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    m_nIconWidth = cx;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, GetStyle() | LVS_SHOWSELALWAYS);
}

void CListCtrlEx::ApplyImageLists()
{
    if (m_smallImages.GetSafeHandle()) SetImageListOf(m_smallImages, LVSIL_SMALL);
    if (m_largeImages.GetSafeHandle()) SetImageListOf(m_largeImages, LVSIL_NORMAL);
}

void CListCtrlEx::AddSmallIcon(UINT resourceId)
{
    // CreateImageLists must have made the small list first; without it the icon is dropped
    // silently.
    if (!m_smallImages.GetSafeHandle()) return;
    int cx = 0, cy = 0;
    m_smallImages.GetIconSize(&cx, &cy);
    auto icon = (HICON)LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, cx, cy, 0);
    if (!icon) {
        LogError(L"CListCtrlEx::AddSmallIcon(dwResourceID = 0x%x) FAILED (%s)!", resourceId,
                 (const wchar_t*)GetSystemErrorText(GetLastError()));
        return;
    }
    m_smallImages.Add(icon);
    DestroyIcon(icon);
}

void CListCtrlEx::SetRowColors(BOOL on, COLORREF odd, COLORREF even)
{
    m_bRowColors = on;
    m_crOdd = odd;
    m_crEven = even;
}

void CListCtrlEx::SetPopupMenus(UINT rowMenu, UINT emptyMenu)
{
    m_nRowMenu = rowMenu;
    m_nEmptyMenu = emptyMenu;
}

// Clears the empty-area menu, so a SetPopupMenus call that names one has to come after this.
void CListCtrlEx::SetOwner(CWnd* target, UINT rowMenu, BOOL headerSort)
{
    m_pCommandTarget = target;
    m_nRowMenu = rowMenu;
    m_nEmptyMenu = 0;
    m_bHeaderSort = headerSort;
}

// The list view passes the two rows' item data, so the records arrive directly and no row numbers
// are needed. SortByColumn has checked the column before it is used as an index.
int CALLBACK CListCtrlEx::CompareRows(LPARAM first, LPARAM second, LPARAM self)
{
    auto* list = reinterpret_cast<CListCtrlEx*>(self);
    auto* a = reinterpret_cast<RowRecord*>(first);
    auto* b = reinterpret_cast<RowRecord*>(second);
    // Rows without a record come first in both directions, as this result is not reversed.
    if (!a || !b) return a ? 1 : (b ? -1 : 0);
    const short column = (short)list->m_nSortColumn;
    int result = CompareCellTexts(list->m_columnTypes[column], a->cells[column], b->cells[column]);
    if (!list->m_bSortAscending) result = -result;
    // Equal cells are ordered by the first column, compared with case. Of two equal sizes, "a.txt"
    // stands before "b.txt" ascending and after it descending.
    if (result == 0 && column != 0) {
        result = wcscmp(a->cells[0], b->cells[0]);
        if (!list->m_bSortAscending) result = -result;
    }
    return result;
}

void CListCtrlEx::SortByColumn(int column)
{
    if (column < 0 || column >= m_nColumnCount) return;
    if (column == m_nSortColumn) {
        m_bSortAscending = !m_bSortAscending;
    } else {
        m_nSortColumn = column;
        m_bSortAscending = TRUE;
    }
    SortItems(CompareRows, (DWORD_PTR)this);
}

LRESULT CListCtrlEx::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    // The list view asks stage by stage: without this answer for the whole list and for each row,
    // the cell stage that sets the colour would not be reached.
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        // The item number counts from 0, so the first row gets the even colour and the second the
        // odd one.
        if (m_bRowColors) draw->clrTextBk = (draw->nmcd.dwItemSpec & 1) ? m_crOdd : m_crEven;
        return CDRF_DODEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}

void CListCtrlEx::OnContextMenu(const POINT& screenPoint)
{
    // Without a row menu the hold shows nothing, not even the empty-area menu.
    if (!m_nRowMenu) return;
    LVHITTESTINFO hit = {};
    hit.pt = screenPoint;
    ::ScreenToClient(m_hWnd, &hit.pt);
    // Kept for GetContextItem, so that the picked command knows its row; -1 over empty space.
    m_nTappedRow = HitTest(&hit);
    UINT menuId = m_nTappedRow >= 0 ? m_nRowMenu : m_nEmptyMenu;
    HWND target = m_pCommandTarget ? m_pCommandTarget->m_hWnd : m_hWnd;
    if (menuId && ShowPopupMenu(target, menuId, screenPoint.x, screenPoint.y)) m_bHoldMenuShown = TRUE;
}

BOOL CListCtrlEx::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result)
{
    if (message != WM_NOTIFY) return FALSE;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    switch (header->code) {
    case LVN_GETDISPINFOW:
        *result = 0;
        return TRUE;
    case GN_CONTEXTMENU:
        OnContextMenu(reinterpret_cast<NMRGINFO*>(lParam)->ptAction);
        *result = 0;
        return TRUE;
    case NM_CUSTOMDRAW:
        *result = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        return TRUE;
    case LVN_COLUMNCLICK:
        if (m_bHeaderSort) SortByColumn(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
        *result = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CListCtrlEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        m_bHoldMenuShown = FALSE;
        break;
    case WM_LBUTTONUP: {
        m_bHoldMenuShown = FALSE;
        HWND target = m_pCommandTarget ? m_pCommandTarget->m_hWnd : m_hWnd;
        ::SendMessageW(target, WM_LISTEX_TAPUP, wParam, lParam);
        break;
    }
    case WM_DESTROY:
        // The rows still exist at this point; once the base class has handled the message they may
        // not, and their records would leak.
        FreeRecords();
        break;
    default:
        break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}
