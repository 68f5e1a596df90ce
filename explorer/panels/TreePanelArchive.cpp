// The tree pane's archive nodes: a ".zip" file expands into the folders and files inside it; the archive
// and entry menus with their extract, check and add-to-archive commands.
#include "explorer/panels/TreePanel.h"

#include "explorer/core/ClipboardStore.h"
#include "explorer/core/MenuCache.h"
#include "explorer/core/PopupMenu.h"
#include "explorer/core/MessagePump.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ListPanelFileOps.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/ZipPaneActions.h"
#include "explorer/resources/ZipPaneIds.h"
#include "explorer/storage/ZipArchiveCache.h"

// Expanding a zip node turns the archive's whole entry tree into nodes in one go, at every depth,
// each record pointing at its CZipNode. The archive's generation is stored beside them, and
// CheckArchiveNodes compares it later to tell whether those pointers still belong to the current
// tree, making the nodes again if not. The extract and check commands avoid node handles:
// ShowArchiveMenu stores the archive and entry as paths, and OnArchiveCommand reads them while the
// menu call is still running.
BOOL CTreePanel::ArchiveMayHaveChildren(const wchar_t* path)
{
    return !CZipFile::IsEmptyArchive(path);
}

// Only the archive node itself gives an archive; an entry node gives null, so callers go through
// GetArchiveNodeOf first. The cache may be missing too, so the result has to be tested.
CZipFile* CTreePanel::GetNodeArchive(HTREEITEM node) const
{
    TREEITEMDATA* record = GetNodeRecord(node);
    CZipArchiveCache* cache = GetZipArchiveCache();
    if (!record || record->kind != eItemZip || !cache) return nullptr;
    return cache->GetArchive(GetNodePath(node));
}

void CTreePanel::ExpandArchive(HTREEITEM node)
{
    CZipFile* archive = GetNodeArchive(node);
    const BOOL opened = archive && archive->OpenSettled();
    // The entry tree is still read after this Close, here and later through the node records.
    if (archive) archive->Close();
    // opened is FALSE for a null archive, so the tests after it never reach through one.
    if (!opened || archive->IsEmpty() || !archive->GetRoot()) {
        MarkNoChildren(node);
        return;
    }
    // Keyed by the record, not the tree handle. CheckArchiveNodes treats a node without an entry
    // here as having nothing to compare.
    m_archiveGenerations[GetNodeRecord(node)] = archive->GetGeneration();
    m_hCurrentNode = node;
    for (CZipNode* entry : archive->GetRoot()->children) AddArchiveEntry(node, entry);
    SortChildren(node);
}

void CTreePanel::AddArchiveEntry(HTREEITEM parent, CZipNode* entry)
{
    auto* record = new TREEITEMDATA;
    record->kind = entry->folder ? eItemZipFolder : eItemZipFile;
    if (entry->folder) {
        record->image = eIconFolder;
        record->selectedImage = eIconFolderOpen;
    } else {
        record->image = record->selectedImage = GetZipEntryIconIndex(entry->name);
    }
    // The icon is also written back into the archive's own entry.
    entry->icon = record->image;
    record->label = entry->name;
    record->data = entry;
    // FALSE even for a folder: its children are inserted right below, not on a later expansion.
    HTREEITEM node = InsertNode(parent, record, FALSE);
    if (!node || entry->children.empty()) return;
    for (CZipNode* child : entry->children) AddArchiveEntry(node, child);
    // Sorted once per folder, after its last child is in; the top level is sorted by
    // ExpandArchive.
    SortChildren(node);
}

// Climbs through entry nodes only, and an archive node gives itself. Any other kind ends the climb
// with null, so a plain file or folder node is never taken for part of an archive.
HTREEITEM CTreePanel::GetArchiveNodeOf(HTREEITEM node) const
{
    for (; node; node = GetParentItem(node)) {
        TREEITEMDATA* record = GetNodeRecord(node);
        if (!record) return nullptr;
        if (record->kind == eItemZip) return node;
        if (record->kind != eItemZipFolder && record->kind != eItemZipFile) return nullptr;
    }
    return nullptr;
}

// TRUE means the handle passed in can still be used. That includes the archive node after a
// rebuild, because only the nodes below it are replaced; an entry's handle is gone by then and
// gives FALSE.
BOOL CTreePanel::CheckArchiveNodes(HTREEITEM node)
{
    HTREEITEM archiveNode = GetArchiveNodeOf(node);
    if (!archiveNode) return TRUE;
    TREEITEMDATA* record = GetNodeRecord(archiveNode);
    auto known = m_archiveGenerations.find(record);
    if (!record->filled || known == m_archiveGenerations.end()) return TRUE;
    CZipFile* archive = GetNodeArchive(archiveNode);
    if (archive) {
        // The generation is compared only after this open. Its result is not needed: a rebuild
        // opens the archive again and marks the node childless if that fails.
        archive->OpenSettled();
        archive->Close();
    }
    // An archive that can no longer be had counts as changed, so its old entry nodes go as well.
    if (archive && archive->GetGeneration() == known->second) return TRUE;
    // The archive changed on disk: its entries were rebuilt, so the nodes are made again from the new tree.
    m_archiveGenerations.erase(known);
    SetRedraw(FALSE);
    EmptyNode(archiveNode);
    // Stores the new generation if the archive opens with entries. Otherwise none is left, and the
    // next check returns early.
    ExpandArchive(archiveNode);
    SetRedraw(TRUE);
    Invalidate();
    if (archiveNode != node) SelectItem(archiveNode);
    return archiveNode == node;
}

// Built from the bottom up: "b.txt" below "docs" starts as "b.txt" and becomes "docs\b.txt". The
// climb stops at the archive node, so that node itself gives an empty path.
CString CTreePanel::GetEntryPathOfNode(HTREEITEM node) const
{
    CString path;
    for (; node; node = GetParentItem(node)) {
        TREEITEMDATA* record = GetNodeRecord(node);
        if (!record || (record->kind != eItemZipFolder && record->kind != eItemZipFile)) break;
        path = path.IsEmpty() ? record->label : record->label + L"\\" + path;
    }
    return path;
}

// TRUE says a menu was shown, whether or not a command was chosen; ShowNodeMenu passes this on as
// its result.
BOOL CTreePanel::ShowArchiveMenu(HTREEITEM node, const POINT& screenPoint)
{
    TREEITEMDATA* record = GetNodeRecord(node);
    if (!record) return FALSE;
    UINT menuId = 0;
    switch (record->kind) {
    case eItemZip: menuId = IDM_TREE_ZIP; break;
    case eItemZipFolder: menuId = IDM_TREE_ZIP_FOLDER; break;
    case eItemZipFile: menuId = IDM_TREE_ZIP_FILE; break;
    default: return FALSE;
    }
    HMENU menu = GetCachedSubMenu(menuId, 0);
    if (!menu) return FALSE;
    if (record->kind == eItemZip) {
        // The archive's file entries follow the file menu: protected files are neither cut, deleted, shredded
        // nor renamed.
        CClipboardStore* store = GetClipboardStore();
        const BOOL paste = store && store->GetPasteCount() > 0;
        const BOOL modify = CanRunFileOps() && CanCut();
        EnableMenuItems(menu, modify, CanCopy(), paste, paste, ID_TREE_FILE_CUT, ID_TREE_FILE_COPY, ID_TREE_FILE_PASTE,
                        ID_TREE_FILE_PASTE_SHORTCUT);
        EnableMenuItems(menu, modify, modify, modify, CanShowProperties(), ID_TREE_FILE_RENAME, ID_TREE_FILE_DELETE,
                        ID_TREE_FILE_SHRED, ID_TREE_FILE_PROPERTIES);
        // Only the first slot is used; the zero ids fill the rest.
        EnableMenuItems(menu, CanRunCrypt(), FALSE, FALSE, FALSE, ID_TREE_FILE_ENCRYPT, 0, 0, 0);
    }
    m_strMenuArchive = GetNodePath(GetArchiveNodeOf(node));
    m_strMenuEntry = GetEntryPathOfNode(node);
    // The chosen command has to run before this returns, since both paths are emptied right after.
    // An extract or check command arriving at another time finds them empty and does nothing.
    TrackPopupCommand(menu, m_hWnd, screenPoint);
    m_strMenuArchive.Empty();
    m_strMenuEntry.Empty();
    return TRUE;
}

// A known command gives TRUE even when it could do nothing, so OnCmdMsg does not pass it on to the
// base class.
BOOL CTreePanel::OnArchiveCommand(UINT id)
{
    switch (id) {
    case ID_TREE_ZIP_EXTRACT_HERE:
    case ID_TREE_ZIP_EXTRACT_TO:
    case ID_TREE_ZIP_CHECK: {
        // Copied before the waiting messages are served, as the member may change meanwhile.
        const CString path = m_strMenuArchive;
        PumpWaitingMessages();
        if (path.IsEmpty() || !OpenArchiveForCommand(path)) return TRUE;
        CString folder;
        GetFolderOfPath(path, folder);
        if (id == ID_TREE_ZIP_EXTRACT_HERE) PaneExtractArchive(path, folder);
        else if (id == ID_TREE_ZIP_EXTRACT_TO) PaneExtractArchiveTo(m_hWnd, path, folder);
        else PaneTestArchive(path);
        return TRUE;
    }
    case ID_TREE_ZIP_FOLDER_EXTRACT:
    case ID_TREE_ZIP_FILE_EXTRACT:
    case ID_TREE_ZIP_FOLDER_EXTRACT_TO:
    case ID_TREE_ZIP_FILE_EXTRACT_TO: {
        // Named by paths: the menu's and the picker's loops may let the archive be read again, which rebuilds
        // its entry nodes. An entry no longer in it is said to be gone.
        const CString archive = m_strMenuArchive, path = m_strMenuEntry;
        PumpWaitingMessages();
        if (archive.IsEmpty() || path.IsEmpty()) return TRUE;
        CString folder;
        GetFolderOfPath(archive, folder);
        if (id == ID_TREE_ZIP_FOLDER_EXTRACT || id == ID_TREE_ZIP_FILE_EXTRACT)
            PaneExtractItem(archive, path, folder);
        else
            PaneExtractItemTo(m_hWnd, archive, path);
        return TRUE;
    }
    case ID_TREE_FILE_ADD_TO_ARCHIVE:
    case ID_TREE_FOLDER_ADD_TO_ARCHIVE: {
        PumpWaitingMessages();
        // Looked up after the waiting messages, so the command acts on the node that is current
        // now. Id and kind must then agree, or nothing is added; an archive counts as a file.
        TREEITEMDATA* record = GetNodeRecord(m_hCurrentNode);
        if (!record) return TRUE;
        const CString path = GetNodePath(m_hCurrentNode);
        if (id == ID_TREE_FOLDER_ADD_TO_ARCHIVE && record->kind == eItemFolder) PaneAddFolderToArchive(path);
        else if (id == ID_TREE_FILE_ADD_TO_ARCHIVE && (record->kind == eItemFile || record->kind == eItemZip))
            PaneAddFileToArchive(path);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
