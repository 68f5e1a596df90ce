// The list pane's recycle-bin mode: one row per item of the bin, restore of single files, permanent delete,
// and a listing that follows changes of the bin while it is shown.
#include "explorer/panels/ListPanel.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/ClipboardStore.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/RecycleBinFolder.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/Settings.h"
#include "explorer/core/WaitCursor.h"
#include "explorer/panels/AttributeText.h"
#include "explorer/panels/FSGUI.h"
#include "explorer/panels/FileWrappers.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/ShellProcessor.h"
#include "explorer/panels/RecycleBin.h"
#include "explorer/panels/TimeText.h"
#include "explorer/resources/FileOpsIds.h"
#include "explorer/resources/ListPaneIds.h"
#include "explorer/resources/MainWindowIds.h"
#include "explorer/resources/RecycleBinPaneIds.h"
#include "explorer/storage/StorageErrors.h"
#include "platform/device/DevicePaths.h"

#include <algorithm>
#include <vector>

namespace {

// Changes of the bin arrive one file at a time; the listing is read again once they have settled.
constexpr UINT_PTR kRelistTimer = 0x5242;
constexpr UINT kRelistDelayMs = 300;

enum RecycleColumnKind : int {
    eRbColName = 0,
    eRbColSize = 1,
    eRbColDate = 2,
    eRbColAttributes = 3,
    eRbColType = 4,
};

RBITEMINFO* Detail(const LISTITEM* item)
{
    return item ? static_cast<RBITEMINFO*>(item->detail) : nullptr;
}

BOOL IsRecycledKind(int kind)
{
    return kind == eItemRecycledFile || kind == eItemRecycledFolder;
}

// The row of an item: questions and progress windows let a new listing in, so rows are found again by the
// item's path after them instead of being kept by index.
int FindItemRow(const CListPanel& pane, const CString& itemPath)
{
    for (int row = 0; row < pane.GetRowCount(); ++row) {
        const RBITEMINFO* detail = Detail(pane.GetListItem(row));
        if (detail && CeSameDevicePath(detail->itemPath, itemPath)) return row;
    }
    return -1;
}

void CALLBACK RelistTimerProc(HWND window, UINT, UINT_PTR id, DWORD)
{
    KillTimer(window, id);
    if (auto* pane = static_cast<CListPanel*>(CWnd::FromHandlePermanent(window)))
        if (pane->GetState() == eListRecycle) pane->RefreshRecycle();
}

} // namespace

void CListPanel::ShowRecycleBin()
{
    Reset(eListRecycle);
}

void CListPanel::RefreshRecycle()
{
    Reset(eListRecycle);
}

void CListPanel::ResetRecycle(BOOL newColumns)
{
    LogNotice(L"CListPanel::ResetRecycle");
    // The same five columns as a folder listing, and no ".." row.
    ResetFS(newColumns);
    FillRecycle();
}

void CListPanel::FillRecycle()
{
    SetRedraw(FALSE);
    PushPaneWaitCursor();
    // Watched before it is read, as a folder listing is: items other programs add or remove, and the bin
    // folder's own removal, list the bin again (RecycleBinChanged). A bin folder that was missing is made by
    // the read and watched after it.
    const CString binFolder = GetProfileSettings().m_strRecycleBinPath;
    WatchFolder(binFolder);
    if (CRecycleBin* bin = GetRecycleBin()) bin->Enumerate(this);
    if (m_strWatched.IsEmpty()) WatchFolder(binFolder);
    SetItemCountFromRows();
    SortRecycleRows();
    PopPaneWaitCursor();
    SetRedraw(TRUE);
    Invalidate();
}

BOOL CListPanel::AddRecycledRow(ItemKind kind, const wchar_t* itemPath, const wchar_t* sourcePath,
                                const WIN32_FIND_DATAW& findData)
{
    auto* detail = new RBITEMINFO;
    detail->attributes = findData.dwFileAttributes;
    detail->size = findData.nFileSizeLow;
    detail->name = findData.cFileName;
    detail->created = findData.ftCreationTime;
    detail->accessed = findData.ftLastAccessTime;
    detail->written = findData.ftLastWriteTime;
    detail->icon = kind == eItemRecycledFolder ? eIconFolder : LookupCachedIconIndex(findData.cFileName);
    FormatAttributeLetters(detail->attributes, detail->attrText);
    detail->itemPath = itemPath;
    detail->sourcePath = sourcePath;
    auto* item = new LISTITEM;
    item->kind = kind;
    item->name = GetListDisplayName(kind == eItemRecycledFolder ? sourcePath : findData.cFileName);
    item->detail = detail;
    m_rows.Add(item);
    return TRUE;
}

BOOL CListPanel::AddRecycledFile(const wchar_t* itemPath, const wchar_t* sourcePath, const WIN32_FIND_DATAW& findData)
{
    return AddRecycledRow(eItemRecycledFile, itemPath, sourcePath, findData);
}

BOOL CListPanel::AddRecycledFolder(const wchar_t* itemPath, const wchar_t* sourcePath,
                                   const WIN32_FIND_DATAW& findData)
{
    return AddRecycledRow(eItemRecycledFolder, itemPath, sourcePath, findData);
}

void CListPanel::SortRecycleRows()
{
    // Folders first; then by the sort column (names unless size or date was chosen). The flag set puts the
    // greater value first (Z to A); equal values keep their order.
    const int column = m_nSortColumn < 0 ? eRbColName : GetColumnKind(m_nSortColumn);
    const BOOL ignoreCase = GetProfileSettings().m_bListIgnoreCase;
    const BOOL descending = m_bSortFlag;
    std::vector<LISTITEM*> rows(m_rows.begin(), m_rows.end());
    std::stable_sort(rows.begin(), rows.end(), [&](const LISTITEM* a, const LISTITEM* b) {
        if (a->kind != b->kind) return a->kind == eItemRecycledFolder;
        int order;
        if (column == eRbColSize) order = Detail(a)->size < Detail(b)->size ? -1 : Detail(a)->size > Detail(b)->size;
        else if (column == eRbColDate) order = CompareFileTime(&Detail(a)->written, &Detail(b)->written);
        else order = ignoreCase ? lstrcmpiW(a->name, b->name) : wcscmp(a->name, b->name);
        return descending ? order > 0 : order < 0;
    });
    for (int i = 0; i < (int)rows.size(); ++i) m_rows[i] = rows[i];
}

void CListPanel::GetRecycleDispInfo(NMLVDISPINFOW* info)
{
    LISTITEM* item = GetListItem(info->item.iItem);
    RBITEMINFO* detail = Detail(item);
    if (!detail || !IsRecycledKind(item->kind)) return;
    if (info->item.mask & LVIF_TEXT) {
        CString text;
        switch (GetColumnKind(info->item.iSubItem)) {
        case eRbColName:
            text = item->name;
            break;
        case eRbColSize:
            if (item->kind == eItemRecycledFile) text = FormatFileSize(detail->size);
            break;
        case eRbColDate:
            FormatFileTimeText(detail->written, TRUE, text);
            break;
        case eRbColAttributes:
            text = detail->attrText;
            break;
        case eRbColType:
            if (detail->typeText.IsEmpty()) {
                if (item->kind == eItemRecycledFolder) detail->typeText = LoadResourceString(IDS_TYPE_FILE_FOLDER);
                else GetFileTypeName(detail->name, detail->typeText);
            }
            text = detail->typeText;
            break;
        default:
            break;
        }
        if (info->item.pszText && info->item.cchTextMax > 0) lstrcpynW(info->item.pszText, text, info->item.cchTextMax);
    }
    if (info->item.mask & LVIF_IMAGE) info->item.iImage = detail->icon;
}

BOOL CListPanel::OnRecycleContextMenu(int row, const POINT& screenPoint)
{
    if (row < 0) return TRUE;
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDM_LIST_RECYCLED));
    if (!menu) return TRUE;
    if (HMENU popup = GetSubMenu(menu, 0)) {
        // Restore takes one file; the properties of a recycled item show nothing.
        LISTITEM* item = GetListItem(row);
        const BOOL restorable = GetSelectedCount() == 1 && item && item->kind == eItemRecycledFile;
        EnableMenuItem(popup, ID_RECYCLED_RESTORE, MF_BYCOMMAND | (restorable ? MF_ENABLED : MF_GRAYED));
        EnableMenuItem(popup, ID_RECYCLED_PROPERTIES, MF_BYCOMMAND | MF_GRAYED);
        TrackHeldMenu(popup, screenPoint);
    }
    DestroyMenu(menu);
    return TRUE;
}

BOOL CListPanel::OnRecycleCommand(UINT id)
{
    switch (id) {
    case ID_RECYCLED_RESTORE:
        OnRecycleRestore();
        return TRUE;
    case ID_RECYCLED_DELETE:
        OnRecycleDelete();
        return TRUE;
    case ID_RECYCLED_PROPERTIES:
        return TRUE;
    default:
        return FALSE;
    }
}

void CListPanel::OnRecycleRestore()
{
    if (GetSelectedCount() != 1) return;
    const int row = GetNextItem(-1, LVNI_SELECTED);
    LISTITEM* item = GetListItem(row);
    if (item && item->kind == eItemRecycledFile) RestoreRecycledRow(row);
}

void CListPanel::RestoreRecycledRow(int row)
{
    RBITEMINFO* detail = Detail(GetListItem(row));
    CRecycleBin* bin = GetRecycleBin();
    if (!detail || !bin) return;
    const CString itemPath = detail->itemPath, name = detail->name;
    CString destination;
    GetFolderOfPath(detail->sourcePath, destination);
    const UINT result = bin->Restore(itemPath, destination);
    if (result != eRestoreDone) {
        // The store reports failed copies itself; a missing folder or an unreadable item is reported here.
        const BOOL folderMissing = result == eRestoreNoTarget && !IsFolder(destination);
        if (folderMissing || result == eRestoreBadItem || result == eRestoreNoItemFile) {
            const DWORD reason = folderMissing                      ? ERROR_PATH_NOT_FOUND
                                 : result == eRestoreNoItemFile ? ERROR_FILE_NOT_FOUND
                                                                : ERROR_FILE_CORRUPT;
            CString text;
            FormatResourceString(text, IDS_RB_NOT_RESTORED, (const wchar_t*)name,
                                 (const wchar_t*)FormatErrorText(reason));
            MsgBoxError(text, LoadResourceString(IDS_RB_RESTORE), LoadResourceString(IDS_RB_RESTORE_SUBTITLE), 0);
        }
        return;
    }
    if (CeDeleteFile(itemPath)) NotifyFileDeleted(itemPath);
    RemoveRecycledRow(FindItemRow(*this, itemPath));
}

void CListPanel::RemoveRecycledRow(int row)
{
    if (!GetListItem(row)) return;
    RemoveRow(row);
    SetItemState(-1, 0, LVIS_SELECTED);
}

void CListPanel::OnRecycleDelete()
{
    const UINT selected = GetSelectedCount();
    if (selected == 0) return;
    const CString title = LoadResourceString(IDS_CMD_DELETE), subtitle = LoadResourceString(IDS_RB_CONFIRM_DELETE);
    if (selected == 1) {
        const int row = GetNextItem(-1, LVNI_SELECTED);
        LISTITEM* item = GetListItem(row);
        RBITEMINFO* detail = Detail(item);
        if (!detail || !IsRecycledKind(item->kind)) return;
        const BOOL folder = item->kind == eItemRecycledFolder;
        const CString itemPath = detail->itemPath, name = item->name;
        CString question;
        FormatResourceString(question, folder ? IDS_RB_DELETE_FOLDER_QUESTION : IDS_RB_DELETE_FILE_QUESTION,
                             (const wchar_t*)name);
        if (MsgBoxWarningYesNo(question, title, subtitle, 0) != IDYES) return;
        if (folder) {
            CClipboardStore* store = GetClipboardStore();
            if (!store) return;
            store->BeginSelection();
            store->AddFolder(itemPath);
            store->DumpSelection();
            store->DeleteSelection();
        } else if (CFSGUI* ops = GetFSGUI()) {
            ops->DeleteBinItemFile(itemPath, name);
        }
        // The row goes only with its item; a failure was reported by the delete.
        const DWORD left = GetFileAttributesW(itemPath);
        if (left == INVALID_FILE_ATTRIBUTES) RemoveRecycledRow(FindItemRow(*this, itemPath));
        return;
    }
    // The selection is taken before the question, which may let a new listing in.
    CArrayClip chosen;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        LISTITEM* item = GetListItem(row);
        if (item && IsRecycledKind(item->kind))
            chosen.Add({item->kind == eItemRecycledFolder ? eClipFolder : eClipFile, Detail(item)->itemPath});
    }
    CString question;
    FormatResourceString(question, IDS_RB_DELETE_ITEMS_QUESTION, (int)selected);
    if (MsgBoxWarningYesNo(question, LoadResourceString(IDS_DELETING), subtitle, 0) != IDYES) return;
    CClipboardStore* store = GetClipboardStore();
    if (!store) return;
    store->BeginSelection();
    for (const ClipItem& entry : chosen) {
        if (entry.kind == eClipFolder) store->AddFolder(entry.path);
        else store->AddFile(entry.path);
    }
    store->DumpSelection();
    store->DeleteSelection();
    RefreshRecycle();
}

void CListPanel::RecycleBinChanged(const wchar_t* path, BOOL deleted)
{
    // A change inside the bin folder, or a deletion anywhere (its source has gone into the bin), lists the
    // bin again once the changes have settled.
    if (m_eState != eListRecycle || !m_hWnd) return;
    const BOOL inBin = path && IsInRecycleBinFolder(path);
    if (!deleted && !inBin) return;
    ::SetTimer(m_hWnd, kRelistTimer, kRelistDelayMs, RelistTimerProc);
}
