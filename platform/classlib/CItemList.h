// The shared wrapper of the item-list controls: a list box and a combo box answer the same requests, each
// under its own message numbers (Ids); an owner-drawn one measures and draws its items in MeasureItem and
// DrawItem.
#pragma once
#include "platform/classlib/CString.h"
#include "platform/classlib/CWnd.h"

template <class Ids>
class CItemList : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(Ids::kClass, L"", style, rect, parent, id);
    }
    int GetCount() const { return (int)Send(Ids::kGetCount); }
    int GetCurSel() const { return (int)Send(Ids::kGetCurSel); }
    int SetCurSel(int index) { return (int)Send(Ids::kSetCurSel, index); }
    int AddString(const wchar_t* text) { return (int)Send(Ids::kAddString, 0, (LPARAM)text); }
    int InsertString(int index, const wchar_t* text) { return (int)Send(Ids::kInsertString, index, (LPARAM)text); }
    int DeleteString(int index) { return (int)Send(Ids::kDeleteString, index); }
    void ResetContent() { Send(Ids::kResetContent); }
    int FindStringExact(int after, const wchar_t* text) const
    {
        return (int)Send(Ids::kFindStringExact, after, (LPARAM)text);
    }
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)Send(Ids::kGetItemData, index); }
    int SetItemData(int index, DWORD_PTR data) { return (int)Send(Ids::kSetItemData, index, (LPARAM)data); }
    int GetItemHeight(int index) const { return (int)Send(Ids::kGetItemHeight, index); }
    int SetItemHeight(int index, UINT height) { return (int)Send(Ids::kSetItemHeight, index, height); }
    virtual void MeasureItem(MEASUREITEMSTRUCT*) {}
    virtual void DrawItem(DRAWITEMSTRUCT*) {}

protected:
    // The measuring and drawing requests the parent passes back go to MeasureItem and DrawItem.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_DRAWITEM)
            DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        else if (message == WM_MEASUREITEM)
            MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        else
            return CWnd::OnChildNotify(message, wParam, lParam, result);
        *result = TRUE;
        return TRUE;
    }
    // The text of item `index`; empty when there is none.
    void ItemText(int index, CString& text) const
    {
        int length = (int)Send(Ids::kGetTextLength, index);
        text.Empty();
        if (length <= 0) return;
        Send(Ids::kGetText, index, (LPARAM)text.GetBuffer(length + 1));
        text.ReleaseBuffer();
    }
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageW(m_hWnd, msg, w, l); }
};
