// The tree pane's nodes: the roots, filling a node from its folder, collapsing, and the sorted order.
#include "explorer/panels/TreePanel.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/RecycleBinFolder.h"
#include "explorer/core/Settings.h"
#include "explorer/core/WaitCursor.h"
#include "explorer/panels/FileWrappers.h"
#include "explorer/panels/FolderEnum.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ItemFilters.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/RegItemInfo.h"
#include "explorer/panels/SpecialFolders.h"
#include "explorer/storage/FatFindData.h"

#include <algorithm>

// Builds the tree's top-level nodes and fills, empties and sorts the nodes beneath them. An item's
// data points to its TREEITEMDATA, and a blank placeholder child stands in for content that
// FillNode reads on first opening. A folder read calls back into EnumItemFS or EnumItemFATFS; both
// go through AddEntry, which inserts under m_hCurrentNode, so that member has to be set before the
// read starts. File-system records are also listed in m_fsNodes and leave that list before they
// are freed. The device root is made first because the registry node is inserted after it.
void CTreePanel::CreateRoots()
{
    ApplyFont();
    ApplySettings();
    CreateDeviceRoot();
    CreateRegistryRoots();
    CreateRecycleBinRoot();
}

void CTreePanel::CreateDeviceRoot()
{
    auto* record = new TREEITEMDATA;
    auto* folder = new TREEFOLDERINFO{L"\\", CCfg::GetDeviceName()};
    record->kind = eItemFolder;
    record->image = eIconRoot;
    record->selectedImage = eIconRootOpen;
    record->label = folder->name;
    // The root's children are read right here, so it counts as filled and FillNode will not read
    // them a second time.
    record->filled = 1;
    record->data = folder;
    m_fsNodes.push_back(record);
    m_hDeviceNode = InsertItem(record->label, record->image, record->selectedImage, TVI_ROOT, TVI_LAST, (LPARAM)record);
    SetRedraw(FALSE);
    m_hCurrentNode = m_hDeviceNode;
    EnumerateFolder(L"\\", L"*", this, FALSE);
    SortChildren(m_hDeviceNode);
    SetRedraw(TRUE);
    Invalidate();
    SelectItem(m_hDeviceNode);
}

void CTreePanel::CreateRecycleBinRoot()
{
    auto* record = new TREEITEMDATA;
    record->kind = eItemRecycleBin;
    record->image = record->selectedImage = eIconRecycleBin;
    record->label = L"Recycle Bin";
    // Nothing is read beneath this node: filled makes FillNode return at once, and FreeRecord
    // looks at no data for this kind.
    record->filled = 1;
    m_otherNodes.push_back(record);
    m_hRecycleBinNode =
        InsertItem(record->label, record->image, record->selectedImage, TVI_ROOT, TVI_LAST, (LPARAM)record);
}

// Kind, label, icons and data have to be set before the call. Nodes go in last, unsorted; the
// record joins m_fsNodes even if the insert fails and null is returned.
HTREEITEM CTreePanel::InsertNode(HTREEITEM parent, TREEITEMDATA* record, BOOL mayHaveChildren)
{
    HTREEITEM node = InsertItem(record->label, record->image, record->selectedImage, parent, TVI_LAST, (LPARAM)record);
    // The blank child makes the control offer an expand button before the real content has been
    // read. It gets no record, which EmptyNode and CompareNodes allow for.
    if (node && mayHaveChildren) record->placeholder = InsertItem(L"", record->image, record->selectedImage, node);
    m_fsNodes.push_back(record);
    return node;
}

// Kind tells which type data really points to, so it must still match what was allocated. The
// lists of records are not touched here: the caller takes the pointer out itself.
void CTreePanel::FreeRecord(TREEITEMDATA* record)
{
    if (!record) return;
    if (record->kind == eItemFolder) delete static_cast<TREEFOLDERINFO*>(record->data);
    if (record->kind == eItemFile || record->kind == eItemZip) delete static_cast<TREEFILEINFO*>(record->data);
    if (record->kind == eItemRegRoot || record->kind == eItemHKey || record->kind == eItemRegKey)
        delete static_cast<TREEKEYINFO*>(record->data);
    delete record;
}

void CTreePanel::FillNode(HTREEITEM node)
{
    TREEITEMDATA* record = GetNodeRecord(node);
    if (!record || record->filled) return;
    PushPaneWaitCursor();
    SetRedraw(FALSE);
    if (record->placeholder) {
        DeleteItem(record->placeholder);
        record->placeholder = nullptr;
    }
    if (record->kind == eItemFolder) ExpandFolder(node);
    else if (record->kind == eItemZip) ExpandArchive(node);
    else if (record->kind == eItemHKey || record->kind == eItemRegKey) ExpandKey(node);
    // Set even when nothing was found, so an empty folder is not read again on each opening;
    // CollapseFolder clears it.
    record->filled = 1;
    SetRedraw(TRUE);
    Invalidate();
    PopPaneWaitCursor();
}

void CTreePanel::MarkNoChildren(HTREEITEM node)
{
    TVITEMW item = {};
    item.mask = TVIF_CHILDREN;
    item.hItem = node;
    // Zero hides the expand button; FolderCreated and FolderContentsChanged set it to 1 again when
    // a child arrives.
    item.cChildren = 0;
    SetItem(&item);
}

void CTreePanel::ExpandFolder(HTREEITEM node)
{
    m_hCurrentNode = node;
    TREEITEMDATA* record = GetNodeRecord(node);
    if (record->placeholder) {
        DeleteItem(record->placeholder);
        record->placeholder = nullptr;
    }
    const CString path = GetNodePath(node);
    if (path != L"\\" && FolderHasNoVisibleEntries(path, TRUE)) {
        MarkNoChildren(node);
        return;
    }
    EnumerateFolder(path, L"*", this, FALSE);
    SortChildren(node);
}

// Reverses FillNode for a folder: the children are discarded, not hidden, so the next opening
// reads the folder afresh.
void CTreePanel::CollapseFolder(HTREEITEM node)
{
    TREEITEMDATA* record = GetNodeRecord(node);
    if (!record || record->kind != eItemFolder || !record->filled) return;
    LogNotice(L"Collapse folder: %s", (const wchar_t*)GetNodePath(node));
    SetRedraw(FALSE);
    Expand(node, TVE_COLLAPSE);
    EmptyNode(node);
    // With its children gone the node would lose its expand button, so it gets a new placeholder.
    record->placeholder = InsertItem(L"", record->image, record->selectedImage, node);
    record->filled = 0;
    SetRedraw(TRUE);
    Invalidate();
}

void CTreePanel::EmptyNode(HTREEITEM node)
{
    HTREEITEM child = GetChildItem(node);
    while (child) {
        // Taken now, because child is no longer a valid handle after DeleteItem.
        HTREEITEM next = GetNextSiblingItem(child);
        GiveUpEditWithin(child);
        EmptyNode(child);
        TREEITEMDATA* record = GetNodeRecord(child);
        if (record) {
            if (record->kind == eItemFolder) LogNotice(L"_emptyNode: %s", (const wchar_t*)GetNodePath(child));
            m_fsNodes.erase(std::remove(m_fsNodes.begin(), m_fsNodes.end(), record), m_fsNodes.end());
            // Children are emptied before their parent, so a current node deep down climbs one
            // level per return. With C below B below A, C current and A being emptied, it becomes
            // B in the inner call and A in the outer one.
            if (m_hCurrentNode == child) m_hCurrentNode = node;
            FreeRecord(record);
        }
        DeleteItem(child);
        child = next;
    }
}

BOOL CTreePanel::EnumItemFS(WIN32_FIND_DATAW* entry, const wchar_t* folder)
{
    if (IsVisibleInTree(*entry)) AddEntry(folder, entry->cFileName, entry->dwFileAttributes);
    return TRUE;
}

BOOL CTreePanel::EnumItemFATFS(FATFINDDATA* entry, const wchar_t* folder)
{
    if (!IsVisibleInTreeFAT(*entry)) return TRUE;
    // The raw walker's folder is relative to the card: "\" or "\sub"; joined, never "\Storage Card\\sub".
    CString parent = m_strBaseFolder;
    CString relative(folder);
    if (relative != L"\\" && !relative.IsEmpty()) AppendPathComponent(parent, relative[0] == L'\\' ? relative.Mid(1) : relative);
    // An entry without a long name is shown under its short one.
    const CString& name = entry->strLongName.IsEmpty() ? entry->strShortName : entry->strLongName;
    AddEntry(parent, name, entry->dwAttributes);
    return TRUE;
}

void CTreePanel::AddEntry(const CString& parent, const wchar_t* name, DWORD attributes)
{
    // These would show the folder and its parent as children of the folder itself.
    if (!wcscmp(name, L".") || !wcscmp(name, L"..")) return;
    CString path = parent;
    AppendPathComponent(path, name);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (!IsNotRecycleBinFolder(path)) return;
        AddFolderNode(m_hCurrentNode, path);
    } else {
        AddFileNode(m_hCurrentNode, path);
    }
}

HTREEITEM CTreePanel::AddFolderNode(HTREEITEM parent, const CString& path)
{
    auto* folder = new TREEFOLDERINFO;
    folder->path = path;
    GetLastPathComponent(path, folder->name);
    auto* record = new TREEITEMDATA;
    record->kind = eItemFolder;
    record->label = folder->name;
    record->image = GetSpecialFolderKind(path, FALSE);
    record->selectedImage = GetSpecialFolderKind(path, TRUE);
    record->data = folder;
    // The probe asks whether anything visible lies inside, with "\Temp\*" for "\Temp", so a folder
    // with nothing to show gets no expand button.
    CString pattern = path;
    AppendPathComponent(pattern, L"*");
    return InsertNode(parent, record, !FolderHasNoVisibleEntries(pattern, TRUE));
}

HTREEITEM CTreePanel::AddFileNode(HTREEITEM parent, const CString& path)
{
    auto* file = new TREEFILEINFO;
    GetFolderOfPath(path, file->folder);
    GetLastPathComponent(path, file->name);
    file->extensionClass = GetExtensionClass(file->name);
    auto* record = new TREEITEMDATA;
    record->kind = file->extensionClass == 2 ? eItemZip : eItemFile;
    record->label = GetTreeDisplayName(file->name);
    if (record->kind == eItemZip) {
        record->image = eIconZip;
        record->selectedImage = eIconZipOpen;
    } else if (file->extensionClass != 0) {
        record->image = record->selectedImage = GetFileIconIndex(path);
    }
    record->data = file;
    // The order of the test matters: ArchiveMayHaveChildren is not called for ordinary files.
    return InsertNode(parent, record, record->kind == eItemZip && ArchiveMayHaveChildren(path));
}

void CTreePanel::SortChildren(HTREEITEM node)
{
    TVSORTCB sort = {};
    sort.hParent = node;
    sort.lpfnCompare = CompareNodes;
    // Read at every sort, so a changed setting shows with the next one; it reaches CompareNodes as
    // ignoreCase.
    sort.lParam = GetProfileSettings().m_bTreeIgnoreCase;
    SortChildrenCB(&sort);
}

int CALLBACK CTreePanel::CompareNodes(LPARAM a, LPARAM b, LPARAM ignoreCase)
{
    auto* x = reinterpret_cast<TREEITEMDATA*>(a);
    auto* y = reinterpret_cast<TREEITEMDATA*>(b);
    if (!x || !y) return 0;
    auto group = [](const TREEITEMDATA* r) { return r->kind == eItemFolder ? 0 : r->kind == eItemZipFolder ? 1 : 2; };
    // Folder "zeta" against file "alpha" gives 0 - 2 = -2, so the folder comes first whatever the
    // labels say.
    if (group(x) != group(y)) return group(x) - group(y);
    // "Zoo" sorts before "apple" with case, as Z (90) is below a (97), and after it without case.
    return ignoreCase ? x->label.CompareNoCase(y->label) : x->label.Compare(y->label);
}

void CTreePanel::DumpTreeNode(HTREEITEM node)
{
    LogNotice(L"Dump tree node begin");
    TREEITEMDATA* record = GetNodeRecord(node);
    if (!record) {
        LogNotice(L"\tItem ZERO");
    } else {
        LogNotice(L"\tItem Data: %d", (int)record->kind);
        if (record->kind == eItemFolder)
            LogNotice(L"\tstrFullPath: %s", (const wchar_t*)GetNodePath(node));
        else if (record->kind == eItemFile && record->data) {
            LogNotice(L"\tstrFullPath: %s", (const wchar_t*)static_cast<TREEFILEINFO*>(record->data)->folder);
            LogNotice(L"\tstrFileName: %s", (const wchar_t*)static_cast<TREEFILEINFO*>(record->data)->name);
        }
    }
    LogNotice(L"Dump tree node end");
}
