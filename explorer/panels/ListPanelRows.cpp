// Where the list pane's rows change, for every mode: rows replaced, one row removed, rows sorted, the shown
// place read again. The control marks rows by number (the selection, the focus, the open label edit); the
// pane marks the held row of a hold menu. Each mark is carried here to the row that holds its item after the
// change, or dropped with its item, so a later command never acts on the item that took another's row.
#include "explorer/panels/ListPanel.h"
#include "explorer/core/AppLog.h"

#include "explorer/core/Settings.h"
#include "platform/device/DevicePaths.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

// A row's kind and name as a new reading finds it again. Names are compared without case, as the device's
// file system compares them; a file is the same file whether or not its name makes it an archive row.
std::wstring NameKey(int kind, const CString& name)
{
    CString upper = name;
    upper.MakeUpper();
    return std::to_wstring(kind == eItemZip ? eItemFile : kind) + L"|" + (const wchar_t*)upper;
}

} // namespace

void CListPanel::ReplaceRows(CArray<LISTITEM*>& rows)
{
    // The marks of the rows freed here go with them; a new reading of the same place puts them back by name.
    m_pHeldItem = nullptr;
    // An edit let go of by a new reading of the place stays open for it (RelistInPlace).
    if (m_pEditItem) GiveUpLabelEdit();
    for (LISTITEM* item : m_rows) {
        FreeRowDetail(item);
        delete item;
    }
    m_rows.RemoveAll();
    for (LISTITEM* item : rows) m_rows.Add(item);
}

void CListPanel::RemoveRow(int row)
{
    LISTITEM* item = GetListItem(row);
    if (!item) return;
    BeginNewListing();
    if (m_pEditItem == item) GiveUpLabelEdit();
    // The marks go with their items (the focus of the removed row with it, not to the row that takes its
    // place; an edit below, with what was typed and the keys waiting for it, to its item's row a row up). The
    // control's own deletion would carry them too, but at a cost that grows with the rows: tens of
    // milliseconds a row at ten thousand, which a run of removals by another program would add up.
    const RowMarks marks = TakeRowMarks();
    FreeRowDetail(item);
    delete item;
    m_rows.RemoveAt(row);
    SetItemCountFromRows();
    PutRowMarks(marks, FALSE);
    Invalidate();
    QueueVisibleIcons(GetProfileSettings().m_bShowFolderTotalSizes);
}

void CListPanel::SortByColumn(int column, BOOL toggle)
{
    if (column == -1) return;
    if (column != m_nSortColumn) {
        m_nSortColumn = column;
        m_bSortFlag = TRUE;
    } else if (toggle) {
        m_bSortFlag = !m_bSortFlag;
    }
    const RowMarks marks = TakeRowMarks();
    SortModeRows();
    PutRowMarks(marks, FALSE);
    Invalidate();
    UpdateWindow();
}

void CListPanel::RelistInPlace(const FileRenames& renamed, const std::function<BOOL()>& fill)
{
    RowMarks marks = TakeRowMarks();
    FollowRenames(marks, renamed);
    const int top = GetTopIndex();
    const CString topName = top > 0 && top < m_rows.GetCount() ? m_rows[top]->name : CString();
    // The open edit stays open while the place is read, so the keys typed meanwhile go to it and not to the
    // list; its item is let go of with the rows.
    m_pEditItem = nullptr;
    m_bRelisting = TRUE;
    const BOOL same = fill();
    m_bRelisting = FALSE;
    SetItemCountFromRows();
    // Another place's items of the same names are other items.
    if (!same) {
        GiveUpLabelEdit();
        return;
    }
    HWND edit = LabelEditControl();
    if (edit && !marks.edit.empty()) TakeLabelEditState(edit, marks.edit.front());
    // The rows that were in view stay in view. Scrolled before the marks are put back: a scroll ends the
    // control's label edit, which is opened again with them.
    for (int row = 0; !topName.IsEmpty() && row < m_rows.GetCount(); ++row) {
        if (CeSameDevicePath(m_rows[row]->name, topName)) {
            // From above or below the view, the row ends at its top.
            EnsureVisible(row, FALSE);
            EnsureVisible(std::min(row + GetCountPerPage() - 1, m_rows.GetCount() - 1), FALSE);
            break;
        }
    }
    PutRowMarks(marks, TRUE);
}

CListPanel::RowMarks CListPanel::TakeRowMarks() const
{
    RowMarks marks;
    auto key = [](const LISTITEM* item) { return RowKey{item, item->kind, item->name}; };
    const int count = m_rows.GetCount();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0 && row < count; row = GetNextItem(row, LVNI_SELECTED))
        marks.selected.push_back(key(m_rows[row]));
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0 && focused < count) marks.focused.push_back(key(m_rows[focused]));
    if (m_pHeldItem) marks.held.push_back(key(m_pHeldItem));
    HWND edit = LabelEditControl();
    if (edit && m_pEditItem) {
        marks.edit.push_back({key(m_pEditItem), CString(), 0, {}});
        TakeLabelEditState(edit, marks.edit.back());
    }
    return marks;
}

void CListPanel::FollowRenames(RowMarks& marks, const FileRenames& renamed)
{
    if (renamed.empty()) return;
    // The file marks by name; each rename moves the marks of its old name to its new one, so a file renamed
    // twice, or two files that swapped names, end where the last rename put them.
    std::unordered_map<std::wstring, std::vector<RowKey*>> byName;
    auto add = [&](RowKey& key) {
        if (key.kind == eItemFile || key.kind == eItemZip) byName[NameKey(eItemFile, key.name)].push_back(&key);
    };
    for (std::vector<RowKey>* keys : {&marks.selected, &marks.focused, &marks.held})
        for (RowKey& key : *keys) add(key);
    for (LabelEdit& edit : marks.edit) add(edit.key);
    for (const auto& rename : renamed) {
        auto from = byName.find(NameKey(eItemFile, rename.first));
        if (from == byName.end()) continue;
        std::vector<RowKey*> moved = std::move(from->second);
        byName.erase(from);
        std::vector<RowKey*>& to = byName[NameKey(eItemFile, rename.second)];
        for (RowKey* replaced : to) replaced->name.Empty();
        to = moved;
        for (RowKey* key : to) key->name = rename.second;
    }
}

void CListPanel::PutRowMarks(const RowMarks& marks, BOOL byName)
{
    std::unordered_map<const LISTITEM*, int> itemRows;
    std::unordered_map<std::wstring, int> nameRows;
    for (int row = m_rows.GetCount() - 1; row >= 0; --row) {
        if (byName) nameRows[NameKey(m_rows[row]->kind, m_rows[row]->name)] = row;
        else itemRows[m_rows[row]] = row;
    }
    auto rowOf = [&](const RowKey& key) {
        if (byName) {
            auto found = nameRows.find(NameKey(key.kind, key.name));
            return found == nameRows.end() ? -1 : found->second;
        }
        auto found = itemRows.find(key.item);
        return found == itemRows.end() ? -1 : found->second;
    };
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (const RowKey& key : marks.selected) {
        const int row = rowOf(key);
        if (row >= 0) SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    if (!marks.focused.empty()) {
        const int row = rowOf(marks.focused.front());
        if (row >= 0) {
            SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
            ::SendMessageW(m_hWnd, LVM_SETSELECTIONMARK, 0, row);
        }
    }
    // A held row that is gone leaves its menu's commands nothing to act on.
    if (!marks.held.empty()) HoldRow(rowOf(marks.held.front()));
    if (!marks.edit.empty()) {
        // The edit goes on at its item's row with what was typed; with the item gone it is given up.
        const LabelEdit& typed = marks.edit.front();
        const int row = rowOf(typed.key);
        if (row >= 0) ReopenLabelEdit(row, typed);
        else GiveUpLabelEdit();
    }
}

void CListPanel::HoldRow(int row)
{
    m_pHeldItem = GetListItem(row);
}

int CListPanel::HeldRow() const
{
    if (!m_pHeldItem) return -1;
    for (int row = 0; row < m_rows.GetCount(); ++row)
        if (m_rows[row] == m_pHeldItem) return row;
    return -1;
}

HWND CListPanel::LabelEditControl() const
{
    return m_hWnd ? (HWND)::SendMessageW(m_hWnd, LVM_GETEDITCONTROL, 0, 0) : nullptr;
}

void CListPanel::BeginLabelEdit(int row)
{
    m_pEditItem = GetListItem(row);
    m_nEditRow = m_pEditItem ? row : -1;
}

const LISTITEM* CListPanel::TakeLabelEditItem()
{
    const LISTITEM* item = m_pEditItem;
    m_pEditItem = nullptr;
    m_nEditRow = -1;
    return item;
}

void CListPanel::GiveUpLabelEdit()
{
    // Forgotten first: the control's end notice of a cancelled edit then renames nothing.
    TakeLabelEditItem();
    if (LabelEditControl()) ::SendMessageW(m_hWnd, LVM_CANCELEDITLABEL, 0, 0);
}

void CListPanel::TakeLabelEditState(HWND edit, LabelEdit& typed)
{
    // Keys typed while rows changed wait in the queue for this box, which would lose them when closed. Those
    // that only edit go into it now, each letter before the next key; the key that ends the edit, and what
    // follows it, go to the box opened again.
    MSG key;
    while (::PeekMessageW(&key, edit, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        const bool ends = key.message == WM_KEYDOWN && (key.wParam == VK_RETURN || key.wParam == VK_ESCAPE);
        if (ends || !typed.keys.empty()) {
            typed.keys.push_back(key);
            continue;
        }
        ::TranslateMessage(&key);
        ::DispatchMessageW(&key);
    }
    wchar_t text[MAX_PATH] = {};
    ::GetWindowTextW(edit, text, MAX_PATH);
    typed.text = text;
    typed.selection = (DWORD)::SendMessageW(edit, EM_GETSEL, 0, 0);
}

void CListPanel::ReopenLabelEdit(int row, const LabelEdit& typed)
{
    // The control keeps its edit on a row number: the box open on the item's row stays; elsewhere it is opened
    // again on that row, holding what was typed.
    if (m_nEditRow == row && LabelEditControl()) {
        m_pEditItem = GetListItem(row);
    } else {
        GiveUpLabelEdit();
        EnsureVisible(row, FALSE);
        m_bReopeningEdit = TRUE;
        EditLabel(row);
        m_bReopeningEdit = FALSE;
        HWND edit = LabelEditControl();
        if (!edit || m_nEditRow != row) return;
        ::SetWindowTextW(edit, typed.text);
        ::SendMessageW(edit, EM_SETSEL, LOWORD(typed.selection), HIWORD(typed.selection));
    }
    // The key that ended the edit ends it now, in the box that is open; what was typed after it goes to the list,
    // which has the focus then.
    for (const MSG& key : typed.keys) {
        HWND edit = LabelEditControl();
        if (edit) ::SendMessageW(edit, key.message, key.wParam, key.lParam);
        else ::PostMessageW(m_hWnd, key.message, key.wParam, key.lParam);
    }
}
