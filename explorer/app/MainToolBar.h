// CMainToolBar: the frame's bottom toolbar (layout buttons, spare operations, Properties, New folder,
// Minimize), loaded from a toolbar resource and the bitmap of the same id, with a line along its top edge.
#pragma once
#include "platform/classlib/CImageList.h"
#include "platform/classlib/CToolBarCtrl.h"

constexpr UINT kMainToolBarId = 0xE801;

class CMainToolBar : public CToolBarCtrl {
public:
    BOOL Create(CWnd* parent, UINT id);
    // Buttons from the toolbar resource, images from its bitmap (mask colour 0xFEFEFE).
    BOOL LoadToolBar(UINT resourceId);
    int GetBarHeight() const;

protected:
    void OnPaint() override;

private:
    CImageList m_images;
};
