// Image list wrapper; the list is destroyed with the object unless it was detached.
#pragma once
#include <windows.h>

#include <commctrl.h>

// Holds a common-controls image list and passes its handle to the ImageList functions. A list
// comes in through Create or Attach and goes out through DeleteImageList, the destructor or
// Detach. Copying is disabled because two objects with the same handle would both destroy it.
class CImageList {
public:
    CImageList() = default;
    ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Set this through Create or Attach: a handle assigned directly doesn't set m_owned, so it may
    // not be destroyed.
    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // From a bitmap strip of images cx wide; mask is the transparent colour (CLR_NONE for none).
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL DeleteImageList();
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    int Add(HBITMAP image, HBITMAP mask) { return ImageList_Add(m_hImageList, image, mask); }
    int Add(HBITMAP image, COLORREF mask) { return ImageList_AddMasked(m_hImageList, image, mask); }
    // Index -1 makes ImageList_ReplaceIcon append. The list copies the image, so the caller still
    // owns the icon.
    int Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
    int Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, index, icon); }
    BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
    BOOL Draw(HDC dc, int index, POINT at, UINT style) const
    {
        return ImageList_Draw(m_hImageList, index, dc, at.x, at.y, style);
    }
    // Makes a new icon, which the caller must free with DestroyIcon.
    HICON ExtractIcon(int index) const { return ImageList_GetIcon(m_hImageList, index, ILD_NORMAL); }
    BOOL SetOverlayImage(int image, int overlay) { return ImageList_SetOverlayImage(m_hImageList, image, overlay); }
    COLORREF SetBkColor(COLORREF colour) { return ImageList_SetBkColor(m_hImageList, colour); }
    BOOL GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }

private:
    // True only while DeleteImageList has to destroy m_hImageList.
    bool m_owned = false;
};
