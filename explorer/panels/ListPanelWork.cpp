// The list pane's side of its worker: what is queued after a fill, a sort or a scroll, and the results.
// Every change of the rows starts a new listing; results made for an earlier listing are dropped.
#include "explorer/panels/ListPanel.h"

#include "explorer/core/Settings.h"
#include "explorer/panels/FolderWalks.h"
#include "explorer/panels/IconProvider.h"

#include <algorithm>

void CListPanel::BeginNewListing()
{
    ++m_dwListing;
    m_nQueuedTop = -1;
    if (!m_pWorker) return;
    m_pWorker->SetCancel(TRUE);
    m_pWorker->ClearOpers();
    m_pWorker->SetListing(m_dwListing);
    m_pWorker->SetCancel(FALSE);
}

void CListPanel::QueueVisibleIcons(BOOL withFolderSizes)
{
    if (m_eState != eListFS || !m_pWorker || !m_hWnd) return;
    const int count = m_rows.GetCount();
    const int first = std::max(0, GetTopIndex());
    const int last = std::min(first + std::max(1, GetCountPerPage()), count - 1);
    if (withFolderSizes) {
        std::vector<WORKERJOB> folders;
        for (int row = 0; row < count; ++row) {
            const LISTITEM* item = m_rows[row];
            if (item->kind == eItemFolder && static_cast<FSITEMINFO*>(item->detail)->size == kFolderSizeUnknown)
                folders.push_back({row, GetRowPath(row)});
        }
        if (!folders.empty()) m_pWorker->PushFolderSizes(m_dwListing, std::move(folders));
    }
    // Only the newest visible range is worth computing.
    m_pWorker->RemoveOpers(eOperSetShellIconsRange);
    std::vector<WORKERJOB> icons;
    for (int row = first; row <= last; ++row) {
        const LISTITEM* item = m_rows[row];
        if ((item->kind == eItemFile || item->kind == eItemZip) && static_cast<FSITEMINFO*>(item->detail)->icon < 0)
            icons.push_back({row, GetRowPath(row)});
    }
    if (!icons.empty()) m_pWorker->PushIconRange(first, last, m_dwListing, std::move(icons));
    m_nQueuedTop = first;
    m_pWorker->Resume();
}

void CListPanel::RowsScrolled()
{
    if (m_eState == eListFS && GetTopIndex() != m_nQueuedTop) QueueVisibleIcons(FALSE);
}

BOOL CListPanel::IsCurrentResult() const
{
    return m_pWorker && m_pWorker->GetDeliveringListing() == m_dwListing;
}

int CListPanel::ComputeIcon(const wchar_t* path)
{
    return GetFileIconIndex(path);
}

ULONGLONG CListPanel::ComputeFolderSize(const wchar_t* path)
{
    ULONGLONG total = 0;
    GetFolderSize(path, total);
    return total;
}
