// CHeaderBarCtrl: the strip at the top of the main view, a toolbar with a group of image buttons on the
// left (back, forward, up, refresh, menu), text buttons on the right ("Navigate") and between them the CPU
// graph laid over a placeholder button that takes the free width.
#pragma once
#include "explorer/app/CpuGraphCtrl.h"
#include "platform/classlib/CImageList.h"
#include "platform/classlib/CToolBarCtrl.h"

constexpr UINT kCpuGraphId = 4102;

class CHeaderBarCtrl : public CToolBarCtrl {
public:
    ~CHeaderBarCtrl() override;

    // A toolbar window "Header Bar Control" with the style plus custom erase and no divider, the placeholder
    // button and the bar's font; the graph child comes with the first LayoutButtons.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetNotifyParent(HWND parent);
    // Adds a strip of count images (bitmap resource) as the normal or the disabled images; the mask colour
    // 0xFEFEFE is transparent. Returns the index of the strip's first image, -1 on failure.
    int AddBitmapStrip(int count, UINT bitmapId, BOOL disabled);
    int AddString(UINT stringId);
    // Buttons left of the graph and right of it; LayoutButtons once after the last.
    BOOL AddLeftButton(int image, int textIndex, UINT command, BYTE style, DWORD_PTR data);
    BOOL AddRightButton(int image, int textIndex, UINT command, BYTE style, DWORD_PTR data);
    void EnableButton(UINT command, BOOL enable);
    void ApplyFont();
    // Gives the placeholder the free width and lays the graph over it.
    void LayoutButtons();
    int GetBarHeight() const;
    int GetLeftCount() const { return m_nLeftCount; }
    int GetRightCount() const { return m_nRightCount; }
    CCpuGraphCtrl& GetGraph() { return m_graph; }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    BOOL InsertAt(int index, int image, int textIndex, UINT command, BYTE style, DWORD_PTR data);
    int ButtonWidth(int index) const;

    int m_nLeftCount = 0;
    int m_nRightCount = 0;
    CImageList m_images;
    CImageList m_disabledImages;
    CCpuGraphCtrl m_graph;
};
