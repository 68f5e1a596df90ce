// Where the list pane's rows change, for every mode: rows replaced, one row removed, rows sorted, the shown
// place read again. The control marks rows by number (the selection, the focus, the open label edit); the
// pane marks the held row of a hold menu. Each mark is carried here to the row that holds its item after the
// change, or dropped with its item, so a later command never acts on the item that took another's row.
#include "explorer/panels/ListPanel.h"
#include "explorer/core/AppLog.h"

#include "explorer/core/Settings.h"
#include "platform/wince/DevicePaths.h"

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
    GiveUpLabelEdit();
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
    // place). The control's own deletion would carry them too, but at a cost that grows with the rows: tens
    // of milliseconds a row at ten thousand, which a run of removals by another program would add up.
    RowMarks marks = TakeRowMarks();
    marks.edit.clear();
    FreeRowDetail(item);
    delete item;
    m_rows.RemoveAt(row);
    SetItemCountFromRows();
    PutRowMarks(marks, FALSE);
    // An edit below stays with its item, which moved up a row.
    if (m_pEditItem && m_nEditRow > row) MoveLabelEdit(m_nEditRow - 1);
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
    // Another place's items of the same names are other items.
    if (!fill()) return;
    PutRowMarks(marks, TRUE);
    // The rows that were in view stay in view.
    for (int row = 0; !topName.IsEmpty() && row < m_rows.GetCount(); ++row) {
        if (CeSameDevicePath(m_rows[row]->name, topName)) {
            EnsureVisible(std::min(row + GetCountPerPage() - 1, m_rows.GetCount() - 1), FALSE);
            break;
        }
    }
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
        wchar_t text[MAX_PATH] = {};
        ::GetWindowTextW(edit, text, MAX_PATH);
        marks.edit.push_back({key(m_pEditItem), text, (DWORD)::SendMessageW(edit, EM_GETSEL, 0, 0)});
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
        // The edit goes on at its item's row with what was typed; with the item gone it was given up.
        const LabelEdit& typed = marks.edit.front();
        const int row = rowOf(typed.key);
        if (row >= 0) ReopenLabelEdit(row, typed.text, typed.selection);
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

void CListPanel::MoveLabelEdit(int row)
{
    HWND edit = LabelEditControl();
    if (!edit) return;
    wchar_t text[MAX_PATH] = {};
    ::GetWindowTextW(edit, text, MAX_PATH);
    ReopenLabelEdit(row, text, (DWORD)::SendMessageW(edit, EM_GETSEL, 0, 0));
}

void CListPanel::ReopenLabelEdit(int row, const CString& text, DWORD selection)
{
    // The control keeps its edit on a row number: it is opened again on the item's row, holding what was typed.
    if (m_pEditItem == GetListItem(row) && m_nEditRow == row && LabelEditControl()) return;
    GiveUpLabelEdit();
    EnsureVisible(row, FALSE);
    EditLabel(row);
    HWND edit = LabelEditControl();
    if (!edit || m_nEditRow != row) return;
    ::SetWindowTextW(edit, text);
    ::SendMessageW(edit, EM_SETSEL, LOWORD(selection), HIWORD(selection));
}
