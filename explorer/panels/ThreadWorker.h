// CThreadWorker: a pane's background thread with a small store of pending operations, taken newest first,
// and cancel and stop flags. The thread sleeps on a condition while the store is empty; a push followed by
// Resume wakes it, and a wake-up given before the thread starts to wait is never lost. Nobody suspends the
// thread from outside: it only ever waits with the lock released.
#pragma once
#include "platform/classlib/CString.h"

#include <condition_variable>
#include <mutex>
#include <vector>

// One row's work: the row in the listing and the full path the work is about.
struct WORKERJOB {
    int row = 0;
    CString path;
};

// A pending operation. The listing number ties it, and every result made for it, to the listing whose
// rows it was queued for; the jobs are copied from the rows when queued, so the thread never reads them.
struct WORKEROPER {
    DWORD oper = 0;
    DWORD param1 = 0;
    DWORD param2 = 0;
    DWORD listing = 0;
    std::vector<WORKERJOB> jobs;
};

class CThreadWorker {
public:
    static constexpr int kStoreSize = 30;

    CThreadWorker();
    virtual ~CThreadWorker();
    CThreadWorker(const CThreadWorker&) = delete;
    CThreadWorker& operator=(const CThreadWorker&) = delete;

    // Starts the thread at the device priority given (it waits for work at once). FALSE when it cannot start.
    BOOL Start(int cePriority);
    // Sets the stop flag, wakes the thread and waits for its end; sent messages to this thread are served
    // meanwhile, so a thread sending a result to it can finish.
    void Stop();

    // FALSE when kStoreSize operations are pending.
    BOOL PushOper(const WORKEROPER& oper);
    // The operation pushed last; FALSE with an empty record when none is pending.
    BOOL PopOper(WORKEROPER& oper);
    void ClearOpers();
    // Drops the pending operations of one code; the others keep their order.
    void RemoveOpers(DWORD code);
    void SetCancel(BOOL cancel);
    BOOL IsCancel();
    void SetStop();
    // Wakes the thread when work is pending.
    void Resume();

    // The listing whose work is current; an operation of another listing stops at its next row.
    void SetListing(DWORD listing);
    // TRUE when the operation should stop: cancel or stop set, or its listing is no longer current.
    BOOL IsCancelled(const WORKEROPER& oper);
    int GetPendingCount();

protected:
    // Runs one operation on the worker thread.
    virtual void RunOper(const WORKEROPER& oper) = 0;

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Run();

    std::mutex m_lock;
    std::condition_variable m_wake;
    WORKEROPER m_store[kStoreSize];
    int m_nCount = 0;
    int m_nWriteIndex = 0;
    BOOL m_bCancel = FALSE;
    BOOL m_bStop = FALSE;
    DWORD m_dwListing = 0;
    HANDLE m_hThread = nullptr;
};
