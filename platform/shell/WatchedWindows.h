// The records the device screen keeps for the controls it subclasses (their own procedure and the like), kept in
// the process rather than in window properties: under Wine every property look-up is a round trip to the
// server, and a control handles many messages.
#pragma once
#include <windows.h>

#include <unordered_map>

template <class Record>
class WatchedWindows {
public:
    // The window's record, or a default one for a window not kept.
    Record Find(HWND window)
    {
        AcquireSRWLockShared(&m_lock);
        auto found = m_records.find(window);
        const Record record = found != m_records.end() ? found->second : Record();
        ReleaseSRWLockShared(&m_lock);
        return record;
    }
    void Keep(HWND window, const Record& record)
    {
        AcquireSRWLockExclusive(&m_lock);
        m_records[window] = record;
        ReleaseSRWLockExclusive(&m_lock);
    }
    void Forget(HWND window)
    {
        AcquireSRWLockExclusive(&m_lock);
        m_records.erase(window);
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    std::unordered_map<HWND, Record> m_records;
};
