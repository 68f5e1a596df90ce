// The nested wait cursor of long operations: the first push shows it, the last pop restores the old cursor.
#pragma once

void PushWaitCursor();
void PopWaitCursor();
// Start-up resets the nesting counter.
void ResetWaitCursor();
int GetWaitCursorDepth();
