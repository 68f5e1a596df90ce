// The New key dialog: asks for a name and creates the key below the given key; it closes with IDOK only when
// the key was created. An empty name, an existing key and a failed creation are reported and keep it open; a
// given key that went meanwhile is reported and closes it with IDABORT.
#pragma once
#include "explorer/dialogs/LayoutDialog.h"

class CDlg_Reg_NewKey : public CDlg_LayoutDialog {
public:
    explicit CDlg_Reg_NewKey(CWnd* parent = nullptr);

    CString m_strPath;        // the key below which the new key is made; empty for the root key itself
    HKEY m_hRoot = nullptr;
    CString m_strName;        // after IDOK: the name of the created key

protected:
    Layout GetLayout() const override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

private:
    CString GetNameText() const;
    int m_nFocusCount = 1;
};
