// The one-bar progress window of long operations: File, From and To lines, a bar, a status line, Cancel.
#pragma once
#include "explorer/core/ProgressDialogBase.h"

class CDlg_Progress : public CDlg_ProgressBase {
public:
    CDlg_Progress();

    // The three label captions; applied when the window initialises, so called before Show.
    void SetLabels(const CString& file, const CString& from, const CString& to);
    void SetRange(DWORD range);
    void SetPos(DWORD pos);
    // Stores the line, shows it and the File, From and To lines, pumps.
    void SetStatus(const CString& status);
    // Store the line and pump; shown at the next SetStatus or Refresh.
    void SetFile(const CString& file);
    void SetFrom(const CString& from);
    void SetTo(const CString& to);
    void EnableCancel(BOOL enable);
    // At most every 100 ms: shows the lines, repaints at once, pumps.
    void Refresh();

    DWORD GetRange() const { return m_feed.range; }
    DWORD GetLastPos() const { return m_feed.lastPos; }
    int GetBarPos() const { return m_bar.GetPos(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    CProgressBar m_bar;
    ProgressFeed m_feed;
    CString m_strStatus, m_strFile, m_strFrom, m_strTo;
    CString m_strFileLabel, m_strFromLabel, m_strToLabel;
    DWORD m_dwLastRefresh = 0;
};
