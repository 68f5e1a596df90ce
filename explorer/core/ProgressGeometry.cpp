// Progress bar geometry and text.
#include "explorer/core/ProgressGeometry.h"

// Turns a position into a clamped fraction, which then splits the work rectangle into filled and
// empty parts that share one edge and also supplies the default percentage text.
double ProgressFraction(int pos, int minimum, int maximum)
{
    if (minimum >= maximum) return 0.0;
    // Converted to double before subtracting, so extreme int values cannot overflow.
    double f = ((double)pos - minimum) / ((double)maximum - minimum);
    return f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
}

RECT ProgressWorkRect(const RECT& client, BOOL gradient)
{
    RECT work = client;
    if (!gradient) InflateRect(&work, -1, -1);
    return work;
}

ProgressParts SplitProgressRect(const RECT& work, double fraction, BOOL vertical)
{
    ProgressParts parts = {work, work};
    if (vertical) {
        // Measured up from the bottom: for top 0, bottom 40 and fraction 0.25, top becomes 30, so
        // 30 to 40 is filled and 0 to 30 empty.
        int top = work.bottom - (int)((work.bottom - work.top) * fraction);
        parts.filled.top = top;
        parts.empty.bottom = top;
    } else {
        int right = work.left + (int)((work.right - work.left) * fraction);
        parts.filled.right = right;
        parts.empty.left = right;
    }
    return parts;
}

RECT ProgressTextRect(const RECT& work, BOOL gradient)
{
    RECT text = work;
    if (gradient) {
        text.left += 3;
        text.right -= 3;
    }
    return text;
}

CString ProgressBarText(const CString& callerText, double fraction)
{
    if (!callerText.IsEmpty()) return callerText;
    CString text;
    text.Format(L"%d%%", (int)(fraction * 100.0));
    return text;
}
