// Shows the wait cursor for the object's lifetime and restores the cursor that was shown before.
#pragma once
#include <windows.h>

class CWaitCursor {
public:
    CWaitCursor() : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~CWaitCursor() { SetCursor(m_previous); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows the wait cursor again after something changed it.
    void Restore() { SetCursor(LoadCursorW(nullptr, IDC_WAIT)); }

private:
    HCURSOR m_previous;
};
