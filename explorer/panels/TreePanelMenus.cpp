// The tree pane's node menus (file, folder, root of a storage volume), shown on a tap-and-hold or from the
// keyboard, and their commands.
#include "explorer/panels/TreePanelMenus.h"

#include "explorer/panels/TreePanel.h"

#include "explorer/core/ClipboardStore.h"
#include "explorer/core/MenuCache.h"
#include "explorer/core/PopupMenu.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/ListPanelFileOps.h"
#include "explorer/resources/TreeMenuIds.h"
#include "explorer/storage/FSUtil.h"

namespace {

// Picks and prepares the menu for a held file or folder node, then carries out what was chosen
// from it. GetTreeMenuNode finds the node and the opening point, and ShowTreeNodeMenu sets the
// items' states before tracking the menu. OnTreeNodeCommand later works on the pane's current
// node, not on a node passed along, so the pane has to make the held node current first. It tests
// the node's kind again itself, and leaves Rename to the pane's label edit, for which
// IsTreeRenameCommand checks the id.
BOOL IsVolumeRoot(const wchar_t* path)
{
    const int type = CFSUtil::GetVolumeType(path);
    // Relies on the order of the enum: every type from eVolumeRawUnknownFAT to eVolumeFAT32 counts
    // as a volume root.
    return type >= eVolumeRawUnknownFAT && type <= eVolumeFAT32;
}

BOOL CanPaste()
{
    CClipboardStore* store = GetClipboardStore();
    return store && store->GetPasteCount() > 0;
}

} // namespace

BOOL ShowTreeNodeMenu(CTreePanel& pane, HTREEITEM node, const POINT& screenPoint)
{
    TREEITEMDATA* record = pane.GetNodeRecord(node);
    // Archive nodes get no menu here, though OnTreeNodeCommand accepts file commands for them.
    if (!record || (record->kind != eItemFile && record->kind != eItemFolder)) return FALSE;
    const CString path = pane.GetNodePath(node);
    const BOOL file = record->kind == eItemFile;
    const UINT menuId = file ? IDM_TREE_FILE : IsVolumeRoot(path) ? IDM_TREE_VOLUME : IDM_TREE_FOLDER;
    HMENU menu = GetCachedSubMenu(menuId, 0);
    if (!menu) return FALSE;
    // The selected node is the held one: the pane's own cut and copy tests apply to it. Protected places
    // (the device root, "\Windows", read-only or system items) are neither cut, deleted, shredded nor renamed.
    const BOOL ops = CanRunFileOps();
    const BOOL modify = ops && pane.CanCut();
    const BOOL paste = CanPaste();
    // The device root can be renamed even when modify is off.
    const BOOL rename = modify || node == pane.GetDeviceNode();
    if (file) {
        const BOOL crypt = CanRunCrypt();
        // Flags and ids pair up by position: the first flag goes with the first id, and so on. The
        // menu is a cached one, so the states are set on every showing.
        EnableMenuItems(menu, modify, pane.CanCopy(), paste, paste, ID_TREE_FILE_CUT, ID_TREE_FILE_COPY, ID_TREE_FILE_PASTE,
                        ID_TREE_FILE_PASTE_SHORTCUT);
        EnableMenuItems(menu, rename, modify, modify, CanShowProperties(), ID_TREE_FILE_RENAME, ID_TREE_FILE_DELETE,
                        ID_TREE_FILE_SHRED, ID_TREE_FILE_PROPERTIES);
        // Two items only; the spare places are filled with FALSE and id 0.
        EnableMenuItems(menu, crypt, crypt, FALSE, FALSE, ID_TREE_FILE_ENCRYPT, ID_TREE_FILE_DECRYPT, 0, 0);
    } else {
        // A volume's menu has its own ids for Copy and Properties and shares the others with the
        // folder menu.
        EnableMenuItems(menu, modify, pane.CanCopy(), paste, paste, ID_TREE_FOLDER_CUT,
                        menuId == IDM_TREE_VOLUME ? ID_TREE_VOLUME_COPY : ID_TREE_FOLDER_COPY, ID_TREE_FOLDER_PASTE,
                        ID_TREE_FOLDER_PASTE_SHORTCUT);
        EnableMenuItems(menu, rename, modify, modify, CanShowProperties(), ID_TREE_FOLDER_RENAME, ID_TREE_FOLDER_DELETE,
                        ID_TREE_FOLDER_SHRED, menuId == IDM_TREE_VOLUME ? ID_TREE_VOLUME_PROPERTIES : ID_TREE_FOLDER_PROPERTIES);
    }
    TrackPopupCommand(menu, pane.m_hWnd, screenPoint);
    return TRUE;
}

// The casts to short keep negative screen coordinates: 0xFFF6 becomes -10, not 65526, on a screen
// left of the primary one.
HTREEITEM GetTreeMenuNode(CTreePanel& pane, LPARAM lParam, POINT* screenPoint)
{
    *screenPoint = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    if (lParam != -1) {
        TVHITTESTINFO hit = {};
        // HitTest wants client coordinates, while screenPoint stays in screen ones for the menu.
        hit.pt = *screenPoint;
        ::ScreenToClient(pane.m_hWnd, &hit.pt);
        return pane.HitTest(&hit);
    }
    // From the keyboard: the selected node, its menu below the label.
    HTREEITEM node = pane.GetSelectedItem();
    RECT label = {};
    // The rectangle cannot be had for an item that is not visible; null is returned then.
    if (!node || !pane.GetItemRect(node, &label, TRUE)) return nullptr;
    *screenPoint = {label.left, label.bottom};
    ::ClientToScreen(pane.m_hWnd, screenPoint);
    return node;
}

BOOL IsTreeRenameCommand(CTreePanel& pane, UINT id)
{
    TREEITEMDATA* record = pane.GetNodeRecord(pane.GetCurrentNode());
    if (!record) return FALSE;
    if (id == ID_TREE_FILE_RENAME) return record->kind == eItemFile || record->kind == eItemZip;
    return id == ID_TREE_FOLDER_RENAME && record->kind == eItemFolder;
}

// TRUE says that the id belongs to these menus, not that something was done: ID_TREE_FILE_CUT on a
// folder node does nothing and still returns TRUE.
BOOL OnTreeNodeCommand(CTreePanel& pane, UINT id)
{
    HTREEITEM node = pane.GetCurrentNode();
    TREEITEMDATA* record = pane.GetNodeRecord(node);
    // The file commands also serve the archive node's menu.
    const BOOL file = record && (record->kind == eItemFile || record->kind == eItemZip);
    const BOOL folder = record && record->kind == eItemFolder;
    switch (id) {
    case ID_TREE_FILE_CUT:
    case ID_TREE_FOLDER_CUT:
        if ((id == ID_TREE_FILE_CUT ? file : folder) && pane.CanCut()) pane.Cut();
        return TRUE;
    case ID_TREE_FILE_COPY:
    case ID_TREE_FOLDER_COPY:
    case ID_TREE_VOLUME_COPY:
        // The root of a volume is a folder node, so ID_TREE_VOLUME_COPY takes the folder test.
        if ((id == ID_TREE_FILE_COPY ? file : folder) && pane.CanCopy()) pane.Copy();
        return TRUE;
    case ID_TREE_FILE_DELETE:
    case ID_TREE_FOLDER_DELETE:
        if ((id == ID_TREE_FILE_DELETE ? file : folder) && pane.CanDelete()) pane.Delete();
        return TRUE;
    case ID_TREE_FILE_RECYCLE:
    case ID_TREE_FOLDER_RECYCLE:
        if ((id == ID_TREE_FILE_RECYCLE ? file : folder) && pane.CanDelete())
            PaneDeleteItem(pane.GetNodePath(node), folder, TRUE);
        return TRUE;
    case ID_TREE_FILE_SHRED:
    case ID_TREE_FOLDER_SHRED:
        if ((id == ID_TREE_FILE_SHRED ? file : folder) && pane.CanDelete())
            PaneShredItem(pane.GetNodePath(node), folder);
        return TRUE;
    case ID_TREE_FILE_PASTE:
    case ID_TREE_FOLDER_PASTE:
        if (id == ID_TREE_FILE_PASTE ? file : folder) pane.Paste();
        return TRUE;
    case ID_TREE_FILE_PASTE_SHORTCUT:
    case ID_TREE_FOLDER_PASTE_SHORTCUT:
        if (id == ID_TREE_FILE_PASTE_SHORTCUT ? file : folder) pane.PasteShortcut();
        return TRUE;
    case ID_TREE_FILE_ENCRYPT:
        if (file) PaneCryptFile(pane.GetNodePath(node), FALSE);
        return TRUE;
    case ID_TREE_FILE_DECRYPT:
        // Archives are left out here, though Encrypt takes them.
        if (record && record->kind == eItemFile) PaneCryptFile(pane.GetNodePath(node), TRUE);
        return TRUE;
    case ID_TREE_FILE_PROPERTIES:
    case ID_TREE_FOLDER_PROPERTIES:
    case ID_TREE_VOLUME_PROPERTIES:
        if (id == ID_TREE_FILE_PROPERTIES ? file : folder) pane.Properties();
        return TRUE;
    case ID_TREE_FOLDER_REFRESH:
        if (folder) pane.Refresh();
        return TRUE;
    default:
        // The Rename ids end up here as well, left to the pane's own label edit.
        return FALSE;
    }
}
