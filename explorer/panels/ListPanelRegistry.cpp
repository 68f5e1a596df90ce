// The list pane's registry mode: the four root keys, or the subkeys and values of one key; values are edited
// through the registry editors, keys and values created and deleted, and every registry list re-reads after
// any change (the registry-change list).
#include "explorer/panels/ListPanel.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/NumberFormat.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/core/WaitCursor.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/RegChangeList.h"
#include "explorer/panels/RegItemInfo.h"
#include "explorer/panels/RegValueData.h"
#include "explorer/panels/RegistryEditors.h"
#include "explorer/resources/ListPaneIds.h"
#include "explorer/resources/RegistryIds.h"
#include "explorer/storage/StorageErrors.h"

#include <algorithm>
#include <vector>

namespace {

// One heading of the registry list: a string resource and a width that ResetRegistry scales for
// the screen's DPI.
struct RegColumn {
    UINT heading;
    int width;
};
// The position in this table is the column number that GetRegDispInfo and SortRegistryRows test (0
// name, 1 type, 2 data), so a change of order here has to be made there too.
constexpr RegColumn kRegColumns[] = {{IDS_COL_NAME, 110}, {IDS_COL_TYPE, 50}, {IDS_REG_COL_DATA, 80}};

// The cast holds only for registry rows. The result is null for a null item and also for subkey
// rows, which EnumRegKey adds without a detail.
REGITEMINFO* RegDetail(const LISTITEM* item)
{
    return item ? static_cast<REGITEMINFO*>(item->detail) : nullptr;
}

// The value name a registry call takes for a row: null for the key's unnamed value.
const wchar_t* ValueNameOf(const LISTITEM* item)
{
    // Meant for value rows only: a subkey row has no detail, and this would dereference null.
    return RegDetail(item)->unnamed ? nullptr : item->name.GetString();
}

// Makes the text of the data column once, when the row is added; drawing only copies it. Kinds
// without a case, binary among them, and numbers of the wrong size give an empty text.
CString DataText(BYTE kind, const BYTE* data, DWORD size, BOOL unnamed)
{
    CString text;
    switch (kind) {
    // A number only for data of four bytes: longer data is not that number.
    case eRegTypeDword:
        if (size == sizeof(DWORD)) {
            DWORD value = 0;
            memcpy(&value, data, sizeof value);
            // The text depends on the digit-base setting at the time of listing, so a changed
            // setting shows only after the key is read again.
            FormatDwordByBase((int)GetProfileSettings().m_dwRegDigitBase, value, text);
        }
        break;
    case eRegTypeDwordBigEndian:
        if (size == 4) {
            // The first byte is the highest: the bytes 00 00 01 00 give 256, shown as "0x00000100
            // (256)".
            const DWORD value = (DWORD)data[0] << 24 | (DWORD)data[1] << 16 | (DWORD)data[2] << 8 | data[3];
            text.Format(L"0x%.8x (%u)", value, value);
        }
        break;
    case eRegTypeString:
        text = StringFromData(data, size);
        // Parentheses mark the key's unnamed value: data of abc is shown as (abc). They belong to
        // the display only; EditValueRow reads the stored data again instead of taking this text.
        if (unnamed) text = L"(" + text + L")";
        break;
    case eRegTypeExpandString:
        text = StringFromData(data, size);
        break;
    case eRegTypeMultiString: {
        CStringArray strings;
        StringsFromData(data, size, strings);
        // Each string is followed by a space, so "a" and "b" become "a b " on one line. The
        // strings cannot be told apart again from this text.
        for (const CString& item : strings) text += item + L" ";
        break;
    }
    default:
        break;
    }
    return text;
}

// The rank that orders the kinds before any column is compared: ".." and root keys 0, subkeys 1,
// values 2.
int GroupOf(ItemKind kind)
{
    switch (kind) {
    case eItemRegKey: return 1;
    case eItemRegValue: return 2;
    default: return 0;
    }
}

// The two settings differ in more than case: lstrcmpiW follows the locale, while wcscmp compares
// code units, which puts "Zeta" before "alpha" because Z is 0x5A and a is 0x61.
int Compare(const CString& a, const CString& b, BOOL ignoreCase)
{
    return ignoreCase ? lstrcmpiW(a, b) : wcscmp(a, b);
}

// Both arguments go to every text, so callers pass an empty detail where there is nothing to add.
void ShowWarning(UINT textId, const CString& argument, const CString& detail, UINT titleId, UINT subtitleId)
{
    CString text;
    FormatResourceString(text, textId, argument.GetString(), detail.GetString());
    MsgBoxWarning(text, LoadResourceString(titleId), LoadResourceString(subtitleId), 0);
}

// A value the editor cannot show whole is edited only when the user agrees that a change keeps only what is
// shown.
BOOL AgreeToPartialEdit(const CString& name)
{
    CString text;
    FormatResourceString(text, IDS_REG_VALUE_PARTIAL, name.GetString());
    return MsgBoxWarningYesNo(text, LoadResourceString(IDS_REG_DELETE_VALUE_TITLE),
                              LoadResourceString(IDS_REG_VALUE_PARTIAL_SUB), 0) == IDYES;
}

// FALSE means the text did not get onto the clipboard, for instance because another window has it
// open. Once it is open, the old contents are emptied before the new block is allocated.
BOOL PutTextOnClipboard(HWND owner, const CString& text)
{
    if (!::OpenClipboard(owner)) return FALSE;
    ::EmptyClipboard();
    // The terminating null is part of CF_UNICODETEXT: "AB" takes (2 + 1) * 2 = 6 bytes.
    const SIZE_T bytes = (text.GetLength() + 1) * sizeof(wchar_t);
    // SetClipboardData needs a block allocated with GMEM_MOVEABLE.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    BOOL done = FALSE;
    if (block) {
        memcpy(::GlobalLock(block), text.GetString(), bytes);
        ::GlobalUnlock(block);
        done = ::SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        // After a successful SetClipboardData the system owns the block and it must not be freed
        // here; after a failure it is still ours.
        if (!done) ::GlobalFree(block);
    }
    ::CloseClipboard();
    return done;
}

} // namespace

void CListPanel::ResetRegistry(BOOL newColumns)
{
    // A null root stands for the list of root keys. RefreshRegistry, RegistryGoUp, NewRegKey,
    // NewRegValue and ShowRegContextMenu all test it, so root and path are cleared even when the
    // columns stay.
    m_hRegRoot = nullptr;
    m_strRegPath.Empty();
    if (!newColumns) return;
    for (const RegColumn& column : kRegColumns)
        InsertColumn(-1, LoadResourceString(column.heading), LVCFMT_LEFT, ScaleForDpi(column.width));
    // Runs after the columns have been inserted, so that loaded widths can take the place of the
    // defaults.
    LoadColumnWidths();
}

// The row takes over the detail, which FreeRowDetail later deletes, so it must come from new or be
// null. Only m_rows grows here; the caller announces the count with SetItemCountFromRows once all
// rows are in.
void CListPanel::AddRegistryRow(ItemKind kind, const wchar_t* name, REGITEMINFO* detail)
{
    auto* item = new LISTITEM;
    item->kind = kind;
    item->name = name;
    item->detail = detail;
    m_rows.Add(item);
}

void CListPanel::ShowRegistryRoot()
{
    ShowRegistryRoots();
}

void CListPanel::ShowRegistryRoots()
{
    ShowRegistryRootList(TRUE);
}

// Lists the root keys of kRegListRoots in table order. With recordHistory FALSE the place is shown
// without a new history entry, as Back and a refresh need; the location is announced in both
// cases.
void CListPanel::ShowRegistryRootList(BOOL recordHistory)
{
    SetRedraw(FALSE);
    Reset(eListREG);
    for (const REGROOTNAME& entry : kRegListRoots) {
        auto* detail = new REGITEMINFO;
        // The row keeps its root handle, which ActivateRegItem uses to open the key.
        detail->root = entry.root;
        AddRegistryRow(eItemHKey, entry.name, detail);
    }
    SetItemCountFromRows();
    SetRedraw(TRUE);
    Invalidate();
    NAVRECORD record;
    record.kind = eItemRegRoot;
    if (recordHistory) PushHistory(record);
    NotifyLocation(record);
    if (m_pOwner) m_pOwner->UpdateNavButtons();
}

void CListPanel::ShowHKeyRoot(HKEY root)
{
    ShowRegistryKey(root, L"");
}

void CListPanel::ShowRegistryKey(HKEY root, const wchar_t* keyPath)
{
    ShowRegistryKeyAt(root, keyPath ? keyPath : L"", TRUE);
}

// All ways to a key meet here: rows, the tree, Up, history and refresh. It resets the pane, sets
// root and path, lets the enumerations add rows through EnumRegKey and EnumRegValue, sorts them
// and then announces the place. The key shown can differ from the one asked for, so later steps
// use m_strRegPath and not keyPath.
void CListPanel::ShowRegistryKeyAt(HKEY root, const wchar_t* keyPath, BOOL recordHistory)
{
    // A copy: the path may be our own string, which the reset empties. A key deleted since it was named (Back,
    // Up, a refresh, the tree) gives way to its nearest existing parent.
    const CString path = NearestExistingKey(root, keyPath);
    LogNotice(L"CListPanel::ShowRegistryKey: %s%s", GetRootKeyName(root), path.GetString());
    SetRedraw(FALSE);
    Reset(eListREG);
    PushPaneWaitCursor();
    // Set only after Reset, which clears both members; set earlier, they would be lost before the
    // enumerations use them.
    m_hRegRoot = root;
    m_strRegPath = path;
    const ProfileSettings& settings = GetProfileSettings();
    if (settings.m_bListRegShowParent) {
        auto* detail = new REGITEMINFO;
        detail->icon = settings.m_bPersonalizeFolderIcons ? eIconParent : eIconFolder;
        AddRegistryRow(eItemRegParent, L"..", detail);
    }
    // The setting hides subkeys only; values are listed either way.
    if (settings.m_bListShowKeys) EnumRegSubKeysAt(m_strRegPath, m_hRegRoot, this);
    EnumRegValuesAt(m_strRegPath, m_hRegRoot, this);
    SetItemCountFromRows();
    // A listing on another column, or on none yet, goes back to the name column. One already on
    // the name column keeps its direction.
    if (m_nSortColumn != 0) {
        m_nSortColumn = 0;
        m_bSortFlag = TRUE;
    }
    SortRegistryRows();
    PopPaneWaitCursor();
    SetRedraw(TRUE);
    Invalidate();
    UpdateWindow();
    if (settings.m_bListAutoSizeColumn) AutoSizeColumns();
    NAVRECORD record;
    // An empty path is the root key itself. The record holds the path really shown, so when a
    // deleted key gave way to its parent, the parent is what enters the history.
    record.kind = m_strRegPath.IsEmpty() ? eItemHKey : eItemRegKey;
    record.param = RootKeyToParam(m_hRegRoot);
    record.path = m_strRegPath;
    if (recordHistory) PushHistory(record);
    NotifyLocation(record);
    if (m_pOwner) m_pOwner->UpdateNavButtons();
}

// Shows a place out of the history. It passes FALSE for recordHistory, as recording it again would
// add an entry for each step through the history. Records of other kinds get FALSE and are left to
// the caller.
BOOL CListPanel::ShowRegistryEntry(const NAVRECORD& record)
{
    switch (record.kind) {
    case eItemRegRoot: ShowRegistryRootList(FALSE); return TRUE;
    case eItemHKey:
    case eItemRegKey: ShowRegistryKeyAt(RootKeyFromParam(record.param), record.path, FALSE); return TRUE;
    default: return FALSE;
    }
}

// Subkey rows carry no detail, so code that handles rows of mixed kinds must look at the kind or
// test for null before it reads one.
BOOL CListPanel::EnumRegKey(REGENUMITEM* item)
{
    AddRegistryRow(eItemRegKey, item->pszName, nullptr);
    return TRUE;
}

BOOL CListPanel::EnumRegValue(REGENUMITEM* item, DWORD /*registryType*/)
{
    auto* detail = new REGITEMINFO;
    detail->valueKind = item->bKind;
    // The value icons are laid out by kind from eIconRegValue on, so the icon list and the kind
    // codes must keep the same order.
    detail->icon = eIconRegValue + item->bKind;
    detail->unnamed = item->bUnnamed;
    detail->dataText = DataText(item->bKind, item->pData, item->dwSize, item->bUnnamed);
    AddRegistryRow(eItemRegValue, item->pszName, detail);
    return TRUE;
}

// Goes up one level: "\Software\Foo" is cut at index 9 to "\Software", that is cut at index 0 to
// the root key's empty path, and from there the list of root keys follows. In that list there is
// nothing above, so nothing happens. Each step up is recorded in the history.
void CListPanel::RegistryGoUp()
{
    if (!m_hRegRoot) return;
    if (m_strRegPath.IsEmpty() || m_strRegPath == L"\\") {
        ShowRegistryRoots();
        return;
    }
    CString parent = m_strRegPath;
    const int cut = parent.ReverseFind(L'\\');
    parent = cut > 0 ? parent.Left(cut) : CString();
    ShowRegistryKey(m_hRegRoot, parent);
}

void CListPanel::RefreshRegistry()
{
    if (!m_hRegRoot) {
        ShowRegistryRootList(FALSE);
        return;
    }
    // A refresh keeps the place: the marks (by name) and the rows in view stay.
    RelistInPlace([&] {
        // Root and path are copied because the reset inside ShowRegistryKeyAt clears the members,
        // and the comparison at the end needs the old place.
        const HKEY root = m_hRegRoot;
        const CString path = m_strRegPath;
        const BOOL notify = m_bNotify;
        // The same place is only read again, so notifications are off meanwhile. The earlier value
        // is put back instead of TRUE, in case they were off already.
        m_bNotify = FALSE;
        ShowRegistryKeyAt(root, path, FALSE);
        m_bNotify = notify;
        // FALSE when another key is shown now, as after the deletion of this one, when its parent
        // took its place. Case is ignored because registry key names do not depend on it.
        return m_eState == eListREG && m_hRegRoot == root && m_strRegPath.CompareNoCase(path) == 0;
    });
}

// A pane in another mode ignores the change; it reads the registry afresh when it next shows a
// key.
void CListPanel::RegistryChanged()
{
    if (m_eState == eListREG) RefreshRegistry();
}

// After a change this pane made: every registry list reads its key again.
void CListPanel::AnnounceRegistryChange()
{
    // Without the change list at least this pane shows the stored state again.
    if (CRegChangeList* list = GetRegChangeList()) list->NotifyAll();
    else RefreshRegistry();
}

void CListPanel::SortRegistryRows()
{
    if (m_rows.GetCount() < 2) return;
    const int column = m_nSortColumn < 0 ? 0 : m_nSortColumn;
    const BOOL ignoreCase = GetProfileSettings().m_bListIgnoreCase;
    const BOOL descending = m_bSortFlag;
    std::vector<LISTITEM*> rows(m_rows.begin(), m_rows.end());
    // Stable: the ".." and root-key rows keep their order in front, then keys, then values.
    std::stable_sort(rows.begin(), rows.end(), [&](const LISTITEM* a, const LISTITEM* b) {
        const int ga = GroupOf(a->kind), gb = GroupOf(b->kind);
        if (ga != gb) return ga < gb;
        // Reporting these rows as equal in both directions lets the stable sort keep ".." in front
        // and the root keys in table order, whatever the direction.
        if (ga == 0) return false;
        int order = 0;
        // Subkeys go by name for column 1 too, since they have no detail to read a text from.
        if (column == 0 || (column == 1 && ga == 1)) order = Compare(a->name, b->name, ignoreCase);
        else if (column == 1) order = Compare(RegDetail(a)->dataText, RegDetail(b)->dataText, ignoreCase);
        // Equal rows must give false either way. Negating the ascending result for the descending
        // order would call equal rows smaller than each other, which std::stable_sort does not
        // allow.
        return descending ? order > 0 : order < 0;
    });
    for (int i = 0; i < (int)rows.size(); ++i) m_rows[i] = rows[i];
}

// Fills in only what the mask asks for. The row number indexes m_rows, so the rows must already be
// in the order shown, which is why sorting rearranges m_rows itself.
void CListPanel::GetRegDispInfo(NMLVDISPINFOW* info)
{
    LISTITEM* item = GetListItem(info->item.iItem);
    if (!item) return;
    const REGITEMINFO* detail = RegDetail(item);
    if (info->item.mask & LVIF_TEXT) {
        CString text;
        switch (info->item.iSubItem) {
        case 0: text = item->name; break;
        case 1:
            if (item->kind == eItemRegKey || item->kind == eItemHKey) text = LoadResourceString(IDS_REG_TYPE_KEY);
            else if (item->kind == eItemRegValue) {
                // Plain and expandable strings share one type text. A kind without a case leaves
                // the cell blank.
                switch (detail->valueKind) {
                case eRegTypeDword: text = LoadResourceString(IDS_REG_TYPE_DWORD); break;
                case eRegTypeBinary: text = LoadResourceString(IDS_REG_TYPE_BINARY); break;
                case eRegTypeString:
                case eRegTypeExpandString: text = LoadResourceString(IDS_REG_TYPE_STRING); break;
                case eRegTypeMultiString: text = LoadResourceString(IDS_REG_TYPE_MULTI); break;
                default: break;
                }
            }
            break;
        case 2:
            if (item->kind == eItemRegValue) text = detail->dataText;
            break;
        default: break;
        }
        if (info->item.pszText && info->item.cchTextMax > 0) lstrcpynW(info->item.pszText, text, info->item.cchTextMax);
    }
    // Subkeys have no detail and root-key rows never set an icon in theirs, so both get the common
    // key icon; ".." and values bring their own.
    if (info->item.mask & LVIF_IMAGE) info->item.iImage = detail && item->kind != eItemHKey ? detail->icon : eIconRegKey;
}

BOOL CListPanel::ShowRegContextMenu(int /*row*/, LISTITEM* item, const POINT& screenPoint)
{
    static const UINT kNoSwitch[] = {0, 0, 0, 0};
    UINT menu = 0;
    if (!item) menu = m_hRegRoot ? IDM_REG_EMPTY : 0;
    else if (item->kind == eItemRegKey) menu = IDM_REG_KEY;
    else if (item->kind == eItemRegValue) menu = IDM_REG_VALUE;
    // Root-key and ".." rows, and empty space in the root-key list, open no menu; the hold is still taken,
    // so its end does not tap the row.
    if (!menu) {
        m_bHoldMenuShown = TRUE;
        return TRUE;
    }
    TrackMenu(menu, screenPoint, kNoSwitch);
    return TRUE;
}

// Row commands act on the held row, not on the selection, and check its kind first, since a
// command can arrive without a fitting row. They still return TRUE then, so that no other handler
// takes the command.
BOOL CListPanel::OnRegCommand(UINT id)
{
    const int held = HeldRow();
    LISTITEM* tapped = GetListItem(held);
    switch (id) {
    case ID_REG_NEW_KEY: NewRegKey(); return TRUE;
    case ID_REG_NEW_DWORD:
    case ID_REG_NEW_STRING:
    case ID_REG_NEW_MULTI: NewRegValue(id); return TRUE;
    case ID_REG_MODIFY:
        if (tapped && tapped->kind == eItemRegValue) EditValueRow(held);
        return TRUE;
    case ID_REG_DELETE_KEY:
        if (tapped && tapped->kind == eItemRegKey) DeleteRegKeyRow(held);
        return TRUE;
    case ID_REG_DELETE_VALUE:
        if (tapped && tapped->kind == eItemRegValue) DeleteRegValueRow(held);
        return TRUE;
    case ID_REG_COPY_KEY_NAME:
        if (tapped && tapped->kind == eItemRegKey) {
            CString full = GetRootKeyName(m_hRegRoot);
            // The subkey's name is appended to a copy, because m_strRegPath has to go on naming
            // the key being shown.
            CString path = m_strRegPath;
            AppendKeyComponent(path, tapped->name);
            PutTextOnClipboard(m_hWnd, full + path);
        }
        return TRUE;
    case ID_REG_REFRESH: RefreshRegistry(); return TRUE;
    default: return FALSE;
    }
}

BOOL CListPanel::ActivateRegItem(int row, LISTITEM* item)
{
    switch (item->kind) {
    case eItemRegParent: RegistryGoUp(); return TRUE;
    case eItemHKey: ShowRegistryKey(RegDetail(item)->root, L""); return TRUE;
    case eItemRegKey: {
        CString path = m_strRegPath;
        AppendKeyComponent(path, item->name);
        ShowRegistryKey(m_hRegRoot, path);
        return TRUE;
    }
    case eItemRegValue: EditValueRow(row); return TRUE;
    default: return FALSE;
    }
}

BOOL CListPanel::ShowRegTreeNode(TREEITEMDATA* node)
{
    switch (node->kind) {
    case eItemRegRoot: ShowRegistryRoots(); return TRUE;
    case eItemHKey:
    case eItemRegKey:
        // A node without key data is taken but changes nothing in the pane.
        if (auto* key = static_cast<TREEKEYINFO*>(node->data)) ShowRegistryKey(key->root, key->path);
        return TRUE;
    default: return FALSE;
    }
}

// A value that no longer reads as its row shows it (deleted, retyped or changed elsewhere): said, and re-read.
void CListPanel::ValueNotAsShown(const LISTITEM* item)
{
    ShowWarning(IDS_REG_VALUE_GONE, item->name, CString(), IDS_REG_WRITE_FAILED_TITLE, IDS_REG_WRITE_FAILED_SUB);
    RefreshRegistry();
}

// Writes a value an editor gave into the shown key, checked: a failure is reported with the registry's reason,
// a key that went while the editor was open (renamed or deleted by another program) is said to be gone and is
// never made again; then every list re-reads, so each shows what is stored.
void CListPanel::WriteEditedValue(const CString& name, const wchar_t* valueName, DWORD type, const void* data,
                                  DWORD size)
{
    if (!WriteRegValueInKey(m_strRegPath, valueName, m_hRegRoot, type, data, size)) {
        // Read at once, because loading texts or opening the message box could overwrite the
        // thread's last error.
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_KEY_DELETED)
            ShowWarning(IDS_REG_KEY_GONE, name, m_strRegPath, IDS_REG_WRITE_FAILED_TITLE, IDS_REG_WRITE_FAILED_SUB);
        else
            ShowWarning(IDS_REG_WRITE_FAILED, name, FormatErrorText(error), IDS_REG_WRITE_FAILED_TITLE,
                        IDS_REG_WRITE_FAILED_SUB);
    }
    // Runs after a failure too, so that a list still showing a vanished key or value is corrected.
    AnnounceRegistryChange();
}

// Reads the value again, lets the user edit it and writes it only if it changed. The row's text is
// not used as the source, since it may be out of date or shortened for display. Kinds without an
// editor, such as binary, return without a message.
void CListPanel::EditValueRow(int row)
{
    LISTITEM* item = GetListItem(row);
    CRegistryEditors* editors = GetRegistryEditors();
    if (!item || item->kind != eItemRegValue || !editors) return;
    const REGITEMINFO* detail = RegDetail(item);
    const int kind = detail->valueKind;
    if (kind != eRegTypeDword && kind != eRegTypeString && kind != eRegTypeExpandString &&
        kind != eRegTypeMultiString)
        return;
    const wchar_t* valueName = ValueNameOf(item);
    DWORD type = 0;
    std::vector<BYTE> data;
    // The type is compared as well as the read: a value turned from a number into a string since
    // the listing would otherwise open in the wrong editor.
    if (!ReadRegValue(m_strRegPath, valueName, m_hRegRoot, type, data) || RegTypeToCode(type) != kind) {
        ValueNotAsShown(item);
        return;
    }
    // The number editor works on exactly four bytes, and the copy into value further down relies
    // on this check.
    if (kind == eRegTypeDword && data.size() != sizeof(DWORD)) {
        CString bytes;
        bytes.Format(L"%u", (unsigned)data.size());
        ShowWarning(IDS_REG_DWORD_SIZE, item->name, bytes, IDS_REG_WRITE_FAILED_TITLE, IDS_REG_WRITE_FAILED_SUB);
        RefreshRegistry();
        return;
    }
    const CString rowName = item->name;
    // The editor shows "(Default)" for the unnamed value. This is only a label: the write uses
    // valueName, which is null in that case.
    CString name = detail->unnamed ? CString(L"(Default)") : rowName;
    const BYTE* bytes = data.empty() ? nullptr : data.data();
    const DWORD size = (DWORD)data.size();
    // OK with nothing changed writes nothing, so data the editor does not show stays as it is.
    if (kind == eRegTypeDword) {
        DWORD value = 0;
        memcpy(&value, bytes, sizeof value);
        const DWORD stored = value;
        if (!editors->EditDword(name, value, FALSE) || value == stored) return;
        WriteEditedValue(rowName, valueName, REG_DWORD, &value, sizeof value);
    } else if (kind == eRegTypeMultiString) {
        CStringArray stored;
        StringsFromData(bytes, size, stored);
        // Data that the lines do not account for would be lost on writing, so the user is asked
        // before the editor opens.
        if (!LinesShowWhole(stored, size) && !AgreeToPartialEdit(rowName)) return;
        CStringArray lines = stored;
        if (!editors->EditMultiString(name, lines, FALSE) || SameStrings(lines, stored)) return;
        const std::vector<wchar_t> block = RegMultiStringData(lines);
        WriteEditedValue(rowName, valueName, REG_MULTI_SZ, block.data(), (DWORD)(block.size() * sizeof(wchar_t)));
    } else {
        BOOL whole = TRUE;
        const CString stored = StringFromData(bytes, size, &whole);
        if (!whole && !AgreeToPartialEdit(rowName)) return;
        CString text = stored;
        if (!editors->EditString(name, text, FALSE) || text == stored) return;
        // The value keeps its type: REG_EXPAND_SZ stays REG_EXPAND_SZ.
        const DWORD bytes = (DWORD)((text.GetLength() + 1) * sizeof(wchar_t));
        WriteEditedValue(rowName, valueName, type, text.GetString(), bytes);
    }
}

// TRUE when the name may be used for a new value: not empty, and not taken unless the user replaces it.
BOOL CListPanel::AcceptNewValueName(const CString& name)
{
    if (name.IsEmpty()) {
        MsgBoxWarning(LoadResourceString(IDS_REG_VALUE_NO_NAME), LoadResourceString(IDS_REG_WRITE_FAILED_TITLE),
                      LoadResourceString(IDS_REG_VALUE_NO_NAME_SUB), 0);
        return FALSE;
    }
    // A free name is accepted without a question. For a taken one, Yes lets the later write
    // replace the stored value, even one of another type.
    if (!RegValueExists(m_strRegPath, name, m_hRegRoot)) return TRUE;
    CString text;
    FormatResourceString(text, IDS_REG_VALUE_EXISTS, name.GetString());
    return MsgBoxWarningYesNo(text, LoadResourceString(IDS_REG_DELETE_VALUE_TITLE),
                              LoadResourceString(IDS_REG_VALUE_EXISTS_SUB), 0) == IDYES;
}

// Serves the three New commands; an ID other than the number and string ones is handled as
// multi-string. The list of root keys has no key to write into, so nothing opens there.
void CListPanel::NewRegValue(UINT command)
{
    CRegistryEditors* editors = GetRegistryEditors();
    if (!editors || !m_hRegRoot) return;
    CString name;
    DWORD value = 0;
    CString text;
    CStringArray lines;
    // The editor opens again, with what was entered, until the name is accepted or the user cancels.
    for (;;) {
        BOOL confirmed = FALSE;
        switch (command) {
        case ID_REG_NEW_DWORD: confirmed = editors->EditDword(name, value, TRUE); break;
        case ID_REG_NEW_STRING: confirmed = editors->EditString(name, text, TRUE); break;
        default: confirmed = editors->EditMultiString(name, lines, TRUE); break;
        }
        if (!confirmed) return;
        // Trimmed before the check, so a name of blanks counts as empty and is refused, and " a "
        // is stored as "a".
        name.Trim();
        if (AcceptNewValueName(name)) break;
    }
    const std::vector<wchar_t> block = RegMultiStringData(lines);
    switch (command) {
    // The name serves as both label and value name. It cannot be empty at this point, so this path
    // never writes the key's unnamed value.
    case ID_REG_NEW_DWORD: WriteEditedValue(name, name, REG_DWORD, &value, sizeof value); break;
    case ID_REG_NEW_STRING:
        WriteEditedValue(name, name, REG_SZ, text.GetString(), (DWORD)((text.GetLength() + 1) * sizeof(wchar_t)));
        break;
    default: WriteEditedValue(name, name, REG_MULTI_SZ, block.data(), (DWORD)(block.size() * sizeof(wchar_t))); break;
    }
}

void CListPanel::NewRegKey()
{
    CRegistryEditors* editors = GetRegistryEditors();
    if (!editors || !m_hRegRoot) return;
    // Lists are read again only when the editor reports a new key; after a cancel they stay as
    // they are.
    if (editors->NewKey(m_hRegRoot, m_strRegPath)) AnnounceRegistryChange();
}

void CListPanel::DeleteRegKeyRow(int row)
{
    LISTITEM* item = GetListItem(row);
    if (!item) return;
    // Copied before the question: the message box lets other messages run, and a new listing in
    // that time would free the row.
    const CString name = item->name;
    CString question;
    FormatResourceString(question, IDS_REG_DELETE_KEY_Q, name.GetString());
    if (MsgBoxWarningYesNo(question, LoadResourceString(IDS_REG_DELETE_KEY_TITLE),
                           LoadResourceString(IDS_REG_DELETE_KEY_SUB), 0) != IDYES)
        return;
    // A failed delete leaves the lists alone, since their rows still match what is stored.
    if (!DeleteRegKey(m_strRegPath, name, m_hRegRoot)) {
        ShowWarning(IDS_REG_DELETE_KEY_ERR, name, FormatErrorText(::GetLastError()), IDS_REG_DELETE_KEY_ERR_TITLE,
                    IDS_REG_DELETE_KEY_ERR_SUB);
        return;
    }
    AnnounceRegistryChange();
}

void CListPanel::DeleteRegValueRow(int row)
{
    LISTITEM* item = GetListItem(row);
    if (!item) return;
    const CString name = item->name;
    // Taken along with the name before the question, because the row may be gone afterwards. It
    // decides which delete call is used: the unnamed value has no name to pass to DeleteRegValue.
    const BOOL unnamed = RegDetail(item)->unnamed;
    CString question;
    FormatResourceString(question, IDS_REG_DELETE_VALUE_Q, name.GetString());
    if (MsgBoxWarningYesNo(question, LoadResourceString(IDS_REG_DELETE_VALUE_TITLE),
                           LoadResourceString(IDS_REG_DELETE_VALUE_SUB), 0) != IDYES)
        return;
    const BOOL deleted =
        unnamed ? DeleteRegDefaultValue(m_strRegPath, m_hRegRoot) : DeleteRegValue(m_strRegPath, name, m_hRegRoot);
    if (!deleted) {
        ShowWarning(IDS_REG_DELETE_VALUE_ERR, name, FormatErrorText(::GetLastError()), IDS_REG_DELETE_VALUE_ERR_TITLE,
                    IDS_REG_DELETE_VALUE_ERR_SUB);
        return;
    }
    AnnounceRegistryChange();
}
