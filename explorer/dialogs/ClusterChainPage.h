// The cluster-chain page of the property sheet: the clusters a file or folder occupies on a FAT storage
// card, in chain order, whether each is fragmented (not the cluster after its predecessor) and how much of
// it the file fills. The page is the raw FAT reader's progress sink while it asks for the chain, and fills
// its list from the reader's events; the walk runs on the first timer tick after the page is shown.
#pragma once
#include "explorer/dialogs/PropertyPageFrame.h"
#include "explorer/panels/ListCtrlEx.h"
#include "explorer/storage/FATProgressSink.h"
#include "platform/classlib/CArray.h"

constexpr UINT_PTR kClusterWalkTimer = 38513;

class CDlg_Prop_ClusterChain : public CDlg_Prop_Page, public CFATProgressSink {
public:
    CDlg_Prop_ClusterChain();

    // The full path of the file or folder; before the sheet runs.
    void SetPath(const wchar_t* path) { m_strPath = path; }

    int OnProgress(DWORD zero1, DWORD zero2, DWORD clusterSize, DWORD b, DWORD code, DWORD cluster,
                   DWORD fragmented) override;

    DWORD GetClusterCount() const { return m_dwClusters; }
    DWORD GetFragmentedCount() const { return m_dwFragmented; }
    CListCtrlEx& GetList() { return m_list; }

protected:
    const std::vector<PropertyRow>& GetRows() const override;
    CString GetSubtitle() const override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Walk();
    void OnWalkStart();
    void OnCluster(DWORD cluster, DWORD clusterSize, BOOL fragmented);
    void OnWalkEnd();

    CListCtrlEx m_list;
    CString m_strSummary;
    CString m_strPath, m_strName;
    UINT_PTR m_nTimer = 0;
    CDWordArray m_chain;
    DWORD m_dwStartCluster = 0;
    DWORD m_dwFileSize = 0xFFFFFFFF;
    DWORD m_dwClusters = 0, m_dwFragmented = 0;
    BOOL m_bCursorShown = FALSE;
};

// The "Space used" cell's used bytes of the n-th cluster (1-based) of a file of the given size (0xFFFFFFFF
// when unknown): the whole cluster but for the last, partly filled one.
DWORD ClusterBytesUsed(DWORD n, DWORD clusterSize, DWORD fileSize);
