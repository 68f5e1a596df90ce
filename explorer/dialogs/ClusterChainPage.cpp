// The cluster-chain page.
#include "explorer/dialogs/ClusterChainPage.h"

#include "explorer/core/MessagePump.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/WaitCursor.h"
#include "explorer/panels/FileWrappers.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/VolumeCache.h"
#include "explorer/resources/PropertyPagesIds.h"
#include "explorer/storage/FATHelper.h"
#include "platform/classlib/DataExchange.h"

#include <commctrl.h>

// Lists a file's clusters while the FAT reader walks its chain, and sums them up in a line above
// the list. A timer started by OnInitDialog leads to Walk, whose single call into CFATHelper comes
// back through OnProgress as start, cluster and end events. The start and end handlers pump
// messages, so the page can be destroyed while Walk is still on the stack; the window checks, the
// stop flag and m_bCursorShown exist for that case.
DWORD ClusterBytesUsed(DWORD n, DWORD clusterSize, DWORD fileSize)
{
    // An unknown or zero size gives no end to measure against, so the cluster counts as full.
    if (fileSize == 0xFFFFFFFF || fileSize == 0) return clusterSize;
    // The chain may hold more clusters than the size needs: those are not filled at all.
    ULONGLONG end = (ULONGLONG)n * clusterSize;
    // The end is computed in 64 bits because a chain reaching 4 GB would wrap to a small number
    // and pass this test.
    if (end <= fileSize) return clusterSize;
    ULONGLONG over = end - fileSize;
    // With 4,096-byte clusters and a size of 10,000, cluster 3 ends at 12,288, is 2,288 over and
    // holds 1,808 bytes; cluster 4 is 6,384 over and holds 0.
    return over < clusterSize ? (DWORD)(clusterSize - over) : 0;
}

CDlg_Prop_ClusterChain::CDlg_Prop_ClusterChain() : CDlg_Prop_Page(IDD_PROP_CLUSTERS, IDS_CLUSTER_TITLE) {}

const std::vector<PropertyRow>& CDlg_Prop_ClusterChain::GetRows() const
{
    // Static because the caller gets a reference that must outlive the call.
    static const std::vector<PropertyRow> rows = {
        {IDC_CLUSTER_SUMMARY, {2, 20, 134, 8}, {2, 20, 209, 8}, {2, 20, 134, 7}, ePropFontLabel},
        {IDC_CLUSTER_LIST, {2, 28, 134, 95}, {2, 28, 209, 58}, {2, 27, 134, 52}, ePropFontLabel},
    };
    return rows;
}

CString CDlg_Prop_ClusterChain::GetSubtitle() const
{
    CString text;
    text.Format(LoadResourceString(IDS_CLUSTER_SUBTITLE), m_strName.GetString());
    return text;
}

void CDlg_Prop_ClusterChain::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_CLUSTER_SUMMARY, m_strSummary);
}

BOOL CDlg_Prop_ClusterChain::OnInitDialog()
{
    CDlg_Prop_Page::OnInitDialog();
    m_list.SubclassWindow(GetDlgItem(IDC_CLUSTER_LIST));
    m_list.InsertColumn(0, LoadResourceString(IDS_CLUSTER_COLUMN), LVCFMT_RIGHT, 100);
    m_list.InsertColumn(1, LoadResourceString(IDS_CLUSTER_FRAGMENTED_COLUMN), LVCFMT_LEFT, 50);
    m_list.InsertColumn(2, LoadResourceString(IDS_CLUSTER_USED_COLUMN), LVCFMT_LEFT, 100);
    // Cluster numbers sort as numbers.
    m_list.SetColumnType(0, eColumnInteger);
    m_list.SetColumnType(1, eColumnText);
    m_list.SetColumnType(2, eColumnText);
    m_list.SetOwner(this, 0, TRUE);
    ListView_SetExtendedListViewStyleEx(m_list.m_hWnd, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP,
                                        LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    m_list.SetRowColors(TRUE, 0xFFF3DF, 0xFFFFFF);
    BOOL hiRes = IsHiResScreen();
    m_list.CreateImageLists(hiRes, TRUE, FALSE, 2);
    // The order matters: this icon gets index 0 and the fragmented one index 1, the numbers
    // OnCluster passes.
    m_list.AddSmallIcon(hiRes ? IDI_CLUSTER_HIRES : IDI_CLUSTER);
    m_list.AddSmallIcon(hiRes ? IDI_CLUSTER_FRAGMENTED_HIRES : IDI_CLUSTER_FRAGMENTED);
    m_list.ApplyImageLists();
    m_list.SetAutoSizeColumns(FALSE);
    m_dwClusters = m_dwFragmented = 0;
    m_dwFileSize = (DWORD)GetFileSize32(m_strPath);
    m_strSummary = LoadResourceString(IDS_CLUSTER_NONE);
    m_strName = GetFileNamePart(m_strPath);
    UpdateData(FALSE);
    // Calling Walk directly would keep OnInitDialog from returning until the whole chain had been
    // read.
    m_nTimer = SetTimer(kClusterWalkTimer, 1);
    return TRUE;
}

void CDlg_Prop_ClusterChain::OnTimer(UINT_PTR id)
{
    if (id != kClusterWalkTimer) {
        CDlg_Prop_Page::OnTimer(id);
        return;
    }
    // Stopped before the walk, because messages pumped during it could otherwise deliver another
    // tick and start a second walk inside the first.
    KillTimer(m_nTimer);
    m_nTimer = 0;
    Walk();
}

void CDlg_Prop_ClusterChain::Walk()
{
    // OnCluster appends rows and adds to the totals, so both must start empty.
    m_list.DeleteAllItems();
    m_dwClusters = m_dwFragmented = 0;
    // The reader has one sink for all its callers, so it is set for this call only.
    CFATHelper::SetProgressSink(this);
    FATVOLUME* volume = GetVolumeOfPath(m_strPath);
    CFATHelper::GetStartFileCluster(m_strPath, &m_dwStartCluster, volume, TRUE, &m_chain);
    CFATHelper::SetProgressSink(nullptr);
    // A page closed during the walk saw no end event.
    if (m_bCursorShown) PopWaitCursor();
    m_bCursorShown = FALSE;
}

int CDlg_Prop_ClusterChain::OnProgress(DWORD, DWORD, DWORD clusterSize, DWORD, DWORD code, DWORD cluster,
                                       DWORD fragmented)
{
    // The handlers touch the page's controls, so events arriving after the window is gone are
    // dropped.
    if (!::IsWindow(m_hWnd)) return 0;
    switch (code) {
    case eChainWalkStart: OnWalkStart(); break;
    case eChainCluster: OnCluster(cluster, clusterSize, fragmented != 0); break;
    case eChainWalkEnd: OnWalkEnd(); break;
    default: break;
    }
    return 0;
}

void CDlg_Prop_ClusterChain::OnWalkStart()
{
    m_strSummary = LoadResourceString(IDS_CLUSTER_ANALYZING);
    UpdateData(FALSE);
    PushWaitCursor();
    // Records a push still to be undone, so that Walk can pop it if no end event comes.
    m_bCursorShown = TRUE;
    EnableButtons(FALSE);
    m_list.SetRedraw(FALSE);
    // Lets the new summary and the disabled buttons be drawn before the reader takes over the
    // thread.
    for (int i = 0; i < 3; ++i) PumpWaitingMessages();
}

void CDlg_Prop_ClusterChain::OnCluster(DWORD cluster, DWORD clusterSize, BOOL fragmented)
{
    CString number;
    number.Format(LoadResourceString(IDS_CLUSTER_NUMBER), cluster);
    int row = m_list.InsertItem(m_list.GetItemCount(), number, fragmented ? 1 : 0);
    m_list.SetItemText(row, 1, LoadResourceString(fragmented ? IDS_PROP_YES : IDS_PROP_NO));
    if (fragmented) ++m_dwFragmented;
    // Counted before the size is worked out, since ClusterBytesUsed numbers clusters from 1.
    ++m_dwClusters;
    CString used;
    used.Format(LoadResourceString(IDS_CLUSTER_USED), ClusterBytesUsed(m_dwClusters, clusterSize, m_dwFileSize),
                clusterSize);
    m_list.SetItemText(row, 2, used);
}

void CDlg_Prop_ClusterChain::OnWalkEnd()
{
    if (m_dwClusters)
        m_strSummary.Format(LoadResourceString(IDS_CLUSTER_TOTALS), m_dwClusters, m_dwFragmented);
    else
        m_strSummary = LoadResourceString(IDS_CLUSTER_NONE);
    UpdateData(FALSE);
    m_list.SetRedraw(TRUE);
    m_list.AutoSizeColumns();
    m_list.Invalidate(TRUE);
    PopWaitCursor();
    // Cleared together with the pop, or Walk would pop a second time; done before the pump below,
    // which may close the page.
    m_bCursorShown = FALSE;
    EnableButtons(TRUE);
    PumpWaitingMessages();
}

LRESULT CDlg_Prop_ClusterChain::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        LRESULT result = CDlg_Prop_Page::WindowProc(message, wParam, lParam);
        // Still set when the page closes before its first tick.
        if (m_nTimer) KillTimer(m_nTimer);
        m_nTimer = 0;
        // Destruction may happen inside a walk: the flag asks the reader to stop, and clearing the
        // sink keeps it from calling a page that is going away.
        CFATHelper::SetStop(TRUE);
        CFATHelper::SetProgressSink(nullptr);
        return result;
    }
    return CDlg_Prop_Page::WindowProc(message, wParam, lParam);
}
