// CCreditsStatic: the About box's credits: pages of lines scrolling upward over an animated red plasma,
// one frame every 50 ms. A line starting with a tab is a title, with a carriage return bold, with a
// vertical tab underlined.
#pragma once
#include "explorer/app/DibCanvas.h"
#include "explorer/app/Plasma.h"
#include "platform/classlib/CStatic.h"

constexpr int kCreditPages = 7;
constexpr UINT_PTR kCreditsTimer = 1;

class CCreditsStatic : public CStatic {
public:
    CCreditsStatic();
    ~CCreditsStatic() override;

    void Start();
    void EnableAnimation(BOOL enable) { m_bAnimate = enable; }
    // One timer step: plasma frame, page image over it, scroll one pixel, next page after the last.
    void Animate();
    int GetPage() const { return m_nPage; }
    int GetScroll() const { return m_nScroll; }
    BOOL IsRunning() const { return m_bRunning; }
    // The lines of a page (0 the product, 1 authors, 2 maker, 3 and 6 empty, 4 thanks, 5 testing).
    static CString PageText(int page);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void RenderPage();
    void NextPage();
    void FreeSurfaces();

    CString m_strPage;
    HDC m_hPageDC = nullptr;
    HBITMAP m_hPageBitmap = nullptr;
    HGDIOBJ m_hOldPageBitmap = nullptr;
    HDC m_hComposeDC = nullptr;
    HBITMAP m_hComposeBitmap = nullptr;
    HGDIOBJ m_hOldComposeBitmap = nullptr;
    BITMAPINFO m_dibInfo = {};
    HBITMAP m_hDib = nullptr;
    DWORD* m_pDibBits = nullptr;
    CDibCanvas m_canvas;
    CPlasma m_plasma;
    DWORD m_palette[kPaletteSize] = {};
    int m_nWidth = 0, m_nHeight = 0;
    int m_nScroll = 0;
    int m_nPage = 0;
    BOOL m_bAnimate = FALSE;
    BOOL m_bRunning = FALSE;
};
