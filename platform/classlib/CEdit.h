// Edit control wrapper.
#pragma once
#include "platform/classlib/CWnd.h"

// Turns each call into an edit-control message sent to m_hWnd, so text, selection and the modified
// flag live in the control and the object keeps no copy of them.
class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(L"Edit", L"", style, rect, parent, id);
    }
    void LimitText(int count) { Send(EM_LIMITTEXT, count); }
    // Start 0 with end -1 selects all the text, and start -1 drops the selection. The caret is
    // then scrolled into view unless noScroll is set.
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    {
        Send(EM_SETSEL, start, end);
        if (!noScroll) Send(EM_SCROLLCARET);
    }
    void GetSel(int& start, int& end) const { Send(EM_GETSEL, (WPARAM)&start, (LPARAM)&end); }
    void ReplaceSel(const wchar_t* text, BOOL canUndo = FALSE) { Send(EM_REPLACESEL, canUndo, (LPARAM)text); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return (BOOL)Send(EM_SETREADONLY, readOnly); }
    void SetPasswordChar(wchar_t ch) { Send(EM_SETPASSWORDCHAR, ch); }
    int GetLineCount() const { return (int)Send(EM_GETLINECOUNT); }
    BOOL GetModify() const { return (BOOL)Send(EM_GETMODIFY); }
    void SetModify(BOOL modified = TRUE) { Send(EM_SETMODIFY, modified); }

private:
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageW(m_hWnd, msg, w, l); }
};
