// The Edit profile dialog: a profile's name and details.
#pragma once
#include "explorer/dialogs/LayoutDialog.h"

class CDlg_EditProfile : public CDlg_LayoutDialog {
public:
    explicit CDlg_EditProfile(CWnd* parent = nullptr);

    void SetValues(const CString& name, const CString& details);
    // What the user confirmed, without white space before and after.
    CString GetName() const;
    CString GetDetails() const;

protected:
    Layout GetLayout() const override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

private:
    CString m_strName, m_strDetails;
};
