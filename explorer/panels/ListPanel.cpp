// The list pane object: window, modes, columns and their saved widths, history, owner notifications,
// selection and edit permissions.
#include "explorer/panels/ListPanel.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/ClipboardStore.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/EditPermissions.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/ShellProcessor.h"
#include "platform/wince/DeviceThreads.h"

#include <algorithm>
#include <cwchar>

namespace {

// The dots per inch the design measures are given at; the column widths name the screen's with the column
// number kWidthsDpi.
constexpr int kDesignDpi = 96;
// No column has this number, so ColumnWidthName can use it to choose the "Dpi" name.
constexpr int kWidthsDpi = -1;

} // namespace

// The zero mask makes the control replace its whole extended style, so a style left out of the
// argument is switched off.
BOOL SetListExStyle(HWND list, DWORD extendedStyle)
{
    if (!list || !IsWindow(list)) return FALSE;
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, extendedStyle);
    return TRUE;
}

CListPanel::CListPanel(int paneId) : CPanel(paneId), m_pWorker(new CListWorker(nullptr, this)) {}

CListPanel::~CListPanel()
{
    // The worker goes first: it may be waiting for this window to take a result.
    m_pWorker.reset();
    if (CShellProcessor* hub = GetShellProcessor()) hub->RemoveListener(this);
    for (LISTITEM* item : m_rows) {
        // The detail hangs on the item and is freed before it.
        FreeRowDetail(item);
        delete item;
    }
    m_rows.RemoveAll();
}

BOOL CListPanel::CreatePane(CWnd* parent, const RECT& rect, UINT id)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_OWNERDATA | LVS_EDITLABELS | LVS_AUTOARRANGE |
                        LVS_SHOWSELALWAYS | LVS_SMALLICON;
    if (!Create(style, rect, parent, id)) return FALSE;
    // The worker was constructed without a window and must have this one before its thread starts.
    m_pWorker->SetWindow(m_hWnd);
    return m_pWorker->Start(CE_THREAD_PRIORITY_ABOVE_IDLE);
}

void CListPanel::AttachToParent(CWnd* parent, UINT emptyAreaMenu)
{
    // Made as the view's child already at start-up: re-parenting to the same window would only cost Wine's
    // whole hide, move and show of it.
    HWND target = parent ? parent->m_hWnd : nullptr;
    if (::GetParent(m_hWnd) != target) ::SetParent(m_hWnd, target);
    m_nEmptyAreaMenu = emptyAreaMenu;
    ApplySettings();
}

void CListPanel::Close()
{
    SaveColumnWidths();
    DeleteContents();
}

void CListPanel::MoveWindow(const RECT& rect, BOOL repaint)
{
    CListCtrl::MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

void CListPanel::Show(BOOL show)
{
    m_bShown = show;
    if (show) {
        // The folder sent while hidden is filled once; later shows (every layout pass) keep what is shown.
        const NAVRECORD pending = m_pendingLocation;
        // The fill goes through Reset, which empties m_pendingLocation; the copy keeps the path
        // valid while it is being read.
        m_pendingLocation = NAVRECORD();
        if (pending.kind == eItemFolder) FillFromFolder(pending.path, TRUE, TRUE);
        if (m_bFontPending) {
            ApplyFont();
            m_bFontPending = FALSE;
        }
        SettleBeforeShown();
    }
    ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CListPanel::SelectAll()
{
    // Row -1 applies the state to every row in one call.
    SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    // ".." is no item of the folder: a command on the selection would count it.
    for (int row = 0; row < m_rows.GetCount(); ++row) {
        const LISTITEM* item = GetListItem(row);
        if (item && IsParentKind(item->kind)) SetItemState(row, 0, LVIS_SELECTED);
    }
    UpdateEditPermissions();
}

void CListPanel::UnselectAll()
{
    SetItemState(-1, 0, LVIS_SELECTED);
    UpdateEditPermissions();
}

void CListPanel::InvertSelection()
{
    for (int row = 0; row < m_rows.GetCount(); ++row) {
        const LISTITEM* item = GetListItem(row);
        // The ".." row always comes out unselected, whatever it was before.
        const BOOL select = item && !IsParentKind(item->kind) && !(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED);
        SetItemState(row, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    UpdateEditPermissions();
}

BOOL CListPanel::CanCut()
{
    return GetSelectedCount() > 0;
}

// In the registry a null root means the root keys are listed, with nothing above them. An archive
// can be left even from its top level, as GoUp then leads to the folder that holds it.
BOOL CListPanel::CanGoUp()
{
    if (m_eState == eListREG) return m_hRegRoot != nullptr;
    if (m_eState == eListZIP) return m_pZipArchive != nullptr;
    return m_eState == eListFS && m_strFolder.CompareNoCase(L"\\") != 0;
}

void CListPanel::Reset(ListState newState)
{
    LogNotice(L"CListPanel::Reset");
    // Every fill goes through here: what it lists is the pane's place now, not a folder sent while hidden.
    m_pendingLocation = NAVRECORD();
    if (newState != eListFS) WatchFolder(CString());
    if (m_eState != eListNone) DeleteContents();
    const BOOL newColumns = newState != m_eState;
    if (newColumns) {
        LogNotice(L"bNewColumns ->  TRUE");
        // Has to run while m_eState still names the old mode, since the value names are built from
        // it: leaving an archive for a folder must write the "ZIP_" widths, not the "_FS_" ones.
        SaveColumnWidths();
        LogNotice(L"Begin delete all columns");
        // The columns move down as each one goes, so deleting index 0 as many times as there are
        // columns removes them all.
        for (int count = Header_GetItemCount(GetHeaderCtrl()); count > 0; --count) DeleteColumn(0);
        m_bSortFlag = TRUE;
    }
    m_eState = newState;
    LogNotice(L"switch (eState): %d", (int)m_eState);
    SetUpModeColumns(newColumns);
    if (m_bFontOnFirstMode && m_eState != eListNone) {
        m_bFontOnFirstMode = FALSE;
        ApplyFont();
    }
}

void CListPanel::DeleteContents()
{
    LogNotice(L"CListPanel::DeleteContents()...");
    BeginNewListing();
    CArray<LISTITEM*> rows;
    ReplaceRows(rows);
    // A new reading of the place keeps the count, whose emptying would scroll and close the open edit.
    if (!m_bRelisting) SetItemCount(0);
}

// While hidden only the last folder is kept, so a tree walked through many folders costs a single
// reading at the next Show.
void CListPanel::ShowFolder(const wchar_t* path)
{
    if (m_bShown) {
        FillFromFolder(path, TRUE, TRUE);
        return;
    }
    m_pendingLocation.kind = eItemFolder;
    m_pendingLocation.param = 0;
    m_pendingLocation.path = path;
}

void CListPanel::ShowTreeNode(TREEITEMDATA* node)
{
    // Keeps NotifyLocation silent while the node is shown, so the owner gets no notice of a place
    // taken from the tree.
    m_bNotify = FALSE;
    if (!node) return;
    switch (node->kind) {
    case eItemFolder:
        if (auto* folder = static_cast<TREEFOLDERINFO*>(node->data)) ShowFolder(folder->path);
        break;
    case eItemFile:
        ShowFileFolder(node);
        break;
    default:
        if (!ShowModeTreeNode(node)) return;
        break;
    }
    m_bNotify = TRUE;
}

// m_nHistoryPos is one more than the index of the current entry, so m_history[m_nHistoryPos] is
// the next one forward. With A, B, C and position 1, pushing B moves to position 2 and keeps C
// reachable; pushing D leaves A, D at position 2. At the end of the history the record is simply
// added.
void CListPanel::PushHistory(const NAVRECORD& record)
{
    const int count = m_history.GetCount();
    if (count > 0 && m_nHistoryPos < count) {
        if (CompareNavRecord(record, m_history[m_nHistoryPos])) {
            ++m_nHistoryPos;
            return;
        }
        m_history[m_nHistoryPos] = record;
        m_history.SetSize(m_nHistoryPos + 1);
        ++m_nHistoryPos;
        return;
    }
    m_history.Add(record);
    ++m_nHistoryPos;
}

void CListPanel::ShowEntry(const NAVRECORD& record)
{
    if (ShowRegistryEntry(record)) return;
    if (record.kind != eItemFolder) return;
    // The last FALSE keeps the fill from recording history; otherwise going back would itself add
    // or cut entries.
    FillFromFolder(record.path, FALSE, FALSE);
    // What is shown: for a folder gone since, its nearest existing parent.
    NAVRECORD shown = record;
    shown.path = m_strFolder;
    NotifyLocation(shown);
}

void CListPanel::GoBack()
{
    // Position 1 is the oldest entry. From position 3 of A, B, C the position drops to 2 and index
    // 1, B, is shown.
    if (m_nHistoryPos <= 1) return;
    --m_nHistoryPos;
    if (m_nPaneId == ePaneListA) LogNotice(L"Cache: back   -   %s", (const wchar_t*)m_history[m_nHistoryPos - 1].path);
    m_bNotify = TRUE;
    ShowEntry(m_history[m_nHistoryPos - 1]);
    m_bNotify = FALSE;
}

void CListPanel::GoForward()
{
    // A position equal to the count means the newest entry is shown. From position 1 of A, B, C it
    // rises to 2 and shows B.
    if (m_nHistoryPos >= m_history.GetCount()) return;
    ++m_nHistoryPos;
    if (m_nPaneId == ePaneListA)
        LogNotice(L"Cache: forward   -   %s", (const wchar_t*)m_history[m_nHistoryPos - 1].path);
    m_bNotify = TRUE;
    ShowEntry(m_history[m_nHistoryPos - 1]);
    m_bNotify = FALSE;
}

void CListPanel::NotifyLocation(const NAVRECORD& record)
{
    if (!m_bNotify || !m_pOwner) return;
    // The owner receives a writable pointer, so it is given a copy and the caller's record stays
    // unchanged.
    NAVRECORD copy = record;
    m_pOwner->ListLocationChanged(m_nPaneId, &copy);
}

// Null for a row out of range, including the -1 that searches return for "none"; callers test the
// result instead of the row.
LISTITEM* CListPanel::GetListItem(int row) const
{
    return (row >= 0 && row < m_rows.GetCount()) ? m_rows[row] : nullptr;
}

DWORD_PTR CListPanel::GetRowItemData(int row) const
{
    if (m_eState == eListFS) return (DWORD_PTR)GetListItem(row);
    return GetItemData(row);
}

void CListPanel::ActivateItem(int row, LISTITEM* item)
{
    if (!item) return;
    switch (item->kind) {
    case eItemFolder:
        OpenFolderRow(row);
        break;
    case eItemParent:
        GoUpFolder();
        break;
    case eItemFile:
        OpenFileRow(row);
        break;
    default:
        ActivateModeItem(row, item);
        break;
    }
}

void CListPanel::GoUp()
{
    if (m_eState == eListREG) {
        m_bNotify = TRUE;
        RegistryGoUp();
        return;
    }
    if (m_eState == eListZIP) {
        // As "..": the level above, or the folder that holds the archive.
        m_bNotify = TRUE;
        // -1 stands for no row: the command came from outside the list, not from a tap on "..".
        ActivateZipParentRow(-1);
        m_bNotify = FALSE;
        return;
    }
    if (m_eState != eListFS) return;
    if (m_strFolder.CompareNoCase(L"\\") != 0) {
        NAVRECORD parent;
        parent.kind = eItemFolder;
        GetParentFolder(m_strFolder, parent.path);
        m_bNotify = TRUE;
        // The owner is told of the parent before the list moves, and m_bNotify is off again by the
        // time GoUpFolder runs.
        NotifyLocation(parent);
        m_bNotify = FALSE;
        GoUpFolder();
    }
}

// Writes the cut, copy and delete flags of the shared clipboard store, so it has to be called
// after each change of the selection made here. Outside folder mode all three are FALSE.
void CListPanel::UpdateEditPermissions()
{
    CClipboardStore* store = GetClipboardStore();
    if (!store) return;
    if (m_eState != eListFS) {
        store->m_bCanCut = store->m_bCanCopy = store->m_bCanDelete = FALSE;
        return;
    }
    const UINT selected = GetSelectedCount();
    if (selected != 1) {
        // No selection gives FALSE and two or more rows give TRUE without looking at them; only a
        // single row is judged by its path.
        store->m_bCanCut = store->m_bCanCopy = store->m_bCanDelete = selected > 1;
        return;
    }
    int row = GetNextItem(-1, LVNI_SELECTED);
    LISTITEM* item = GetListItem(row);
    if (item && (item->kind == eItemFolder || item->kind == eItemFile || item->kind == eItemZip))
        UpdateEditPermissionsForPath(GetRowPath(row));
}

void CListPanel::SetActiveLook(BOOL active)
{
    m_crOdd = active ? m_crActiveOdd : m_crInactiveOdd;
    m_crEven = active ? m_crActiveEven : m_crInactiveEven;
    if (active) SetFocus();
    Invalidate();
    // Paints the new colours at once instead of waiting for the next paint message.
    UpdateWindow();
}

// Replaces only the view-type bits, so other styles, such as the hidden header of ShowHeader,
// survive the change. A view already set is left alone.
void CListPanel::SetViewStyle(int style)
{
    const DWORD current = GetStyle();
    if ((int)(current & LVS_TYPEMASK) == style) return;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, (current & ~LVS_TYPEMASK) | (style & LVS_TYPEMASK));
}

int CListPanel::GetViewStyle() const
{
    return (int)(GetStyle() & LVS_TYPEMASK);
}

void CListPanel::ShowHeader(BOOL show)
{
    const DWORD current = GetStyle();
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, show ? (current & ~LVS_NOCOLUMNHEADER) : (current | LVS_NOCOLUMNHEADER));
}

int CListPanel::InsertColumn(int column, const wchar_t* heading, int format, int width)
{
    // The margin of 12 is a design measure at 96 dots per inch; at 192 it becomes 24 pixels.
    if (width == -1) width = (int)::SendMessageW(m_hWnd, LVM_GETSTRINGWIDTHW, 0, (LPARAM)heading) + ScaleForDpi(12);
    const bool append = column == -1 || column >= m_nColumnCount;
    int at = CListCtrl::InsertColumn(append ? m_nColumnCount : column, heading, format, width);
    if (at < 0) return -1;
    // Inserted at the index the control gave, so the minimum widths stay in column order even when
    // a column goes in between others; DeleteColumn takes out the same index.
    m_minWidths.InsertAt(at, width);
    ++m_nColumnCount;
    return at;
}

void CListPanel::EnsureColumnWidth(int column, int minimum)
{
    if (column == 0) minimum += m_nIconWidth;
    if (GetColumnWidth(column) < minimum) SetColumnWidth(column, minimum);
}

void CListPanel::DeleteColumn(int column)
{
    // When the control refuses, the minimum widths and the count stay as they are, still matching
    // its columns.
    if (!CListCtrl::DeleteColumn(column)) return;
    if (column < m_minWidths.GetCount()) m_minWidths.RemoveAt(column);
    if (m_nColumnCount > 0) --m_nColumnCount;
}

void CListPanel::AutoSizeColumns()
{
    SetRedraw(FALSE);
    for (int column = 0; column < m_nColumnCount; ++column) {
        SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
        // Adds the icon's room to column 0 only; the other columns already have exactly this
        // width.
        EnsureColumnWidth(column, GetColumnWidth(column));
    }
    SetRedraw(TRUE);
}

// Folders and the recycle bin share one set of saved widths. The texts are part of stored value
// names, so changing one would leave the widths saved under it unread.
const wchar_t* CListPanel::ModeSuffix() const
{
    switch (m_eState) {
    case eListFS:
    case eListRecycle: return L"_FS_";
    case eListREG: return L"_REG_";
    case eListZIP: return L"ZIP_";
    default: return L"";
    }
}

// Column 2 of pane B in registry mode is "PanelListB_REG_2", its dots per inch
// "PanelListB_REG_Dpi"; column 0 of pane A in an archive is "PanelListAZIP_0".
CString CListPanel::ColumnWidthName(int column) const
{
    CString prefix = m_nPaneId == ePaneListB ? L"PanelListB" : L"PanelListA";
    prefix += ModeSuffix();
    CString name;
    if (column == kWidthsDpi) name.Format(L"%sDpi", (const wchar_t*)prefix);
    else name.Format(L"%s%d", (const wchar_t*)prefix, column);
    return name;
}

void CListPanel::SaveColumnWidths()
{
    const int count = Header_GetItemCount(GetHeaderCtrl());
    // Before the first mode there are no columns, and a dots-per-inch value without widths would
    // be of no use.
    if (count <= 0) return;
    CRegFlushBatch batch;
    for (int column = 0; column < count; ++column) CfgWriteDword(ColumnWidthName(column), GetColumnWidth(column));
    // The widths are this screen's pixels: the dots per inch they were measured at let another screen scale them.
    CfgWriteDword(ColumnWidthName(kWidthsDpi), (DWORD)ScaleForDpi(kDesignDpi));
}

void CListPanel::LoadColumnWidths()
{
    const int count = Header_GetItemCount(GetHeaderCtrl());
    const int least = ScaleForDpi(1);
    const int dpi = ScaleForDpi(kDesignDpi);
    // Widths stored without their dots per inch, or with a number no screen has, are taken as this screen's.
    DWORD measuredAt = 0;
    CfgReadDword(measuredAt, ColumnWidthName(kWidthsDpi), (DWORD)dpi);
    // Accepts 48 to 384. This also keeps a stored 0 from becoming the divisor below.
    if (measuredAt < kDesignDpi / 2 || measuredAt > kDesignDpi * 4) measuredAt = (DWORD)dpi;
    for (int column = 0; column < count; ++column) {
        const int current = GetColumnWidth(column);
        DWORD width = 0;
        // A column whose width cannot be read keeps the one it has.
        if (!CfgReadDword(width, ColumnWidthName(column), (DWORD)current)) continue;
        // A width of 100 saved at 96 dots per inch becomes 100 * 192 / 96 = 200 on a 192 screen.
        // The cap keeps a huge stored number from turning negative in the cast.
        const int scaled = MulDiv((int)std::min<DWORD>(width, 0x7FFF), dpi, (int)measuredAt);
        // A stored width of 0 is raised to one design pixel, so the column does not vanish.
        const int wanted = scaled < least ? least : scaled;
        if (wanted != current) SetColumnWidth(column, wanted);
    }
}

// Fills the array in ascending row order and returns how many were written. The caller provides
// room for maximum entries; a result equal to maximum may mean that more rows are selected.
int CListPanel::GetSelectedRows(int maximum, int* rows) const
{
    int count = 0;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0 && count < maximum; row = GetNextItem(row, LVNI_SELECTED))
        rows[count++] = row;
    return count;
}
