// The tree pane's core: window, CPanel operations, selection, history and node lookups by path.
#include "explorer/panels/TreePanel.h"

#include "explorer/core/ClipboardStore.h"
#include "explorer/core/FontCache.h"
#include "explorer/core/MainViewFont.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/Settings.h"
#include "explorer/core/SplitString.h"
#include "explorer/panels/EditPermissions.h"
#include "explorer/panels/FSGUI.h"
#include "explorer/panels/FileWrappers.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ItemFilters.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/PropertiesHook.h"
#include "platform/device/DevicePaths.h"

namespace {
// Once per run: the first folder any tree records replaces its start-up entry.
BOOL g_bReplaceStartupEntry = TRUE;
}

// Drives the tree pane by turning paths into nodes and reacting when the selection moves. A path
// is walked from the device node downwards, filling folders on the way, and the node found is
// selected and expanded. OnSelChanged then does the shared follow-up: edit permissions, history,
// the location kept in the profile and the notice to the owner. Two flags, m_bRecordHistory and
// m_bNotifyOwner, are lowered around selections that must skip one of these. While the pane is
// hidden, a folder to open is only stored in m_pending, and Show opens it later.
CTreePanel::CTreePanel(int paneId) : CPanel(paneId)
{
    m_hBackgroundBrush = CreateSolidBrush(m_crBackground);
}

CTreePanel::~CTreePanel()
{
    StopWorker();
    if (m_hBackgroundBrush) DeleteObject(m_hBackgroundBrush);
}

BOOL CTreePanel::CreatePane(CWnd* parent, const RECT& rect, UINT id)
{
    const ProfileSettings& p = GetProfileSettings();
    DWORD look = 0;
    if (p.m_bTreeHasLines) look |= TVS_HASLINES;
    if (p.m_bTreeHasButtons) look |= TVS_HASBUTTONS;
    if (p.m_bTreeShowLinesAtRoot) look |= TVS_LINESATROOT;
    return CreatePane(parent, rect, id, look);
}

// Only the bits in kLookBits are taken from lookBits; anything else a caller passes is dropped, so
// the fixed styles are the same for every tree.
BOOL CTreePanel::CreatePane(CWnd* parent, const RECT& rect, UINT id, DWORD lookBits)
{
    constexpr DWORD kLookBits = WS_BORDER | TVS_SINGLEEXPAND | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_EDITLABELS | TVS_SHOWSELALWAYS;
    return Create(style | (lookBits & kLookBits), rect, parent, id);
}

// Releases the records of the file system, registry and other nodes. The lists are cleared as
// well, so a second call finds nothing left to free. Node records must not be read after this.
void CTreePanel::StopWorker()
{
    for (auto* list : {&m_fsNodes, &m_regNodes, &m_otherNodes}) {
        for (TREEITEMDATA* record : *list) FreeRecord(record);
        list->clear();
    }
}

void CTreePanel::MoveWindow(const RECT& rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

void CTreePanel::Show(BOOL show)
{
    // Set before the pending location is opened, because OpenFolder stores the path again instead
    // of selecting it while this is FALSE.
    m_bShown = show;
    if (show) {
        // The location sent while hidden is selected once; later shows keep the current selection.
        const NAVRECORD pending = m_pending;
        m_pending = NAVRECORD();
        if (pending.kind == eItemFolder) OpenFolder(pending.path);
        else ShowRegistryLocation(pending);
        if (m_bFontPending) {
            ApplyFont();
            m_bFontPending = FALSE;
        }
    }
    ::ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
}

void CTreePanel::ApplySettings()
{
    const ProfileSettings& p = GetProfileSettings();
    const DWORD big = m_nPaneId == ePaneTreeB ? p.m_bTreeBigIconsB : p.m_bTreeBigIconsA;
    HIMAGELIST list = big ? GetPanelLargeImageList() : GetPanelSmallImageList();
    // Without an image list the tree keeps the one it has.
    if (list) SetImageList(list, TVSIL_NORMAL);
}

void CTreePanel::ApplyFont()
{
    SetCachedFont(GetMainViewFontId(), m_hWnd);
}

// Opens a folder or archive by path and leaves the selection alone when no node is found. On a
// hidden pane a later call replaces the stored path, so only the last one is opened.
void CTreePanel::OpenFolder(const wchar_t* path)
{
    if (!m_bShown) {
        m_pending.kind = eItemFolder;
        // The stored record may still describe another kind of location, so its parameter is reset
        // together with the kind.
        m_pending.param = 0;
        m_pending.path = path;
        return;
    }
    HTREEITEM node = GetFolderNode(path);
    // An archive is a node below its folder.
    if (!node && GetPathKind(path) == eItemZip) {
        CString folder;
        GetFolderOfPath(path, folder);
        if (HTREEITEM parent = GetFolderNode(folder)) node = FindFileChild(parent, GetFileNamePart(path));
    }
    if (node) SelectAndOpen(node);
}

void CTreePanel::SelectAndOpen(HTREEITEM node)
{
    SelectItem(node);
    // Filling comes before expanding because a tree item without children has nothing to expand.
    FillNode(node);
    Expand(node, TVE_EXPAND);
}

void CTreePanel::GoUp()
{
    if (!m_hCurrentNode || m_hCurrentNode == m_hDeviceNode) return;
    // Going up opens the parent by its path, so it takes the same route as any other folder and
    // lands in the history too. A parent that is not a folder leaves the selection where it is.
    TREEITEMDATA* parent = GetNodeRecord(GetParentItem(m_hCurrentNode));
    if (parent && parent->kind == eItemFolder)
        OpenFolder(static_cast<TREEFOLDERINFO*>(parent->data)->path);
}

BOOL CTreePanel::CanGoUp()
{
    if (!m_hCurrentNode || m_hCurrentNode == m_hDeviceNode) return FALSE;
    TREEITEMDATA* record = GetNodeRecord(m_hCurrentNode);
    if (!record) return FALSE;
    switch (record->kind) {
    case eItemFolder:
    case eItemFile:
    case eItemZip:
    case eItemZipFolder:
    case eItemZipFile:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CTreePanel::CanCut()
{
    TREEITEMDATA* record = GetNodeRecord(GetSelectedItem());
    // These are the kinds for which GetNodePath builds a path; for others it would be empty.
    if (!record || (record->kind != eItemFolder && record->kind != eItemFile && record->kind != eItemZip))
        return FALSE;
    CString path = GetNodePath(GetSelectedItem());
    return IsModifiableFile(path) && CanModifyItem(path);
}

BOOL CTreePanel::CanCopy()
{
    TREEITEMDATA* record = GetNodeRecord(GetSelectedItem());
    if (!record || (record->kind != eItemFolder && record->kind != eItemFile && record->kind != eItemZip))
        return FALSE;
    CString path = GetNodePath(GetSelectedItem());
    return IsNotInRom(path) && CanCopyItem(path);
}

namespace {
// Puts one node on the clipboard as a cut or a copy. An empty path marks a node with no place in
// the file system, such as a registry key, and leaves the clipboard as it was. An archive is added
// as a file.
void ToClipboard(TREEITEMDATA* record, const CString& path, BOOL cut)
{
    CClipboardStore* store = GetClipboardStore();
    if (!store || !record || path.IsEmpty()) return;
    if (cut)
        store->BeginCut();
    else
        store->BeginCopy();
    if (record->kind == eItemFolder)
        store->AddFolder(path);
    else
        store->AddFile(path);
    store->DumpClip();
}
} // namespace

void CTreePanel::Cut()
{
    ToClipboard(GetNodeRecord(GetSelectedItem()), GetNodePath(GetSelectedItem()), TRUE);
}

void CTreePanel::Copy()
{
    ToClipboard(GetNodeRecord(GetSelectedItem()), GetNodePath(GetSelectedItem()), FALSE);
}

// Finds where a paste goes: a selected folder takes it itself, while a file or archive passes it
// to the folder that holds it, so with \Temp\a.txt selected the target is \Temp. On FALSE the
// caller's string is untouched.
BOOL CTreePanel::GetPasteFolder(CString* folder) const
{
    TREEITEMDATA* record = GetNodeRecord(GetSelectedItem());
    if (!record) return FALSE;
    if (record->kind == eItemFolder) *folder = GetNodePath(GetSelectedItem());
    else if (record->kind == eItemFile || record->kind == eItemZip)
        *folder = static_cast<TREEFILEINFO*>(record->data)->folder;
    else return FALSE;
    return TRUE;
}

void CTreePanel::Paste()
{
    CClipboardStore* store = GetClipboardStore();
    CString folder;
    if (store && GetPasteFolder(&folder)) store->Paste(folder);
}

void CTreePanel::PasteShortcut()
{
    CClipboardStore* store = GetClipboardStore();
    CString folder;
    if (store && GetPasteFolder(&folder)) store->PasteShortcuts(folder);
}

void CTreePanel::Delete()
{
    CFSGUI* gui = GetFSGUI();
    TREEITEMDATA* record = GetNodeRecord(m_hCurrentNode);
    if (!gui || !record) return;
    CString path = GetNodePath(m_hCurrentNode);
    if (record->kind == eItemFile || record->kind == eItemZip) {
        // The profile decides between the recycle bin and permanent removal. The device node is
        // excluded in the folder branch below, so the root can't be deleted from here.
        if (GetProfileSettings().m_bUseRecycleBin)
            gui->RecycleFile(path);
        else
            gui->DeleteFilePermanently(path);
    } else if (record->kind == eItemFolder && m_hCurrentNode != m_hDeviceNode) {
        // As a file's and as the list's Delete: into the recycle bin while the profile uses it.
        if (GetProfileSettings().m_bUseRecycleBin)
            gui->RecycleFolder(path);
        else
            gui->DeleteFolderPermanently(path);
    }
}

void CTreePanel::Properties()
{
    TREEITEMDATA* record = GetNodeRecord(m_hCurrentNode);
    if (!record || (record->kind != eItemFile && record->kind != eItemFolder)) return;
    ShowItemProperties(GetNodePath(m_hCurrentNode), record->kind == eItemFolder, this);
}

void CTreePanel::NewFolder()
{
    CFSGUI* gui = GetFSGUI();
    TREEITEMDATA* record = GetNodeRecord(m_hCurrentNode);
    if (!gui || !record || record->kind != eItemFolder) return;
    // Kept in a local because m_hCurrentNode follows the selection and may move before the new
    // node is looked up.
    HTREEITEM parent = m_hCurrentNode;
    CString name;
    if (!gui->CreateNewFolder(GetNodePath(parent), name) || name.IsEmpty()) return;
    // The parent was probably filled before the folder existed; OpenFolderChild then reads it
    // again to find the new node, whose label is opened for renaming.
    if (HTREEITEM node = OpenFolderChild(parent, name)) StartLabelEdit(node);
}

void CTreePanel::Refresh()
{
    HTREEITEM node = GetSelectedItem();
    TREEITEMDATA* record = GetNodeRecord(node);
    if (!record || record->kind != eItemFolder) return;
    m_hCurrentNode = node;
    // The node is collapsed first so that FillNode reads the folder afresh.
    CollapseFolder(node);
    FillNode(node);
    Expand(node, TVE_EXPAND);
}

void CTreePanel::GetSelectedFolder(int& kind, CString& path)
{
    TREEITEMDATA* record = GetNodeRecord(GetSelectedItem());
    if (record && record->kind == eItemFolder) {
        kind = eItemFolder;
        path = GetNodePath(GetSelectedItem());
    } else {
        kind = eItemNone;
        path.Empty();
    }
}

// Accepts a null node, so the result of GetSelectedItem or GetParentItem can be passed on
// unchecked; callers test the record instead.
TREEITEMDATA* CTreePanel::GetNodeRecord(HTREEITEM node) const
{
    return node ? reinterpret_cast<TREEITEMDATA*>(GetItemData(node)) : nullptr;
}

// A folder record holds its full path, while a file or archive record holds folder and name apart:
// \Temp and a.txt give \Temp\a.txt. Other kinds, and a missing record, give an empty string, which
// callers use as the sign of no path.
CString CTreePanel::GetNodePath(HTREEITEM node) const
{
    TREEITEMDATA* record = GetNodeRecord(node);
    if (!record || !record->data) return CString();
    if (record->kind == eItemFolder) return static_cast<TREEFOLDERINFO*>(record->data)->path;
    if (record->kind == eItemFile || record->kind == eItemZip) {
        auto* file = static_cast<TREEFILEINFO*>(record->data);
        CString path = file->folder;
        AppendPathComponent(path, file->name);
        return path;
    }
    return CString();
}

void CTreePanel::OnSelChanged(HTREEITEM node)
{
    // Updated before any early return, so commands that use m_hCurrentNode follow the selection
    // even when the rest is skipped.
    m_hCurrentNode = node;
    WatchSelectedNodeFolder(node);
    TREEITEMDATA* record = GetNodeRecord(node);
    // When CheckArchiveNodes returns FALSE, the selection is neither recorded in the history nor
    // reported to the owner.
    if (!record || !CheckArchiveNodes(node)) return;
    if (record->kind == eItemFolder || record->kind == eItemFile)
        UpdateEditPermissionsForPath(GetNodePath(node));
    else if (CClipboardStore* store = GetClipboardStore())
        store->m_bCanCut = store->m_bCanCopy = store->m_bCanDelete = FALSE;
    NAVRECORD keyLocation;
    const BOOL isKey = GetRegistryLocation(node, keyLocation);
    // FALSE while ShowHistoryEntry replays an entry; recording then would add to the history being
    // walked.
    if (m_bRecordHistory && record->kind == eItemFolder) {
        NAVRECORD location;
        location.kind = eItemFolder;
        location.path = GetNodePath(node);
        PushHistory(location);
    } else if (m_bRecordHistory && isKey) {
        PushHistory(keyLocation);
    }
    if (m_bNotifyOwner && m_pOwner) m_pOwner->TreeSelectionChanged(m_nPaneId, record);
    // The first selection of a pane leaves the location remembered in the profile as it is; later
    // ones overwrite the entry for this pane, tree A or tree B.
    if (m_bFirstSelection) {
        m_bFirstSelection = FALSE;
    } else if (record->kind == eItemFolder) {
        NAVRECORD& remembered = m_nPaneId == ePaneTreeB ? GetProfileSettings().m_navTreeB : GetProfileSettings().m_navTreeA;
        remembered.kind = eItemFolder;
        remembered.path = GetNodePath(node);
    } else if (isKey) {
        (m_nPaneId == ePaneTreeB ? GetProfileSettings().m_navTreeB : GetProfileSettings().m_navTreeA) = keyLocation;
    }
    // Without expand buttons there is nothing to click beside a node, so selecting a folder also
    // opens it.
    if (record->kind == eItemFolder && !GetProfileSettings().m_bTreeHasButtons) {
        FillNode(node);
        Expand(node, TVE_EXPAND);
    }
    if (m_pOwner) m_pOwner->UpdateNavButtons();
}

// Records a visited location. m_nHistoryPos counts the entries up to and including the shown one,
// so the shown entry is at m_nHistoryPos - 1 and the next one forward at m_nHistoryPos. A new
// location after going back cuts off the old forward entries: with A, B, C and position 1,
// visiting D leaves A, D and position 2.
void CTreePanel::PushHistory(const NAVRECORD& location)
{
    const int count = (int)m_history.size();
    // The flag is shared by all trees, so this happens once per run. The position stays as it is
    // because the entry is replaced, not added.
    if (g_bReplaceStartupEntry && location.path != L"\\" && count == 1) {
        m_history[0] = location;
        g_bReplaceStartupEntry = FALSE;
        return;
    }
    if (count > 0 && m_nHistoryPos < count) {
        // Visiting the very location that lies next forward only moves the position, so the
        // entries beyond it survive: with A, B, C and position 1, visiting B gives position 2 and
        // keeps C.
        if (CompareNavRecord(location, m_history[m_nHistoryPos])) {
            ++m_nHistoryPos;
        } else {
            m_history[m_nHistoryPos] = location;
            m_history.resize(m_nHistoryPos + 1);
            ++m_nHistoryPos;
        }
        return;
    }
    m_history.push_back(location);
    ++m_nHistoryPos;
}

// Shows an entry without recording it. This works because the tree control sends its selection
// notice before SelectItem returns, while the flag is still down. The index must be within
// m_history; both callers check their position first.
void CTreePanel::ShowHistoryEntry(int index)
{
    m_bRecordHistory = FALSE;
    if (m_history[index].kind == eItemFolder) OpenFolder(m_history[index].path);
    else ShowRegistryLocation(m_history[index]);
    m_bRecordHistory = TRUE;
}

void CTreePanel::GoBack()
{
    if (m_nHistoryPos <= 1) return;
    --m_nHistoryPos;
    // From position 3 the count drops to 2 and the entry at index 1 is shown. At position 1 there
    // is nothing earlier.
    ShowHistoryEntry(m_nHistoryPos - 1);
}

void CTreePanel::GoForward()
{
    if (m_nHistoryPos >= (int)m_history.size()) return;
    // The position is also the index of the next entry: at position 2 of 3, index 2 is shown and
    // the position becomes 3.
    ShowHistoryEntry(m_nHistoryPos);
    ++m_nHistoryPos;
}

// Selects a location without calling TreeSelectionChanged on the owner. The history and the
// profile's remembered location are still updated, as for any other selection.
void CTreePanel::ShowLocation(const NAVRECORD& location)
{
    m_bNotifyOwner = FALSE;
    if (location.kind == eItemFolder) OpenFolder(location.path);
    else ShowRegistryLocation(location);
    m_bNotifyOwner = TRUE;
}

HTREEITEM CTreePanel::GetFolderNode(const wchar_t* path)
{
    return WalkFolderPath(path, TRUE);
}

// Finds only what the tree has already read. A folder whose parent was never filled gives null
// even if it exists on the device, and the tree is not changed by asking.
HTREEITEM CTreePanel::GetVisibleFolderInTree(const wchar_t* path)
{
    return WalkFolderPath(path, FALSE);
}

// Follows the path one name at a time from the device node. \Temp\Sub splits into an empty piece,
// Temp and Sub, so two steps are taken. The walk ends with null at the first name not found.
HTREEITEM CTreePanel::WalkFolderPath(const wchar_t* path, BOOL openOnTheWay)
{
    CString p(path);
    RemoveTrailingBackslash(p);
    if (p == L"\\") return m_hDeviceNode;
    CStringArray parts;
    SplitString(p, parts, L'\\', 0);
    HTREEITEM node = m_hDeviceNode;
    for (int i = 0; node && i < parts.GetCount(); ++i) {
        if (parts[i].IsEmpty()) continue;  // the empty piece before the leading backslash
        if (openOnTheWay) {
            node = OpenFolderChild(node, parts[i]);
        } else {
            TREEITEMDATA* record = GetNodeRecord(node);
            if (!record || !record->filled) return nullptr;
            node = FindFolderChild(node, parts[i]);
        }
    }
    return node;
}

HTREEITEM CTreePanel::GetVisibleFileInTree(const wchar_t* path)
{
    CString folder;
    GetFolderOfPath(path, folder);
    HTREEITEM node = GetVisibleFolderInTree(folder);
    if (!node) return nullptr;
    // The name starts after the last backslash; a path without one is taken as a name as a whole.
    const wchar_t* slash = FindLastChar(path, L'\\');
    return FindFileChild(node, slash ? slash + 1 : path);
}

// Finds a child folder by name, filling the node first if it was never read. If the name is still
// missing, the folder is read again once, so a name that doesn't exist costs one extra read and
// gives null. The reread rebuilds the node's children, so child handles taken earlier should not
// be kept across this call.
HTREEITEM CTreePanel::OpenFolderChild(HTREEITEM node, const wchar_t* name)
{
    TREEITEMDATA* record = GetNodeRecord(node);
    if (record && !record->filled) {
        FillNode(node);
        Expand(node, TVE_EXPAND);
    }
    HTREEITEM child = FindFolderChild(node, name);
    // A folder made since the node was filled: read the folder once more.
    if (!child && record && record->kind == eItemFolder) {
        CollapseFolder(node);
        FillNode(node);
        Expand(node, TVE_EXPAND);
        child = FindFolderChild(node, name);
    }
    return child;
}

HTREEITEM CTreePanel::FindFolderChild(HTREEITEM node, const wchar_t* name) const
{
    for (HTREEITEM child = GetChildItem(node); child; child = GetNextSiblingItem(child)) {
        TREEITEMDATA* record = GetNodeRecord(child);
        // The kind is tested before the cast, since data points to a different structure for each
        // kind. The name comes from the record and not from the item's label.
        if (record && record->kind == eItemFolder && record->data &&
            CeSameDevicePath(static_cast<TREEFOLDERINFO*>(record->data)->name, name))
            return child;
    }
    return nullptr;
}

HTREEITEM CTreePanel::FindFileChild(HTREEITEM node, const wchar_t* name) const
{
    for (HTREEITEM child = GetChildItem(node); child; child = GetNextSiblingItem(child)) {
        TREEITEMDATA* record = GetNodeRecord(child);
        // Archives share the file structure and are matched too, which OpenFolder relies on to
        // find an archive below its folder.
        if (record && (record->kind == eItemFile || record->kind == eItemZip) && record->data &&
            CeSameDevicePath(static_cast<TREEFILEINFO*>(record->data)->name, name))
            return child;
    }
    return nullptr;
}
