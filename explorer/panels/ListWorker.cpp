// The list worker's operations: icons of file rows, total sizes of folder rows.
#include "explorer/panels/ListWorker.h"

#include "explorer/core/AppLog.h"

BOOL CListWorker::PushIconRange(int first, int last, DWORD listing, std::vector<WORKERJOB> jobs)
{
    WORKEROPER oper;
    oper.oper = eOperSetShellIconsRange;
    oper.param1 = (DWORD)first;
    oper.param2 = (DWORD)last;
    oper.listing = listing;
    oper.jobs = std::move(jobs);
    return PushOper(oper);
}

BOOL CListWorker::PushFolderSizes(DWORD listing, std::vector<WORKERJOB> jobs)
{
    WORKEROPER oper;
    oper.oper = eOperCollectFolderSize;
    oper.listing = listing;
    oper.jobs = std::move(jobs);
    return PushOper(oper);
}

void CListWorker::Deliver(const WORKEROPER& oper, UINT message, int row, LPARAM value)
{
    // The window handles one sent message at a time, and this thread waits for the answer, so the stamp
    // holds for exactly this result.
    m_dwDelivering = oper.listing;
    SendMessageW(m_hWindow, message, (WPARAM)row, value);
}

void CListWorker::RunOper(const WORKEROPER& oper)
{
    if (IsCancelled(oper)) {
        LogNotice(L"\tCThreadWorker: IsCancel()");
        return;
    }
    switch (oper.oper) {
    case eOperSetShellIconsRange:
    case eOperSetShellIcons:
        for (const WORKERJOB& job : oper.jobs) {
            int icon = m_pSource->ComputeIcon(job.path);
            if (IsCancelled(oper)) return;
            Deliver(oper, WM_LISTWORKER_ICON, job.row, icon);
        }
        break;
    case eOperCollectFolderSize:
        for (const WORKERJOB& job : oper.jobs) {
            ULONGLONG size = m_pSource->ComputeFolderSize(job.path);
            if (IsCancelled(oper)) return;
            Deliver(oper, WM_LISTWORKER_FOLDERSIZE, job.row, (LPARAM)size);
        }
        Deliver(oper, WM_LISTWORKER_SIZESDONE, 0, 0);
        break;
    default:
        LogNotice(L"\tCThreadWorker: unknown operation %u", oper.oper);
        break;
    }
}
