// Combo box wrapper; an owner-drawn combo box measures and draws its items in MeasureItem and DrawItem.
#pragma once
#include "platform/classlib/CString.h"
#include "platform/classlib/CWnd.h"
#include "platform/classlib/OwnerDrawItems.h"

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(L"ComboBox", L"", style, rect, parent, id);
    }
    int GetCount() const { return (int)Send(CB_GETCOUNT); }
    int GetCurSel() const { return (int)Send(CB_GETCURSEL); }
    int SetCurSel(int index) { return (int)Send(CB_SETCURSEL, index); }
    int AddString(const wchar_t* text) { return (int)Send(CB_ADDSTRING, 0, (LPARAM)text); }
    int InsertString(int index, const wchar_t* text) { return (int)Send(CB_INSERTSTRING, index, (LPARAM)text); }
    int DeleteString(int index) { return (int)Send(CB_DELETESTRING, index); }
    void ResetContent() { Send(CB_RESETCONTENT); }
    void GetLBText(int index, CString& text) const
    {
        int length = (int)Send(CB_GETLBTEXTLEN, index);
        text.Empty();
        if (length <= 0) return;
        Send(CB_GETLBTEXT, index, (LPARAM)text.GetBuffer(length + 1));
        text.ReleaseBuffer();
    }
    int FindString(int after, const wchar_t* text) const { return (int)Send(CB_FINDSTRING, after, (LPARAM)text); }
    int FindStringExact(int after, const wchar_t* text) const
    {
        return (int)Send(CB_FINDSTRINGEXACT, after, (LPARAM)text);
    }
    int SelectString(int after, const wchar_t* text) { return (int)Send(CB_SELECTSTRING, after, (LPARAM)text); }
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)Send(CB_GETITEMDATA, index); }
    int SetItemData(int index, DWORD_PTR data) { return (int)Send(CB_SETITEMDATA, index, (LPARAM)data); }
    int GetItemHeight(int index) const { return (int)Send(CB_GETITEMHEIGHT, index); }
    int SetItemHeight(int index, UINT height) { return (int)Send(CB_SETITEMHEIGHT, index, height); }
    void ShowDropDown(BOOL show = TRUE) { Send(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return (BOOL)Send(CB_GETDROPPEDSTATE); }
    BOOL LimitText(int count) { return (BOOL)Send(CB_LIMITTEXT, count); }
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
