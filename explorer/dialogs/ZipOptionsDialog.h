// The ZIP options dialog: target folder, archive name, action, compression level and three options of a
// new archive, edited on a copy of the caller's proposal.
#pragma once
#include "explorer/dialogs/LayoutDialog.h"
#include "explorer/panels/FolderCombo.h"
#include "explorer/storage/ZipOptions.h"

class CDlg_ZipOptions : public CDlg_LayoutDialog {
public:
    explicit CDlg_ZipOptions(CWnd* parent = nullptr);

    void SetOptions(const ZIPOPTIONS& options) { m_options = options; }
    void GetOptions(ZIPOPTIONS& options) const { options = m_options; }

protected:
    Layout GetLayout() const override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

private:
    // Selects the first entry whose item data is the value; none when no entry has it.
    void SelectByData(UINT comboId, DWORD value);
    DWORD SelectedData(UINT comboId) const;
    void ShowInputPanel();

    CFolderCombo m_picker;
    int m_nFocusCount = 1;
    ZIPOPTIONS m_options;
};

// The options prompt of the ZIP commands: runs the dialog over the proposal.
BOOL RunZipOptionsDialog(ZIPOPTIONS& options);
