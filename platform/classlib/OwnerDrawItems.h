// Owner-drawn list and combo boxes: the measuring and drawing requests their parent passes back to them.
#pragma once
#include <windows.h>

// Calls the control's MeasureItem or DrawItem for WM_MEASUREITEM or WM_DRAWITEM; FALSE for other messages.
template <class Control>
BOOL DispatchOwnerDrawItem(Control& control, UINT message, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM)
        control.DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    else if (message == WM_MEASUREITEM)
        control.MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    else
        return FALSE;
    *result = TRUE;
    return TRUE;
}
