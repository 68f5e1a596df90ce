// The folder selection dialog: a folder field with its drop-down tree, preset with a path; OK hands back the
// field's text as it stands, Cancel nothing.
#pragma once
#include "explorer/dialogs/LayoutDialog.h"
#include "explorer/panels/FolderCombo.h"

class CDlg_SelectFolder : public CDlg_LayoutDialog {
public:
    explicit CDlg_SelectFolder(CWnd* parent = nullptr);

    // The folder shown when the dialog opens.
    void SetPath(const wchar_t* path) { m_strPath = path; }
    // The chosen folder after IDOK.
    void GetPath(CString& path) const { path = m_strPath; }
    // The field (tests drive its tree).
    CFolderCombo& GetPicker() { return m_picker; }

protected:
    Layout GetLayout() const override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

private:
    CFolderCombo m_picker;
    CString m_strPath = L"\\";
    int m_nFocusCount = 1;
};
