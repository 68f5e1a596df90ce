// The tree pane's node menus: "ListPopupFile" (146) on a file, "PopupFolder" (319) on a folder, "Popup File"
// (479) on the root of a storage card, and their commands on the pane's current node. The pane shows them on
// a tap-and-hold, the menu key or WM_CONTEXTMENU, after making the node its selected and current one.
#pragma once
#include <windows.h>
#include <commctrl.h>

class CTreePanel;

// Tracks the node's menu at the screen point; FALSE for nodes other than files and folders.
BOOL ShowTreeNodeMenu(CTreePanel& pane, HTREEITEM node, const POINT& screenPoint);
// The node of a WM_CONTEXTMENU and where its menu opens: the node at the point, or for the keyboard's
// (lParam -1) the selected node, below its label. Null when there is none.
HTREEITEM GetTreeMenuNode(CTreePanel& pane, LPARAM lParam, POINT* screenPoint);
// Carries out a menu command on the current node (the archive node's menu shares the file commands);
// FALSE for ids that are not the menus'. Rename is the pane's own label edit: IsTreeRenameCommand.
BOOL OnTreeNodeCommand(CTreePanel& pane, UINT id);
// TRUE for a Rename command that fits the current node's kind.
BOOL IsTreeRenameCommand(CTreePanel& pane, UINT id);
