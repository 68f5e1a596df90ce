// The encryption password dialog: the password twice and "Delete source file after encryption".
#pragma once
#include "explorer/dialogs/PasswordDialogBase.h"

class CDlg_EncryptPassword : public CDlg_PasswordBase {
public:
    explicit CDlg_EncryptPassword(CWnd* parent = nullptr);

    CString m_strConfirm;

protected:
    UINT CheckFields(int& number) const override;
    Layout GetLayout() const override;
    void ClearFields() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

private:
    int m_nFocusCount = 1;
};
