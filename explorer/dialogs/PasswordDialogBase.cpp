// The password dialogs' shared behaviour.
#include "explorer/dialogs/PasswordDialogBase.h"

#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/CryptIds.h"
#include "explorer/storage/FileCrypt.h"
#include "platform/classlib/DataExchange.h"

// Checks a password's length and characters, and runs the confirm step the password dialogs share:
// OnOK reads the controls, asks the derived class's CheckFields for a broken rule, then either
// warns and empties the fields or closes with IDOK. An empty password has length 0 and so counts
// as too short.
UINT PasswordRuleBroken(const CString& password)
{
    if (password.GetLength() < kCryptMinPassword) return IDS_PWD_TOO_SHORT;
    if (password.GetLength() > kCryptMaxPassword) return IDS_PWD_TOO_LONG;
    if (!CFileCrypt::IsKeyablePassword(password)) return IDS_PWD_NOT_1252;
    return 0;
}

CDlg_PasswordBase::CDlg_PasswordBase(UINT templateId, CWnd* parent, UINT titleId, UINT subtitleId)
    : CDlg_LayoutDialog(templateId, parent, {titleId, subtitleId, IDI_CRYPT_PASSWORD, IDI_CRYPT_PASSWORD_HR})
{
}

void CDlg_PasswordBase::DoDataExchange(CDataExchange* dx)
{
    // DDX_Check works on an int, so the BOOL passes through a local; on the way back any state but
    // 0 is TRUE.
    int deleteSource = m_bDeleteSource ? 1 : 0;
    DDX_Check(dx, IDC_PWD_DELETE, deleteSource);
    m_bDeleteSource = deleteSource != 0;
    DDX_Text(dx, IDC_PWD_PASSWORD, m_strPassword);
}

BOOL CDlg_PasswordBase::OnInitDialog()
{
    CDlg_LayoutDialog::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

void CDlg_PasswordBase::ClearFields()
{
    m_strPassword.Empty();
}

// The OK button, Enter and the navigation bar's ok all come here.
void CDlg_PasswordBase::OnOK()
{
    if (!UpdateData(TRUE)) return;
    int number = 0;
    if (UINT textId = CheckFields(number)) {
        CString text;
        FormatResourceString(text, textId, number);
        MsgBoxWarning(text, LoadResourceString(IDS_PWD_TITLE), CString(), 0);
        // Emptying changes only the members; the UpdateData(FALSE) after it wipes the typed text
        // from the controls.
        ClearFields();
        UpdateData(FALSE);
        GotoDlgCtrl(GetDlgItem(IDC_PWD_PASSWORD));
        return;
    }
    EndDialog(IDOK);
}
