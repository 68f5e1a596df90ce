// The Edit String dialog: a value's name and its text.
#pragma once
#include "explorer/dialogs/RegEditorBase.h"

class CDlg_Reg_EditString : public CDlg_RegEditorBase {
public:
    explicit CDlg_Reg_EditString(CWnd* parent = nullptr);

    CString m_strValue;

protected:
    Layout GetLayout() const override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
