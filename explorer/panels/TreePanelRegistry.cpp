// The tree pane's registry nodes: the "Registry" node with the four root keys, their keys filled on expand,
// and the lookup of a key by its path.
#include "explorer/panels/TreePanel.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/SplitString.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/RegItemInfo.h"
#include "explorer/resources/RegistryIds.h"

namespace {

// Shows the registry as a tree that is read level by level: one registry node, the root keys below
// it, and subkeys inserted when their parent is filled. Each of these nodes has a TREEKEYINFO with
// its root and path. ExpandKey stores the target in m_hCurrentKeyNode, m_hCurrentRoot and
// m_strCurrentKeyPath, and EnumRegKey reads them as the enumeration calls back. The Show methods
// select a key by path, or leave the request in m_pending while the pane is not shown. On the way
// DropGoneKeys removes nodes whose keys have disappeared.
TREEKEYINFO* KeyInfo(const TREEITEMDATA* record)
{
    // Tests for the kinds whose data is a TREEKEYINFO; for others the cast would read a different
    // type. A null record gives null too.
    return record && (record->kind == eItemRegRoot || record->kind == eItemHKey || record->kind == eItemRegKey)
               ? static_cast<TREEKEYINFO*>(record->data)
               : nullptr;
}

} // namespace

void CTreePanel::CreateRegistryRoots()
{
    CString label = CCfg::GetDeviceName();
    const CString word = LoadResourceString(IDS_REG_TREE_ROOT);
    if (!word.IsEmpty()) label += L" " + word;
    auto* record = new TREEITEMDATA;
    record->kind = eItemRegRoot;
    record->image = record->selectedImage = eIconRegRoot;
    record->label = label;
    record->filled = 1;
    record->data = new TREEKEYINFO;
    m_regNodes.push_back(record);
    // Placed directly after the device node, or last when there is none.
    m_hRegistryNode = InsertItem(label, record->image, record->selectedImage, TVI_ROOT,
                                 m_hDeviceNode ? m_hDeviceNode : TVI_LAST, (LPARAM)record);
    if (!m_hRegistryNode) return;
    for (const REGROOTNAME& entry : kRegTreeRoots)
        InsertKeyNode(m_hRegistryNode, entry.root, eItemHKey, L"", entry.name, CountRegSubKeys(L"", entry.root) > 0);
}

// The record is made after the insert has succeeded and is attached with SetItemData, so a failed
// insert leaves nothing to free.
HTREEITEM CTreePanel::InsertKeyNode(HTREEITEM parent, HKEY root, ItemKind kind, const wchar_t* path,
                                    const wchar_t* label, BOOL hasChildren)
{
    HTREEITEM node = InsertItem(label, eIconRegKey, eIconRegKeyOpen, parent, TVI_LAST, 0);
    if (!node) return nullptr;
    auto* record = new TREEITEMDATA;
    record->kind = kind;
    record->image = eIconRegKey;
    record->selectedImage = eIconRegKeyOpen;
    record->label = label;
    // A key without subkeys counts as filled: it gets no placeholder and FillNode skips it.
    record->filled = hasChildren ? 0 : 1;
    record->data = new TREEKEYINFO{root, path};
    m_regNodes.push_back(record);
    SetItemData(node, (DWORD_PTR)record);
    if (hasChildren) record->placeholder = InsertItem(L"", eIconRegKey, eIconRegKeyOpen, node);
    return node;
}

void CTreePanel::ExpandKey(HTREEITEM node)
{
    TREEITEMDATA* record = GetNodeRecord(node);
    TREEKEYINFO* key = KeyInfo(record);
    if (!key) return;
    m_hCurrentKeyNode = node;
    m_hCurrentRoot = key->root;
    m_strCurrentKeyPath = key->path;
    if (record->kind == eItemRegKey) LogNotice(L"Enum item: %s", key->path.GetString());
    EnumRegSubKeysAt(key->path, key->root, this);
    // Key nodes are one group: by label, without case when MainTreeIgnoreCase is on.
    SortChildren(node);
}

BOOL CTreePanel::EnumRegKey(REGENUMITEM* item)
{
    // DropGoneKeys clears this handle when it deletes the node.
    if (!m_hCurrentKeyNode) return TRUE;
    CString path = m_strCurrentKeyPath;
    AppendKeyComponent(path, item->pszName);
    InsertKeyNode(m_hCurrentKeyNode, m_hCurrentRoot, eItemRegKey, path, item->pszName,
                  CountRegSubKeys(path, m_hCurrentRoot) > 0);
    return TRUE;
}

BOOL CTreePanel::EnumRegValue(REGENUMITEM*, DWORD)
{
    return TRUE;
}

HTREEITEM CTreePanel::GetRootKeyNode(HKEY root) const
{
    if (!m_hRegistryNode) return nullptr;
    for (HTREEITEM child = GetChildItem(m_hRegistryNode); child; child = GetNextSiblingItem(child)) {
        TREEKEYINFO* key = KeyInfo(GetNodeRecord(child));
        if (key && key->root == root) return child;
    }
    return nullptr;
}

// Looks among the children already shown, so the node has to be filled first. The placeholder has
// no record and is passed over.
HTREEITEM CTreePanel::FindKeyChild(HTREEITEM node, const wchar_t* name) const
{
    for (HTREEITEM child = GetChildItem(node); child; child = GetNextSiblingItem(child)) {
        TREEITEMDATA* record = GetNodeRecord(child);
        if (record && record->kind == eItemRegKey && record->label.CompareNoCase(name) == 0) return child;
    }
    return nullptr;
}

// Walks the path from the root-key node, filling every node on the way, so a key any number of levels deep is
// found whether or not its parents were expanded before.
HTREEITEM CTreePanel::OpenKeyPath(HTREEITEM rootNode, const wchar_t* path)
{
    if (!rootNode) return nullptr;
    CString rest = path ? path : L"";
    while (!rest.IsEmpty() && rest[rest.GetLength() - 1] == L'\\') rest = rest.Left(rest.GetLength() - 1);
    CStringArray parts;
    // "\Software\Apps\" loses its last backslash and splits into "", "Software" and "Apps": the
    // first piece is skipped and two levels are opened. A null or empty path returns rootNode
    // itself.
    SplitString(rest, parts, L'\\', 0);
    HTREEITEM node = rootNode;
    for (int i = 0; node && i < parts.GetCount(); ++i) {
        if (parts[i].IsEmpty()) continue;  // the empty piece before the leading backslash
        FillNode(node);
        // A node filled earlier may still show keys deleted since.
        DropGoneKeys(node);
        node = FindKeyChild(node, parts[i]);
    }
    return node;
}

void CTreePanel::DropGoneKeys(HTREEITEM node)
{
    TREEITEMDATA* record = GetNodeRecord(node);
    TREEKEYINFO* key = KeyInfo(record);
    // The registry node is left out, as its children come from the fixed kRegTreeRoots table.
    if (!key || !record->filled || record->kind == eItemRegRoot) return;
    // With 5 nodes shown and 4 subkeys left, 5 <= 4 fails and the children are checked one by one.
    int shown = 0;
    for (HTREEITEM child = GetChildItem(node); child; child = GetNextSiblingItem(child))
        if (KeyInfo(GetNodeRecord(child))) ++shown;
    // Each child is looked at only when the key holds fewer subkeys than the node shows.
    if (shown <= CountRegSubKeys(key->path, key->root)) return;
    HTREEITEM child = GetChildItem(node);
    while (child) {
        const HTREEITEM next = GetNextSiblingItem(child);
        TREEKEYINFO* childKey = KeyInfo(GetNodeRecord(child));
        // A negative count is taken to mean that the key is gone; 0 is a key without subkeys and
        // stays. If the current node is the deleted child or lies under it, it moves up to the
        // parent first, as its handle would no longer be valid.
        if (childKey && CountRegSubKeys(childKey->path, childKey->root) < 0) {
            // Its record stays in the registry node list, which frees it with the pane.
            for (HTREEITEM at = m_hCurrentNode; at; at = GetParentItem(at))
                if (at == child) m_hCurrentNode = node;
            if (m_hCurrentKeyNode == child) m_hCurrentKeyNode = nullptr;
            GiveUpEditWithin(child);
            DeleteItem(child);
        }
        child = next;
    }
}

// Gone children are dropped before the selection moves, and the fill comes before Expand so that
// real children are there to open. OpenKeyPath may pass null, which is ignored.
void CTreePanel::SelectAndExpand(HTREEITEM node)
{
    if (!node) return;
    DropGoneKeys(node);
    SelectItem(node);
    FillNode(node);
    Expand(node, TVE_EXPAND);
}

void CTreePanel::ShowRegistryRoot()
{
    // A pane not shown just remembers the request; m_pending holds one, so a later request
    // replaces it.
    if (!m_bShown) {
        m_pending = NAVRECORD{eItemRegRoot, 0, CString()};
        return;
    }
    SelectAndExpand(m_hRegistryNode);
}

void CTreePanel::ShowHKeyRoot(HKEY root)
{
    if (!m_bShown) {
        m_pending = NAVRECORD{eItemHKey, RootKeyToParam(root), CString()};
        return;
    }
    SelectAndExpand(GetRootKeyNode(root));
}

void CTreePanel::ShowRegistryKey(HKEY root, const wchar_t* keyPath)
{
    // SelectRegistryPath takes its root from this member, so it is set first.
    m_hCurrentRoot = root;
    SelectRegistryPath(keyPath);
}

void CTreePanel::SelectRegistryPath(const wchar_t* keyPath)
{
    if (!m_bShown) {
        m_pending = NAVRECORD{eItemRegKey, RootKeyToParam(m_hCurrentRoot), keyPath ? keyPath : L""};
        return;
    }
    // Kept in a local, since ExpandKey writes m_hCurrentRoot while nodes are filled below.
    const HKEY root = m_hCurrentRoot;
    // A key deleted by another program: its nearest existing parent, whose node drops the deleted ones.
    const CString path = NearestExistingKey(root, keyPath);
    HTREEITEM rootNode = GetRootKeyNode(root);
    if (!rootNode) return;
    if (path.IsEmpty() || path == L"\\") {
        SelectAndExpand(rootNode);
        return;
    }
    FillNode(rootNode);
    Expand(rootNode, TVE_EXPAND);
    SelectAndExpand(OpenKeyPath(rootNode, path));
}

// Takes back what GetRegistryLocation saved; FALSE tells that the location is not a registry one.
BOOL CTreePanel::ShowRegistryLocation(const NAVRECORD& location)
{
    switch (location.kind) {
    case eItemRegRoot: ShowRegistryRoot(); return TRUE;
    case eItemHKey: ShowHKeyRoot(RootKeyFromParam(location.param)); return TRUE;
    case eItemRegKey: ShowRegistryKey(RootKeyFromParam(location.param), location.path); return TRUE;
    default: return FALSE;
    }
}

BOOL CTreePanel::GetRegistryLocation(HTREEITEM node, NAVRECORD& location) const
{
    TREEITEMDATA* record = GetNodeRecord(node);
    TREEKEYINFO* key = KeyInfo(record);
    // The location is left unchanged for nodes that are not registry ones.
    if (!key) return FALSE;
    location.kind = record->kind;
    location.param = RootKeyToParam(key->root);
    location.path = key->path;
    return TRUE;
}
