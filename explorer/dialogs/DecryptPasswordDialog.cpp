// The decryption password dialog.
#include "explorer/dialogs/DecryptPasswordDialog.h"

#include "explorer/core/Settings.h"
#include "explorer/core/StandardButton.h"
#include "explorer/resources/CryptIds.h"
#include "explorer/storage/FileCrypt.h"

CDlg_DecryptPassword::CDlg_DecryptPassword(CWnd* parent)
    : CDlg_PasswordBase(IDD_DECRYPT_PASSWORD, parent, IDS_CRYPT_DECRYPT_TITLE, IDS_PWD_DECRYPT_SUBTITLE)
{
    m_bDeleteSource = GetProfileSettings().m_bDecryptDeleteSource != 0;
}

CDlg_PasswordBase::Layout CDlg_DecryptPassword::GetLayout() const
{
    const DWORD_PTR ok = ButtonOf(IDC_PWD_OK), cancel = ButtonOf(IDC_PWD_CANCEL);
    // Dialog units; hidden rows keep the order of the encryption dialog's tables.
    static DlgLayoutEntry portrait[] = {
        {IDC_PWD_LABEL, 6, 19, 124, 8, 0, 0, 0}, {IDC_PWD_PASSWORD, 6, 28, 124, 12, 0, 0, 0},
        {IDC_PWD_DELETE, 6, 44, 124, 10, 0, 0, 0}, {IDC_PWD_OK, 23, 139, 43, 13, eButtonOk, 0, 0},
        {IDC_PWD_CANCEL, 70, 139, 43, 13, eButtonCancel, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
    static DlgLayoutEntry landscape[] = {
        {IDC_PWD_LABEL, 6, 19, 170, 8, 0, 0, 0}, {IDC_PWD_PASSWORD, 6, 28, 170, 12, 0, 0, 0},
        {IDC_PWD_DELETE, 6, 44, 170, 10, 0, 0, 0}, {IDC_PWD_OK, 48, 93, 43, 13, eButtonOk, 0, 0},
        {IDC_PWD_CANCEL, 94, 93, 43, 13, eButtonCancel, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
    static DlgLayoutEntry square[] = {
        {IDC_PWD_LABEL, 6, 19, 124, 8, 0, 0, 0}, {IDC_PWD_PASSWORD, 6, 28, 124, 12, 0, 0, 0},
        {IDC_PWD_DELETE, 6, 44, 124, 10, 0, 0, 0}, {IDC_PWD_OK, 48, 94, 43, 13, eButtonOk, 0, 0},
        {IDC_PWD_CANCEL, 94, 94, 43, 13, eButtonCancel, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
    for (DlgLayoutEntry* table : {portrait, landscape, square}) {
        table[3].button = ok;
        table[4].button = cancel;
    }
    return {portrait, landscape, square};
}

UINT CDlg_DecryptPassword::CheckFields(int& number) const
{
    UINT broken = PasswordRuleBroken(m_strPassword);
    number = broken == IDS_PWD_TOO_SHORT ? kCryptMinPassword : kCryptMaxPassword;
    return broken;
}
