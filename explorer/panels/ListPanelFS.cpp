// The list pane's file-system mode: columns, filling from a folder, sorting, display texts, row helpers.
#include "explorer/panels/ListPanel.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/RecycleBinFolder.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/core/WaitCursor.h"
#include "explorer/panels/AttributeText.h"
#include "explorer/panels/FolderListingReader.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ItemFilters.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/SpecialFolders.h"
#include "explorer/panels/TimeText.h"
#include "explorer/resources/ListPaneIds.h"
#include "platform/wince/DeviceFind.h"

#include "explorer/storage/FatFindData.h"
#include "platform/device/DevicePaths.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

// Turns a folder into rows and serves them to the list view on demand. FillFromFolder settles on
// an existing folder, resets the list, starts the watch, passes the entries through AddFSEntry and
// MakeFSRow into m_rows, then sets the count, sorts and tells the owner. The control asks for
// texts and images through GetFSDispInfo, which works out some of them late and keeps them in the
// row's detail. Row paths are joined from m_strFolder and the row's name, so the two must belong
// together. The numbers below are column kinds, which the settings store in display order.
enum FSColumnKind : int {
    eColName = 0,
    eColSize = 1,
    eColDate = 2,
    eColAttributes = 3,
    eColType = 4,
};

// The heading is a string resource id, and the width is unscaled until ResetFS passes it through
// ScaleForDpi.
struct FSColumn {
    UINT heading;
    int format;
    int width;
};

// Indexed by column kind, so the rows must stay in the order of FSColumnKind.
const FSColumn kFSColumns[] = {
    {IDS_COL_NAME, LVCFMT_LEFT, 100},      {IDS_COL_SIZE, LVCFMT_RIGHT, 60}, {IDS_COL_DATE, LVCFMT_RIGHT, 80},
    {IDS_COL_ATTRIBUTES, LVCFMT_RIGHT, 50}, {IDS_COL_TYPE, LVCFMT_LEFT, 60},
};
// Bounds both this table and the stored column orders, so a new kind has to be added to all of
// them together.
constexpr int kFSColumnCount = 5;

FSITEMINFO* Detail(const LISTITEM* item)
{
    return item ? static_cast<FSITEMINFO*>(item->detail) : nullptr;
}

// Archives count as files for size, sorting, icons and hidden extensions, although they can be
// opened like folders.
bool IsFileKind(int kind)
{
    return kind == eItemFile || kind == eItemZip;
}

// Sort groups: ".." first, then folders, then files and archives together.
int GroupOf(int kind)
{
    return kind == eItemParent ? 0 : (kind == eItemFolder ? 1 : 2);
}

// Order of two rows of one group by the sort column, ascending.
int CompareRows(const LISTITEM* a, const LISTITEM* b, int column, BOOL ignoreCase)
{
    const FSITEMINFO* da = Detail(a);
    const FSITEMINFO* db = Detail(b);
    switch (column) {
    case eColName: return ignoreCase ? lstrcmpiW(a->name, b->name) : wcscmp(a->name, b->name);
    // Compared rather than subtracted, because the difference of two 64-bit sizes does not fit the
    // int result.
    case eColSize: return da->size < db->size ? -1 : (da->size > db->size ? 1 : 0);
    case eColDate: return CompareFileTime64(da->written, db->written);
    default: return 0;
    }
}

void CopyText(NMLVDISPINFOW* info, const wchar_t* text)
{
    if (!info->item.pszText || info->item.cchTextMax <= 0) return;
    // lstrcpynW cuts the text and ends it with a null: with cchTextMax 10, at most 9 characters
    // are copied.
    lstrcpynW(info->item.pszText, text ? text : L"", info->item.cchTextMax);
}

} // namespace

const int* CListPanel::GetColumnOrder() const
{
    const ProfileSettings& settings = GetProfileSettings();
    // The list view has a column order of its own at index 0; the other views share index 1.
    return settings.m_nColumnOrder[GetViewStyle() == LVS_LIST ? 0 : 1];
}

int CListPanel::GetColumnKind(int subItem) const
{
    // Turns a display position into a column kind. A position outside the table gives -1, which
    // matches no case in GetFSDispInfo and makes SortFSRows leave the rows alone.
    return (subItem >= 0 && subItem < kFSColumnCount) ? GetColumnOrder()[subItem] : -1;
}

void CListPanel::ResetFS(BOOL newColumns)
{
    LogNotice(L"CListPanel::ResetFS");
    m_bHasParentRow = FALSE;
    if (!newColumns) return;
    const int* order = GetColumnOrder();
    for (int i = 0; i < kFSColumnCount; ++i) {
        const int kind = order[i];
        if (kind < 0 || kind >= kFSColumnCount) {
            LogWarn(L"Bad column type!");
            continue;
        }
        const FSColumn& column = kFSColumns[kind];
        InsertColumn(-1, LoadResourceString(column.heading), column.format, ScaleForDpi(column.width));
    }
    LoadColumnWidths();
}

// Allocates the row and its detail separately and links them through item->detail. Both callers
// add the result to m_rows at once.
LISTITEM* CListPanel::MakeFSRow(const WIN32_FIND_DATAW& entry)
{
    auto* detail = new FSITEMINFO;
    detail->attributes = entry.dwFileAttributes;
    detail->name = entry.cFileName;
    detail->created = entry.ftCreationTime;
    detail->accessed = entry.ftLastAccessTime;
    detail->written = entry.ftLastWriteTime;
    FormatAttributeLetters(detail->attributes, detail->attrText);
    auto* item = new LISTITEM;
    item->kind = GetItemKindFromFindData(entry);
    item->name = entry.cFileName;
    item->detail = detail;
    // Needs item->kind, so it comes after it. The cast before the shift keeps the high half: high
    // 1 and low 5 give 4294967301.
    detail->size = item->kind == eItemFolder ? kFolderSizeUnknown
                                             : (((ULONGLONG)entry.nFileSizeHigh << 32) | entry.nFileSizeLow);
    return item;
}

BOOL CListPanel::AddFSEntry(const WIN32_FIND_DATAW& entry)
{
    if (!IsVisibleInList(entry)) return FALSE;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // A ".." read from the folder is dropped, since AddParentRow makes that row itself when
        // the setting asks for it.
        if (wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0) return FALSE;
        CString path = m_strFolder;
        AppendPathComponent(path, entry.cFileName);
        if (!IsNotRecycleBinFolder(path)) return FALSE;
    }
    m_rows.Add(MakeFSRow(entry));
    return TRUE;
}

void CListPanel::AddParentRow()
{
    auto* detail = new FSITEMINFO;
    detail->attributes = FILE_ATTRIBUTE_DIRECTORY;
    detail->name = L"..";
    FormatAttributeLetters(detail->attributes, detail->attrText);
    detail->icon = GetProfileSettings().m_bPersonalizeFolderIcons ? 13 : 2;
    // Set here because GetFSDispInfo looks up type names for folders, files and archives, not for
    // the parent row.
    detail->typeText = LoadResourceString(IDS_TYPE_PARENT_FOLDER);
    auto* item = new LISTITEM;
    item->kind = eItemParent;
    item->name = L"..";
    item->detail = detail;
    m_rows.Add(item);
    m_bHasParentRow = TRUE;
}

// Unless forced, a folder that is already listed is left as it is, with no new reading, history
// entry or notice to the owner.
void CListPanel::FillFromFolder(const wchar_t* path, BOOL force, BOOL recordHistory, const FolderListing* listing)
{
    if (!path || !*path) return;
    // A folder removed or renamed since it was named (a refresh, Back, a favourite) gives way to its nearest
    // existing parent: an empty listing of a path that is not there would follow nothing. The copy also keeps
    // the path when it is one of our own strings, which the reset empties.
    CString folder = path;
    NormalizePath(folder);
    // Kept to compare with the folder really listed. If \A\B is gone and \A exists, asked is \A\B
    // and folder is \A; a listing passed in is then ignored and the owner is told of the move.
    const CString asked = folder;
    folder = NearestExistingFolder(asked);
    if (!force && m_eState == eListFS && CeSameDevicePath(m_strFolder, folder)) {
        m_pendingLocation = NAVRECORD();
        return;
    }
    LogNotice(L"CListPanel::FillFromFolder: %s", folder.GetString());
    // Drawing stays off until the rows are sorted, so the half-built list is not seen. It must be
    // paired with the SetRedraw(TRUE) below.
    SetRedraw(FALSE);
    Reset(eListFS);
    PushPaneWaitCursor();
    // Set after Reset, which empties the pane's strings.
    m_strFolder = folder;
    // Watched before it is read, so no change by another program falls between the listing and the watch.
    WatchFolder(m_strFolder);
    const ProfileSettings& settings = GetProfileSettings();
    // The length test leaves out the root "\", which is one character long and has no parent;
    // "\Temp" passes it.
    if (settings.m_bListShowParent && m_strFolder.GetLength() >= 2 && !IsNetworkVolumeRoot(m_strFolder)) AddParentRow();

    // A listing of this folder read on the folder reader's thread is taken as it is; otherwise it is read here.
    const bool given = listing && listing->found && CeSameDevicePath(folder, asked);
    // Left empty when the listing passed in is used. Being a named object, it outlives the loop
    // that refers to its entries.
    const FolderListing read = given ? FolderListing() : ListFolder(m_strFolder);
    for (const WIN32_FIND_DATAW& entry : (given ? *listing : read).entries) AddFSEntry(entry);
    SetItemCountFromRows();
    SortFSRows();
    PopPaneWaitCursor();
    SetRedraw(TRUE);
    Invalidate();

    NAVRECORD record;
    record.kind = eItemFolder;
    record.path = m_strFolder;
    if (recordHistory) PushHistory(record);
    // A place other than the one asked for is told even while the list mirrors the tree: the tree's node names
    // a folder that is gone.
    const BOOL notify = m_bNotify;
    if (!CeSameDevicePath(folder, asked)) m_bNotify = TRUE;
    NotifyLocation(record);
    m_bNotify = notify;
    if (m_pOwner) m_pOwner->UpdateNavButtons();
    // Comes after the sort, as icons are stored by row number.
    QueueVisibleIcons(settings.m_bShowFolderTotalSizes);
}

void CListPanel::RelistFolder(BOOL recordHistory, const FileRenames& renamed, const FolderListing* listing)
{
    if (m_eState != eListFS) return;
    // The callback refills the pane and reports whether the same folder is still shown;
    // FillFromFolder may have fallen back to a parent.
    RelistInPlace(renamed, [&] {
        const CString shown = m_strFolder;
        const BOOL notify = m_bNotify;
        // Without history the owner is not told either, except when FillFromFolder turns the flag
        // on itself for a folder that is gone.
        if (!recordHistory) m_bNotify = FALSE;
        FillFromFolder(shown, TRUE, recordHistory, listing);
        m_bNotify = notify;
        return m_eState == eListFS && CeSameDevicePath(m_strFolder, shown);
    });
}

void CListPanel::SetItemCountFromRows()
{
    // The flags keep the control from repainting everything and from moving its scroll position
    // when the count changes.
    SetItemCount(m_rows.GetCount(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

void CListPanel::SortFSRows()
{
    const int column = m_nSortColumn < 0 ? eColName : GetColumnKind(m_nSortColumn);
    // Attributes and type have no comparison, so sorting by them keeps the present order.
    if (column != eColName && column != eColSize && column != eColDate) return;
    const BOOL ignoreCase = GetProfileSettings().m_bListIgnoreCase;
    // A stable sort: equal values keep their order. The flag set puts the greater value first.
    std::vector<LISTITEM*> rows(m_rows.begin(), m_rows.end());
    const BOOL descending = m_bSortFlag;
    std::stable_sort(rows.begin(), rows.end(), [&](const LISTITEM* a, const LISTITEM* b) {
        int ga = GroupOf(a->kind), gb = GroupOf(b->kind);
        // Groups are compared before the direction is looked at, so ".." and folders stay on top
        // in a descending sort as well.
        if (ga != gb) return ga < gb;
        int order = CompareRows(a, b, column, ignoreCase);
        // Equal rows give false in both directions, as stable_sort requires. For sizes 9 and 5 the
        // order is 1, so descending puts 9 first.
        return descending ? order > 0 : order < 0;
    });
    for (int i = 0; i < (int)rows.size(); ++i) m_rows[i] = rows[i];
}

// Fills in what the mask asks for. Type texts and folder icons are looked up at the first request
// and kept in the detail, so later repaints are cheap.
void CListPanel::GetFSDispInfo(NMLVDISPINFOW* info)
{
    const int row = info->item.iItem;
    LISTITEM* item = GetListItem(row);
    FSITEMINFO* detail = Detail(item);
    if (!detail) return;
    const ProfileSettings& settings = GetProfileSettings();
    if (info->item.mask & LVIF_TEXT) {
        CString text;
        switch (GetColumnKind(info->item.iSubItem)) {
        case eColName:
            // Folders keep their full name: one called "a.b" has no extension to hide.
            text = (IsFileKind(item->kind) && !settings.m_bListShowExt) ? GetListDisplayName(item->name) : item->name;
            break;
        case eColSize:
            // A folder's size stays blank until SetFolderSize has stored a measured total.
            if (IsFileKind(item->kind) ||
                (item->kind == eItemFolder && settings.m_bShowFolderTotalSizes && detail->size != kFolderSizeUnknown))
                text = FormatFileSize(detail->size);
            break;
        case eColDate:
            if (item->kind != eItemParent) FormatFileTimeText(detail->written, TRUE, text);
            break;
        case eColAttributes:
            text = detail->attrText;
            break;
        case eColType:
            // An empty text means not looked up yet; RenameRow empties it to have it worked out
            // again.
            if (detail->typeText.IsEmpty()) {
                if (item->kind == eItemFolder) detail->typeText = GetStorageTypeName(GetRowPath(row));
                else if (IsFileKind(item->kind)) GetFileTypeName(item->name, detail->typeText);
            }
            text = detail->typeText;
            break;
        default:
            break;
        }
        CopyText(info, text);
    }
    if (info->item.mask & LVIF_IMAGE) {
        // A value below 1 means no icon yet. A folder's is found here at once, while a file's
        // arrives through SetRowIcon.
        if (item->kind == eItemFolder && detail->icon < 1) detail->icon = GetSpecialFolderKind(GetRowPath(row), FALSE);
        // A file shows the default image until the worker has looked its icon up.
        info->item.iImage = (IsFileKind(item->kind) && detail->icon < 1) ? 19 : detail->icon;
    }
}

CString CListPanel::GetRowPath(int row) const
{
    LISTITEM* item = GetListItem(row);
    if (!item) return CString();
    CString path = m_strFolder;
    AppendPathComponent(path, item->name);
    return path;
}

void CListPanel::GoUpFolder()
{
    if (m_strFolder.CompareNoCase(L"\\") == 0) return;
    CString parent;
    GetParentFolder(m_strFolder, parent);
    FillFromFolder(parent, FALSE, TRUE);
}

void CListPanel::OpenFolderRow(int row)
{
    if (GetListItem(row)) FillFromFolder(GetRowPath(row), FALSE, TRUE);
}

void CListPanel::OpenFileRow(int row)
{
    if (m_pOwner && GetListItem(row)) m_pOwner->OpenFile(GetRowPath(row));
}

void CListPanel::ShowFileFolder(TREEITEMDATA* fileNode)
{
    auto* file = fileNode ? static_cast<TREEFILEINFO*>(fileNode->data) : nullptr;
    if (!file) return;
    CString folder = file->folder;
    RemoveTrailingBackslash(folder);
    // Not forced: a folder already listed stays as it is, and stays the pane's place.
    FillFromFolder(folder, FALSE, TRUE);
}

void CListPanel::OpenFolder(const wchar_t* path)
{
    // An archive opens as its row does, when it can be browsed.
    if (GetPathKind(path) == eItemZip && OpenArchivePath(path)) return;
    FillFolderAndNotify(path, TRUE);
}

// Forced, so the folder is read again even when it is the one shown.
void CListPanel::FillFolderAndNotify(const wchar_t* path, BOOL recordHistory)
{
    // Told to the owner whatever the last navigation left the flag at, so the linked tree and the address bar
    // show the folder listed.
    const BOOL notify = m_bNotify;
    m_bNotify = TRUE;
    FillFromFolder(path, TRUE, recordHistory);
    m_bNotify = notify;
}

int CListPanel::GetRowIcon(int row) const
{
    LISTITEM* item = GetListItem(row);
    // -1 marks a missing row or one that is not a file; a file's value may still be below 1,
    // meaning not looked up.
    return (item && IsFileKind(item->kind)) ? Detail(item)->icon : -1;
}

void CListPanel::SetRowIcon(int row, int icon)
{
    LISTITEM* item = GetListItem(row);
    // The row is checked again because the list may have been refilled or changed mode since the
    // lookup was asked for.
    if (m_eState != eListFS || !item || !IsFileKind(item->kind)) return;
    Detail(item)->icon = icon;
    RedrawItems(row, row);
}

void CListPanel::RefreshRowIcon(int row)
{
    LISTITEM* item = GetListItem(row);
    if (!item || m_eState != eListFS) return;
    // Looks a file's icon up in this call instead of leaving it to the worker.
    Detail(item)->icon = IsFileKind(item->kind) ? GetFileIconIndex(GetRowPath(row)) : 18;
    RedrawItems(row, row);
}

void CListPanel::SetFolderSize(int row, ULONGLONG size)
{
    LISTITEM* item = GetListItem(row);
    if (m_eState != eListFS || !item || item->kind != eItemFolder) return;
    LogDebug(L"Folder size: %s    (%I64u)", (const wchar_t*)GetRowPath(row), size);
    const int* order = GetColumnOrder();
    // The total is kept when the present view's order has a size column; otherwise the row is just
    // redrawn.
    for (int i = 0; i < kFSColumnCount; ++i)
        if (order[i] == eColSize) Detail(item)->size = size;
    RedrawItems(row, row);
}

BOOL CListPanel::GetFilePathOfRow(int row, CString& path) const
{
    LISTITEM* item = GetListItem(row);
    if (m_eState != eListFS || !item || !IsFileKind(item->kind)) return FALSE;
    path = GetRowPath(row);
    return TRUE;
}

BOOL CListPanel::GetFolderPathOfRow(int row, CString& path) const
{
    LISTITEM* item = GetListItem(row);
    if (m_eState != eListFS || !item || item->kind != eItemFolder) return FALSE;
    path = GetRowPath(row);
    return TRUE;
}

// Changes the row in memory; nothing is renamed on disk here, and the row keeps its place until
// the next sort.
void CListPanel::RenameRow(int row, const wchar_t* newName)
{
    LISTITEM* item = GetListItem(row);
    if (!item || !Detail(item)) return;
    item->name = newName;
    Detail(item)->name = newName;
    Detail(item)->typeText.Empty();
    // A file renamed to or from ".zip" changes kind: archives open like folders.
    item->kind = GetItemKind(Detail(item)->attributes, newName);
    RedrawItems(row, row);
}

void CListPanel::RefreshRow(int row)
{
    LISTITEM* item = GetListItem(row);
    FSITEMINFO* detail = Detail(item);
    if (m_eState != eListFS || !detail || item->kind == eItemParent) return;
    WIN32_FIND_DATAW entry;
    HANDLE search = CeFindFirstFile(GetRowPath(row), &entry);
    // An entry that cannot be found leaves the row with its old values.
    if (search == INVALID_HANDLE_VALUE) return;
    CeFindClose(search);
    detail->attributes = entry.dwFileAttributes;
    detail->created = entry.ftCreationTime;
    detail->accessed = entry.ftLastAccessTime;
    detail->written = entry.ftLastWriteTime;
    FormatAttributeLetters(detail->attributes, detail->attrText);
    if (item->kind == eItemFolder) {
        // The folder's measured total stays: the directory entry of a folder has no size.
        item->name = detail->name = entry.cFileName;
    } else {
        detail->size = ((ULONGLONG)entry.nFileSizeHigh << 32) | entry.nFileSizeLow;
    }
    RedrawItems(row, row);
}

// Returns the first match or -1. Folders are skipped, so a folder with the same name is not taken
// for the file; FindFolderRow does the reverse.
int CListPanel::FindFileRow(const wchar_t* name) const
{
    for (int row = 0; row < m_rows.GetCount(); ++row)
        if (IsFileKind(m_rows[row]->kind) && CeSameDevicePath(m_rows[row]->name, name)) return row;
    return -1;
}

int CListPanel::FindFolderRow(const wchar_t* name) const
{
    for (int row = 0; row < m_rows.GetCount(); ++row)
        if (m_rows[row]->kind == eItemFolder && CeSameDevicePath(m_rows[row]->name, name)) return row;
    return -1;
}

BOOL CListPanel::EnumItemFS(WIN32_FIND_DATAW* entry, const wchar_t*)
{
    // Adds to m_rows without touching the control, so SetItemCountFromRows has to follow once the
    // entries are in. TRUE is returned for filtered entries too.
    if (entry) AddFSEntry(*entry);
    return TRUE;
}

// Copies a FAT entry into the ordinary find structure so that MakeFSRow serves both sources. The
// visibility test is done here on the FAT entry, as AddFSEntry is not used.
BOOL CListPanel::EnumItemFATFS(FATFINDDATA* entry, const wchar_t*)
{
    if (!entry || !IsVisibleInListFAT(*entry)) return TRUE;
    WIN32_FIND_DATAW found = {};
    found.dwFileAttributes = entry->dwAttributes;
    // The limit is the size of cFileName, so a longer name is cut to 259 characters and its null.
    lstrcpynW(found.cFileName, entry->strLongName, MAX_PATH);
    found.ftCreationTime = entry->ftCreated;
    found.ftLastAccessTime = entry->ftAccessed;
    found.ftLastWriteTime = entry->ftWritten;
    found.nFileSizeHigh = entry->dwSizeHigh;
    found.nFileSizeLow = entry->dwSizeLow;
    m_rows.Add(MakeFSRow(found));
    return TRUE;
}
