// List-view control wrapper.
#pragma once
#include "platform/classlib/CString.h"
#include "platform/classlib/CWnd.h"

#include <commctrl.h>

// Wraps a list view, whose columns, items, item data and selection all stay in the control; the
// object stores nothing beyond its window. Calls that need a structure build it on the stack and
// set only the mask bits for the fields they fill. That works because SendMessageW returns only
// after the control has handled the message. The simpler item calls go through the LVITEMW forms
// of InsertItem, GetItem and SetItem.
class CListCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(WC_LISTVIEWW, L"", style, rect, parent, id);
    }
    int InsertColumn(int column, const wchar_t* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1)
    {
        LVCOLUMNW lvc = {};
        // A width or subItem left at -1 stays out of the mask, so the control ignores that field:
        // width 60 and no subItem give LVCF_TEXT | LVCF_FMT | LVCF_WIDTH.
        lvc.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0) | (subItem >= 0 ? LVCF_SUBITEM : 0);
        // The control only reads the heading here. The cast is needed because the same structure
        // is also used to read text back.
        lvc.pszText = const_cast<wchar_t*>(heading);
        lvc.fmt = format;
        lvc.cx = width;
        lvc.iSubItem = subItem;
        return (int)Send(LVM_INSERTCOLUMNW, column, (LPARAM)&lvc);
    }
    BOOL DeleteColumn(int column) { return (BOOL)Send(LVM_DELETECOLUMN, column); }
    BOOL GetColumn(int column, LVCOLUMNW* lvc) const { return (BOOL)Send(LVM_GETCOLUMNW, column, (LPARAM)lvc); }
    BOOL SetColumn(int column, const LVCOLUMNW* lvc) { return (BOOL)Send(LVM_SETCOLUMNW, column, (LPARAM)lvc); }
    int GetColumnWidth(int column) const { return (int)Send(LVM_GETCOLUMNWIDTH, column); }
    // The width is packed into the low word, so LVSCW_AUTOSIZE (-1) goes out as 0xFFFF.
    BOOL SetColumnWidth(int column, int width) { return (BOOL)Send(LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0)); }
    HWND GetHeaderCtrl() const { return (HWND)Send(LVM_GETHEADER); }

    int InsertItem(const LVITEMW* item) { return (int)Send(LVM_INSERTITEMW, 0, (LPARAM)item); }
    // Image -1 means no image is given. I_IMAGECALLBACK is also -1, so asking for it takes the
    // LVITEMW overload. Use the returned index, since a sorted list may place the item elsewhere.
    int InsertItem(int index, const wchar_t* text, int image = -1)
    {
        LVITEMW item = {};
        item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
        item.iItem = index;
        item.pszText = const_cast<wchar_t*>(text);
        item.iImage = image;
        return InsertItem(&item);
    }
    BOOL GetItem(LVITEMW* item) const { return (BOOL)Send(LVM_GETITEMW, 0, (LPARAM)item); }
    BOOL SetItem(const LVITEMW* item) { return (BOOL)Send(LVM_SETITEMW, 0, (LPARAM)item); }
    BOOL SetItemText(int index, int subItem, const wchar_t* text)
    {
        // No mask is needed: the message takes the row from wParam and reads only iSubItem and
        // pszText.
        LVITEMW item = {};
        item.iSubItem = subItem;
        item.pszText = const_cast<wchar_t*>(text);
        return (BOOL)Send(LVM_SETITEMTEXTW, index, (LPARAM)&item);
    }
    CString GetItemText(int index, int subItem) const
    {
        // Longer text is cut to 511 characters and the terminator. The zeroed buffer makes the
        // result empty if the control writes nothing.
        wchar_t text[512] = {};
        LVITEMW item = {};
        item.iSubItem = subItem;
        item.pszText = text;
        item.cchTextMax = 512;
        Send(LVM_GETITEMTEXTW, index, (LPARAM)&item);
        return text;
    }
    BOOL DeleteItem(int index) { return (BOOL)Send(LVM_DELETEITEM, index); }
    BOOL DeleteAllItems() { return (BOOL)Send(LVM_DELETEALLITEMS); }
    int GetItemCount() const { return (int)Send(LVM_GETITEMCOUNT); }
    // The count of an owner-data list.
    void SetItemCount(int count, DWORD flags = 0) { Send(LVM_SETITEMCOUNT, count, flags); }
    // The search begins after start, so -1 includes the first item; -1 is also the answer when
    // nothing matches. To walk the selection, begin with GetNextItem(-1, LVNI_SELECTED) and pass
    // each result back in.
    int GetNextItem(int start, int flags) const { return (int)Send(LVM_GETNEXTITEM, start, MAKELPARAM(flags, 0)); }
    UINT GetSelectedCount() const { return (UINT)Send(LVM_GETSELECTEDCOUNT); }
    UINT GetItemState(int index, UINT mask) const { return (UINT)Send(LVM_GETITEMSTATE, index, mask); }
    // Only the bits in mask change, and index -1 applies the change to all items.
    BOOL SetItemState(int index, UINT state, UINT mask)
    {
        LVITEMW item = {};
        item.state = state;
        item.stateMask = mask;
        return (BOOL)Send(LVM_SETITEMSTATE, index, (LPARAM)&item);
    }
    DWORD_PTR GetItemData(int index) const
    {
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = index;
        // A result of 0 means either a failed read or stored data of 0.
        return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
    }
    BOOL SetItemData(int index, DWORD_PTR data)
    {
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = index;
        item.lParam = (LPARAM)data;
        return SetItem(&item);
    }
    BOOL GetItemRect(int index, RECT* rect, UINT code) const
    {
        // The message reads which part is wanted, such as LVIR_BOUNDS, from rect->left and then
        // overwrites rect with the answer.
        rect->left = (LONG)code;
        return (BOOL)Send(LVM_GETITEMRECT, index, (LPARAM)rect);
    }
    // The caller fills info->pt in client coordinates first; the result is -1 when no item is
    // there.
    int HitTest(LVHITTESTINFO* info) const { return (int)Send(LVM_HITTEST, 0, (LPARAM)info); }
    BOOL EnsureVisible(int index, BOOL partialOk) { return (BOOL)Send(LVM_ENSUREVISIBLE, index, partialOk); }
    BOOL RedrawItems(int first, int last) { return (BOOL)Send(LVM_REDRAWITEMS, first, last); }
    BOOL Update(int index) { return (BOOL)Send(LVM_UPDATE, index); }
    int GetTopIndex() const { return (int)Send(LVM_GETTOPINDEX); }
    int GetCountPerPage() const { return (int)Send(LVM_GETCOUNTPERPAGE); }
    HWND EditLabel(int index) { return (HWND)Send(LVM_EDITLABELW, index); }
    HWND GetEditControl() const { return (HWND)Send(LVM_GETEDITCONTROL); }
    // compare receives the item data of two items, not their indexes, with data as its third
    // argument.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) { return (BOOL)Send(LVM_SORTITEMS, data, (LPARAM)compare); }
    // Without LVS_SHAREIMAGELISTS the control destroys its image lists along with itself, so a
    // list owned by a CImageList must be detached or the style set.
    HIMAGELIST SetImageList(HIMAGELIST images, int which) { return (HIMAGELIST)Send(LVM_SETIMAGELIST, which, (LPARAM)images); }
    HIMAGELIST GetImageList(int which) const { return (HIMAGELIST)Send(LVM_GETIMAGELIST, which); }
    DWORD GetExtendedStyle() const { return (DWORD)Send(LVM_GETEXTENDEDLISTVIEWSTYLE); }
    // The mask in wParam is 0, so style replaces the whole extended style. Combine it with
    // GetExtendedStyle to keep the bits already set.
    DWORD SetExtendedStyle(DWORD style) { return (DWORD)Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style); }
    BOOL SetBkColor(COLORREF colour) { return (BOOL)Send(LVM_SETBKCOLOR, 0, colour); }
    BOOL SetTextColor(COLORREF colour) { return (BOOL)Send(LVM_SETTEXTCOLOR, 0, colour); }
    BOOL SetTextBkColor(COLORREF colour) { return (BOOL)Send(LVM_SETTEXTBKCOLOR, 0, colour); }

private:
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageW(m_hWnd, msg, w, l); }
};
