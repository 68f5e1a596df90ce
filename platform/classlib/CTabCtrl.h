// Tab control wrapper.
#pragma once
#include "platform/classlib/CWnd.h"

#include <commctrl.h>

// Wraps a tab control whose items, texts and selection stay in the control. Create must succeed,
// or an existing control be subclassed, before the other methods have a window to talk to; they
// all pass through Send.
class CTabCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CreateControl(WC_TABCONTROLW, L"", style, rect, parent, id); }
    int GetItemCount() const { return (int)Send(TCM_GETITEMCOUNT); }
    int InsertItem(int index, const wchar_t* text, LPARAM data = 0)
    {
        TCITEMW item = {};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        // The cast only satisfies the shared structure; insertion reads the text and does not
        // write it.
        item.pszText = const_cast<wchar_t*>(text);
        item.lParam = data;
        return (int)Send(TCM_INSERTITEMW, index, (LPARAM)&item);
    }
    BOOL GetItem(int index, TCITEMW* item) const { return (BOOL)Send(TCM_GETITEMW, index, (LPARAM)item); }
    BOOL SetItem(int index, TCITEMW* item) { return (BOOL)Send(TCM_SETITEMW, index, (LPARAM)item); }
    LPARAM GetItemData(int index) const
    {
        TCITEMW item = {};
        item.mask = TCIF_PARAM;
        // 0 stands for a failed lookup as well as for stored data of 0.
        return GetItem(index, &item) ? item.lParam : 0;
    }
    BOOL DeleteItem(int index) { return (BOOL)Send(TCM_DELETEITEM, index); }
    BOOL DeleteAllItems() { return (BOOL)Send(TCM_DELETEALLITEMS); }
    int GetCurSel() const { return (int)Send(TCM_GETCURSEL); }
    // Returns the previous selection. The control sends no TCN_SELCHANGE for this message, so the
    // caller has to switch the page itself.
    int SetCurSel(int index) { return (int)Send(TCM_SETCURSEL, index); }
    BOOL GetItemRect(int index, RECT* rect) const { return (BOOL)Send(TCM_GETITEMRECT, index, (LPARAM)rect); }
    // larger TRUE: the window rectangle for a display area; FALSE: the display area of a window rectangle.
    void AdjustRect(BOOL larger, RECT* rect) const { Send(TCM_ADJUSTRECT, larger, (LPARAM)rect); }
    // Returns the former list; the control does not destroy its list.
    HIMAGELIST SetImageList(HIMAGELIST images) { return (HIMAGELIST)Send(TCM_SETIMAGELIST, 0, (LPARAM)images); }

private:
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageW(m_hWnd, msg, w, l); }
};
