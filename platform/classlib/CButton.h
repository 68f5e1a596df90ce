// Button wrapper; an owner-drawn button draws itself in DrawItem, which its parent's WM_DRAWITEM reaches.
#pragma once
#include "platform/classlib/CWnd.h"

// Drives a button control with BM_ messages sent through one private helper, so the check and
// highlight state live in the control and not in the object. Painting runs the other way: a
// WM_DRAWITEM handed to OnChildNotify is unpacked and passed to DrawItem, which a subclass
// overrides.
class CButton : public CWnd {
public:
    BOOL Create(const wchar_t* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(L"Button", caption, style, rect, parent, id);
    }
    int GetCheck() const { return (int)Send(BM_GETCHECK); }
    void SetCheck(int check) { Send(BM_SETCHECK, check); }
    UINT GetState() const { return (UINT)Send(BM_GETSTATE); }
    void SetState(BOOL highlight) { Send(BM_SETSTATE, highlight); }
    // The BS_ bits occupy the low word; the mask drops the WS_ bits above them.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { Send(BM_SETSTYLE, style, redraw); }
    // Returns the image set before; neither handle is destroyed here.
    HICON SetIcon(HICON icon) { return (HICON)Send(BM_SETIMAGE, IMAGE_ICON, (LPARAM)icon); }
    HBITMAP SetBitmap(HBITMAP bitmap) { return (HBITMAP)Send(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap); }
    // Draws an owner-drawn button.
    virtual void DrawItem(DRAWITEMSTRUCT*) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }

private:
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageW(m_hWnd, msg, w, l); }
};
