// What the encryption and decryption password dialogs share: the header, the OK and Cancel buttons, the
// per-screen layout, the delete flag, and the password rules checked on every way of confirming.
#pragma once
#include "explorer/core/DlgLayoutTables.h"
#include "explorer/core/OwnerButton.h"
#include "platform/classlib/CDialog.h"

// The string id of the first rule the password breaks (too short, too long), or 0. The rule is the
// cipher's: 6 to 19 characters.
UINT PasswordRuleBroken(const CString& password);

class CDlg_PasswordBase : public CDialog {
public:
    BOOL m_bDeleteSource = TRUE;
    CString m_strPassword;

protected:
    struct Layout {
        const DlgLayoutEntry* portrait;
        const DlgLayoutEntry* landscape;
        const DlgLayoutEntry* square;
    };
    CDlg_PasswordBase(UINT templateId, CWnd* parent, UINT titleId, UINT subtitleId);

    // The first broken rule's text id with its number, or 0 when the fields may be handed on.
    virtual UINT CheckFields(int& number) const = 0;
    virtual Layout GetLayout() const = 0;
    // Empties the password fields after a refusal.
    virtual void ClearFields();

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    COwnerButton m_btnCancel, m_btnOK;
    DlgLayoutTables m_layout;

private:
    CString m_strTitle, m_strSubtitle;
};
