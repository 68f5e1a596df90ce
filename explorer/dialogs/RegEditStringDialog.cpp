// The Edit String dialog.
#include "explorer/dialogs/RegEditStringDialog.h"

#include "explorer/dialogs/RegDialogLayout.h"
#include "explorer/resources/RegistryIds.h"

// Edits a text value through the member m_strValue. The caller fills m_strValue before the dialog
// opens, OnInitDialog copies it into the field, and OnOK copies the field back, so Cancel leaves
// it as it was. Name handling comes from the base class, whose OnInitDialog runs first.
CDlg_Reg_EditString::CDlg_Reg_EditString(CWnd* parent)
    : CDlg_RegEditorBase(IDD_REG_EDIT_STRING, parent, IDC_REG_STRING_NAME, IDC_REG_STRING_VALUE,
                         IDS_REG_EDITOR_STRING)
{
}

CDlg_LayoutDialog::Layout CDlg_Reg_EditString::GetLayout() const
{
    // Static, since the returned Layout refers to these rows after the call; each call fills them
    // again with this dialog's button values.
    static DlgLayoutEntry tables[3][7];
    const RegDialogFields fields = {IDC_REG_NAME_LABEL, IDC_REG_STRING_NAME, IDC_REG_STRING_VALUE, {0, 0, 0},
                                    {12, 12, 12}, ButtonOf(IDC_REG_OK), ButtonOf(IDC_REG_CANCEL)};
    for (int shape = 0; shape < 3; ++shape) FillRegDialogTable(tables[shape], shape, fields, nullptr, 0);
    return {tables[eRegShapePortrait], tables[eRegShapeLandscape], tables[eRegShapeSquare]};
}

BOOL CDlg_Reg_EditString::OnInitDialog()
{
    CDlg_RegEditorBase::OnInitDialog();
    ::SetDlgItemTextW(m_hWnd, IDC_REG_STRING_VALUE, m_strValue);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_REG_CANCEL));
    return FALSE;
}

void CDlg_Reg_EditString::OnOK()
{
    ReadName();
    // Empty text is accepted here, unlike in the DWORD editor.
    m_strValue = GetFieldText(IDC_REG_STRING_VALUE);
    EndDialog(IDOK);
}
