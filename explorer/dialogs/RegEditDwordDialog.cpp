// The Edit DWORD dialog.
#include "explorer/dialogs/RegEditDwordDialog.h"

#include "explorer/dialogs/RegDialogLayout.h"
#include "explorer/dialogs/RegDwordText.h"
#include "explorer/resources/RegistryIds.h"

#include <commctrl.h>

namespace {

// Edits one DWORD, with m_dwValue as the number and the field as its text in base m_nBase. Typing
// runs from OnCmdMsg through ValueEdited into m_dwValue; the radio buttons and the up-down work
// the other way, through ShowValue, which rewrites the field. m_bWriting marks the dialog's own
// rewrites, so that the change message they cause is not taken for typing. m_dwValue follows each
// accepted edit at once and Cancel does not restore it, so a caller should use it only after IDOK.
constexpr UINT kBaseRadios[] = {IDC_REG_BASE_BINARY, IDC_REG_BASE_OCTAL, IDC_REG_BASE_DECIMAL, IDC_REG_BASE_HEX};

} // namespace

CDlg_Reg_EditDword::CDlg_Reg_EditDword(CWnd* parent)
    : CDlg_RegEditorBase(IDD_REG_EDIT_DWORD, parent, IDC_REG_DWORD_NAME, IDC_REG_DWORD_VALUE, IDS_REG_EDITOR_DWORD)
{
}

CDlg_LayoutDialog::Layout CDlg_Reg_EditDword::GetLayout() const
{
    // The up-down beside the value, then the base group: one column of radio buttons in portrait, two columns
    // in landscape and square.
    static const DlgLayoutEntry kBaseRows[3][6] = {
        {{IDC_REG_DWORD_SPIN, 121, 44, 12, 12, 0, 0, 0}, {IDC_REG_BASE_GROUP, 4, 60, 130, 60, 0, 0, 0},
         {IDC_REG_BASE_BINARY, 10, 71, 110, 10, 0, 0, 0}, {IDC_REG_BASE_OCTAL, 10, 83, 110, 10, 0, 0, 0},
         {IDC_REG_BASE_DECIMAL, 10, 95, 110, 10, 0, 0, 0}, {IDC_REG_BASE_HEX, 10, 107, 110, 10, 0, 0, 0}},
        {{IDC_REG_DWORD_SPIN, 168, 44, 12, 12, 0, 0, 0}, {IDC_REG_BASE_GROUP, 4, 58, 177, 32, 0, 0, 0},
         {IDC_REG_BASE_BINARY, 10, 66, 80, 10, 0, 0, 0}, {IDC_REG_BASE_OCTAL, 10, 77, 80, 10, 0, 0, 0},
         {IDC_REG_BASE_DECIMAL, 95, 66, 80, 10, 0, 0, 0}, {IDC_REG_BASE_HEX, 95, 77, 80, 10, 0, 0, 0}},
        {{IDC_REG_DWORD_SPIN, 50, 44, 12, 12, 0, 0, 0}, {IDC_REG_BASE_GROUP, 4, 58, 130, 30, 0, 0, 0},
         {IDC_REG_BASE_BINARY, 10, 65, 38, 10, 0, 0, 0}, {IDC_REG_BASE_OCTAL, 10, 76, 38, 10, 0, 0, 0},
         {IDC_REG_BASE_DECIMAL, 50, 65, 60, 10, 0, 0, 0}, {IDC_REG_BASE_HEX, 50, 76, 80, 10, 0, 0, 0}}};
    // Thirteen rows are the six of kBaseRows plus the seven FillRegDialogTable may add. The arrays
    // are static because the returned Layout refers to them after this call ends.
    static DlgLayoutEntry tables[3][13];
    // Widths of 116 and 163 end the field at 121 and 168, where the portrait and landscape
    // up-downs begin.
    const RegDialogFields fields = {IDC_REG_NAME_LABEL, IDC_REG_DWORD_NAME, IDC_REG_DWORD_VALUE, {116, 163, 46},
                                    {12, 12, 12}, ButtonOf(IDC_REG_OK), ButtonOf(IDC_REG_CANCEL)};
    for (int shape = 0; shape < 3; ++shape) FillRegDialogTable(tables[shape], shape, fields, kBaseRows[shape], 6);
    return {tables[eRegShapePortrait], tables[eRegShapeLandscape], tables[eRegShapeSquare]};
}

BOOL CDlg_Reg_EditDword::OnInitDialog()
{
    CDlg_RegEditorBase::OnInitDialog();
    // The position rests at 0 with room on both sides, so either arrow can report a step; the
    // control never holds the number itself.
    HWND spin = ::GetDlgItem(m_hWnd, IDC_REG_DWORD_SPIN);
    ::SendMessageW(spin, UDM_SETRANGE32, (WPARAM)-10, 10);
    ::SendMessageW(spin, UDM_SETPOS32, 0, 0);
    // A base outside 0 to 3 would leave all four radio buttons unchecked.
    if (m_nBase < eRegBaseBinary || m_nBase > eRegBaseHex) m_nBase = eRegBaseDecimal;
    SetBase(m_nBase);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_REG_CANCEL));
    // FALSE tells the dialog manager that the focus has already been set.
    return FALSE;
}

void CDlg_Reg_EditDword::SetBase(int base)
{
    m_nBase = base;
    for (int i = 0; i < 4; ++i) ::CheckDlgButton(m_hWnd, kBaseRadios[i], i == base ? BST_CHECKED : BST_UNCHECKED);
    // The old digits would be misread in the new base: a decimal 10 has to become A in
    // hexadecimal.
    ShowValue();
}

void CDlg_Reg_EditDword::ShowValue()
{
    m_strShown = FormatDwordInBase(m_dwValue, m_nBase);
    m_bWriting = TRUE;
    ::SetDlgItemTextW(m_hWnd, IDC_REG_DWORD_VALUE, m_strShown);
    m_bWriting = FALSE;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_REG_OK), TRUE);
}

// Keeps the digits of the base; a number that no longer fits in 32 bits brings the last accepted text back.
void CDlg_Reg_EditDword::ValueEdited()
{
    HWND field = ::GetDlgItem(m_hWnd, IDC_REG_DWORD_VALUE);
    // The selection is read first because replacing the text below resets it.
    DWORD start = 0, end = 0;
    ::SendMessageW(field, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    const CString typed = GetFieldText(IDC_REG_DWORD_VALUE);
    CString kept = KeepDigitsOfBase(typed, m_nBase);
    DWORD value = 0;
    // Only a number that is too large fails here, since foreign characters are already gone: a
    // decimal 4294967296 is refused.
    if (!ParseDwordInBase(kept, m_nBase, value)) {
        ::MessageBeep(MB_ICONWARNING);
        kept = m_strShown;
        // The failed parse left value at 0, so it is read again from the restored text.
        ParseDwordInBase(kept, m_nBase, value);
    }
    const int removed = typed.GetLength() - kept.GetLength();
    if (kept != typed) {
        m_bWriting = TRUE;
        ::SetWindowTextW(field, kept);
        m_bWriting = FALSE;
        // The caret moves left by the number of characters dropped: an x typed into 123 to give
        // 12x3 leaves it at 3, and it goes back to 2.
        start = (int)start > removed ? start - removed : 0;
        end = (int)end > removed ? end - removed : 0;
    }
    ::SendMessageW(field, EM_SETSEL, start, end);
    ::SendMessageW(field, EM_SCROLLCARET, 0, 0);
    m_strShown = kept;
    m_dwValue = value;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_REG_OK), !kept.IsEmpty());
}

void CDlg_Reg_EditDword::OnOK()
{
    // An empty value text cannot be confirmed (Enter reaches here even with OK greyed).
    if (GetFieldText(IDC_REG_DWORD_VALUE).IsEmpty()) return;
    // The number is already in m_dwValue, so only the name is still to be read.
    ReadName();
    EndDialog(IDOK);
}

BOOL CDlg_Reg_EditDword::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (id == IDC_REG_DWORD_VALUE && code == EN_CHANGE) {
        if (!m_bWriting) ValueEdited();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        for (int i = 0; i < 4; ++i) {
            // The position in kBaseRadios is passed on as the base, so that array must keep the
            // order of RegEditBase.
            if (id == kBaseRadios[i]) {
                SetBase(i);
                return TRUE;
            }
        }
    }
    return CDlg_RegEditorBase::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CDlg_Reg_EditDword::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == IDC_REG_DWORD_SPIN && header->code == UDN_DELTAPOS) {
        auto* delta = reinterpret_cast<NMUPDOWN*>(lParam);
        // Up adds one, down takes one away, wrapping at 32 bits; the control itself stays at 0.
        m_dwValue += delta->iDelta > 0 ? 1u : (delta->iDelta < 0 ? 0xFFFFFFFFu : 0u);
        ::SendMessageW(header->hwndFrom, UDM_SETPOS32, 0, 0);
        // Besides writing the number in the current base, this enables OK again if the field had
        // been emptied: empty text counts as 0, so a step up shows 1. The nonzero result then
        // stops the control from moving its own position.
        ShowValue();
        *result = 1;
        return TRUE;
    }
    return CDlg_RegEditorBase::OnNotify(wParam, lParam, result);
}
