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

// Lines, ranges and positions are stored when set and drawn together at most every 100 ms: a copy of many
// small files sets every line, range and position for each file, and drawing them costs more than copying
// a small file. The whole job's end, a change of Cancel and a cancel show at once. A setter looks for
// waiting messages (a Cancel) when kLookInterval ms passed since the last look: each look is a round trip to
// the window server, and small files come faster than one a millisecond (with a look at every tick of the
// clock, a copy of 1,000 of them looked some 900 times). A large file can write much in that time, so the
// item's position also brings a look every kLookBytes.
void CDlg_DualProgress::Update(BOOL now)
{
    DWORD tick = GetTickCount();
    if (now || m_dwLastShown == 0 || tick - m_dwLastShown >= kLineInterval) {
        ShowData();
        ShowBar(m_totalBar, m_total, m_totalPos);
        ShowBar(m_itemBar, m_item, m_itemPos);
        m_dwLastShown = tick;
    }
    if (now || tick - m_dwLastLook >= kLookInterval || m_itemPos - m_itemPosAtLook >= kLookBytes) {
        m_dwLastLook = tick;
        m_itemPosAtLook = m_itemPos;
        Pump();
    }
}

// A bar is drawn again when its position or its percentage (after a new range) changed.
void CDlg_DualProgress::ShowBar(CProgressBar& bar, ProgressFeed& feed, DWORD pos)
{
    int percent = ProgressPercent(pos, feed.range);
    if (!bar.m_hWnd || (pos == feed.lastPos && percent == bar.GetPos())) return;
    feed.lastPos = pos;
    bar.SendMessage(PBM_SETPOS, (WPARAM)percent);
}

void CDlg_DualProgress::ShowNow()
{
    Update(TRUE);
}

void CDlg_DualProgress::SetTotalRange(DWORD range)
{
    m_total.range = range;
    Update(FALSE);
}

void CDlg_DualProgress::SetItemRange(DWORD range)
{
    m_item.range = range;
    Update(FALSE);
}

void CDlg_DualProgress::SetTotalPos(DWORD pos)
{
    if (pos == 0) m_totalBar.RestartTimer();
    m_totalPos = pos;
    Update(pos != 0 && pos == m_total.range);
}

void CDlg_DualProgress::SetItemPos(DWORD pos)
{
    if (pos == 0) m_itemBar.RestartTimer();
    if (pos < m_itemPosAtLook) m_itemPosAtLook = 0;  // the next item
    m_itemPos = pos;
    Update(FALSE);
}

void CDlg_DualProgress::SetTotalStatus(const CString& status)
{
    m_strTotalStatus = status;
    Update(FALSE);
}

void CDlg_DualProgress::SetItemStatus(const CString& status)
{
    m_strItemStatus = status;
    Update(FALSE);
}

void CDlg_DualProgress::SetFile(const CString& file)
{
    m_strFile = file;
    Update(FALSE);
}

void CDlg_DualProgress::SetFrom(const CString& from)
{
    m_strFrom = from;
    Update(FALSE);
}

void CDlg_DualProgress::SetTo(const CString& to)
{
    m_strTo = to;
    Update(FALSE);
}

void CDlg_DualProgress::EnableCancel(BOOL enable)
{
    if (m_btnCancel.m_hWnd) m_btnCancel.EnableWindow(enable);
    ShowNow();
}

void CDlg_DualProgress::OnCancelButton()
{
    m_bCancel = TRUE;
    ShowNow();
}
