// What the encryption and decryption password dialogs share: the delete flag, the password field and the
// password rules checked on every way of confirming.
#pragma once
#include "explorer/dialogs/LayoutDialog.h"

// The string id of the first rule the password breaks (too short, too long, a character outside code page
// 1252), or 0. The rules are the cipher's: 6 to 19 characters, each keyed as its code page 1252 byte.
UINT PasswordRuleBroken(const CString& password);

class CDlg_PasswordBase : public CDlg_LayoutDialog {
public:
    BOOL m_bDeleteSource = TRUE;
    CString m_strPassword;

protected:
    CDlg_PasswordBase(UINT templateId, CWnd* parent, UINT titleId, UINT subtitleId);

    // The first broken rule's text id with its number, or 0 when the fields may be handed on.
    virtual UINT CheckFields(int& number) const = 0;
    // Empties the password fields after a refusal.
    virtual void ClearFields();

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
