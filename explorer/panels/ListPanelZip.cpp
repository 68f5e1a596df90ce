// The list pane's ZIP mode: one folder level of an archive with an optional ".." row, its columns, sort,
// texts and menus; and the archive commands of archive rows in a folder listing (extract, check, add).
#include "explorer/panels/ListPanel.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/core/WaitCursor.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/TimeText.h"
#include "explorer/panels/ZipPaneActions.h"
#include "explorer/resources/ListPaneIds.h"
#include "explorer/resources/ZipIds.h"
#include "explorer/resources/ZipPaneIds.h"
#include "explorer/storage/ZipArchiveCache.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"

#include <algorithm>
#include <vector>

namespace {

// An archive that does not read right after a write is looked at again this much later.
constexpr UINT_PTR kZipSettleTimer = 0x5A53;
constexpr UINT kZipSettleMs = 500;

void CALLBACK ZipSettleTimerProc(HWND window, UINT, UINT_PTR id, DWORD)
{
    KillTimer(window, id);
    if (auto* pane = static_cast<CListPanel*>(CWnd::FromHandlePermanent(window)))
        if (pane->GetState() == eListZIP) pane->RefreshZip();
}

enum ZipColumnKind : int {
    eZipColName = 0,
    eZipColCompressed = 1,
    eZipColSize = 2,
    eZipColDate = 3,
    eZipColType = 4,
};

struct ZipColumn {
    UINT heading;
    int format;
    int width;
};

const ZipColumn kZipColumns[] = {
    {IDS_COL_NAME, LVCFMT_LEFT, 100},          {IDS_ZIP_COL_COMPRESSED, LVCFMT_RIGHT, 80},
    {IDS_ZIP_COL_SIZE, LVCFMT_RIGHT, 80},      {IDS_COL_DATE, LVCFMT_RIGHT, 80},
    {IDS_COL_TYPE, LVCFMT_LEFT, 60},
};
constexpr int kZipColumnCount = 5;

ZIPNODEINFO* ZipDetail(const LISTITEM* item)
{
    return item ? static_cast<ZIPNODEINFO*>(item->detail) : nullptr;
}

// ".." first, then folders, then files.
int ZipGroupOf(int kind)
{
    return kind == eItemZipParent ? 0 : (kind == eItemZipFolder ? 1 : 2);
}

BOOL IsZeroTime(const FILETIME& time)
{
    return time.dwLowDateTime == 0 && time.dwHighDateTime == 0;
}

} // namespace

void CListPanel::ResetZIP(BOOL newColumns)
{
    LogNotice(L"CListPanel::ResetZIP");
    m_bHasParentRow = FALSE;
    if (newColumns) {
        const int* order = GetColumnOrder();
        for (int i = 0; i < kZipColumnCount; ++i) {
            const int kind = order[i];
            if (kind < 0 || kind >= kZipColumnCount) {
                LogWarn(L"Bad column type!");
                continue;
            }
            const ZipColumn& column = kZipColumns[kind];
            InsertColumn(-1, LoadResourceString(column.heading), column.format, ScaleForDpi(column.width));
        }
        LoadColumnWidths();
    }
    m_strFolder.Empty();
    m_pZipNode = nullptr;
    m_pZipArchive = nullptr;
    m_strZipLevel.Empty();
}

void CListPanel::FillZipLevel(CZipNode* node, BOOL parentRow)
{
    Reset(eListZIP);
    PushPaneWaitCursor();
    m_pZipArchive = node->owner;
    m_dwZipGeneration = node->owner ? node->owner->GetGeneration() : 0;
    // Kept as a path: the nodes go when the archive is replaced, the level's place does not.
    m_strZipLevel = node->GetPath();
    // The folder holding the archive is watched, so a change of the archive by another program lists it
    // again (ZipArchiveChanged).
    WatchFolder(GetArchiveFolder(node->owner));
    const ProfileSettings& settings = GetProfileSettings();
    if (settings.m_bListShowParent && parentRow) {
        auto* detail = new ZIPNODEINFO;
        detail->name = L"..";
        detail->folder = 1;
        detail->typeText = LoadResourceString(IDS_TYPE_PARENT_FOLDER);
        detail->icon = settings.m_bPersonalizeFolderIcons ? 13 : 2;
        auto* item = new LISTITEM;
        item->kind = eItemZipParent;
        item->name = L"..";
        item->detail = detail;
        m_rows.Add(item);
        m_bHasParentRow = TRUE;
    }
    for (CZipNode* child : node->children) {
        auto* item = new LISTITEM;
        item->kind = child->folder ? eItemZipFolder : eItemZipFile;
        item->name = child->name;
        item->detail = child;
        if (child->icon < 1) child->icon = child->folder ? 2 : GetZipEntryIconIndex(child->name);
        m_rows.Add(item);
    }
    m_pZipNode = node;
    if (settings.m_bListAutoSizeColumn) AutoSizeColumns();
    SetItemCountFromRows();
    PopPaneWaitCursor();
    Invalidate();
}

void CListPanel::FillFromArchive(CZipFile* archive)
{
    if (!archive || !archive->GetRoot()) return;
    CZipNode* root = archive->GetRoot();
    FillZipLevel(root, !root->children.empty());
}

void CListPanel::FillFromZipNode(CZipNode* node)
{
    if (node) FillZipLevel(node, TRUE);
}

void CListPanel::FillFromZipParentOf(CZipNode* node)
{
    if (!node || !node->parent) return;
    if (node->parent->parent) FillFromZipNode(node->parent);
    else FillFromArchive(node->owner);
}

void CListPanel::ShowZipLevel(CZipNode* node)
{
    SetRedraw(FALSE);
    if (node->parent) FillFromZipNode(node);
    else FillFromArchive(node->owner);
    SortByColumn(0, FALSE);
    SetRedraw(TRUE);
    Invalidate();
}

BOOL CListPanel::OpenArchiveRow(int row)
{
    return GetListItem(row) && OpenArchivePath(GetRowPath(row));
}

BOOL CListPanel::OpenArchivePath(const wchar_t* path)
{
    CZipFile* archive = OpenBrowsableArchive(path);
    if (!archive) return FALSE;
    ShowZipLevel(archive->GetRoot());
    return TRUE;
}

BOOL CListPanel::IsZipListingCurrent() const
{
    return m_eState == eListZIP && m_pZipArchive && m_pZipNode &&
           m_pZipArchive->GetGeneration() == m_dwZipGeneration;
}

void CListPanel::ActivateZipParentRow(int /*row*/)
{
    // An archive replaced since it was listed: its level is found again, and Up goes on from there.
    if (!IsZipListingCurrent()) RefreshZip();
    if (!IsZipListingCurrent()) return;
    if (m_pZipNode->parent) {
        ShowZipLevel(m_pZipNode->parent);
        return;
    }
    const CString folder = GetArchiveFolder(m_pZipArchive);
    FillFromFolder(folder, TRUE, TRUE);
}

void CListPanel::ActivateZipFolderRow(int row)
{
    CZipNode* node = ZipEntryOfRow(row);
    if (node) ShowZipLevel(node);
}

void CListPanel::OpenZipFileRow(int row)
{
    CZipNode* node = m_pOwner ? ZipEntryOfRow(row) : nullptr;
    if (!node || node->folder) return;
    // A file inside an archive opens from its copy in "\Temp\<archive name>"; the copy is made anew each time.
    CString target = L"\\Temp";
    AppendPathComponent(target, StripExtension(GetFileNamePart(m_pZipArchive->GetPath())));
    CString path = target;
    AppendPathComponent(path, node->name);
    CeDeleteFile(path);
    PaneExtractItem(m_pZipArchive->GetPath(), node->GetPath(), target);
    if (CeGetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) m_pOwner->OpenFile(path);
}

void CListPanel::SortZip()
{
    if (m_nSortColumn != 0) return;
    const BOOL ignoreCase = GetProfileSettings().m_bListIgnoreCase;
    const BOOL descending = m_bSortFlag;
    std::vector<LISTITEM*> rows(m_rows.begin(), m_rows.end());
    std::stable_sort(rows.begin(), rows.end(), [&](const LISTITEM* a, const LISTITEM* b) {
        const int ga = ZipGroupOf(a->kind), gb = ZipGroupOf(b->kind);
        if (ga != gb) return ga < gb;
        const int order = ignoreCase ? lstrcmpiW(a->name, b->name) : wcscmp(a->name, b->name);
        return descending ? order > 0 : order < 0;
    });
    for (int i = 0; i < (int)rows.size(); ++i) m_rows[i] = rows[i];
}

void CListPanel::GetZipDispInfo(NMLVDISPINFOW* info)
{
    const int row = info->item.iItem;
    LISTITEM* item = GetListItem(row);
    ZIPNODEINFO* detail = ZipDetail(item);
    // Rows of a tree that a changed archive replaced are not read.
    if (!detail || !IsZipListingCurrent()) return;
    const BOOL parent = item->kind == eItemZipParent;
    const BOOL folder = item->kind == eItemZipFolder;
    if (info->item.mask & LVIF_TEXT) {
        CString text;
        switch (GetColumnKind(info->item.iSubItem)) {
        case eZipColName:
            text = parent || folder || GetProfileSettings().m_bListShowExt ? item->name : GetListDisplayName(item->name);
            break;
        case eZipColCompressed:
            if (!parent && !folder) text = FormatFileSize(detail->compressedSize);
            break;
        case eZipColSize:
            if (!parent && !folder) text = FormatFileSize(detail->size);
            break;
        case eZipColDate:
            if (!parent && !IsZeroTime(detail->time)) FormatFileTimeText(detail->time, TRUE, text);
            break;
        case eZipColType:
            if (folder) text = LoadResourceString(IDS_ZIP_TYPE_FOLDER);
            else {
                if (detail->typeText.IsEmpty()) GetFileTypeName(detail->name, detail->typeText);
                text = detail->typeText;
            }
            break;
        default:
            break;
        }
        if (!text.IsEmpty() && info->item.pszText && info->item.cchTextMax > 0)
            lstrcpynW(info->item.pszText, text, info->item.cchTextMax);
    }
    if (info->item.mask & LVIF_IMAGE) {
        if (!parent && !folder && detail->icon < 1) detail->icon = GetZipEntryIconIndex(detail->name);
        info->item.iImage = folder ? 2 : detail->icon;
    }
}

BOOL CListPanel::ShowZipTreeNode(TREEITEMDATA* node)
{
    if (!node) return FALSE;
    switch (node->kind) {
    case eItemZip: {
        auto* file = static_cast<TREEFILEINFO*>(node->data);
        if (!file) return FALSE;
        CString path = file->folder;
        AppendPathComponent(path, file->name);
        CZipArchiveCache* cache = GetZipArchiveCache();
        CZipFile* archive = cache ? cache->GetArchive(path) : nullptr;
        if (!archive) return FALSE;
        // An empty or unreadable archive shows an empty list.
        const BOOL opened = archive->OpenSettled();
        archive->Close();
        if (!opened || !archive->GetRoot()) {
            Reset(eListZIP);
            SetItemCountFromRows();
            Invalidate();
            return TRUE;
        }
        SetRedraw(FALSE);
        FillFromArchive(archive);
        break;
    }
    case eItemZipFolder:
        SetRedraw(FALSE);
        FillFromZipNode(static_cast<CZipNode*>(node->data));
        break;
    case eItemZipFile:
        SetRedraw(FALSE);
        FillFromZipParentOf(static_cast<CZipNode*>(node->data));
        break;
    default:
        return FALSE;
    }
    SortByColumn(0, FALSE);
    SetRedraw(TRUE);
    Invalidate();
    return TRUE;
}

BOOL CListPanel::ShowZipContextMenu(int /*row*/, LISTITEM* item, const POINT& screenPoint)
{
    static const UINT kNone[] = {0, 0, 0, 0};
    switch (item->kind) {
    case eItemZip: {
        static const UINT kSwitched[] = {ID_LIST_FILE_CUT, ID_LIST_FILE_COPY, ID_LIST_FILE_PASTE,
                                         ID_LIST_FILE_PASTE_SHORTCUT};
        TrackMenu(IDM_LIST_ZIP, screenPoint, kSwitched);
        return TRUE;
    }
    case eItemZipFolder:
        TrackMenu(IDM_LIST_ZIP_FOLDER, screenPoint, kNone);
        return TRUE;
    case eItemZipFile:
        TrackMenu(IDM_LIST_ZIP_FILE, screenPoint, kNone);
        return TRUE;
    default:
        // The ".." row has no menu.
        return TRUE;
    }
}

void CListPanel::AddSelectionToArchive()
{
    if (m_eState != eListFS || GetSelectedCount() == 0) return;
    CStringArray names;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        LISTITEM* item = GetListItem(row);
        if (!item) return;
        if (item->kind == eItemFolder || item->kind == eItemFile || item->kind == eItemZip) names.Add(item->name);
    }
    if (names.GetCount() > 0) PaneAddSelectionToArchive(names, m_strFolder);
}

BOOL CListPanel::OnZipCommand(UINT id)
{
    const int held = HeldRow();
    LISTITEM* tapped = GetListItem(held);
    switch (id) {
    case ID_LIST_ZIP_EXTRACT_HERE:
    case ID_LIST_ZIP_EXTRACT_TO:
    case ID_LIST_ZIP_CHECK: {
        if (m_eState != eListFS || !tapped || tapped->kind != eItemZip) return TRUE;
        // The row's own name, never the shown one: with extensions hidden that lacks ".zip".
        const CString path = GetRowPath(held);
        if (!OpenArchiveForCommand(path)) return TRUE;
        const CString folder = m_strFolder;
        if (id == ID_LIST_ZIP_EXTRACT_HERE) PaneExtractArchive(path, folder);
        else if (id == ID_LIST_ZIP_EXTRACT_TO) PaneExtractArchiveTo(m_hWnd, path, folder);
        else PaneTestArchive(path);
        return TRUE;
    }
    case ID_LIST_ZIP_FOLDER_EXTRACT_HERE:
    case ID_LIST_ZIP_FILE_EXTRACT_HERE:
    case ID_LIST_ZIP_FOLDER_EXTRACT_TO:
    case ID_LIST_ZIP_FILE_EXTRACT_TO: {
        CZipNode* node = ZipEntryOfRow(held);
        if (!node) return TRUE;
        // Named by paths: the picker's loop may let the archive be read again, which frees the node.
        const CString archive = m_pZipArchive->GetPath(), entry = node->GetPath();
        if (id == ID_LIST_ZIP_FOLDER_EXTRACT_HERE || id == ID_LIST_ZIP_FILE_EXTRACT_HERE)
            PaneExtractItem(archive, entry, GetArchiveFolder(m_pZipArchive));
        else
            PaneExtractItemTo(m_hWnd, archive, entry);
        return TRUE;
    }
    case ID_LIST_FILE_ADD_TO_ARCHIVE:
    case ID_LIST_FOLDER_ADD_TO_ARCHIVE:
        AddSelectionToArchive();
        return TRUE;
    default:
        return FALSE;
    }
}

CZipNode* CListPanel::ZipEntryOfRow(int row)
{
    LISTITEM* item = GetListItem(row);
    if (m_eState != eListZIP || !m_pZipArchive || !item ||
        (item->kind != eItemZipFolder && item->kind != eItemZipFile))
        return nullptr;
    // The archive is read again: one replaced since the rows were made gets a new tree, where the row's entry
    // is looked up by its path.
    CString path = m_strZipLevel;
    if (!path.IsEmpty()) path += L"\\";
    path += item->name;
    const BOOL opened = m_pZipArchive->OpenSettled();
    m_pZipArchive->Close();
    if (!opened) {
        // The archive itself went or no longer reads: the new listing says so.
        RefreshZip();
        return nullptr;
    }
    CZipNode* node = m_pZipArchive->FindNode(path, FALSE);
    if (node) {
        // Still there: the rows are made anew from the archive as it is, which keeps its tree and the node.
        if (!IsZipListingCurrent()) RefreshZip();
        return node;
    }
    CString text;
    FormatResourceString(text, IDS_ZIP_ENTRY_GONE, item->name.GetString());
    MsgBoxWarning(text, LoadResourceString(IDS_ZIP_ENTRY_GONE_TITLE), LoadResourceString(IDS_ZIP_ENTRY_GONE_SUB), 0);
    RefreshZip();
    return nullptr;
}

void CListPanel::ZipArchiveChanged(const wchar_t* path)
{
    if (m_eState == eListZIP && m_pZipArchive && path && CeSameDevicePath(m_pZipArchive->GetPath(), path))
        RefreshZip();
}

void CListPanel::RefreshZip()
{
    if (!m_pZipArchive) return;
    // The level shown is found again by its path: a changed archive gets a new tree.
    const CString path = m_strZipLevel;
    CZipFile* archive = m_pZipArchive;
    const BOOL opened = archive->Open();
    archive->Close();
    if (!opened && archive->IsBeingWritten()) {
        // Another program may be writing it still: the rows stay until it is looked at again a moment later.
        ::SetTimer(m_hWnd, kZipSettleTimer, kZipSettleMs, ZipSettleTimerProc);
        return;
    }
    ::KillTimer(m_hWnd, kZipSettleTimer);
    if (!opened || !archive->GetRoot() || archive->IsEmpty()) {
        // Gone or unreadable: the folder that held it. An archive still there was cut short or damaged, which
        // the user is told; after the pane has left it, so notices served by the message's loop find it gone.
        const CString archivePath = archive->GetPath();
        FillFolderAndNotify(GetArchiveFolder(archive), FALSE);
        if (CeGetFileAttributes(archivePath) == INVALID_FILE_ATTRIBUTES || !archive->ClaimUnreadableNotice()) return;
        CString text;
        FormatResourceString(text, IDS_ZIP_ARCHIVE_UNREADABLE, GetFileNamePart(archivePath).GetString());
        MsgBoxWarning(text, LoadResourceString(IDS_ZIP_ENTRY_GONE_TITLE), CString(), 0);
        return;
    }
    CZipNode* level = archive->FindNode(path, TRUE);
    // The same level keeps its marks (by name); another one, its own level gone, starts without them.
    RelistInPlace([&] {
        ShowZipLevel(level);
        return level->GetPath() == path;
    });
}
