// The Edit DWORD dialog: a value's name and its number in binary, octal, decimal or hexadecimal, stepped with
// an up-down control. Only digits of the base stay in the field; a number beyond 32 bits is refused.
#pragma once
#include "explorer/dialogs/RegEditorBase.h"

class CDlg_Reg_EditDword : public CDlg_RegEditorBase {
public:
    explicit CDlg_Reg_EditDword(CWnd* parent = nullptr);

    DWORD m_dwValue = 0;
    int m_nBase = 2;  // RegEditBase

protected:
    Layout GetLayout() const override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void ShowValue();
    void ValueEdited();
    void SetBase(int base);

    CString m_strShown;      // the value text last accepted
    BOOL m_bWriting = FALSE; // the dialog itself is changing the field
};
