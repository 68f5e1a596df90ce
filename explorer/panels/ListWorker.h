// CListWorker: the list pane's worker. It computes the icons of file rows and the total sizes of folder
// rows and hands each result to the list window with a sent message, stored there on the user-interface
// thread: WM_LISTWORKER_FOLDERSIZE (wParam row, lParam 64-bit size), WM_LISTWORKER_ICON (wParam row,
// lParam image index), and WM_LISTWORKER_SIZESDONE after the last folder of an operation.
#pragma once
#include "explorer/panels/ThreadWorker.h"

#include <windows.h>

constexpr UINT WM_LISTWORKER_FOLDERSIZE = 0x7F7;
constexpr UINT WM_LISTWORKER_ICON = 0x7F8;
constexpr UINT WM_LISTWORKER_SIZESDONE = 0x7F9;

enum ListWorkerOper : DWORD {
    eOperSetShellIconsRange = 1,
    eOperSetShellIcons = 2,
    eOperCollectFolderSize = 3,
};

// What the worker computes with; called on the worker thread.
class CListWorkerSource {
public:
    virtual ~CListWorkerSource() = default;
    virtual int ComputeIcon(const wchar_t* path) = 0;
    virtual ULONGLONG ComputeFolderSize(const wchar_t* path) = 0;
};

class CListWorker : public CThreadWorker {
public:
    // Results go to the window; the source computes them.
    CListWorker(HWND window, CListWorkerSource* source) : m_hWindow(window), m_pSource(source) {}
    ~CListWorker() override { Stop(); }

    void SetWindow(HWND window) { m_hWindow = window; }
    // Icons of the file rows given (first and last row of the range for the record).
    BOOL PushIconRange(int first, int last, DWORD listing, std::vector<WORKERJOB> jobs);
    BOOL PushFolderSizes(DWORD listing, std::vector<WORKERJOB> jobs);
    // The listing of the result being delivered; read by the window while it handles a result message.
    DWORD GetDeliveringListing() const { return m_dwDelivering; }

protected:
    void RunOper(const WORKEROPER& oper) override;

private:
    void Deliver(const WORKEROPER& oper, UINT message, int row, LPARAM value);

    HWND m_hWindow;
    CListWorkerSource* m_pSource;
    volatile DWORD m_dwDelivering = 0;
};
