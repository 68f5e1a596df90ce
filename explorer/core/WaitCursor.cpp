// Wait cursor nesting; user-interface thread only.
#include "explorer/core/WaitCursor.h"

#include <windows.h>

namespace {
int g_depth = 0;
HCURSOR g_previous = nullptr;
}

void PushWaitCursor()
{
    if (g_depth == 0) g_previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    ++g_depth;
}

void PopWaitCursor()
{
    if (g_depth == 1) SetCursor(g_previous);
    if (g_depth > 0) --g_depth;
}

void ResetWaitCursor()
{
    g_depth = 0;
}

int GetWaitCursorDepth()
{
    return g_depth;
}
