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
    // Each setter stores its value, draws what changed when 100 ms passed since the last drawing (the
    // whole job's end at once) and pumps when kLookInterval ms passed since the last pump or the item's
    // position moved on by kLookBytes.
    void SetFile(const CString& file);
    void SetFrom(const CString& from);
    void SetTo(const CString& to);
    void EnableCancel(BOOL enable);
    // Draws every line and bar that changed since the last drawing, at once, and pumps.
    void ShowNow();

    int GetTotalBarPos() const { return m_totalBar.GetPos(); }
    int GetItemBarPos() const { return m_itemBar.GetPos(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancelButton() override;

private:
    void Update(BOOL now);
    void ShowBar(CProgressBar& bar, ProgressFeed& feed, DWORD pos);

    CProgressBar m_totalBar, m_itemBar;
    ProgressFeed m_total, m_item;
    DWORD m_totalPos = 0, m_itemPos = 0;
    CString m_strTotalStatus, m_strItemStatus, m_strFile, m_strFrom, m_strTo;
    static constexpr DWORD kLineInterval = 100;
    static constexpr DWORD kLookInterval = 10;
    static constexpr DWORD kLookBytes = 1024 * 1024;
    DWORD m_dwLastShown = 0, m_dwLastLook = 0, m_itemPosAtLook = 0;
};
