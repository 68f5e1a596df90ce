// Nested wait cursors of long operations: the first push shows the wait cursor, the last pop restores the
// cursor that was shown before. Each copy counts on its own (one for start-up and archives, one for the panes).
#pragma once
#include <windows.h>

class CNestedWaitCursor {
public:
    void Push();
    void Pop();
    void Reset() { m_depth = 0; }
    int GetDepth() const { return m_depth; }

private:
    int m_depth = 0;
    HCURSOR m_previous = nullptr;
};

CNestedWaitCursor& GetWaitCursor();
CNestedWaitCursor& GetPaneWaitCursor();

void PushWaitCursor();
void PopWaitCursor();
void PushPaneWaitCursor();
void PopPaneWaitCursor();
