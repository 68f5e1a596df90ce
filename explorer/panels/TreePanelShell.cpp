// The tree pane's answers to file-system changes: nodes added, renamed and removed where they are shown.
#include "explorer/panels/TreePanel.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/RecycleBinFolder.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ItemFilters.h"
#include "explorer/panels/PanelPaths.h"
#include "platform/wince/DevicePaths.h"

#include <algorithm>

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

void CTreePanel::FileDeleted(const wchar_t* path)
{
    HTREEITEM node = GetVisibleFileInTree(path);
    if (!node) return;
    TREEITEMDATA* record = GetNodeRecord(node);
    if (m_hCurrentNode == node) m_hCurrentNode = GetParentItem(node);
    EmptyNode(node);  // an archive's entries
    m_archiveGenerations.erase(record);
    DeleteItem(node);
    m_fsNodes.erase(std::remove(m_fsNodes.begin(), m_fsNodes.end(), record), m_fsNodes.end());
    FreeRecord(record);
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
    if (!node || node == m_hDeviceNode) return;
    if (m_hCurrentNode == node) m_hCurrentNode = GetParentItem(node);
    EmptyNode(node);
    TREEITEMDATA* record = GetNodeRecord(node);
    DeleteItem(node);
    m_fsNodes.erase(std::remove(m_fsNodes.begin(), m_fsNodes.end(), record), m_fsNodes.end());
    FreeRecord(record);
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
    // The nodes below keep paths of the old name: collapsed, they are read again under the new one.
    CollapseFolder(node);
    auto* folder = static_cast<TREEFOLDERINFO*>(record->data);
    folder->path = newPath;
    GetLastPathComponent(newPath, folder->name);
    record->label = folder->name;
    SetItemText(node, record->label);
}
