// List box wrapper; an owner-drawn list box measures and draws its items in MeasureItem and DrawItem.
#pragma once
#include "platform/classlib/CString.h"
#include "platform/classlib/CWnd.h"
#include "platform/classlib/OwnerDrawItems.h"

class CListBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(L"ListBox", L"", style, rect, parent, id);
    }
    int GetCount() const { return (int)Send(LB_GETCOUNT); }
    int GetCurSel() const { return (int)Send(LB_GETCURSEL); }
    int SetCurSel(int index) { return (int)Send(LB_SETCURSEL, index); }
    int AddString(const wchar_t* text) { return (int)Send(LB_ADDSTRING, 0, (LPARAM)text); }
    int InsertString(int index, const wchar_t* text) { return (int)Send(LB_INSERTSTRING, index, (LPARAM)text); }
    int DeleteString(int index) { return (int)Send(LB_DELETESTRING, index); }
    void ResetContent() { Send(LB_RESETCONTENT); }
    void GetText(int index, CString& text) const
    {
        int length = (int)Send(LB_GETTEXTLEN, index);
        text.Empty();
        if (length <= 0) return;
        Send(LB_GETTEXT, index, (LPARAM)text.GetBuffer(length + 1));
        text.ReleaseBuffer();
    }
    int FindStringExact(int after, const wchar_t* text) const
    {
        return (int)Send(LB_FINDSTRINGEXACT, after, (LPARAM)text);
    }
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)Send(LB_GETITEMDATA, index); }
    int SetItemData(int index, DWORD_PTR data) { return (int)Send(LB_SETITEMDATA, index, (LPARAM)data); }
    int GetItemHeight(int index) const { return (int)Send(LB_GETITEMHEIGHT, index); }
    int SetItemHeight(int index, UINT height) { return (int)Send(LB_SETITEMHEIGHT, index, height); }
    int GetItemRect(int index, RECT* rect) const { return (int)Send(LB_GETITEMRECT, index, (LPARAM)rect); }
    int GetTopIndex() const { return (int)Send(LB_GETTOPINDEX); }
    int SetTopIndex(int index) { return (int)Send(LB_SETTOPINDEX, index); }
    virtual void MeasureItem(MEASUREITEMSTRUCT*) {}
    virtual void DrawItem(DRAWITEMSTRUCT*) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        return DispatchOwnerDrawItem(*this, message, lParam, result) ||
               CWnd::OnChildNotify(message, wParam, lParam, result);
    }

private:
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageW(m_hWnd, msg, w, l); }
};
