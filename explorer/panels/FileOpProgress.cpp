/*
 * Shows the state of a running transfer in a one-bar or two-bar window. The free functions fill in
 * labels, icons and titles, and either show the window or leave it hidden. During the transfer
 * OnChunk takes the size of each piece, checks for Cancel, adds the bytes and then updates bars
 * and status lines. FALSE from OnChunk or GoOn asks the transfer to stop.
 */
#include "explorer/panels/FileOpProgress.h"

#include "explorer/core/DualProgressDialog.h"
#include "explorer/core/ProgressDialog.h"
#include "explorer/core/ResourceString.h"
#include "explorer/panels/FSGUI.h"
#include "explorer/resources/DialogIds.h"

namespace {

void PrepareProgressWindow(CDlg_ProgressBase& window, UINT iconId, UINT hiResIconId, const CString& title,
                           const CString& subtitle)
{
    window.SetIcon(iconId, hiResIconId);
    window.SetTitle(title);
    window.SetSubtitle(subtitle);
}

} // namespace

void OpenProgressWindow(CDlg_ProgressBase& window, UINT iconId, UINT hiResIconId, const CString& title,
                        const CString& subtitle)
{
    PrepareProgressWindow(window, iconId, hiResIconId, title, subtitle);
    window.Show();
}

void PrepareFileProgress(CDlg_Progress& window, UINT thirdLabelId, UINT iconId, UINT hiResIconId,
                         const CString& title, const CString& subtitle)
{
    window.SetLabels(LoadResourceString(IDS_PRG_FILE), LoadResourceString(IDS_PRG_FROM),
                     LoadResourceString(thirdLabelId));
    PrepareProgressWindow(window, iconId, hiResIconId, title, subtitle);
}

void OpenFileProgress(CDlg_Progress& window, UINT thirdLabelId, UINT iconId, UINT hiResIconId, const CString& title,
                      const CString& subtitle)
{
    PrepareFileProgress(window, thirdLabelId, iconId, hiResIconId, title, subtitle);
    window.Show();
}

// The clock for the delayed opening starts here, so time spent between construction and the first
// chunk counts towards kOpenAfter.
COneBarProgress::COneBarProgress(CDlg_Progress& window, DWORD range, UINT statusId, BOOL cancellable)
    : m_window(window), m_range(range), m_statusId(statusId), m_bCancellable(cancellable),
      m_dwStart(GetTickCount())
{
}

// A window not shown yet opens at the first chunk after kOpenAfter ms: opening, painting and closing it
// costs more than a short transfer. The status line follows at most every 100 ms, and at the end.
BOOL COneBarProgress::OnChunk(DWORD bytes)
{
    // m_bOpenTried limits this to one attempt, so a window that fails to open is not tried again
    // at each chunk. The time is checked only when a chunk arrives: with chunks at 100, 250 and
    // 420 ms the window opens at 420.
    if (!m_bOpenTried && !m_window.m_hWnd && GetTickCount() - m_dwStart >= kOpenAfter) {
        m_bOpenTried = TRUE;
        m_window.Show();
    }
    // Tested before the bytes are added, so a chunk refused by Cancel is not counted.
    if (m_bCancellable && m_window.m_bCancel) return FALSE;
    m_done += bytes;
    m_window.SetPos(m_done);
    DWORD now = GetTickCount();
    // 0 means no status was written yet, so the first chunk writes one. With chunks at 1000, 1050
    // and 1120 ms the text changes at 1000 and 1120; reaching the range writes it regardless of
    // the interval.
    if (m_dwLastStatus == 0 || now - m_dwLastStatus >= kStatusInterval || m_done >= m_range) {
        m_window.SetStatus(FileOpText(m_statusId, m_done, m_range));
        m_dwLastStatus = now;
    }
    return TRUE;
}

// `bytes` is the caller's own counter and must outlive this object. It carries on from item to
// item while m_item starts at 0, so each item needs a new object.
CTwoBarProgress::CTwoBarProgress(CDlg_DualProgress* window, DWORD& bytes, DWORD total, DWORD size,
                                 UINT totalStatusId, UINT itemStatusId, BOOL cancellable)
    : m_window(window), m_bytes(bytes), m_total(total), m_size(size), m_totalStatusId(totalStatusId),
      m_itemStatusId(itemStatusId), m_bCancellable(cancellable)
{
}

BOOL COneBarProgress::GoOn()
{
    return !m_bCancellable || m_window.GoOn();
}

BOOL CTwoBarProgress::GoOn()
{
    return !m_window || !m_bCancellable || m_window->GoOn();
}

BOOL CTwoBarProgress::OnChunk(DWORD n)
{
    if (m_window && m_bCancellable && m_window->m_bCancel) return FALSE;
    m_item += n;
    m_bytes += n;
    // The caller's total has already grown here, so it is right without a window too.
    if (!m_window) return TRUE;
    m_window->SetTotalPos(m_bytes);
    m_window->SetItemPos(m_item);
    if (m_totalStatusId) m_window->SetTotalStatus(FileOpText(m_totalStatusId, m_bytes, m_total));
    if (m_itemStatusId) m_window->SetItemStatus(FileOpText(m_itemStatusId, m_item, m_size));
    return TRUE;
}
