// What each mode of the list pane does with the shared operations. Only the file-system mode is built: the
// registry, recycle-bin and ZIP modes cannot be entered, so the pane shows nothing for them and an archive
// row opens like any other file.
#include "explorer/panels/ListPanel.h"

#include "explorer/core/Settings.h"

void CListPanel::SetUpModeColumns(BOOL newColumns)
{
    switch (m_eState) {
    case eListFS:
        ResetFS(newColumns);
        break;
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
        case eItemZip:
            return ShowFSContextMenu(row, item, screenPoint);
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
    default:
        return FALSE;
    }
}

BOOL CListPanel::OnModeCommand(UINT id)
{
    switch (m_eState) {
    case eListFS:
        return OnFSCommand(id);
    default:
        return FALSE;
    }
}

BOOL CListPanel::ActivateModeItem(int row, LISTITEM* item)
{
    switch (item->kind) {
    case eItemZip:
        // Without the archive browser an archive opens like any other file.
        OpenFileRow(row);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CListPanel::ShowModeTreeNode(TREEITEMDATA* /*node*/)
{
    return FALSE;
}

void CListPanel::Refresh()
{
    switch (m_eState) {
    case eListFS: {
        CString folder = m_strFolder;
        FillFromFolder(folder, TRUE, TRUE);
        break;
    }
    default:
        break;
    }
}

BOOL CListPanel::EnumRegKey(REGENUMITEM* /*item*/)
{
    return FALSE;
}

BOOL CListPanel::EnumRegValue(REGENUMITEM* /*item*/, DWORD /*registryType*/)
{
    return FALSE;
}
