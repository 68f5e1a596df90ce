// Progress windows fed by a data transfer: after each chunk the position grows and the "... %d of %d ..."
// status lines follow; Cancel (when the window offers it) stops the transfer.
#pragma once
#include "explorer/storage/FileTransfer.h"

class CDlg_Progress;
class CDlg_DualProgress;
class CDlg_ProgressBase;
class CString;

// The header icons of the delete, shred and recycle-bin progress windows.
constexpr UINT kFileOpIcon = 476;
constexpr UINT kFileOpIconHiRes = 477;

// Shows a progress window with its header icons, title and subtitle (and whatever lines were set before),
// painted once.
void OpenProgressWindow(CDlg_ProgressBase& window, UINT iconId, UINT hiResIconId, const CString& title,
                        const CString& subtitle);
// The same for a one-bar window whose lines are labelled "File", "From" and the third label.
void OpenFileProgress(CDlg_Progress& window, UINT thirdLabelId, UINT iconId, UINT hiResIconId, const CString& title,
                      const CString& subtitle);
// Everything of OpenFileProgress but showing: a COneBarProgress shows the window if the transfer lasts.
void PrepareFileProgress(CDlg_Progress& window, UINT thirdLabelId, UINT iconId, UINT hiResIconId,
                         const CString& title, const CString& subtitle);

// One bar: position and status (statusId with the bytes so far and the range). A window that is not shown
// (prepared only) is shown at the first chunk 300 ms after the progress began, so a short transfer opens
// no window.
class COneBarProgress : public CTransferProgress {
public:
    COneBarProgress(CDlg_Progress& window, DWORD range, UINT statusId, BOOL cancellable);
    BOOL GoOn() override;
    BOOL OnChunk(DWORD bytes) override;

    static constexpr DWORD kOpenAfter = 300;

private:
    static constexpr DWORD kStatusInterval = 100;
    CDlg_Progress& m_window;
    DWORD m_range, m_done = 0, m_dwLastStatus = 0;
    UINT m_statusId;
    BOOL m_bCancellable;
    DWORD m_dwStart;
    BOOL m_bOpenTried = FALSE;
};

// Two bars: the upper one over all bytes (bytes grows), the lower one over the current item; a status id of
// 0 leaves that line alone. No window: only bytes grows.
class CTwoBarProgress : public CTransferProgress {
public:
    CTwoBarProgress(CDlg_DualProgress* window, DWORD& bytes, DWORD total, DWORD size, UINT totalStatusId,
                    UINT itemStatusId, BOOL cancellable);
    BOOL GoOn() override;
    BOOL OnChunk(DWORD bytes) override;

private:
    CDlg_DualProgress* m_window;
    DWORD& m_bytes;
    DWORD m_total, m_size, m_item = 0;
    UINT m_totalStatusId, m_itemStatusId;
    BOOL m_bCancellable;
};
