// The pane worker thread: its store, flags and thread body.
#include "explorer/panels/ThreadWorker.h"

#include "platform/wince/DeviceThreads.h"

// Runs a pane's queued operations on one background thread. Callers push operations into a ring
// store and call Resume; the thread wakes, pops the newest and hands it to RunOper until the store
// is empty or a stop is asked for. One mutex guards the store, the flags and the current listing
// number, and it is not held while RunOper runs, so other threads can push or cancel meanwhile.
CThreadWorker::CThreadWorker() = default;

CThreadWorker::~CThreadWorker()
{
    // The derived part of the object is already gone here, so a derived class whose RunOper may
    // still be running has to call Stop in its own destructor.
    Stop();
}

BOOL CThreadWorker::Start(int cePriority)
{
    if (m_hThread) return TRUE;
    // Created suspended so that the priority is set before the thread runs any of its code.
    m_hThread = CreateThread(nullptr, 0, ThreadMain, this, CREATE_SUSPENDED, nullptr);
    if (!m_hThread) return FALSE;
    CeSetThreadPriority(m_hThread, cePriority);
    ResumeThread(m_hThread);
    return TRUE;
}

void CThreadWorker::Stop()
{
    if (!m_hThread) return;
    SetStop();
    // The thread may be inside a SendMessage to this thread: serve it until the thread ends.
    while (MsgWaitForMultipleObjects(1, &m_hThread, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        MSG msg;
        // Peeking is what delivers the waiting sent messages; PM_NOREMOVE leaves posted ones in
        // the queue.
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(m_hThread);
    m_hThread = nullptr;
}

BOOL CThreadWorker::PushOper(const WORKEROPER& oper)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_nCount == kStoreSize) return FALSE;
    m_store[m_nWriteIndex] = oper;
    ++m_nCount;
    m_nWriteIndex = (m_nWriteIndex + 1) % kStoreSize;
    return TRUE;
}

BOOL CThreadWorker::PopOper(WORKEROPER& oper)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_nCount == 0) {
        oper = WORKEROPER();
        return FALSE;
    }
    --m_nCount;
    // Adding kStoreSize - 1 steps back one slot without going negative: from index 0 it gives 29.
    m_nWriteIndex = (m_nWriteIndex + kStoreSize - 1) % kStoreSize;
    oper = std::move(m_store[m_nWriteIndex]);
    m_store[m_nWriteIndex] = WORKEROPER();
    return TRUE;
}

void CThreadWorker::ClearOpers()
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (WORKEROPER& oper : m_store) oper = WORKEROPER();
    m_nCount = 0;
    m_nWriteIndex = 0;
}

void CThreadWorker::RemoveOpers(DWORD code)
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<WORKEROPER> kept;
    for (int i = 0; i < m_nCount; ++i) {
        // Walks from oldest to newest across the wrap. With write index 2 and 4 pending, the slots
        // are 28, 29, 0 and 1.
        WORKEROPER& oper = m_store[(m_nWriteIndex + kStoreSize - m_nCount + i) % kStoreSize];
        if (oper.oper != code) kept.push_back(std::move(oper));
    }
    for (WORKEROPER& oper : m_store) oper = WORKEROPER();
    m_nCount = (int)kept.size();
    m_nWriteIndex = m_nCount % kStoreSize;
    for (int i = 0; i < m_nCount; ++i) m_store[i] = std::move(kept[i]);
}

void CThreadWorker::SetCancel(BOOL cancel)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_bCancel = cancel;
}

BOOL CThreadWorker::IsCancel()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_bCancel;
}

void CThreadWorker::SetStop()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_bStop = TRUE;
    }
    m_wake.notify_one();
}

void CThreadWorker::Resume()
{
    m_wake.notify_one();
}

void CThreadWorker::SetListing(DWORD listing)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_dwListing = listing;
}

BOOL CThreadWorker::IsCancelled(const WORKEROPER& oper)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // The cancel flag does not keep operations from being popped, so RunOper has to ask here while
    // it works.
    return m_bCancel || m_bStop || oper.listing != m_dwListing;
}

int CThreadWorker::GetPendingCount()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_nCount;
}

DWORD WINAPI CThreadWorker::ThreadMain(void* self)
{
    static_cast<CThreadWorker*>(self)->Run();
    return 0;
}

void CThreadWorker::Run()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(m_lock);
            // The predicate is tested under the lock, so a push and its wake-up cannot slip between the
            // test and the wait.
            m_wake.wait(hold, [this] { return m_bStop || m_nCount > 0; });
            if (m_bStop) return;
        }
        WORKEROPER oper;
        while (PopOper(oper)) {
            RunOper(oper);
            // Taken anew after each operation and released at the end of the pass; PopOper locks
            // the same non-recursive mutex and would deadlock if it were still held.
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_bStop) return;
        }
    }
}
