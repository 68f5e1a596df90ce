// The progress window of one file encryption or decryption: header, file name, one bar, a status line
// and Cancel. Owned by the program's main window, so it stays above the full-screen frame.
#pragma once
#include "explorer/core/ProgressDialogBase.h"

class CDlg_CryptProgress : public CDlg_ProgressBase {
public:
    explicit CDlg_CryptProgress(CWnd* parent = nullptr);

    // Creates and shows the window, owned by the parent or else by the program's main window.
    BOOL Show();
    void SetTitle(const CString& title);
    void SetSubtitle(const CString& subtitle);
    void SetStatus(const CString& status);
    // Shows the fields and repaints at once, then refreshes.
    void SetFile(const CString& file);
    void SetRange(DWORD range) { m_feed.range = range; }
    void SetPos(DWORD pos);

    DWORD GetRange() const { return m_feed.range; }
    DWORD GetLastPos() const { return m_feed.lastPos; }
    int GetBarPos() const { return m_bar.GetPos(); }
    const CString& GetStatus() const { return m_strStatus; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // At most every 100 ms: shows the fields, repaints at once and pumps. A refresh held back is done by a
    // timer, so the last texts always reach the screen.
    void Refresh();
    void ShowNow();

    CProgressBar m_bar;
    ProgressFeed m_feed;
    CString m_strStatus, m_strFile;
    DWORD m_dwLastRefresh = 0;
    BOOL m_bRefreshPending = FALSE;
};
