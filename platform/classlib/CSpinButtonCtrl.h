// Up-down control wrapper.
#pragma once
#include "platform/classlib/CWnd.h"

#include <commctrl.h>

// Wraps an up-down control: Create makes the window, and the other methods translate calls into
// messages to it, so range, position and buddy live in the control and not here.
class CSpinButtonCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(UPDOWN_CLASSW, L"", style, rect, parent, id);
    }
    void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, lower, upper); }
    // The control writes through both pointers, so the arguments are pure outputs.
    void GetRange32(int& lower, int& upper) const
    {
        ::SendMessageW(m_hWnd, UDM_GETRANGE32, (WPARAM)&lower, (LPARAM)&upper);
    }
    // Returns the position held before; a value outside the range is clamped.
    int SetPos32(int position) { return (int)SendMessage(UDM_SETPOS32, 0, position); }
    int GetPos32() const { return (int)::SendMessageW(m_hWnd, UDM_GETPOS32, 0, 0); }
    HWND SetBuddy(HWND buddy) { return (HWND)SendMessage(UDM_SETBUDDY, (WPARAM)buddy); }
    HWND GetBuddy() const { return (HWND)::SendMessageW(m_hWnd, UDM_GETBUDDY, 0, 0); }
};
