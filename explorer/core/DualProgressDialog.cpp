// The two-bar progress window.
#include "explorer/core/DualProgressDialog.h"

#include "explorer/resources/DialogIds.h"
#include "platform/classlib/DataExchange.h"

CDlg_DualProgress::CDlg_DualProgress() : CDlg_ProgressBase(IDD_DUAL_PROGRESS)
{
    // The first position 0 of each bar is shown.
    m_total.lastPos = (DWORD)-1;
    m_item.lastPos = (DWORD)-1;
}

void CDlg_DualProgress::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PRG_TOTAL_STATUS, m_strTotalStatus);
    DDX_Text(dx, IDC_PRG_STATUS, m_strItemStatus);
    DDX_Text(dx, IDC_DPRG_FILE, m_strFile);
    DDX_Text(dx, IDC_DPRG_FROM, m_strFrom);
    DDX_Text(dx, IDC_DPRG_TO, m_strTo);
}

BOOL CDlg_DualProgress::OnInitDialog()
{
    CDlg_ProgressBase::OnInitDialog();
    m_totalBar.Attach(IDC_PRG_BAR, this);
    m_itemBar.Attach(IDC_PRG_ITEM_BAR, this);
    static const UINT lines[] = {IDC_DPRG_FILE_LABEL, IDC_DPRG_FROM_LABEL, IDC_DPRG_TO_LABEL, IDC_DPRG_FROM,
                                 IDC_DPRG_TO, IDC_PRG_TOTAL_STATUS, IDC_PRG_STATUS};
    InitCommonControls(lines, 7, IDC_DPRG_FILE);
    return TRUE;
}

// Lines and ranges are drawn at most every 100 ms, and a line not again when it did not change: a copy of
// many small files sets every line and the item range for each file, and a repaint of the whole window
// costs more than copying a small file. What is set within the 100 ms shows with the next drawing.
void CDlg_DualProgress::ShowSoon()
{
    DWORD now = GetTickCount();
    if (now - m_dwLastShown >= kLineInterval || m_dwLastShown == 0) {
        ShowData();
        m_dwLastShown = now;
    }
}

void CDlg_DualProgress::ShowLine(CString& member, const CString& text)
{
    if (member != text) {
        member = text;
        ShowSoon();
    }
    Pump();
}

void CDlg_DualProgress::SetTotalRange(DWORD range)
{
    m_total.range = range;
    ShowSoon();
    Pump();
}

void CDlg_DualProgress::SetItemRange(DWORD range)
{
    m_item.range = range;
    ShowSoon();
    Pump();
}

void CDlg_DualProgress::SetTotalPos(DWORD pos)
{
    FeedBar(m_totalBar, m_total, pos);
}

void CDlg_DualProgress::SetItemPos(DWORD pos)
{
    if (FeedBar(m_itemBar, m_item, pos) && m_totalBar.m_hWnd) m_totalBar.Invalidate(FALSE);
}

void CDlg_DualProgress::SetTotalStatus(const CString& status)
{
    ShowLine(m_strTotalStatus, status);
}

void CDlg_DualProgress::SetItemStatus(const CString& status)
{
    ShowLine(m_strItemStatus, status);
}

void CDlg_DualProgress::SetFile(const CString& file)
{
    ShowLine(m_strFile, file);
}

void CDlg_DualProgress::SetFrom(const CString& from)
{
    ShowLine(m_strFrom, from);
}

void CDlg_DualProgress::SetTo(const CString& to)
{
    ShowLine(m_strTo, to);
}

void CDlg_DualProgress::EnableCancel(BOOL enable)
{
    if (m_hWnd) UpdateData(TRUE);
    if (m_btnCancel.m_hWnd) m_btnCancel.EnableWindow(enable);
    ShowData();
    Pump();
}

void CDlg_DualProgress::OnCancelButton()
{
    m_bCancel = TRUE;
    ShowData();
    Pump();
}
