// CDlg_About: the About box (template 100): the dialog header, product name and version, two build
// lines, and the animated credits; OK ends it.
#pragma once
#include "explorer/app/CreditsStatic.h"
#include "explorer/core/DlgLayoutTables.h"
#include "explorer/core/OwnerButton.h"
#include "platform/classlib/CDialog.h"

class CDlg_About : public CDialog {
public:
    explicit CDlg_About(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    CCreditsStatic& GetCredits() { return m_credits; }

protected:
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

private:
    CCreditsStatic m_credits;
    COwnerButton m_ok;
    CString m_strName, m_strVersion, m_strLine3;
    DlgLayoutTables m_layout;
};

// Runs the About box modally (the Help menu's About command).
void ShowAboutBox(CWnd* parent);
