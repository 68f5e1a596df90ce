// Where the progress bar fills and writes: the filled fraction, the filled and empty parts, the text area.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

// (pos - min) / (max - min) clamped to 0..1; 0 when the range is empty or inverted.
double ProgressFraction(int pos, int minimum, int maximum);

struct ProgressParts {
    RECT filled;  // empty when nothing is filled
    RECT empty;   // empty when all is filled
};

// The work rectangle is the client rectangle, 1 pixel smaller on every side in the plain style. A
// horizontal bar fills from the left, (int)(width x f) pixels; a vertical one from the bottom.
RECT ProgressWorkRect(const RECT& client, BOOL gradient);
ProgressParts SplitProgressRect(const RECT& work, double fraction, BOOL vertical);
// The gradient style keeps 3 pixels free at the left and the right of the text.
RECT ProgressTextRect(const RECT& work, BOOL gradient);
// The caller's text when not empty, else "<percent>%".
CString ProgressBarText(const CString& callerText, double fraction);
