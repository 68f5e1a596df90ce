// The two-bar progress window: the upper bar for the whole job, the lower one for the current item.
#pragma once
#include "explorer/core/ProgressDialogBase.h"

class CDlg_DualProgress : public CDlg_ProgressBase {
public:
    CDlg_DualProgress();

    void SetTotalRange(DWORD range);
    void SetItemRange(DWORD range);
    void SetTotalPos(DWORD pos);
    void SetItemPos(DWORD pos);
    void SetTotalStatus(const CString& status);
    void SetItemStatus(const CString& status);
    // Store the line, show it at once, pump.
    void SetFile(const CString& file);
    void SetFrom(const CString& from);
    void SetTo(const CString& to);
    void EnableCancel(BOOL enable);

    int GetTotalBarPos() const { return m_totalBar.GetPos(); }
    int GetItemBarPos() const { return m_itemBar.GetPos(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancelButton() override;

private:
    void ShowLine(CString& member, const CString& text);
    void ShowSoon();

    CProgressBar m_totalBar, m_itemBar;
    ProgressFeed m_total, m_item;
    CString m_strTotalStatus, m_strItemStatus, m_strFile, m_strFrom, m_strTo;
    static constexpr DWORD kLineInterval = 100;
    DWORD m_dwLastShown = 0;
};
