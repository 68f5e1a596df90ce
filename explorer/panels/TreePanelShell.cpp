// The tree pane's answers to file-system changes: nodes added, renamed and removed where they are shown. The
// folder holding the selected node is watched for changes by other programs, which reach the hub through
// this window, and so is every expanded folder, through windows of their own.
#include "explorer/panels/TreePanel.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/RecycleBinFolder.h"
#include "explorer/panels/DeviceChangeRelay.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ItemFilters.h"
#include "explorer/panels/PanelPaths.h"
#include "platform/device/DevicePaths.h"

#include <algorithm>
#include <string>
#include <unordered_map>

void CTreePanel::DeviceRenamed(const wchar_t* newName)
{
    TREEITEMDATA* record = GetNodeRecord(m_hDeviceNode);
    if (!record) return;
    record->label = newName;
    static_cast<TREEFOLDERINFO*>(record->data)->name = newName;
    SetItemText(m_hDeviceNode, newName);
}

void CTreePanel::FileCreated(const wchar_t* path)
{
    LogNotice(L"CTreePanel::FileCreated: %s", path);
    // Archives may show while other files do not: the entry decides.
    if (GetVisibleFileInTree(path) || !IsPathVisibleInTree(path)) return;
    CString folder;
    GetFolderOfPath(path, folder);
    HTREEITEM node = GetFolderNode(folder);
    TREEITEMDATA* record = GetNodeRecord(node);
    if (!record || !record->filled) return;
    LogNotice(L"AddFileToNode: %s", path);
    AddFileNode(node, path);
}

namespace {

// The entries of a folder the tree shows, by kind and name without case ("d|NAME" or "f|NAME").
struct ShownEntries {
    explicit ShownEntries(const CString& folder) : folder(folder) {}
    static std::wstring Key(BOOL isFolder, const CString& name)
    {
        CString upper = name;
        upper.MakeUpper();
        return std::wstring(isFolder ? L"d|" : L"f|") + (const wchar_t*)upper;
    }
    void Add(const WIN32_FIND_DATAW& entry)
    {
        if (!IsVisibleInTree(entry) || !wcscmp(entry.cFileName, L".") || !wcscmp(entry.cFileName, L"..")) return;
        const BOOL isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        CString path = folder;
        AppendPathComponent(path, entry.cFileName);
        if (!isFolder || IsNotRecycleBinFolder(path)) names[Key(isFolder, entry.cFileName)] = entry.cFileName;
    }
    CString folder;
    std::unordered_map<std::wstring, CString> names;
};

} // namespace

BOOL CTreePanel::IsWithin(HTREEITEM node, HTREEITEM ancestor) const
{
    for (; node; node = GetParentItem(node))
        if (node == ancestor) return TRUE;
    return FALSE;
}

void CTreePanel::RemoveNode(HTREEITEM node)
{
    // The control would select the next sibling, which the user never chose: a file beside a deleted one
    // would become the target of Delete.
    const HTREEITEM parent = GetParentItem(node);
    GiveUpEditWithin(node);
    if (IsWithin(GetSelectedItem(), node)) SelectItem(parent);
    if (IsWithin(m_hCurrentNode, node)) m_hCurrentNode = parent;
    if (m_hMenuNode && IsWithin(m_hMenuNode, node)) m_bMenuNodeGone = TRUE;
    TREEITEMDATA* record = GetNodeRecord(node);
    EmptyNode(node);  // a folder's children, an archive's entries
    m_archiveGenerations.erase(record);
    DeleteItem(node);
    m_fsNodes.erase(std::remove(m_fsNodes.begin(), m_fsNodes.end(), record), m_fsNodes.end());
    FreeRecord(record);
}

void CTreePanel::FileDeleted(const wchar_t* path)
{
    if (HTREEITEM node = GetVisibleFileInTree(path)) RemoveNode(node);
}

void CTreePanel::FileRenamed(const wchar_t* oldPath, const wchar_t* newPath)
{
    HTREEITEM node = GetVisibleFileInTree(oldPath);
    if (!node) {
        // A file the tree did not show may show under its new name (a ".zip").
        FileCreated(newPath);
        return;
    }
    TREEITEMDATA* record = GetNodeRecord(node);
    if (!record || (record->kind != eItemFile && record->kind != eItemZip) || !record->data) {
        LogWarn(L"CTreePanel::FileRenamed bad info file");
        return;
    }
    // A file moved into another folder leaves this one; it appears where the new folder is shown. An archive's
    // node, and a file that becomes one, is made anew: its kind and its entries follow the new name.
    CString newFolder, newName;
    GetFolderOfPath(newPath, newFolder);
    GetLastPathComponent(newPath, newName);
    auto* file = static_cast<TREEFILEINFO*>(record->data);
    if (!CeSameDevicePath(newFolder, file->folder) || record->kind == eItemZip || GetExtensionClass(newName) == 2) {
        FileDeleted(oldPath);
        FileCreated(newPath);
        return;
    }
    file->name = newName;
    file->extensionClass = GetExtensionClass(file->name);
    record->label = GetTreeDisplayName(file->name);
    SetItemText(node, record->label);
}

void CTreePanel::FolderCreated(const wchar_t* path)
{
    if (GetVisibleFolderInTree(path)) return;
    CString parentPath;
    GetParentFolder(path, parentPath);
    HTREEITEM parent = GetFolderNode(parentPath);
    DumpTreeNode(parent);
    TREEITEMDATA* record = GetNodeRecord(parent);
    if (!record) return;
    if (!record->filled) {
        FillNode(parent);
        Expand(parent, TVE_EXPAND);
        return;
    }
    if (!IsNotRecycleBinFolder(path)) return;
    AddFolderNode(parent, path);
    // A parent shown without children gets its box back.
    TVITEMW item = {};
    item.mask = TVIF_CHILDREN;
    item.hItem = parent;
    item.cChildren = 1;
    SetItem(&item);
}

void CTreePanel::FolderDeleted(const wchar_t* path)
{
    HTREEITEM node = GetVisibleFolderInTree(path);
    if (node && node != m_hDeviceNode) RemoveNode(node);
}

void CTreePanel::FolderContentsChanged(const wchar_t* folder, const FileRenames& /*renamed*/,
                                       const FolderListing& listing)
{
    // Many changes at once: the shown children are compared with the folder's listing in one pass, instead
    // of a search among them for every change. A folder never read is read when it is opened. A read that found
    // the folder gone tells nothing of its children: the folder's own record, renamed or removed, moves the node.
    if (!listing.found) return;
    HTREEITEM node = GetVisibleFolderInTree(folder);
    TREEITEMDATA* record = GetNodeRecord(node);
    if (!record || record->kind != eItemFolder || !record->filled) return;
    const CString path = GetNodePath(node);
    // What the fill would show now, by kind and name (names without case, as the device compares them).
    ShownEntries entries(path);
    for (const WIN32_FIND_DATAW& entry : listing.entries) entries.Add(entry);
    SetRedraw(FALSE);
    HTREEITEM child = GetChildItem(node);
    while (child) {
        const HTREEITEM next = GetNextSiblingItem(child);
        TREEITEMDATA* childRecord = GetNodeRecord(child);
        if (childRecord && childRecord->data) {
            const BOOL isFolder = childRecord->kind == eItemFolder;
            const BOOL isFile = childRecord->kind == eItemFile || childRecord->kind == eItemZip;
            const CString name = isFolder ? static_cast<TREEFOLDERINFO*>(childRecord->data)->name
                                          : isFile ? static_cast<TREEFILEINFO*>(childRecord->data)->name : CString();
            if (isFolder || isFile) {
                auto found = entries.names.find(ShownEntries::Key(isFolder, name));
                if (found == entries.names.end()) RemoveNode(child);
                else entries.names.erase(found);
            }
        }
        child = next;
    }
    for (const auto& added : entries.names) {
        CString childPath = path;
        AppendPathComponent(childPath, added.second);
        if (added.first[0] == L'd') AddFolderNode(node, childPath);
        else AddFileNode(node, childPath);
    }
    if (!entries.names.empty()) {
        SortChildren(node);
        TVITEMW item = {};
        item.mask = TVIF_CHILDREN;
        item.hItem = node;
        item.cChildren = 1;
        SetItem(&item);
    }
    SetRedraw(TRUE);
    Invalidate();
}

void CTreePanel::FolderRenamed(const wchar_t* oldPath, const wchar_t* newPath)
{
    LogNotice(L"CTreePanel::FolderRenamed: %s %s", oldPath, newPath);
    HTREEITEM node = GetVisibleFolderInTree(oldPath);
    if (!node) return;
    LogNotice(L"CTreePanel::FolderRenamed: GetVisibleFolderInTree() done");
    TREEITEMDATA* record = GetNodeRecord(node);
    if (!record) {
        LogWarn(L"CTreePanel::FolderRenamed: bad item data");
        return;
    }
    if (record->kind != eItemFolder || !record->data) {
        LogWarn(L"CTreePanel::FolderRenamed: bad folder info");
        return;
    }
    // The nodes below follow it in place, as expanded as they were: the selected node, an open rename and a held
    // menu keep their nodes, and the list is not sent anywhere.
    auto* folder = static_cast<TREEFOLDERINFO*>(record->data);
    CString was = folder->path, renamed = newPath;
    RemoveTrailingBackslash(was);
    RemoveTrailingBackslash(renamed);
    RebaseNodePaths(node, was.GetLength(), renamed);
    folder->path = renamed;
    GetLastPathComponent(renamed, folder->name);
    record->label = folder->name;
    SetItemText(node, record->label);
    WatchSelectedNodeFolder(GetSelectedItem());
}

void CTreePanel::RebaseNodePaths(HTREEITEM node, int oldLength, const CString& base)
{
    // An archive's entries hold no path: they are found through their archive's node.
    for (HTREEITEM child = GetChildItem(node); child; child = GetNextSiblingItem(child)) {
        TREEITEMDATA* record = GetNodeRecord(child);
        if (!record || !record->data) continue;
        if (record->kind == eItemFolder) {
            auto* folder = static_cast<TREEFOLDERINFO*>(record->data);
            folder->path = base + folder->path.Mid(oldLength);
            RebaseNodePaths(child, oldLength, base);
        } else if (record->kind == eItemFile || record->kind == eItemZip) {
            auto* file = static_cast<TREEFILEINFO*>(record->data);
            file->folder = base + file->folder.Mid(oldLength);
        }
    }
}

void CTreePanel::WatchSelectedNodeFolder(HTREEITEM node)
{
    TREEITEMDATA* record = GetNodeRecord(node);
    CString folder;
    if (record && record->data && node != m_hDeviceNode) {
        if (record->kind == eItemFolder) GetParentFolder(GetNodePath(node), folder);
        else if (record->kind == eItemFile || record->kind == eItemZip)
            folder = static_cast<TREEFILEINFO*>(record->data)->folder;
    }
    WatchPaneFolder(m_hWnd, folder, m_strWatched);
    WatchExpandedFolders();
}

void CTreePanel::WatchExpandedFolders()
{
    std::vector<CString> folders;
    std::vector<HTREEITEM> pending = {m_hDeviceNode};
    while (!pending.empty()) {
        const HTREEITEM node = pending.back();
        pending.pop_back();
        const TREEITEMDATA* record = GetNodeRecord(node);
        if (!node || !record || !(GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED)) continue;
        if (node != m_hDeviceNode && record->kind != eItemFolder) continue;
        folders.push_back(GetNodePath(node));
        for (HTREEITEM child = GetChildItem(node); child; child = GetNextSiblingItem(child)) pending.push_back(child);
    }
    m_expandedWatches.Watch(folders);
}
