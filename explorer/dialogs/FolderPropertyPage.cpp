// The folder's "General" page.
#include "explorer/dialogs/FolderPropertyPage.h"

#include "explorer/core/Cfg.h"
#include "explorer/core/MessagePump.h"
#include "explorer/core/ResourceString.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/SpecialFolders.h"
#include "explorer/resources/PropertyPagesIds.h"
#include "explorer/storage/FSUtil.h"

namespace {

// Shows the properties of a folder, or of the device for "\", and counts what lies below while the
// page is open. FillPage sets the fixed texts and locks the boxes and buttons, then a timer set in
// OnInitDialog starts the count. The collector reports to OnStatsProgress, which stores the totals
// and has UpdateTotals redraw at intervals, and to OnStatsDone, which unlocks the page. Messages
// are pumped meanwhile, so the page can close during the count; OnCancel and WM_DESTROY therefore
// stop the collector.
constexpr DWORD kTotalsInterval = 100;

// Per box (archive, system, hidden, read-only): the counts of files and folders with the attribute and the
// caption with the count.
struct BoxCount {
    // Pointers to members, so that one loop in UpdateTotals can read a different pair of counters
    // for each box.
    DWORD FSSTATS::*files;
    DWORD FSSTATS::*folders;
    UINT captionId;
};
// The order must match kBoxIds and m_boxes, which UpdateTotals reads with the same index.
constexpr BoxCount kBoxCounts[4] = {
    {&FSSTATS::archiveFiles, &FSSTATS::archiveFolders, IDS_PROP_ARCHIVE_N},
    {&FSSTATS::systemFiles, &FSSTATS::systemFolders, IDS_PROP_SYSTEM_N},
    {&FSSTATS::hiddenFiles, &FSSTATS::hiddenFolders, IDS_PROP_HIDDEN_N},
    {&FSSTATS::readOnlyFiles, &FSSTATS::readOnlyFolders, IDS_PROP_READONLY_N},
};

CString Counted(DWORD count, UINT one, UINT many)
{
    CString text;
    // Only a count of 1 takes the singular word; 0 takes the plural.
    text.Format(L"%d %s", count, LoadResourceString(count == 1 ? one : many).GetString());
    return text;
}

} // namespace

CDlg_Prop_Folder_General::CDlg_Prop_Folder_General() : CDlg_Prop_General(IDD_PROP_FOLDER, IDS_PROP_FOLDER_TITLE)
{
    // With an empty path OnInitDialog starts no count.
    SetPath(L"");
}

void CDlg_Prop_Folder_General::SetPath(const wchar_t* path)
{
    m_strPath = path;
    // The device flag is set only here, so a path stored in another way would leave it stale.
    m_bDevice = m_strPath == L"\\";
}

const std::vector<PropertyRow>& CDlg_Prop_Folder_General::GetRows() const
{
    // On the square screen the type and location rows go as well.
    static const std::vector<PropertyRow> rows = GeneralRows({
        {IDC_PROP_TYPE_LABEL, IDC_PROP_TYPE, 33, 31, 0},
        {IDC_PROP_LOCATION_LABEL, IDC_PROP_LOCATION, 39, 37, 0},
        {IDC_PROP_SIZE_LABEL, IDC_PROP_SIZE, 45, 43, 33},
        {IDC_PROP_DISK_LABEL, IDC_PROP_DISK, 51, 49, 40},
        {IDC_PROP_EXTRA_LABEL, IDC_PROP_EXTRA, 57, 55, 47},
    });
    return rows;
}

CString CDlg_Prop_Folder_General::GetSubtitle() const
{
    CString text;
    if (m_bDevice)
        text.Format(LoadResourceString(IDS_PROP_DEVICE_SUBTITLE), CCfg::GetDeviceName().GetString());
    else
        text.Format(LoadResourceString(IDS_PROP_FOLDER_SUBTITLE), m_strName.GetString());
    return text;
}

BOOL CDlg_Prop_Folder_General::OnInitDialog()
{
    CDlg_Prop_General::OnInitDialog();
    // A timer instead of a direct call, because the count returns only when it ends and would hold
    // up the opening of the page.
    if (!m_strPath.IsEmpty()) m_nTimer = SetTimer(kFolderTotalsTimer, kTotalsInterval);
    return TRUE;
}

void CDlg_Prop_Folder_General::FillPage()
{
    m_nIconIndex = GetSpecialFolderKind(m_strPath, FALSE);
    SetBoxesFromAttributes(CFSUtil::GetPathAttributes(m_strPath));
    // The boxes stay locked during the count, since UpdateTotals keeps changing their states.
    for (UINT id : kBoxIds) ::EnableWindow(GetDlgItem((int)id), FALSE);
    EnableButtons(FALSE);
    m_bCounting = TRUE;
    if (m_bDevice) {
        m_strName = CCfg::GetDeviceName();
        m_strType.Format(LoadResourceString(IDS_PROP_DEVICE_TYPE), CCfg::GetOEMInfo().GetString());
        m_strLocation = L"\\";
        // The device has no times of its own to show.
        m_strCreated = m_strModified = m_strAccessed = LoadResourceString(IDS_PROP_NA);
    } else {
        m_strName = GetFileNamePart(m_strPath);
        m_strType = GetStorageTypeName(m_strPath);
        GetFolderOfPath(m_strPath, m_strLocation);
        FillTimes();
    }
    SetGaugeTotal(GetVolumeTotalFor(m_strPath));
}

void CDlg_Prop_Folder_General::OnTimer(UINT_PTR id)
{
    if (id != kFolderTotalsTimer) {
        CDlg_Prop_General::OnTimer(id);
        return;
    }
    // Killed before the count starts: the timer repeats, and a tick pumped during the count would
    // start a second one inside the first.
    KillTimer(m_nTimer);
    m_nTimer = 0;
    m_collector.CollectStats(m_strPath, L"*", TRUE, &m_stats, TRUE, this);
}

void CDlg_Prop_Folder_General::OnStatsProgress(const FSSTATS& stats)
{
    m_stats = stats;
    // The totals are stored every time and only the drawing is skipped; OnStatsDone shows the last
    // ones.
    if (GetTickCount() - m_dwLastUpdate >= kTotalsInterval) UpdateTotals();
}

void CDlg_Prop_Folder_General::OnStatsDone()
{
    // Cleared before the window check, so that IsCounting is right even when the page has gone.
    m_bCounting = FALSE;
    if (!::IsWindow(m_hWnd)) return;
    // The final totals first: the boxes show what the items hold before the person can tap them (the update
    // pumps messages).
    UpdateTotals();
    KeepShownBoxes();
    for (UINT id : kBoxIds) ::EnableWindow(GetDlgItem((int)id), TRUE);
    EnableButtons(TRUE);
}

void CDlg_Prop_Folder_General::UpdateTotals()
{
    if (!::IsWindow(m_hWnd)) return;
    ULONGLONG onDisk = m_stats.fileBytesOnDisk + m_stats.folderBytesOnDisk;
    m_strSize = FormatSizeText(m_stats.fileBytes + m_stats.folderBytes);
    m_strSizeOnDisk = FormatSizeText(onDisk);
    m_strExtra = Counted(m_stats.files, IDS_PROP_WORD_FILE, IDS_PROP_WORD_FILES) + L", " +
                 Counted(m_stats.folders, IDS_PROP_WORD_FOLDER, IDS_PROP_WORD_FOLDERS);
    DWORD items = m_stats.files + m_stats.folders;
    for (int i = 0; i < 4; ++i) {
        DWORD with = m_stats.*kBoxCounts[i].files + m_stats.*kBoxCounts[i].folders;
        // With 10 items, 0 having the attribute clears the box, 10 check it and 3 give the third
        // state. Zero is tested first, so an empty folder shows clear boxes, not checked ones.
        m_boxes[i] = with == 0 ? BST_UNCHECKED : with == items ? BST_CHECKED : BST_INDETERMINATE;
        CString caption;
        caption.Format(LoadResourceString(kBoxCounts[i].captionId), with);
        ::SetWindowTextW(GetDlgItem((int)kBoxIds[i]), caption);
    }
    UpdateGauge(onDisk);
    ShowFields();
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // A pumped message may destroy the page, so nothing after this touches the window.
    PumpWaitingMessages();
    // Taken after drawing and pumping, so a slow redraw does not use up the next interval.
    m_dwLastUpdate = GetTickCount();
}

void CDlg_Prop_Folder_General::OnCancel()
{
    // The count may still be running further up the call stack, so it is told to stop before the
    // sheet closes.
    m_collector.Stop();
    CDlg_Prop_General::OnCancel();
}

LRESULT CDlg_Prop_Folder_General::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        m_collector.Stop();
        LRESULT result = CDlg_Prop_General::WindowProc(message, wParam, lParam);
        // The timer is still set only if the page goes before its first tick; OnTimer zeroes the
        // id.
        if (m_nTimer) KillTimer(m_nTimer);
        m_nTimer = 0;
        return result;
    }
    return CDlg_Prop_General::WindowProc(message, wParam, lParam);
}
