// The tree pane's input: its messages and reflected notifications, the Return key, and renaming in place.
#include "explorer/panels/TreePanel.h"

#include "explorer/core/Cfg.h"
#include "explorer/core/MessagePump.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/SysInfo.h"
#include "explorer/panels/DeviceChangeRelay.h"
#include "explorer/panels/FSGUI.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/ShellProcessor.h"
#include "explorer/panels/TreePanelMenus.h"
#include "explorer/resources/RegistryIds.h"
#include "explorer/storage/StorageErrors.h"
#include "platform/shell/AygShell.h"
#include "platform/device/DevicePaths.h"

LRESULT CTreePanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS: {
        LRESULT result = Default();
        if (m_pOwner) m_pOwner->SetActivePanel(m_nPaneId);
        return result;
    }
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        FillRect((HDC)wParam, &client, m_hBackgroundBrush);
        return 1;
    }
    case WM_CONTEXTMENU: {
        // The keyboard's or a right tap's menu, as a hold's.
        POINT at;
        if (HTREEITEM node = GetTreeMenuNode(*this, lParam, &at)) ShowNodeMenu(node, at, nullptr);
        return 0;
    }
    case WM_KEYUP:
        if (wParam == VK_APPS) {
            // The menu key: the selected node's menu.
            ::SendMessageW(m_hWnd, WM_CONTEXTMENU, (WPARAM)m_hWnd, (LPARAM)-1);
            return 0;
        }
        if (wParam == VK_RETURN) {
            OnKeyUp((UINT)wParam);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) m_bReturnDown = TRUE;
        break;
    case WM_KILLFOCUS:
        m_bReturnDown = FALSE;
        break;
    case WM_FILECHANGEINFO:
        RelayWindowChanges(reinterpret_cast<FILECHANGENOTIFY*>(lParam));
        return 0;
    case WM_DESTROY:
        WatchPaneFolder(m_hWnd, CString(), m_strWatched);
        m_expandedWatches.Watch({});
        break;
    default:
        break;
    }
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}

BOOL CTreePanel::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result)
{
    if (message != WM_NOTIFY) return FALSE;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    *result = 0;
    switch (header->code) {
    case NM_CUSTOMDRAW:
        *result = OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(lParam));
        return TRUE;
    case TVN_ITEMEXPANDINGW: {
        auto* view = reinterpret_cast<NMTREEVIEWW*>(lParam);
        HTREEITEM node = view->itemNew.hItem;
        if (view->action & TVE_EXPAND)
            FillNode(node);
        else if (view->action & TVE_COLLAPSE)
            CollapseFolder(node);
        if (GetProfileSettings().m_bTreeSingleExpand) SelectItem(node);
        return TRUE;
    }
    case TVN_ITEMEXPANDEDW:
        WatchExpandedFolders();
        return TRUE;
    case TVN_SELCHANGEDW:
        OnSelChanged(reinterpret_cast<NMTREEVIEWW*>(lParam)->itemNew.hItem);
        return TRUE;
    case TVN_BEGINLABELEDITW:
        *result = OnBeginLabelEdit(reinterpret_cast<NMTVDISPINFOW*>(lParam)) ? FALSE : TRUE;
        return TRUE;
    case TVN_ENDLABELEDITW:
        *result = OnEndLabelEdit(reinterpret_cast<NMTVDISPINFOW*>(lParam));
        return TRUE;
    case GN_CONTEXTMENU: {
        // The held node's menu; 1 when one was shown.
        TVHITTESTINFO hit = {};
        hit.pt = reinterpret_cast<NMRGINFO*>(lParam)->ptAction;
        ScreenToClient(m_hWnd, &hit.pt);
        if (HTREEITEM node = (HTREEITEM)::SendMessageW(m_hWnd, TVM_HITTEST, 0, (LPARAM)&hit))
            ShowNodeMenu(node, reinterpret_cast<NMRGINFO*>(lParam)->ptAction, result);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void CTreePanel::ShowNodeMenu(HTREEITEM node, const POINT& at, LRESULT* shown)
{
    SelectItem(node);
    m_hCurrentNode = node;
    // Changes by other programs are served while the menu is open.
    m_hMenuNode = node;
    m_bMenuNodeGone = FALSE;
    const BOOL any = ShowTreeNodeMenu(*this, node, at) || ShowArchiveMenu(node, at);
    m_hMenuNode = nullptr;
    m_bMenuNodeGone = FALSE;
    if (shown) *shown = any;
}

BOOL CTreePanel::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // The held node went while its menu was open: its command would act on another node. The archive
    // commands name their archive and entry by the paths taken when the menu opened, and say when those went.
    if (m_bMenuNodeGone) {
        OnArchiveCommand(id);
        return TRUE;
    }
    if (IsTreeRenameCommand(*this, id)) {
        StartLabelEdit(m_hCurrentNode);
        return TRUE;
    }
    if (OnTreeNodeCommand(*this, id) || OnArchiveCommand(id)) return TRUE;
    return CTreeCtrl::OnCmdMsg(id, code, extra, handlerInfo);
}

void CTreePanel::OnKeyUp(UINT key)
{
    // Only a Return pressed here: the one that ends a rename went down in the edit box.
    const BOOL pressedHere = m_bReturnDown;
    m_bReturnDown = FALSE;
    if (!pressedHere) return;
    TREEITEMDATA* record = GetNodeRecord(m_hCurrentNode);
    if (key == VK_RETURN && record && record->kind == eItemFile && m_pOwner) m_pOwner->OpenFile(GetNodePath(m_hCurrentNode));
}

void CTreePanel::StartLabelEdit(HTREEITEM node)
{
    // The waiting messages may take the node away and give its handle to another item: it is named by its
    // kind and path, and found again after them.
    const TREEITEMDATA* record = GetNodeRecord(node);
    if (!record) return;
    const int kind = record->kind;
    const CString path = GetNodePath(node);
    SetActiveLook(TRUE);
    // Keys typed meanwhile are left for the edit.
    if (!PumpWaitingMessagesButInput()) return;
    const auto isTheItem = [&](HTREEITEM at) {
        const TREEITEMDATA* now = GetNodeRecord(at);
        return now && now->kind == kind && CeSameDevicePath(GetNodePath(at), path);
    };
    // A listing handed over meanwhile may have made the item's node anew.
    if (!isTheItem(node))
        node = kind == eItemFolder ? GetVisibleFolderInTree(path)
               : kind == eItemFile || kind == eItemZip ? GetVisibleFileInTree(path)
                                                       : nullptr;
    if (!isTheItem(node)) return;
    SipShowIM(SIPF_ON);
    ::SendMessageW(m_hWnd, TVM_ENSUREVISIBLE, 0, (LPARAM)node);
    EditLabel(node);
}

BOOL CTreePanel::OnBeginLabelEdit(NMTVDISPINFOW* info)
{
    TREEITEMDATA* record = GetNodeRecord(info->item.hItem);
    if (!record) return FALSE;
    const BOOL editable = record->kind == eItemFolder || record->kind == eItemFile || record->kind == eItemZip ||
                          record->kind == eItemRegKey;
    if (editable) {
        m_hEditNode = info->item.hItem;
        m_strEditOpenText = GetItemText(m_hEditNode);
    }
    return editable;
}

void CTreePanel::GiveUpEditWithin(HTREEITEM node)
{
    // Cancelled: its end notice carries no name.
    if (m_hEditNode && IsWithin(m_hEditNode, node)) ::SendMessageW(m_hWnd, TVM_ENDEDITLABELNOW, TRUE, 0);
}

namespace {

// The device keeps its old name when "Ident\Name" cannot be written: said with the registry's reason.
void ReportDeviceNameNotWritten()
{
    CString text;
    FormatResourceString(text, IDS_REG_WRITE_FAILED, L"Name", FormatErrorText(::GetLastError()).GetString());
    MsgBoxWarning(text, LoadResourceString(IDS_REG_WRITE_FAILED_TITLE), LoadResourceString(IDS_REG_WRITE_FAILED_SUB),
                  0);
}

} // namespace

BOOL CTreePanel::OnEndLabelEdit(NMTVDISPINFOW* info)
{
    HTREEITEM node = info->item.hItem;
    // The control may send a second notice for an edit already ended (after a cancel, with the edit's text).
    if (!node || node != m_hEditNode) return FALSE;
    m_hEditNode = nullptr;
    SipShowIM(SIPF_OFF);
    TREEITEMDATA* record = GetNodeRecord(node);
    // A name left as it opened renames nothing: another program may have renamed the node meanwhile.
    if (!info->item.pszText || !record || m_strEditOpenText == info->item.pszText) return FALSE;
    const CString text = info->item.pszText;
    if (node == m_hDeviceNode) {
        if (!text.IsEmpty()) {
            if (CSysInfo::SetDeviceName(text)) NotifyDeviceRenamed(text);
            else ReportDeviceNameNotWritten();
        }
    } else if (record->kind == eItemFolder || record->kind == eItemFile || record->kind == eItemZip) {
        const BOOL folder = record->kind == eItemFolder;
        // The edit held the shown name: a file's hidden extension stays.
        const CString name = folder ? text : GetTreeEditedName(static_cast<TREEFILEINFO*>(record->data)->name, text);
        if (CFSGUI* gui = GetFSGUI()) gui->RenameInFolder(GetNodePath(node), name, folder != FALSE);
    }
    // The label follows the change notifications, not the edit.
    return FALSE;
}
