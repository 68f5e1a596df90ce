// Progress control wrapper.
#pragma once
#include "platform/classlib/CWnd.h"

#include <commctrl.h>

// Drives a progress bar whose range, position and step are all kept by the control; the position
// is set outright, moved by a delta or advanced by the step.
class CProgressCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(PROGRESS_CLASSW, L"", style, rect, parent, id);
    }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, lower, upper); }
    void GetRange(int& lower, int& upper) const
    {
        // FALSE only picks which limit the message returns; both limits arrive in range.
        PBRANGE range = {};
        ::SendMessageW(m_hWnd, PBM_GETRANGE, FALSE, (LPARAM)&range);
        lower = range.iLow;
        upper = range.iHigh;
    }
    int SetPos(int position) { return (int)SendMessage(PBM_SETPOS, position); }
    int GetPos() const { return (int)::SendMessageW(m_hWnd, PBM_GETPOS, 0, 0); }
    int OffsetPos(int delta) { return (int)SendMessage(PBM_DELTAPOS, delta); }
    int SetStep(int step) { return (int)SendMessage(PBM_SETSTEP, step); }
    int StepIt() { return (int)SendMessage(PBM_STEPIT); }
};
