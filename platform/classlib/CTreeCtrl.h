// Tree-view control wrapper.
#pragma once
#include "platform/classlib/CString.h"
#include "platform/classlib/CWnd.h"

#include <commctrl.h>

// Wraps a tree view in which items are named by HTREEITEM handles and the control holds the whole
// tree. Navigation goes through GetNextItem with a different relation code, and the item setters
// fill a TVITEMW whose mask limits the change to the named fields. A program ties its own data to
// an item through the item's lParam, which InsertItem and SetItemData store and GetItemData reads
// back.
class CTreeCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(WC_TREEVIEWW, L"", style, rect, parent, id);
    }
    HTREEITEM InsertItem(const TVINSERTSTRUCTW* insert) { return (HTREEITEM)Send(TVM_INSERTITEMW, 0, (LPARAM)insert); }
    HTREEITEM InsertItem(const wchar_t* text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST, LPARAM data = 0)
    {
        TVINSERTSTRUCTW insert = {};
        insert.hParent = parent;
        insert.hInsertAfter = after;
        // The mask names the fields the control reads; a field filled in below without its flag
        // would be ignored.
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = const_cast<wchar_t*>(text);
        insert.item.iImage = image;
        insert.item.iSelectedImage = selectedImage;
        insert.item.lParam = data;
        return InsertItem(&insert);
    }
    BOOL DeleteItem(HTREEITEM item) { return (BOOL)Send(TVM_DELETEITEM, 0, (LPARAM)item); }
    // Deleting TVI_ROOT removes every item.
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL Expand(HTREEITEM item, UINT code) { return (BOOL)Send(TVM_EXPAND, code, (LPARAM)item); }
    // Returns null when there is no item in that relation, which is how a walk over siblings or
    // children ends.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const { return (HTREEITEM)Send(TVM_GETNEXTITEM, code, (LPARAM)item); }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    // Moves the selection as a user's choice would, so the parent gets the selection
    // notifications; null clears it.
    BOOL SelectItem(HTREEITEM item) { return (BOOL)Send(TVM_SELECTITEM, TVGN_CARET, (LPARAM)item); }
    BOOL GetItem(TVITEMW* item) const { return (BOOL)Send(TVM_GETITEMW, 0, (LPARAM)item); }
    BOOL SetItem(const TVITEMW* item) { return (BOOL)Send(TVM_SETITEMW, 0, (LPARAM)item); }
    CString GetItemText(HTREEITEM handle) const
    {
        // Starts zeroed so that a failed query yields an empty string. Longer texts are cut to 511
        // characters plus the terminator.
        wchar_t text[512] = {};
        TVITEMW item = {};
        item.mask = TVIF_TEXT;
        item.hItem = handle;
        item.pszText = text;
        item.cchTextMax = 512;
        GetItem(&item);
        // Converts to a CString, which copies the characters before the local array goes.
        return text;
    }
    BOOL SetItemText(HTREEITEM handle, const wchar_t* text)
    {
        TVITEMW item = {};
        item.mask = TVIF_TEXT;
        item.hItem = handle;
        item.pszText = const_cast<wchar_t*>(text);
        return SetItem(&item);
    }
    DWORD_PTR GetItemData(HTREEITEM handle) const
    {
        TVITEMW item = {};
        item.mask = TVIF_PARAM;
        item.hItem = handle;
        // A missing item and stored data of 0 look the same to the caller.
        return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
    }
    BOOL SetItemData(HTREEITEM handle, DWORD_PTR data)
    {
        TVITEMW item = {};
        item.mask = TVIF_PARAM;
        item.hItem = handle;
        item.lParam = (LPARAM)data;
        return SetItem(&item);
    }
    BOOL SetItemImage(HTREEITEM handle, int image, int selectedImage)
    {
        TVITEMW item = {};
        // Both images are set together; to change just one, pass the current index for the other.
        item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.hItem = handle;
        item.iImage = image;
        item.iSelectedImage = selectedImage;
        return SetItem(&item);
    }
    UINT GetItemState(HTREEITEM handle, UINT mask) const { return (UINT)Send(TVM_GETITEMSTATE, (WPARAM)handle, mask); }
    BOOL SetItemState(HTREEITEM handle, UINT state, UINT mask)
    {
        TVITEMW item = {};
        item.mask = TVIF_STATE;
        item.hItem = handle;
        item.state = state;
        // Only bits in the mask change: state 0 with mask TVIS_BOLD clears bold and leaves
        // expansion and selection alone.
        item.stateMask = mask;
        return SetItem(&item);
    }
    // Looks for a real child item, not the cChildren flag, so a parent whose children are not yet
    // inserted answers FALSE.
    BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
    UINT GetCount() const { return (UINT)Send(TVM_GETCOUNT); }
    // The message expects the item handle at the start of the rectangle it will fill, so the
    // handle is stored there first and then overwritten by the result. FALSE means the item is not
    // visible, for example under a collapsed parent, and the rectangle must not be used. textOnly
    // picks the label alone over the whole line.
    BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const
    {
        *reinterpret_cast<HTREEITEM*>(rect) = item;
        return (BOOL)Send(TVM_GETITEMRECT, textOnly, (LPARAM)rect);
    }
    // The caller sets info->pt in client coordinates; the control fills in the flags and the item,
    // and null means no item was hit.
    HTREEITEM HitTest(TVHITTESTINFO* info) const { return (HTREEITEM)Send(TVM_HITTEST, 0, (LPARAM)info); }
    BOOL EnsureVisible(HTREEITEM item) { return (BOOL)Send(TVM_ENSUREVISIBLE, 0, (LPARAM)item); }
    // The tree must have the focus and the TVS_EDITLABELS style; the result is the edit window, or
    // null on failure.
    HWND EditLabel(HTREEITEM item) { return (HWND)Send(TVM_EDITLABELW, 0, (LPARAM)item); }
    HWND GetEditControl() const { return (HWND)Send(TVM_GETEDITCONTROL); }
    // The callback compares the lParam values of two items, not their handles, so the data must be
    // enough to order them.
    BOOL SortChildrenCB(const TVSORTCB* sort) { return (BOOL)Send(TVM_SORTCHILDRENCB, 0, (LPARAM)sort); }
    // which selects the normal or the state images. The former list is returned, and the tree does
    // not destroy its lists.
    HIMAGELIST SetImageList(HIMAGELIST images, int which) { return (HIMAGELIST)Send(TVM_SETIMAGELIST, which, (LPARAM)images); }
    HIMAGELIST GetImageList(int which) const { return (HIMAGELIST)Send(TVM_GETIMAGELIST, which); }
    UINT GetIndent() const { return (UINT)Send(TVM_GETINDENT); }
    void SetIndent(UINT indent) { Send(TVM_SETINDENT, indent); }

private:
    // Const so that getters can use it; it sends directly to the window handle.
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageW(m_hWnd, msg, w, l); }
};
