// Wait cursor nesting; user-interface thread only.
#include "explorer/core/WaitCursor.h"

// Keeps one saved cursor and a depth per object. Inner pushes and pops move only the depth, so the
// wait cursor never overwrites the saved one.
void CNestedWaitCursor::Push()
{
    if (m_depth == 0) m_previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    ++m_depth;
}

void CNestedWaitCursor::Pop()
{
    if (m_depth == 1) SetCursor(m_previous);
    // A pop too many leaves the depth at 0.
    if (m_depth > 0) --m_depth;
}

CNestedWaitCursor& GetWaitCursor()
{
    static CNestedWaitCursor cursor;
    return cursor;
}

CNestedWaitCursor& GetPaneWaitCursor()
{
    static CNestedWaitCursor cursor;
    return cursor;
}

void PushWaitCursor()
{
    GetWaitCursor().Push();
}

void PopWaitCursor()
{
    GetWaitCursor().Pop();
}

void PushPaneWaitCursor()
{
    GetPaneWaitCursor().Push();
}

void PopPaneWaitCursor()
{
    GetPaneWaitCursor().Pop();
}
