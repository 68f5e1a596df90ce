// What each mode of the list pane does with the shared operations. The registry, recycle-bin and ZIP modes
// live in their own sources; a build without one of them (FV_LIST_REGISTRY, FV_LIST_RECYCLE, FV_LIST_ZIP
// unset) cannot enter that mode, so the pane shows nothing for it.
#include "explorer/panels/ListPanel.h"

#include "explorer/core/Settings.h"

void CListPanel::SetUpModeColumns(BOOL newColumns)
{
    switch (m_eState) {
    case eListFS:
        ResetFS(newColumns);
        break;
#ifdef FV_LIST_REGISTRY
    case eListREG:
        ResetRegistry(newColumns);
        break;
#endif
#ifdef FV_LIST_RECYCLE
    case eListRecycle:
        ResetRecycle(newColumns);
        break;
#endif
#ifdef FV_LIST_ZIP
    case eListZIP:
        ResetZIP(newColumns);
        break;
#endif
    default:
        break;
    }
}

void CListPanel::FreeRowDetail(LISTITEM* item)
{
    switch (item->kind) {
    case eItemFolder:
    case eItemParent:
    case eItemFile:
    case eItemZip:
        delete static_cast<FSITEMINFO*>(item->detail);
        break;
#ifdef FV_LIST_REGISTRY
    case eItemHKey:
    case eItemRegKey:
    case eItemRegValue:
    case eItemRegParent:
        FreeRegistryRow(item);
        break;
#endif
#ifdef FV_LIST_RECYCLE
    case eItemRecycledFolder:
    case eItemRecycledFile:
        FreeRecycleRow(item);
        break;
#endif
#ifdef FV_LIST_ZIP
    case eItemZipParent:
    case eItemZipFolder:
    case eItemZipFile:
        FreeZipRow(item);
        break;
#endif
    default:
        break;
    }
    item->detail = nullptr;
}

void CListPanel::SortModeRows()
{
    switch (m_eState) {
    case eListFS:
        SortFSRows();
        BeginNewListing();
        QueueVisibleIcons(GetProfileSettings().m_bShowFolderTotalSizes);
        break;
#ifdef FV_LIST_REGISTRY
    case eListREG:
        SortRegistryRows();
        break;
#endif
#ifdef FV_LIST_ZIP
    case eListZIP:
        SortZip();
        break;
#endif
    default:
        break;
    }
}

void CListPanel::GetModeDispInfo(NMLVDISPINFOW* info)
{
    switch (m_eState) {
    case eListFS:
        GetFSDispInfo(info);
        break;
#ifdef FV_LIST_REGISTRY
    case eListREG:
        GetRegistryDispInfo(info);
        break;
#endif
#ifdef FV_LIST_RECYCLE
    case eListRecycle:
        GetRecycleDispInfo(info);
        break;
#endif
#ifdef FV_LIST_ZIP
    case eListZIP:
        GetZipDispInfo(info);
        break;
#endif
    default:
        break;
    }
}

BOOL CListPanel::ShowModeContextMenu(int row, LISTITEM* item, const POINT& screenPoint)
{
    if (item) {
        switch (item->kind) {
        case eItemFolder:
        case eItemParent:
        case eItemFile:
            return ShowFSContextMenu(row, item, screenPoint);
#ifdef FV_LIST_ZIP
        case eItemZip:
        case eItemZipFolder:
        case eItemZipFile:
            return OnZipContextMenu(row, screenPoint);
#else
        case eItemZip:
            return ShowFSContextMenu(row, item, screenPoint);
#endif
#ifdef FV_LIST_REGISTRY
        case eItemRegKey:
        case eItemRegValue:
            return OnRegistryContextMenu(row, screenPoint);
#endif
#ifdef FV_LIST_RECYCLE
        case eItemRecycledFolder:
        case eItemRecycledFile:
            return OnRecycleContextMenu(screenPoint);
#endif
        case eItemZipParent:
        case eItemRegRoot:
        case eItemHKey:
            return TRUE;
        default:
            return FALSE;
        }
    }
    switch (m_eState) {
    case eListFS:
        return ShowFSContextMenu(-1, nullptr, screenPoint);
#ifdef FV_LIST_REGISTRY
    case eListREG:
        return OnRegistryContextMenu(-1, screenPoint);
#endif
    default:
        return FALSE;
    }
}

BOOL CListPanel::OnModeCommand(UINT id)
{
    switch (m_eState) {
    case eListFS:
        return OnFSCommand(id);
#ifdef FV_LIST_REGISTRY
    case eListREG:
        return OnRegistryCommand(id);
#endif
#ifdef FV_LIST_RECYCLE
    case eListRecycle:
        return OnRecycleCommand(id);
#endif
#ifdef FV_LIST_ZIP
    case eListZIP:
        return OnZipCommand(id);
#endif
    default:
        return FALSE;
    }
}

BOOL CListPanel::ActivateModeItem(int row, LISTITEM* item)
{
    switch (item->kind) {
#ifdef FV_LIST_ZIP
    case eItemZip:
        OpenArchiveRow(row);
        return TRUE;
    case eItemZipParent:
        ActivateZipParentRow(row);
        return TRUE;
    case eItemZipFolder:
        ActivateZipFolderRow(row);
        return TRUE;
#else
    case eItemZip:
        // Without the archive browser an archive opens like any other file.
        OpenFileRow(row);
        return TRUE;
#endif
#ifdef FV_LIST_REGISTRY
    case eItemHKey:
    case eItemRegKey:
    case eItemRegValue:
    case eItemRegParent:
        if (item->kind == eItemRegValue) EditValueRow(row);
        else if (item->kind == eItemRegParent) RegistryGoUp();
        else ActivateRegistryRow(row);
        return TRUE;
#endif
    default:
        (void)row;
        return FALSE;
    }
}

BOOL CListPanel::ShowModeTreeNode(TREEITEMDATA* node)
{
    switch (node->kind) {
#ifdef FV_LIST_ZIP
    case eItemZip:
    case eItemZipFolder:
    case eItemZipFile:
        ShowZipTreeNode(node);
        return TRUE;
#endif
#ifdef FV_LIST_REGISTRY
    case eItemRegRoot:
    case eItemHKey:
    case eItemRegKey:
        ShowRegistryTreeNode(node);
        return TRUE;
#endif
#ifdef FV_LIST_RECYCLE
    case eItemRecycleBin:
        ShowRecycleBin();
        return TRUE;
#endif
    default:
        return FALSE;
    }
}

void CListPanel::Refresh()
{
    switch (m_eState) {
    case eListFS: {
        CString folder = m_strFolder;
        FillFromFolder(folder, TRUE, TRUE);
        break;
    }
#ifdef FV_LIST_REGISTRY
    case eListREG:
        RefreshRegistry();
        break;
#endif
#ifdef FV_LIST_RECYCLE
    case eListRecycle:
        RefreshRecycle();
        break;
#endif
    default:
        break;
    }
}

void CListPanel::RegistryChanged()
{
#ifdef FV_LIST_REGISTRY
    if (m_eState == eListREG) RefreshRegistry();
#endif
}

BOOL CListPanel::EnumRegKey(REGENUMITEM* item)
{
#ifdef FV_LIST_REGISTRY
    return AddRegistryKeyRow(item);
#else
    (void)item;
    return FALSE;
#endif
}

BOOL CListPanel::EnumRegValue(REGENUMITEM* item, DWORD registryType)
{
#ifdef FV_LIST_REGISTRY
    return AddRegistryValueRow(item, registryType);
#else
    (void)item;
    (void)registryType;
    return FALSE;
#endif
}

BOOL CListPanel::AddRecycledFile(const wchar_t* itemPath, const wchar_t* sourcePath, const WIN32_FIND_DATAW& findData)
{
    return AddRecycledModeRow(eItemRecycledFile, itemPath, sourcePath, findData);
}

BOOL CListPanel::AddRecycledFolder(const wchar_t* itemPath, const wchar_t* sourcePath,
                                   const WIN32_FIND_DATAW& findData)
{
    return AddRecycledModeRow(eItemRecycledFolder, itemPath, sourcePath, findData);
}

BOOL CListPanel::AddRecycledModeRow(ItemKind kind, const wchar_t* itemPath, const wchar_t* sourcePath,
                                    const WIN32_FIND_DATAW& findData)
{
#ifdef FV_LIST_RECYCLE
    return AddRecycledRow(kind, itemPath, sourcePath, findData);
#else
    (void)kind;
    (void)itemPath;
    (void)sourcePath;
    (void)findData;
    return FALSE;
#endif
}
