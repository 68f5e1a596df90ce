// The folder field's drop-down tree.
#include "explorer/panels/FolderTreePopup.h"

#include "explorer/core/Cfg.h"
#include "explorer/core/SplitString.h"
#include "explorer/core/TextInk.h"
#include "explorer/panels/FolderPickSink.h"
#include "explorer/panels/IconProvider.h"
#include "platform/classlib/CImageList.h"
#include "platform/classlib/CWaitCursor.h"
#include "platform/device/DevicePaths.h"

#include <algorithm>

// Shows the device's folders, and files if the mask lets them through, as a tree that is listed
// one level at a time. Init adds the root and lists it; an expansion runs FillChildren, whose walk
// calls OnFolderEntry for each entry, and a collapse deletes the children again. Each real item
// carries a raw pointer to a Record owned by m_records, so item and record have to go together.
// The filter mask belongs to the field and steers listing, sorting and which selections reach the
// sink.
CFolderTreePopup::~CFolderTreePopup()
{
    // The window goes while the records its items point to still exist.
    m_bNotify = FALSE;
    if (m_hWnd) DestroyWindow();
}

BOOL CFolderTreePopup::Create(const RECT& rect, CWnd* parent)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
    // Above its sibling controls, which it covers while it is open.
    return CreateControl(WC_TREEVIEWW, L"", style, rect, parent, kFolderTreePopupId, WS_EX_TOPMOST);
}

// Call it once, after Create: FillRoot adds a root item without removing an earlier one. The
// provider is stored first because FillRoot takes its icons from it.
void CFolderTreePopup::Init(CFolderPickSink* sink, CIconProvider* provider)
{
    m_pSink = sink;
    m_pProvider = provider;
    if (provider) {
        CImageList* images =
            (*m_pFilterMask & eFolderFilterSmallIcons) ? provider->GetSmallImageList() : provider->GetLargeImageList();
        if (images) SetImageList(images->GetSafeHandle(), TVSIL_NORMAL);
    }
    FillRoot();
}

// Records are allocated one by one so that their addresses, held as item data, stay the same when
// the vector grows.
CFolderTreePopup::Record* CFolderTreePopup::AddRecord(int kind)
{
    m_records.push_back(std::make_unique<Record>());
    m_records.back()->kind = kind;
    return m_records.back().get();
}

// Null for no item and for the placeholder children, which are inserted with item data 0.
CFolderTreePopup::Record* CFolderTreePopup::RecordOf(HTREEITEM item) const
{
    return item ? reinterpret_cast<Record*>(GetItemData(item)) : nullptr;
}

void CFolderTreePopup::FillRoot()
{
    Record* root = AddRecord(eEntryFolder);
    root->name = CCfg::GetDeviceName();
    root->path = L"\\";
    // Marked before the root is expanded, so that the expansion notice finds it listed and
    // FillChildren does not add the entries a second time.
    root->listed = TRUE;
    const int closed = m_pProvider ? m_pProvider->GetFolderIcon(L"\\", FALSE, eFolderIconSpecial) : 0;
    const int open = m_pProvider ? m_pProvider->GetFolderIcon(L"\\", TRUE, eFolderIconSpecial) : 0;
    m_hRoot = InsertItem(root->name, closed, open, TVI_ROOT, TVI_LAST, reinterpret_cast<LPARAM>(root));
    SetRedraw(FALSE);
    ListFolder(m_hRoot, L"\\");
    SetRedraw(TRUE);
    Expand(m_hRoot, TVE_EXPAND);
    SelectItem(m_hRoot);
    m_hCurrent = m_hRoot;
}

void CFolderTreePopup::ListFolder(HTREEITEM item, const wchar_t* folder)
{
    // Tells OnFolderEntry which item the entries go under; while it is null, entries are ignored.
    m_hFilling = item;
    WalkFolderEntries(folder, L"*.*", this, FALSE);
    m_hFilling = nullptr;
    SortChildren(item);
}

BOOL CFolderTreePopup::HasFilteredEntries(const wchar_t* folder) const
{
    CString pattern = folder;
    AppendPathComponent(pattern, L"*.*");
    return !IsFolderEmptyFiltered(pattern, m_pFilterMask);
}

BOOL CFolderTreePopup::OnFolderEntry(const WIN32_FIND_DATAW& entry, const wchar_t* folder)
{
    // Entries the filter rejects are skipped, but the answer is still TRUE so that the walk goes
    // on.
    if (!m_hFilling || !MatchesAttributeFilter(entry, m_pFilterMask)) return TRUE;
    const int kind = GetEntryKind(entry);
    Record* record = AddRecord(kind);
    int image = 0, selected = 0;
    BOOL expandable = FALSE;
    CString full = folder;
    AppendPathComponent(full, entry.cFileName);
    if (kind == eEntryFolder) {
        record->name = entry.cFileName;
        record->path = full;
        if (m_pProvider) {
            image = m_pProvider->GetFolderIcon(full, FALSE, *m_pFilterMask);
            selected = m_pProvider->GetFolderIcon(full, TRUE, *m_pFilterMask);
        }
        expandable = HasFilteredEntries(full);
    } else {
        if (*m_pFilterMask & eFolderFilterKeepExtension)
            record->name = entry.cFileName;
        else
            GetNameWithoutExtension(entry.cFileName, entry, record->name);
        // A file's record keeps folder and full name apart, because the shown name may lack the
        // extension; OnSelChanged joins them again.
        record->path = folder;
        record->file = entry.cFileName;
        image = selected = m_pProvider ? m_pProvider->GetFileIcon(full) : 0;
    }
    HTREEITEM item = InsertItem(record->name, image, selected, m_hFilling, TVI_LAST, reinterpret_cast<LPARAM>(record));
    // An empty placeholder child gives the folder its [+] without listing it. FillChildren removes
    // it before the real entries go in.
    if (item && expandable) record->dummy = InsertItem(L"", 0, 0, item, TVI_LAST, 0);
    return TRUE;
}

// Does nothing for files and for folders already listed, so SelectPath and the expansion notice
// can both call it for the same item.
void CFolderTreePopup::FillChildren(HTREEITEM item)
{
    Record* record = RecordOf(item);
    if (!record || record->kind != eEntryFolder || record->listed) return;
    CWaitCursor wait;
    SetRedraw(FALSE);
    if (record->dummy) DeleteItem(record->dummy);
    record->dummy = nullptr;
    if (HasFilteredEntries(record->path)) {
        ListFolder(item, record->path);
    } else {
        // Gone or emptied since it was listed: no [+] any more.
        TVITEMW children = {};
        children.mask = TVIF_CHILDREN;
        children.hItem = item;
        children.cChildren = 0;
        SetItem(&children);
    }
    // Set for an empty folder too, so that it is not searched again on each call.
    record->listed = TRUE;
    SetRedraw(TRUE);
}

// Frees the records of the item and of everything below it, children first. The tree items stay
// and their item data then points to freed records, so the caller must delete the item right
// afterwards.
void CFolderTreePopup::DeleteSubtree(HTREEITEM item)
{
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) DeleteSubtree(child);
    Record* record = RecordOf(item);
    if (record)
        m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                       [record](const std::unique_ptr<Record>& r) { return r.get() == record; }),
                        m_records.end());
}

void CFolderTreePopup::Collapse(HTREEITEM item)
{
    Record* record = RecordOf(item);
    // The root is left alone: it keeps its children and stays listed for the life of the tree.
    if (!record || record->kind != eEntryFolder || !record->listed || item == m_hRoot) return;
    HTREEITEM child = GetChildItem(item);
    while (child) {
        // Fetched before the deletion, after which child is no longer a valid handle.
        HTREEITEM next = GetNextSiblingItem(child);
        DeleteSubtree(child);
        DeleteItem(child);
        child = next;
    }
    // The placeholder keeps the [+] on the now empty item; the next FillChildren removes it and,
    // if nothing passes the filter any more, the [+] as well.
    record->dummy = InsertItem(L"", 0, 0, item, TVI_LAST, 0);
    record->listed = FALSE;
    // The next expansion, by the user or by program, notifies again and lists the folder anew.
    SetItemState(item, 0, TVIS_EXPANDEDONCE);
}

void CFolderTreePopup::SortChildren(HTREEITEM item)
{
    TVSORTCB sort = {};
    sort.hParent = item;
    sort.lpfnCompare = CompareRecords;
    sort.lParam = reinterpret_cast<LPARAM>(this);
    SortChildrenCB(&sort);
}

// Folders come before files, then names decide. With the default mask 0x17 the bit 0x4 is set, so
// case is ignored. An item without a record would sort first.
int CALLBACK CFolderTreePopup::CompareRecords(LPARAM a, LPARAM b, LPARAM self)
{
    const Record* first = reinterpret_cast<const Record*>(a);
    const Record* second = reinterpret_cast<const Record*>(b);
    if (!first || !second) return first ? 1 : (second ? -1 : 0);
    if (first->kind != second->kind) return first->kind == eEntryFolder ? -1 : 1;
    const DWORD mask = *reinterpret_cast<const CFolderTreePopup*>(self)->m_pFilterMask;
    return (mask & eFolderFilterNoCase) ? _wcsicmp(first->name, second->name) : wcscmp(first->name, second->name);
}

// Walks down from the root one piece at a time: for "\Docs\Work\" the closing backslash goes, then
// "Docs" is looked for under the root and "Work" under "Docs". Only folder items match, so a path
// to a file gives null. The final selection reaches the sink if notifying is on.
HTREEITEM CFolderTreePopup::SelectPath(const wchar_t* path)
{
    HTREEITEM current = m_hRoot;
    CString wanted = path;
    if (wanted != L"\\") {
        RemoveTrailingBackslash(wanted);
        CStringArray pieces;
        SplitString(wanted, pieces, L'\\', 0);
        for (int i = 0; i < pieces.GetSize() && current; ++i) {
            if (pieces[i].IsEmpty()) continue;
            // Listed explicitly, since the tree sends no expansion notice for an item that has
            // been expanded once already.
            FillChildren(current);
            Expand(current, TVE_EXPAND);
            HTREEITEM found = nullptr;
            for (HTREEITEM child = GetChildItem(current); child && !found; child = GetNextSiblingItem(child)) {
                const Record* record = RecordOf(child);
                if (record && record->kind == eEntryFolder && CeSameDevicePath(record->name, pieces[i]))
                    found = child;
            }
            current = found;
        }
    }
    if (!current) return nullptr;
    FillChildren(current);
    Expand(current, TVE_EXPAND);
    SelectItem(current);
    EnsureVisible(current);
    return current;
}

void CFolderTreePopup::OnSelChanged(HTREEITEM item)
{
    // Kept up to date even when nothing is reported.
    m_hCurrent = item;
    const Record* record = RecordOf(item);
    if (!m_bNotify || !m_pSink || !record) return;
    // With files shown only a file counts as a pick, and selecting a folder is silent; without
    // them only folders are reported.
    if (*m_pFilterMask & eFilterFiles) {
        if (record->kind != eEntryFile) return;
        CString full = record->path;
        AppendPathComponent(full, record->file);
        m_pSink->FilePicked(full);
    } else if (record->kind == eEntryFolder) {
        m_pSink->FolderPicked(record->path);
    }
}

LRESULT CFolderTreePopup::OnCustomDraw(NMTVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        // Kept for the post-paint stage of the same item, where the label is drawn again in these
        // colours.
        m_clrItemText = draw.clrText;
        m_clrItemBack = draw.clrTextBk;
        return CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPOSTPAINT: {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(draw.nmcd.dwItemSpec);
        RECT box;
        if (!GetItemRect(item, &box, TRUE)) return CDRF_DODEFAULT;
        const CString text = GetItemText(item);
        HDC dc = draw.nmcd.hdc;
        // The text must be measured in the tree's own font, or the overflow would be wrong.
        HGDIOBJ oldFont = SelectObject(dc, (HFONT)::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
        const int past = InkPastExtent(dc, text);
        if (past <= 0) {
            SelectObject(dc, oldFont);
            return CDRF_DODEFAULT;
        }
        // The label's box widened by the overflow, filled and written as the tree writes it (2 pixels in).
        box.right += past;
        SIZE size = {};
        GetTextExtentPoint32W(dc, text, text.GetLength(), &size);
        const COLORREF oldText = SetTextColor(dc, m_clrItemText), oldBack = SetBkColor(dc, m_clrItemBack);
        // With a box from 20 to 36 and text 14 high, the text starts at (20 + 36 - 14) / 2 = 21.
        // The opaque fill covers the label the tree has just drawn.
        ExtTextOutW(dc, box.left + 2, (box.top + box.bottom - size.cy) / 2, ETO_OPAQUE | ETO_CLIPPED, &box, text,
                    text.GetLength(), nullptr);
        // The fill has wiped out the tree's focus frame, so it is drawn again around the wider
        // box.
        if (draw.nmcd.uItemState & CDIS_FOCUS) DrawFocusRect(dc, &box);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
        SelectObject(dc, oldFont);
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

BOOL CFolderTreePopup::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_NOTIFY) return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
    const NMTREEVIEWW* tree = reinterpret_cast<const NMTREEVIEWW*>(lParam);
    switch (tree->hdr.code) {
    case NM_CUSTOMDRAW:
        *result = OnCustomDraw(*reinterpret_cast<NMTVCUSTOMDRAW*>(lParam));
        return TRUE;
    case TVN_ITEMEXPANDINGW:
    case TVN_ITEMEXPANDINGA:
        // This notice comes before the item opens, so the children are in place when it does. The
        // FALSE result below lets the change go ahead.
        if (tree->action & TVE_EXPAND)
            FillChildren(tree->itemNew.hItem);
        else if (tree->action & TVE_COLLAPSE)
            Collapse(tree->itemNew.hItem);
        if (*m_pFilterMask & eFolderFilterSelectOnExpand) SelectItem(tree->itemNew.hItem);
        *result = FALSE;
        return TRUE;
    case TVN_SELCHANGEDW:
    case TVN_SELCHANGEDA:
        OnSelChanged(tree->itemNew.hItem);
        *result = 0;
        return TRUE;
    }
    return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
}
