// What the three registry value editors share: the name field (a proposed "New Value n" for a new value,
// read-only for an existing one), the header "Type: ..." subtitle, the input panel on focus, and Cancel giving
// the proposed number back.
#pragma once
#include "explorer/dialogs/LayoutDialog.h"

class CDlg_RegEditorBase : public CDlg_LayoutDialog {
public:
    CString m_strName;
    BOOL m_bNewValue = FALSE;

protected:
    // nameId and valueId: the editor's two edits; typeTextId: "DWORD value", "String value", ...
    CDlg_RegEditorBase(UINT templateId, CWnd* parent, UINT nameId, UINT valueId, UINT typeTextId);

    CString GetSubtitle() const override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

    CString GetFieldText(UINT id) const;
    // Reads the name field into m_strName (a new value only; an existing one keeps its name).
    void ReadName();

private:
    UINT m_nNameId, m_nValueId, m_nTypeTextId;
    int m_nFocusCount = 1;
};
