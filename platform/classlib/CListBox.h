// List box wrapper; an owner-drawn list box measures and draws its items in MeasureItem and DrawItem.
#pragma once
#include "platform/classlib/CItemList.h"

// Gives CItemList the window class and message numbers of a list box, and adds calls for item
// rectangles and scrolling that the shared wrapper lacks. The names must match those CItemList
// uses, since it reaches them as Ids:: constants at compile time.
struct ListBoxIds {
    static constexpr const wchar_t* kClass = L"ListBox";
    static constexpr UINT kGetCount = LB_GETCOUNT, kGetCurSel = LB_GETCURSEL, kSetCurSel = LB_SETCURSEL,
                          kAddString = LB_ADDSTRING, kInsertString = LB_INSERTSTRING, kDeleteString = LB_DELETESTRING,
                          kResetContent = LB_RESETCONTENT, kFindStringExact = LB_FINDSTRINGEXACT,
                          kGetItemData = LB_GETITEMDATA, kSetItemData = LB_SETITEMDATA,
                          kGetItemHeight = LB_GETITEMHEIGHT, kSetItemHeight = LB_SETITEMHEIGHT,
                          kGetTextLength = LB_GETTEXTLEN, kGetText = LB_GETTEXT;
};

class CListBox : public CItemList<ListBoxIds> {
public:
    // A bad index gives an empty text: LB_GETTEXTLEN answers LB_ERR (-1), and ItemText stops at
    // lengths of 0 or less.
    void GetText(int index, CString& text) const { ItemText(index, text); }
    int GetItemRect(int index, RECT* rect) const { return (int)Send(LB_GETITEMRECT, index, (LPARAM)rect); }
    int GetTopIndex() const { return (int)Send(LB_GETTOPINDEX); }
    int SetTopIndex(int index) { return (int)Send(LB_SETTOPINDEX, index); }
};
