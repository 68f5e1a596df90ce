// The encryption password dialog.
#include "explorer/dialogs/EncryptPasswordDialog.h"

#include "explorer/core/Settings.h"
#include "explorer/core/StandardButton.h"
#include "explorer/resources/CryptIds.h"
#include "explorer/storage/FileCrypt.h"
#include "platform/classlib/DataExchange.h"
#include "platform/shell/AygShell.h"

namespace {

// Dialog units; the buttons become the standard OK and Cancel.
#define PASSWORD_ROWS(width)                                                                                           \
    {IDC_PWD_LABEL, 6, 19, width, 8, 0, 0, 0}, {IDC_PWD_PASSWORD, 6, 28, width, 12, 0, 0, 0},                          \
        {IDC_PWD_CONFIRM_LABEL, 6, 43, width, 8, 0, 0, 0}, {IDC_PWD_CONFIRM, 6, 52, width, 12, 0, 0, 0},              \
        {IDC_PWD_DELETE, 6, 68, width, 10, 0, 0, 0}

} // namespace

CDlg_EncryptPassword::CDlg_EncryptPassword(CWnd* parent)
    : CDlg_PasswordBase(IDD_ENCRYPT_PASSWORD, parent, IDS_CRYPT_ENCRYPT_TITLE, IDS_PWD_ENCRYPT_SUBTITLE)
{
    // Only the box's starting state; the encryption setting is read each time a dialog is
    // constructed.
    m_bDeleteSource = GetProfileSettings().m_bEncryptDeleteSource != 0;
}

CDlg_PasswordBase::Layout CDlg_EncryptPassword::GetLayout() const
{
    const DWORD_PTR ok = ButtonOf(IDC_PWD_OK), cancel = ButtonOf(IDC_PWD_CANCEL);
    // The tables are static because the returned layout points to them after this method ends.
    // Their button field starts as 0 and is filled in below; the row of zeros ends each table.
    static DlgLayoutEntry portrait[] = {PASSWORD_ROWS(124), {IDC_PWD_OK, 23, 139, 43, 13, eButtonOk, 0, 0},
                                        {IDC_PWD_CANCEL, 70, 139, 43, 13, eButtonCancel, 0, 0},
                                        {0, 0, 0, 0, 0, 0, 0, 0}};
    static DlgLayoutEntry landscape[] = {PASSWORD_ROWS(170), {IDC_PWD_OK, 48, 93, 43, 13, eButtonOk, 0, 0},
                                         {IDC_PWD_CANCEL, 94, 93, 43, 13, eButtonCancel, 0, 0},
                                         {0, 0, 0, 0, 0, 0, 0, 0}};
    static DlgLayoutEntry square[] = {PASSWORD_ROWS(124), {IDC_PWD_OK, 48, 94, 43, 13, eButtonOk, 0, 0},
                                      {IDC_PWD_CANCEL, 94, 94, 43, 13, eButtonCancel, 0, 0},
                                      {0, 0, 0, 0, 0, 0, 0, 0}};
    for (DlgLayoutEntry* table : {portrait, landscape, square}) {
        // PASSWORD_ROWS expands to five rows, 0 to 4, which puts OK at 5 and Cancel at 6; a row
        // added to the macro moves both indexes. The addresses are written on every call, because
        // the tables are shared by all dialogs of this class while the buttons belong to one.
        table[5].button = ok;
        table[6].button = cancel;
    }
    return {portrait, landscape, square};
}

void CDlg_EncryptPassword::DoDataExchange(CDataExchange* dx)
{
    CDlg_PasswordBase::DoDataExchange(dx);
    DDX_Text(dx, IDC_PWD_CONFIRM, m_strConfirm);
}

UINT CDlg_EncryptPassword::CheckFields(int& number) const
{
    // The comparison minds case, so "Secret" and "secret" differ. On this return the number stays
    // as the caller set it.
    if (m_strPassword.Compare(m_strConfirm) != 0) return IDS_PWD_MISMATCH;
    UINT broken = PasswordRuleBroken(m_strPassword);
    number = broken == IDS_PWD_TOO_SHORT ? kCryptMinPassword : kCryptMaxPassword;
    return broken;
}

// The confirmation is a second copy of the password, so it has to be emptied together with the
// base class's field.
void CDlg_EncryptPassword::ClearFields()
{
    CDlg_PasswordBase::ClearFields();
    m_strConfirm.Empty();
}

// The input panel comes up whenever a password field takes the focus.
BOOL CDlg_EncryptPassword::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (code == EN_SETFOCUS && (id == IDC_PWD_PASSWORD || id == IDC_PWD_CONFIRM)) {
        // The count starts at 1, so the very first focus already raises the panel.
        if (m_nFocusCount) SipShowIM(SIPF_ON);
        ++m_nFocusCount;
        // The base class does not see these focus notifications.
        return TRUE;
    }
    return CDlg_PasswordBase::OnCmdMsg(id, code, extra, handlerInfo);
}
