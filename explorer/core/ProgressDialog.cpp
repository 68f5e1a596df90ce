// The one-bar progress window.
#include "explorer/core/ProgressDialog.h"

#include "explorer/core/ResourceString.h"
#include "explorer/resources/DialogIds.h"
#include "platform/classlib/DataExchange.h"

// Shows one operation's progress in a window whose setters store text and pump messages, while
// ShowData brings the stored lines to the screen. SetStatus does so at once and Refresh at most
// once per throttle interval, so the other lines can be set often at little cost. The position
// goes through FeedBar with the range kept in m_feed, so SetRange belongs before SetPos.
CDlg_Progress::CDlg_Progress() : CDlg_ProgressBase(IDD_PROGRESS)
{
    m_strFileLabel = LoadResourceString(IDS_PRG_FILE);
    m_strFromLabel = LoadResourceString(IDS_PRG_FROM);
    m_strToLabel = LoadResourceString(IDS_PRG_TO);
}

void CDlg_Progress::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PRG_STATUS, m_strStatus);
    DDX_Text(dx, IDC_PRG_FILE, m_strFile);
    DDX_Text(dx, IDC_PRG_FROM, m_strFrom);
    DDX_Text(dx, IDC_PRG_TO, m_strTo);
}

BOOL CDlg_Progress::OnInitDialog()
{
    CDlg_ProgressBase::OnInitDialog();
    // The bar can be attached only after the base has initialised the dialog.
    m_bar.Attach(IDC_PRG_BAR, this);
    static const UINT lines[] = {IDC_PRG_FILE_LABEL, IDC_PRG_FROM_LABEL, IDC_PRG_TO_LABEL, IDC_PRG_FROM,
                                 IDC_PRG_TO, IDC_PRG_STATUS};
    // The count must match the number of entries in lines.
    InitCommonControls(lines, 6, IDC_PRG_FILE);
    SetDlgItemText(IDC_PRG_FILE_LABEL, m_strFileLabel);
    SetDlgItemText(IDC_PRG_FROM_LABEL, m_strFromLabel);
    SetDlgItemText(IDC_PRG_TO_LABEL, m_strToLabel);
    ShowData();
    return TRUE;
}

void CDlg_Progress::SetLabels(const CString& file, const CString& from, const CString& to)
{
    m_strFileLabel = file;
    m_strFromLabel = from;
    m_strToLabel = to;
    Pump();
}

void CDlg_Progress::SetRange(DWORD range)
{
    m_feed.range = range;
    Pump();
}

void CDlg_Progress::SetPos(DWORD pos)
{
    FeedBar(m_bar, m_feed, pos);
}

void CDlg_Progress::SetStatus(const CString& status)
{
    m_strStatus = status;
    ShowData();
    Pump();
}

void CDlg_Progress::SetFile(const CString& file)
{
    m_strFile = file;
    Pump();
}

void CDlg_Progress::SetFrom(const CString& from)
{
    m_strFrom = from;
    Pump();
}

void CDlg_Progress::SetTo(const CString& to)
{
    m_strTo = to;
    Pump();
}

void CDlg_Progress::EnableCancel(BOOL enable)
{
    if (m_btnCancel.m_hWnd) m_btnCancel.EnableWindow(enable);
    Refresh();
}

void CDlg_Progress::Refresh()
{
    DWORD now = GetTickCount();
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 20 is 36 ms. A
    // call that comes too early returns without pumping.
    if (now - m_dwLastRefresh < kProgressThrottleMs) return;
    if (m_hWnd) {
        ShowData();
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    Pump();
    m_dwLastRefresh = now;
}
