// The decryption password dialog.
#include "explorer/dialogs/DecryptPasswordDialog.h"

#include "explorer/core/Settings.h"
#include "explorer/resources/CryptIds.h"
#include "explorer/storage/FileCrypt.h"

#include <iterator>

namespace {

// Each control's place on the portrait, landscape and square screens.
constexpr DlgControlPlaces kPlaces[] = {
    {IDC_PWD_LABEL, {{6, 19, 124, 8}, {6, 19, 170, 8}, {6, 19, 124, 8}}},
    {IDC_PWD_PASSWORD, {{6, 28, 124, 12}, {6, 28, 170, 12}, {6, 28, 124, 12}}},
    {IDC_PWD_DELETE, {{6, 44, 124, 10}, {6, 44, 170, 10}, {6, 44, 124, 10}}},
    {IDC_PWD_OK, {{23, 139, 43, 13}, {48, 93, 43, 13}, {48, 94, 43, 13}}},
    {IDC_PWD_CANCEL, {{70, 139, 43, 13}, {94, 93, 43, 13}, {94, 94, 43, 13}}},
};

} // namespace

CDlg_DecryptPassword::CDlg_DecryptPassword(CWnd* parent)
    : CDlg_PasswordBase(IDD_DECRYPT_PASSWORD, parent, IDS_CRYPT_DECRYPT_TITLE, IDS_PWD_DECRYPT_SUBTITLE)
{
    // The box starts from the profile's own decryption setting, separate from the one for
    // encryption.
    m_bDeleteSource = GetProfileSettings().m_bDecryptDeleteSource != 0;
}

CDlg_PasswordBase::Layout CDlg_DecryptPassword::GetLayout() const
{
    // Static, because the returned layout only points into it. The 5 places and an end row make 6
    // rows per shape, 18 in all, and each call writes them anew with this dialog's button
    // addresses.
    static DlgLayoutEntry tables[3 * (std::size(kPlaces) + 1)];
    return LayoutOfPlaces(kPlaces, std::size(kPlaces), tables);
}

UINT CDlg_DecryptPassword::CheckFields(int& number) const
{
    UINT broken = PasswordRuleBroken(m_strPassword);
    // The limit belonging to the returned string: the minimum for a short password, the maximum
    // for any other result.
    number = broken == IDS_PWD_TOO_SHORT ? kCryptMinPassword : kCryptMaxPassword;
    return broken;
}
