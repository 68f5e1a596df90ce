// The decryption password dialog: the password once and "Delete after decryption".
#pragma once
#include "explorer/dialogs/PasswordDialogBase.h"

class CDlg_DecryptPassword : public CDlg_PasswordBase {
public:
    explicit CDlg_DecryptPassword(CWnd* parent = nullptr);

protected:
    UINT CheckFields(int& number) const override;
    Layout GetLayout() const override;
};
