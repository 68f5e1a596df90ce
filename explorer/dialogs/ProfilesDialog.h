// The Manage profiles dialog: the Default profile and the named ones in a list, with Switch to, New, Edit,
// Delete and Refresh on a tap-and-hold. Every change is written at once.
#pragma once
#include "explorer/dialogs/LayoutDialog.h"
#include "explorer/panels/ListCtrlEx.h"

class CDlg_Profiles : public CDlg_LayoutDialog {
public:
    explicit CDlg_Profiles(CWnd* parent = nullptr);

    // TRUE when another profile is now current (added, switched to, or the current one deleted): the caller
    // reloads the settings.
    BOOL IsProfileChanged() const { return m_bChanged; }

    // The commands, on the row of the last tap-and-hold.
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnSwitchTo();
    void LoadList();

protected:
    Layout GetLayout() const override;
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

private:
    // The profile index of the tapped row: -1 the Default row; FALSE (after the message) for no row.
    BOOL GetTappedProfile(int& index);

    CListCtrlEx m_list;
    CString m_strActiveName;
    BOOL m_bChanged = FALSE;
};
