// The Edit MultiString dialog.
#include "explorer/dialogs/RegEditMultiStringDialog.h"

#include "explorer/dialogs/RegDialogLayout.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/RegistryIds.h"

namespace {

// Calls each(part) for every part between "\r\n" breaks, with line breaks at both ends removed.
template <typename Each>
void ForEachLine(const CString& text, Each each)
{
    int start = 0;
    for (;;) {
        const int at = text.Find(L"\r\n", start);
        // The text "a\r\n\r\nb" yields "a", "" and "b". Text without a break yields one part, even
        // when it is empty.
        int first = start, last = at < 0 ? text.GetLength() : at;
        while (first < last && (text[first] == L'\r' || text[first] == L'\n')) ++first;
        while (last > first && (text[last - 1] == L'\r' || text[last - 1] == L'\n')) --last;
        each(text.Mid(first, last - first));
        if (at < 0) return;
        start = at + 2;
    }
}

} // namespace

int CountEmptyLines(const CString& text)
{
    int empty = 0;
    ForEachLine(text, [&](const CString& part) { empty += part.IsEmpty() ? 1 : 0; });
    return empty;
}

CDlg_Reg_EditMultiString::CDlg_Reg_EditMultiString(CWnd* parent)
    : CDlg_RegEditorBase(IDD_REG_EDIT_MULTI, parent, IDC_REG_MULTI_NAME, IDC_REG_MULTI_VALUE, IDS_REG_EDITOR_MULTI)
{
}

void CDlg_Reg_EditMultiString::SetLines(const CStringArray& lines)
{
    m_strValue.Empty();
    for (int i = 0; i < lines.GetCount(); ++i) {
        if (i > 0) m_strValue += L"\r\n";
        m_strValue += lines[i];
    }
    // The strings are kept because the joined text cannot always be split back into them: an empty
    // string becomes an empty line, which GetLines leaves out.
    m_given = lines;
    m_strGivenText = m_strValue;
    m_bLinesGiven = TRUE;
}

// Compares m_strValue and not the field on screen, so OnOK has to read the field before asking. A
// new value never counts as unchanged.
BOOL CDlg_Reg_EditMultiString::Unchanged() const
{
    return m_bLinesGiven && !m_bNewValue && m_strValue == m_strGivenText;
}

void CDlg_Reg_EditMultiString::GetLines(CStringArray& lines) const
{
    if (Unchanged()) {
        lines = m_given;
        return;
    }
    lines.RemoveAll();
    ForEachLine(m_strValue, [&](const CString& part) {
        if (!part.IsEmpty()) lines.Add(part);
    });
}

CDlg_LayoutDialog::Layout CDlg_Reg_EditMultiString::GetLayout() const
{
    // Seven rows are just what FillRegDialogTable writes with a value field and no extra rows.
    static DlgLayoutEntry tables[3][7];
    // The heights keep the field above the buttons: in portrait it ends at 44 + 90 = 134 with the
    // buttons at 139, in landscape at 84 with them at 93.
    const RegDialogFields fields = {IDC_REG_NAME_LABEL, IDC_REG_MULTI_NAME, IDC_REG_MULTI_VALUE, {0, 0, 0},
                                    {90, 40, 40}, ButtonOf(IDC_REG_OK), ButtonOf(IDC_REG_CANCEL)};
    for (int shape = 0; shape < 3; ++shape) FillRegDialogTable(tables[shape], shape, fields, nullptr, 0);
    return {tables[eRegShapePortrait], tables[eRegShapeLandscape], tables[eRegShapeSquare]};
}

BOOL CDlg_Reg_EditMultiString::OnInitDialog()
{
    CDlg_RegEditorBase::OnInitDialog();
    ::SetDlgItemTextW(m_hWnd, IDC_REG_MULTI_VALUE, m_strValue);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_REG_CANCEL));
    return FALSE;
}

void CDlg_Reg_EditMultiString::OnOK()
{
    ReadName();
    m_strValue = GetFieldText(IDC_REG_MULTI_VALUE);
    // Unchanged text skips the count, since GetLines will then return the original strings and
    // drop nothing.
    const int empty = Unchanged() ? 0 : CountEmptyLines(m_strValue);
    // The warning does not hold the dialog open. m_strValue keeps its empty lines, and they go
    // only when GetLines splits the text.
    if (empty > 0)
        MsgBoxWarning(LoadResourceString(empty > 1 ? IDS_REG_MULTI_EMPTY_MANY : IDS_REG_MULTI_EMPTY_ONE),
                      LoadResourceString(IDS_REG_MULTI_TITLE), CString(), 0);
    EndDialog(IDOK);
}
