// Toolbar control wrapper.
#pragma once
#include "platform/classlib/CWnd.h"

#include <commctrl.h>

// Wraps a toolbar window, with the buttons and their states kept by the control. Create comes
// first because it also prepares the control for receiving buttons. Some methods address a button
// by position and others by command id, and CommandToIndex leads from the second to the first.
class CToolBarCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        if (!CreateControl(TOOLBARCLASSNAMEW, L"", style, rect, parent, id)) return FALSE;
        // Tells the control which TBBUTTON layout the program uses; it has to precede the first
        // added button.
        Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
        return TRUE;
    }
    int AddBitmap(int count, UINT bitmapId)
    {
        // The images come from a bitmap resource of the program's own module; count is the number
        // of button images in it.
        TBADDBITMAP bitmap = {GetModuleHandleW(nullptr), bitmapId};
        return (int)Send(TB_ADDBITMAP, count, (LPARAM)&bitmap);
    }
    BOOL AddButtons(int count, const TBBUTTON* buttons) { return (BOOL)Send(TB_ADDBUTTONSW, count, (LPARAM)buttons); }
    BOOL InsertButton(int index, const TBBUTTON* button) { return (BOOL)Send(TB_INSERTBUTTONW, index, (LPARAM)button); }
    BOOL DeleteButton(int index) { return (BOOL)Send(TB_DELETEBUTTON, index); }
    int GetButtonCount() const { return (int)Send(TB_BUTTONCOUNT); }
    BOOL GetButton(int index, TBBUTTON* button) const { return (BOOL)Send(TB_GETBUTTON, index, (LPARAM)button); }
    int CommandToIndex(UINT id) const { return (int)Send(TB_COMMANDTOINDEX, id); }
    BOOL GetItemRect(int index, RECT* rect) const { return (BOOL)Send(TB_GETITEMRECT, index, (LPARAM)rect); }
    BOOL SetButtonSize(SIZE size) { return (BOOL)Send(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
    // Width and height travel as two 16-bit halves. The control accepts a bitmap size only before
    // bitmaps are added.
    BOOL SetBitmapSize(SIZE size) { return (BOOL)Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
    HIMAGELIST SetImageList(HIMAGELIST images) { return (HIMAGELIST)Send(TB_SETIMAGELIST, 0, (LPARAM)images); }
    // The flag occupies the low 16 bits of the parameter, here and in the three methods below.
    BOOL EnableButton(UINT id, BOOL enable = TRUE) { return (BOOL)Send(TB_ENABLEBUTTON, id, MAKELPARAM(enable, 0)); }
    BOOL CheckButton(UINT id, BOOL check = TRUE) { return (BOOL)Send(TB_CHECKBUTTON, id, MAKELPARAM(check, 0)); }
    BOOL PressButton(UINT id, BOOL press = TRUE) { return (BOOL)Send(TB_PRESSBUTTON, id, MAKELPARAM(press, 0)); }
    BOOL HideButton(UINT id, BOOL hide = TRUE) { return (BOOL)Send(TB_HIDEBUTTON, id, MAKELPARAM(hide, 0)); }
    // Gives -1 when no button has the id.
    int GetState(UINT id) const { return (int)Send(TB_GETSTATE, id); }
    // Replaces the whole set of state bits, so flags to be kept must be passed again.
    BOOL SetState(UINT id, UINT state) { return (BOOL)Send(TB_SETSTATE, id, MAKELPARAM(state, 0)); }
    void AutoSize() { Send(TB_AUTOSIZE); }

private:
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageW(m_hWnd, msg, w, l); }
};
