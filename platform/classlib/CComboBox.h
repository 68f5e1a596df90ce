// Combo box wrapper; an owner-drawn combo box measures and draws its items in MeasureItem and DrawItem.
#pragma once
#include "platform/classlib/CItemList.h"

// Supplies the list code shared through CItemList with the combo box's window class and CB_
// message numbers as compile-time constants. CComboBox then adds what the shared set does not
// name: prefix search, the drop-down part and the text limit.
struct ComboBoxIds {
    static constexpr const wchar_t* kClass = L"ComboBox";
    static constexpr UINT kGetCount = CB_GETCOUNT, kGetCurSel = CB_GETCURSEL, kSetCurSel = CB_SETCURSEL,
                          kAddString = CB_ADDSTRING, kInsertString = CB_INSERTSTRING, kDeleteString = CB_DELETESTRING,
                          kResetContent = CB_RESETCONTENT, kFindStringExact = CB_FINDSTRINGEXACT,
                          kGetItemData = CB_GETITEMDATA, kSetItemData = CB_SETITEMDATA,
                          kGetItemHeight = CB_GETITEMHEIGHT, kSetItemHeight = CB_SETITEMHEIGHT,
                          kGetTextLength = CB_GETLBTEXTLEN, kGetText = CB_GETLBTEXT;
};

class CComboBox : public CItemList<ComboBoxIds> {
public:
    void GetLBText(int index, CString& text) const { ItemText(index, text); }
    // Matches items that begin with the text, unlike the exact search in ComboBoxIds. The search
    // starts behind index after and wraps round, so -1 covers the list from its top.
    int FindString(int after, const wchar_t* text) const { return (int)Send(CB_FINDSTRING, after, (LPARAM)text); }
    int SelectString(int after, const wchar_t* text) { return (int)Send(CB_SELECTSTRING, after, (LPARAM)text); }
    void ShowDropDown(BOOL show = TRUE) { Send(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return (BOOL)Send(CB_GETDROPPEDSTATE); }
    BOOL LimitText(int count) { return (BOOL)Send(CB_LIMITTEXT, count); }
};
