// What each mode of the list pane does with the shared operations.
#include "explorer/panels/ListPanel.h"

#include "explorer/core/Settings.h"
#include "explorer/panels/RegItemInfo.h"
#include "explorer/storage/ZipFile.h"

// Routes each operation the list pane shares to the code of the mode it is in: folder, archive,
// recycle bin or registry. Column set-up, sorting, cell texts, commands and refresh choose by
// m_eState, while freeing a row's detail, its menu and its activation look at the row's own kind,
// because an archive can be a row of a folder listing. The BOOL methods answer FALSE for what no
// branch takes, which leaves it to the caller. A new mode or row kind needs a case in each switch
// it concerns, since the defaults report nothing.
void CListPanel::SetUpModeColumns(BOOL newColumns)
{
    switch (m_eState) {
    case eListFS:
        ResetFS(newColumns);
        break;
    case eListZIP:
        ResetZIP(newColumns);
        break;
    case eListRecycle:
        ResetRecycle(newColumns);
        break;
    case eListREG:
        ResetRegistry(newColumns);
        break;
    default:
        break;
    }
}

// The detail pointer carries no type, so the row's kind decides what is deleted; a kind listed
// under the wrong type would be undefined behaviour. An eItemZip row holds an FSITEMINFO although
// its menu is the ZIP one. Kinds that reach the default, such as eItemZipFolder, only have their
// pointer cleared.
void CListPanel::FreeRowDetail(LISTITEM* item)
{
    switch (item->kind) {
    case eItemFolder:
    case eItemParent:
    case eItemFile:
    case eItemZip:
        delete static_cast<FSITEMINFO*>(item->detail);
        break;
    case eItemZipParent:
        delete static_cast<ZIPNODEINFO*>(item->detail);
        break;
    case eItemRecycledFolder:
    case eItemRecycledFile:
        delete static_cast<RBITEMINFO*>(item->detail);
        break;
    case eItemHKey:
    case eItemRegKey:
    case eItemRegValue:
    case eItemRegParent:
        delete static_cast<REGITEMINFO*>(item->detail);
        break;
    default:
        break;
    }
    // Cleared so that a second call for the same row deletes nothing.
    item->detail = nullptr;
}

void CListPanel::SortModeRows()
{
    switch (m_eState) {
    case eListFS:
        // The sort comes first because which rows are in view, and so which icons to queue,
        // depends on the new order.
        SortFSRows();
        BeginNewListing();
        QueueVisibleIcons(GetProfileSettings().m_bShowFolderTotalSizes);
        break;
    case eListZIP:
        SortZip();
        break;
    case eListRecycle:
        SortRecycleRows();
        break;
    case eListREG:
        SortRegistryRows();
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
    case eListZIP:
        GetZipDispInfo(info);
        break;
    case eListRecycle:
        GetRecycleDispInfo(info);
        break;
    case eListREG:
        GetRegDispInfo(info);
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
            return ShowFSContextMenu(row, item, screenPoint);
        case eItemZip:
        case eItemZipParent:
        case eItemZipFolder:
        case eItemZipFile:
            return ShowZipContextMenu(row, item, screenPoint);
        case eItemRecycledFolder:
        case eItemRecycledFile:
            return OnRecycleContextMenu(row, screenPoint);
        case eItemHKey:
        case eItemRegKey:
        case eItemRegValue:
        case eItemRegParent:
            return ShowRegContextMenu(row, item, screenPoint);
        case eItemRegRoot:
            return TRUE;
        default:
            return FALSE;
        }
    }
    // Without a row the mode decides, and only folder and registry listings offer a menu for empty
    // space.
    switch (m_eState) {
    case eListFS:
        return ShowFSContextMenu(-1, nullptr, screenPoint);
    case eListREG:
        return ShowRegContextMenu(-1, nullptr, screenPoint);
    default:
        return FALSE;
    }
}

BOOL CListPanel::OnModeCommand(UINT id)
{
    switch (m_eState) {
    case eListFS:
        // Rows of kind eItemZip get the ZIP menu even in a folder listing, so a command
        // OnFSCommand does not take is tried on OnZipCommand.
        return OnFSCommand(id) || OnZipCommand(id);
    case eListZIP:
        return OnZipCommand(id);
    case eListRecycle:
        return OnRecycleCommand(id);
    case eListREG:
        return OnRegCommand(id);
    default:
        return FALSE;
    }
}

// The item must not be null. Plain folders, files and recycled items get FALSE here.
BOOL CListPanel::ActivateModeItem(int row, LISTITEM* item)
{
    switch (item->kind) {
    case eItemZip:
        OpenArchiveRow(row);
        return TRUE;
    case eItemZipParent:
        ActivateZipParentRow(row);
        return TRUE;
    case eItemZipFolder:
        ActivateZipFolderRow(row);
        return TRUE;
    case eItemZipFile:
        OpenZipFileRow(row);
        return TRUE;
    case eItemHKey:
    case eItemRegKey:
    case eItemRegValue:
    case eItemRegParent:
        return ActivateRegItem(row, item);
    default:
        return FALSE;
    }
}

BOOL CListPanel::ShowModeTreeNode(TREEITEMDATA* node)
{
    switch (node->kind) {
    case eItemRecycleBin:
        ShowRecycleBin();
        return TRUE;
    case eItemZip:
    case eItemZipFolder:
    case eItemZipFile:
        return ShowZipTreeNode(node);
    case eItemRegRoot:
    case eItemHKey:
    case eItemRegKey:
        return ShowRegTreeNode(node);
    default:
        return FALSE;
    }
}

void CListPanel::Refresh()
{
    switch (m_eState) {
    case eListFS:
        RelistFolder(TRUE);
        break;
    case eListRecycle:
        RefreshRecycle();
        break;
    case eListZIP:
        RefreshZip();
        break;
    case eListREG:
        RefreshRegistry();
        break;
    default:
        break;
    }
}
