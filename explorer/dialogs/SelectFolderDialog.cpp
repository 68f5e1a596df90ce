// The folder selection dialog.
#include "explorer/dialogs/SelectFolderDialog.h"

#include "explorer/core/PackedFont.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/StandardButton.h"
#include "explorer/resources/ExplorerIds.h"
#include "explorer/resources/SelectFolderIds.h"
#include "platform/shell/AygShell.h"

// Lets the user type or pick a folder and hands the text back through m_strPath, which serves as
// both input and result. SetPath comes before DoModal, OnInitDialog passes the path to the picker,
// and OnOK reads the picker back. GetLayout supplies one control table per screen shape, and
// OnCmdMsg asks for the input panel when the field gets the focus.
CDlg_SelectFolder::CDlg_SelectFolder(CWnd* parent)
    : CDlg_LayoutDialog(IDD_SELECT_FOLDER, parent,
                        {IDS_SELECT_FOLDER_TITLE, IDS_SELECT_FOLDER_SUBTITLE, IDR_MAINFRAME, IDR_MAINFRAME})
{
}

CDlg_LayoutDialog::Layout CDlg_SelectFolder::GetLayout() const
{
    // The columns are id, left, top, width, height, button kind, button and font flags, and a row
    // of zeros ends the table. The tables are static because the returned layout points into them.
    static DlgLayoutEntry portrait[] = {
        {IDC_SELECT_FOLDER_LABEL, 5, 20, 50, 9, 0, 0, 0}, {IDC_SELECT_FOLDER_PICKER, 5, 29, 128, 80, 0, 0, 0},
        {IDC_SELECT_FOLDER_OK, 23, 147, 43, 13, eButtonOk, 0, 0},
        {IDC_SELECT_FOLDER_CANCEL, 70, 147, 43, 13, eButtonCancel, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
    // Here the label stands beside the field instead of above it: it starts at 5 and is 35 wide,
    // so the field begins at 40.
    static DlgLayoutEntry landscape[] = {
        {IDC_SELECT_FOLDER_LABEL, 5, 21, 35, 9, 0, 0, 0}, {IDC_SELECT_FOLDER_PICKER, 40, 19, 142, 80, 0, 0, 0},
        {IDC_SELECT_FOLDER_OK, 48, 93, 43, 13, eButtonOk, 0, 0},
        {IDC_SELECT_FOLDER_CANCEL, 94, 93, 43, 13, eButtonCancel, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
    static DlgLayoutEntry square[] = {
        {IDC_SELECT_FOLDER_LABEL, 5, 21, 35, 9, 0, 0, 0}, {IDC_SELECT_FOLDER_PICKER, 40, 19, 95, 80, 0, 0, 0},
        {IDC_SELECT_FOLDER_OK, 23, 94, 43, 13, eButtonOk, 0, 0},
        {IDC_SELECT_FOLDER_CANCEL, 70, 94, 43, 13, eButtonCancel, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
    const BOOL hiRes = IsHiResScreen();
    // Rows are patched by index, so all three tables must keep the order label, picker, OK,
    // Cancel; a row inserted earlier would receive the wrong flags or button.
    for (DlgLayoutEntry* table : {portrait, landscape, square}) {
        table[0].flags = hiRes ? 6 : 7;
        table[1].flags = eFontBold | (hiRes ? 6 : 7);
        table[2].button = ButtonOf(IDC_SELECT_FOLDER_OK);
        table[3].button = ButtonOf(IDC_SELECT_FOLDER_CANCEL);
    }
    return {portrait, landscape, square};
}

BOOL CDlg_SelectFolder::OnInitDialog()
{
    CDlg_LayoutDialog::OnInitDialog();
    // The prompt is in the header; the label stays empty.
    SetDlgItemText(IDC_SELECT_FOLDER_LABEL, L"");
    // Without a call to SetPath the member still holds a single backslash, and the field starts
    // with that.
    m_picker.AttachDialogPicker(IDC_SELECT_FOLDER_PICKER, this, m_strPath);
    ::SetFocus(GetDlgItem(IDC_SELECT_FOLDER_CANCEL));
    // FALSE keeps the focus on Cancel, so opening the dialog does not trigger the CBN_SETFOCUS
    // branch of OnCmdMsg.
    return FALSE;
}

// OK, Enter and the navigation bar's ok: the field's text as it stands, checked by nobody.
void CDlg_SelectFolder::OnOK()
{
    // The text is copied while the picker still has its window; GetPath later returns this copy.
    // After a cancel the member still holds the preset path.
    m_strPath = m_picker.GetWindowText();
    EndDialog(IDOK);
}

BOOL CDlg_SelectFolder::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (id == IDC_SELECT_FOLDER_PICKER && code == CBN_SETFOCUS) {
        if (m_nFocusCount != 0) {
            SipShowIM(SIPF_ON);
            ++m_nFocusCount;
        }
        return TRUE;
    }
    return CDlg_LayoutDialog::OnCmdMsg(id, code, extra, handlerInfo);
}
