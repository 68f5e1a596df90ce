// The New key dialog.
#include "explorer/dialogs/RegNewKeyDialog.h"

#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/dialogs/RegDialogLayout.h"
#include "explorer/resources/RegistryIds.h"
#include "explorer/storage/StorageErrors.h"
#include "platform/shell/AygShell.h"

#include <vector>

// Turns a typed name into a registry key while the dialog is still open. The caller sets m_hRoot
// and m_strPath before DoModal; OnInitDialog then shows m_strName, and OnCmdMsg keeps the OK
// button in step with the field. OnOK trims and checks the name, calls CreateRegSubKey and decides
// by its result whether the dialog closes or waits for another try.
CDlg_Reg_NewKey::CDlg_Reg_NewKey(CWnd* parent)
    : CDlg_LayoutDialog(IDD_REG_NEW_KEY, parent,
                        {IDS_REG_NEWKEY_TITLE, IDS_REG_NEWKEY_SUBTITLE, IDI_REG_HEADER, IDI_REG_HEADER_HIRES})
{
}

CDlg_LayoutDialog::Layout CDlg_Reg_NewKey::GetLayout() const
{
    // The returned layout points into these tables, so they must outlive the call; they are filled
    // anew on each call, with this dialog's own buttons.
    static DlgLayoutEntry tables[3][7];
    const RegDialogFields fields = {IDC_REG_KEY_LABEL, IDC_REG_KEY_NAME, 0, {0, 0, 0}, {0, 0, 0},
                                    ButtonOf(IDC_REG_OK), ButtonOf(IDC_REG_CANCEL)};
    // The loop index is the shape number, so 0 to 2 must cover the three eRegShape values that
    // pick the tables below.
    for (int shape = 0; shape < 3; ++shape) FillRegDialogTable(tables[shape], shape, fields, nullptr, 0);
    return {tables[eRegShapePortrait], tables[eRegShapeLandscape], tables[eRegShapeSquare]};
}

BOOL CDlg_Reg_NewKey::OnInitDialog()
{
    CDlg_LayoutDialog::OnInitDialog();
    ::SetDlgItemTextW(m_hWnd, IDC_REG_KEY_NAME, m_strName);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_REG_OK), !m_strName.IsEmpty());
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_REG_CANCEL));
    // FALSE keeps the focus just set on Cancel; TRUE would let the dialog manager choose the
    // control.
    return FALSE;
}

CString CDlg_Reg_NewKey::GetNameText() const
{
    HWND field = ::GetDlgItem(m_hWnd, IDC_REG_KEY_NAME);
    // One character more than the text length leaves room for the terminator, and gives an empty
    // field a valid buffer of one.
    std::vector<wchar_t> text(::GetWindowTextLengthW(field) + 1, L'\0');
    ::GetWindowTextW(field, text.data(), (int)text.size());
    return CString(text.data());
}

void CDlg_Reg_NewKey::OnOK()
{
    // The member is overwritten before the checks, so after a refused try it holds the trimmed
    // name while the field still shows what was typed.
    m_strName = GetNameText();
    m_strName.Trim();
    // A name of blanks gets this far, because OnCmdMsg enables OK by the untrimmed text.
    if (m_strName.IsEmpty()) {
        MsgBoxWarning(LoadResourceString(IDS_REG_NEWKEY_EMPTY), LoadResourceString(IDS_REG_NEWKEY_EMPTY_TITLE),
                      LoadResourceString(IDS_REG_NEWKEY_EMPTY_SUB), 0);
        return;
    }
    // One key below the shown one: a backslash would make the registry create a key path instead.
    if (m_strName.Find(L'\\') >= 0) {
        MsgBoxWarning(LoadResourceString(IDS_REG_NEWKEY_BACKSLASH), LoadResourceString(IDS_REG_NEWKEY_EMPTY_TITLE),
                      LoadResourceString(IDS_REG_NEWKEY_BACKSLASH_SUB), 0);
        return;
    }
    // A result of 0 means created, 1 that the key exists and 3 that the parent is gone; the rest
    // is explained by the last error.
    switch (CreateRegSubKey(m_strPath, m_strName, m_hRoot)) {
    case 0:
        EndDialog(IDOK);
        return;
    case 3: {
        // The shown key went while the dialog was open (renamed or deleted by another program): said, never
        // made again holding only the new key.
        CString text;
        FormatResourceString(text, IDS_REG_NEWKEY_PARENT_GONE, m_strName.GetString(), m_strPath.GetString());
        MsgBoxWarning(text, LoadResourceString(IDS_REG_NEWKEY_EMPTY_TITLE),
                      LoadResourceString(IDS_REG_NEWKEY_FAILED_SUB), 0);
        // Another name would not help without the parent key, so the dialog closes, with a code of
        // its own that NewKey can tell from a cancel.
        EndDialog(IDABORT);
        return;
    }
    case 1:
        MsgBoxWarning(LoadResourceString(IDS_REG_NEWKEY_EXISTS), LoadResourceString(IDS_REG_NEWKEY_EXISTS_TITLE),
                      LoadResourceString(IDS_REG_NEWKEY_EXISTS_SUB), 0);
        return;
    default: {
        // The registry's own reason, where the dialog would otherwise stay open without a word.
        CString text;
        // The last error is read before the message box is shown, since calls made in between
        // could replace it.
        FormatResourceString(text, IDS_REG_NEWKEY_FAILED, FormatErrorText(::GetLastError()).GetString());
        MsgBoxWarning(text, LoadResourceString(IDS_REG_NEWKEY_EMPTY_TITLE),
                      LoadResourceString(IDS_REG_NEWKEY_FAILED_SUB), 0);
        return;
    }
    }
}

BOOL CDlg_Reg_NewKey::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (id == IDC_REG_KEY_NAME && code == EN_CHANGE) {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_REG_OK), !GetNameText().IsEmpty());
        return TRUE;
    }
    // The input panel is asked for when the field gets the focus; as the dialog opens with the
    // focus on Cancel, opening alone does not ask for it.
    if (id == IDC_REG_KEY_NAME && code == EN_SETFOCUS) {
        if (m_nFocusCount != 0) {
            SipShowIM(SIPF_ON);
            ++m_nFocusCount;
        }
        return TRUE;
    }
    return CDlg_LayoutDialog::OnCmdMsg(id, code, extra, handlerInfo);
}
