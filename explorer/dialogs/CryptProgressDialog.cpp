// The encryption progress window.
#include "explorer/dialogs/CryptProgressDialog.h"

#include "explorer/resources/CryptIds.h"
#include "explorer/resources/DialogIds.h"
#include "platform/classlib/CWinApp.h"
#include "platform/classlib/DataExchange.h"

namespace {

// Keeps the texts and bar of a running encryption or decryption on screen without repainting for
// every change. The title, subtitle, status and file setters store their value and end in Refresh,
// which draws through ShowNow or, inside the throttle interval, arms a timer that WindowProc
// answers. Bar positions take another path, through FeedBar and the feed that also holds the
// range.
constexpr UINT_PTR kRefreshTimer = 1;

} // namespace

CDlg_CryptProgress::CDlg_CryptProgress(CWnd* parent) : CDlg_ProgressBase(IDD_CRYPT_PROGRESS)
{
    m_pParentWnd = parent;
}

BOOL CDlg_CryptProgress::Show()
{
    if (!m_pParentWnd && AfxGetApp()) m_pParentWnd = AfxGetApp()->m_pMainWnd;
    // A parent whose window does not exist cannot own this one, so it is shown without an owner.
    if (m_pParentWnd && !m_pParentWnd->m_hWnd) m_pParentWnd = nullptr;
    return CDlg_ProgressBase::Show();
}

void CDlg_CryptProgress::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PRG_STATUS, m_strStatus);
    DDX_Text(dx, IDC_PRG_FILE, m_strFile);
}

BOOL CDlg_CryptProgress::OnInitDialog()
{
    CDlg_ProgressBase::OnInitDialog();
    m_bar.Attach(IDC_PRG_BAR, this);
    static const UINT lines[] = {IDC_PRG_FILE_LABEL, IDC_PRG_STATUS};
    InitCommonControls(lines, 2, IDC_PRG_FILE);
    ShowData();
    return TRUE;
}

void CDlg_CryptProgress::SetTitle(const CString& title)
{
    CDlg_ProgressBase::SetTitle(title);
    Refresh();
}

void CDlg_CryptProgress::SetSubtitle(const CString& subtitle)
{
    CDlg_ProgressBase::SetSubtitle(subtitle);
    Refresh();
}

void CDlg_CryptProgress::SetStatus(const CString& status)
{
    m_strStatus = status;
    Refresh();
}

void CDlg_CryptProgress::SetFile(const CString& file)
{
    m_strFile = file;
    if (m_hWnd) {
        ShowData();
        ::UpdateWindow(m_hWnd);
    }
    Refresh();
}

void CDlg_CryptProgress::SetPos(DWORD pos)
{
    FeedBar(m_bar, m_feed, pos);
}

void CDlg_CryptProgress::Refresh()
{
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32.
    if (GetTickCount() - m_dwLastRefresh < kProgressThrottleMs) {
        // One timer serves all changes held back, since ShowData reads the members when it fires.
        if (m_hWnd && !m_bRefreshPending) {
            m_bRefreshPending = TRUE;
            ::SetTimer(m_hWnd, kRefreshTimer, kProgressThrottleMs, nullptr);
        }
        return;
    }
    ShowNow();
}

void CDlg_CryptProgress::ShowNow()
{
    if (m_hWnd) {
        if (m_bRefreshPending) ::KillTimer(m_hWnd, kRefreshTimer);
        ShowData();
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    // Cleared and stamped before Pump, because pumped messages can lead back into Refresh.
    m_bRefreshPending = FALSE;
    m_dwLastRefresh = GetTickCount();
    Pump();
}

LRESULT CDlg_CryptProgress::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kRefreshTimer) {
        // A tick already queued when the timer was killed finds the flag clear and draws nothing.
        if (m_bRefreshPending) ShowNow();
        return 0;
    }
    return CDlg_ProgressBase::WindowProc(message, wParam, lParam);
}
