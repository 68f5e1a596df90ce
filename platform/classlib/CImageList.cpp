// CImageList: creation from sizes or bitmap strips, ownership of the list.
#include "platform/classlib/CImageList.h"

// Creates, adopts and releases one image list handle, with m_owned recording whether
// DeleteImageList has to destroy it; both Create methods and Attach drop the list held before.
BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    m_owned = m_hImageList != nullptr;
    return m_owned;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    DeleteImageList();
    m_hImageList = ImageList_LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId), cx, grow, mask,
                                        IMAGE_BITMAP, LR_CREATEDIBSECTION);
    m_owned = m_hImageList != nullptr;
    return m_owned;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList) return FALSE;
    BOOL destroyed = m_owned ? ImageList_Destroy(m_hImageList) : TRUE;
    m_hImageList = nullptr;
    m_owned = false;
    return destroyed;
}

// The object takes over the list and will destroy it. Don't pass the list it already owns, which
// is destroyed before the new handle is stored.
BOOL CImageList::Attach(HIMAGELIST list)
{
    DeleteImageList();
    m_hImageList = list;
    m_owned = list != nullptr;
    return m_owned;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    // With the handle cleared the destructor has nothing to destroy, so the list is now the
    // caller's to destroy.
    m_hImageList = nullptr;
    m_owned = false;
    return list;
}
