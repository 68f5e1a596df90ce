// The animated credits of the About box.
#include "explorer/app/CreditsStatic.h"

#include "explorer/core/FontCache.h"
#include "explorer/core/ProductInfo.h"

#include <cstdlib>

namespace {

// Draws the scrolling credits into memory bitmaps and copies the finished picture to the window in
// WM_PAINT. Start sizes and creates the surfaces, then sets the timer, and each tick runs Animate,
// which stacks plasma and page in the compose DC and moves the page up. RenderPage draws the
// current text once per page into its own bitmap, so a tick only copies it. NextPage swaps that
// bitmap when the page has left the top. The surfaces are kept from tick to tick and released by
// FreeSurfaces.
constexpr int kFirstEntry = 25;
constexpr int kRoughness = 5;

// Picks the cached font from a line's first character. The default, 8, also tells RenderPage that
// there is no marker to strip, so both places must use the same number.
DWORD LineFont(wchar_t marker)
{
    switch (marker) {
    case L'\t': return 138;
    case L'\r': return 136;
    case L'\v': return 264;
    default: return 8;
    }
}

} // namespace

CCreditsStatic::CCreditsStatic() = default;

CCreditsStatic::~CCreditsStatic()
{
    FreeSurfaces();
}

// Lines are separated by a newline and may begin with a font marker. Page numbers without a case
// give an empty string, which RenderPage turns into a blank page, so only the plasma shows while
// it scrolls by.
CString CCreditsStatic::PageText(int page)
{
    switch (page) {
    case 0: return L"\t" + GetProductName() + L"\n" + GetProductVersion() + L"\n\rA pocket file explorer";
    case 1: return L"Written by\n\rThe Kessrow team\nwith\n\rfriends of the project";
    case 2: return L"\rKessrow Software\nSmall tools for\nhandheld devices";
    case 4: return L"Thanks to everyone\nwho tried the early builds\nand told us what broke";
    case 5: return L"\rTested on the Kessrow device";
    default: return CString();
    }
}

void CCreditsStatic::FreeSurfaces()
{
    // A bitmap can't be deleted while it is selected, so each DC gets its original bitmap back
    // before the DC and then the bitmap are deleted.
    if (m_hPageDC) {
        SelectObject(m_hPageDC, m_hOldPageBitmap);
        DeleteDC(m_hPageDC);
    }
    if (m_hPageBitmap) DeleteObject(m_hPageBitmap);
    if (m_hComposeDC) {
        SelectObject(m_hComposeDC, m_hOldComposeBitmap);
        DeleteDC(m_hComposeDC);
    }
    if (m_hComposeBitmap) DeleteObject(m_hComposeBitmap);
    if (m_hDib) DeleteObject(m_hDib);
    m_hPageDC = m_hComposeDC = nullptr;
    m_hPageBitmap = m_hComposeBitmap = m_hDib = nullptr;
    m_pDibBits = nullptr;
    m_canvas.Clear();
}

void CCreditsStatic::Start()
{
    RECT client = {};
    GetClientRect(&client);
    // At least one pixel each way, because a DIB section can't be made with a zero size.
    m_nWidth = client.right > 0 ? client.right : 1;
    m_nHeight = client.bottom > 0 ? client.bottom : 1;
    if (m_hDib) DeleteObject(m_hDib);
    BITMAPINFOHEADER& h = m_dibInfo.bmiHeader;
    h = {};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = m_nWidth;
    h.biHeight = -m_nHeight;  // top row first, as the plasma writes it
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    // CDibCanvas::SetBitmap copies this many bytes: four per pixel, so 240 by 100 gives 96000.
    h.biSizeImage = static_cast<DWORD>(m_nWidth * 4 * m_nHeight);
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    m_hDib = CreateDIBSection(screen, &m_dibInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    m_pDibBits = static_cast<DWORD*>(bits);
    // An empty page is rendered first, so the frame drawn below shows no text; page 0 is rendered
    // at the end.
    m_strPage.Empty();
    RenderPage();
    srand(GetTickCount());
    m_plasma.Init(m_nWidth, m_nHeight, kRoughness);
    BuildPlasmaPalette(m_palette);
    // The first page starts 25 pixels below the bottom edge; later pages start right at it.
    m_nScroll = m_nHeight + kFirstEntry;
    Animate();
    SetTimer(kCreditsTimer, 50);
    m_bRunning = TRUE;
    m_nPage = 0;
    m_strPage = PageText(m_nPage);
    RenderPage();
}

void CCreditsStatic::RenderPage()
{
    HDC screen = GetDC(m_hWnd);
    if (!m_hPageDC) m_hPageDC = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, m_nWidth, m_nHeight);
    ReleaseDC(m_hWnd, screen);
    if (!m_hPageDC || !bitmap) return;
    // The new bitmap is selected before the old one is deleted. On the first call the DC's
    // original bitmap comes out instead, and is kept for FreeSurfaces to put back.
    HGDIOBJ previous = SelectObject(m_hPageDC, bitmap);
    if (m_hPageBitmap)
        DeleteObject(m_hPageBitmap);
    else
        m_hOldPageBitmap = previous;
    m_hPageBitmap = bitmap;
    RECT all = {0, 0, m_nWidth, m_nHeight};
    FillRect(m_hPageDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(m_hPageDC, 0);
    SetBkMode(m_hPageDC, TRANSPARENT);
    int y = 0;
    int start = 0;
    CString text = m_strPage;
    // A text ending in a newline still gives a last empty line, as start may equal the length.
    // Empty text skips the loop and leaves the page white.
    while (start <= text.GetLength() && !text.IsEmpty()) {
        int end = text.Find(L'\n', start);
        CString line = text.Mid(start, end < 0 ? -1 : end - start);
        wchar_t marker = line.IsEmpty() ? 0 : line[0];
        DWORD font = LineFont(marker);
        if (font != 8) line = line.Mid(1);
        HGDIOBJ oldFont = SelectObject(m_hPageDC, GetCachedFont(font));
        TEXTMETRICW metrics = {};
        GetTextMetricsW(m_hPageDC, &metrics);
        RECT r = {0, y, m_nWidth, y + metrics.tmHeight};
        DrawTextW(m_hPageDC, line, -1, &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(m_hPageDC, oldFont);
        y += metrics.tmHeight;
        if (end < 0) break;
        start = end + 1;
    }
}

void CCreditsStatic::NextPage()
{
    m_nPage = (m_nPage + 1) % kCreditPages;
    m_strPage = PageText(m_nPage);
    RenderPage();
    m_nScroll = m_nHeight;
}

void CCreditsStatic::Animate()
{
    if (!m_bAnimate || !m_pDibBits) return;
    if (!m_hComposeDC) {
        HDC screen = GetDC(m_hWnd);
        m_hComposeDC = CreateCompatibleDC(screen);
        m_hComposeBitmap = CreateCompatibleBitmap(screen, m_nWidth, m_nHeight);
        ReleaseDC(m_hWnd, screen);
        if (!m_hComposeDC || !m_hComposeBitmap) return;
        m_hOldComposeBitmap = SelectObject(m_hComposeDC, m_hComposeBitmap);
    }
    m_plasma.DrawFrame(m_pDibBits, m_palette);
    if (m_canvas.SetBitmap(&m_dibInfo, m_pDibBits)) m_canvas.Draw(m_hComposeDC, 0, 0);
    // MERGEPAINT ORs the inverted page into the plasma: white paper becomes 0 and changes nothing,
    // black text becomes all ones and appears white.
    if (m_hPageDC) BitBlt(m_hComposeDC, 0, m_nScroll, m_nWidth, m_nHeight, m_hPageDC, 0, 0, MERGEPAINT);
    --m_nScroll;
    // With a height of 100 a page runs from 100 down to -101, which is 201 ticks or about ten
    // seconds.
    if (m_nScroll < -m_nHeight) NextPage();
    Invalidate(FALSE);
}

LRESULT CCreditsStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kCreditsTimer) {
            Animate();
            return 0;
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        RECT client = {};
        GetClientRect(&client);
        // Until Animate has made the compose DC, as when animation is disabled, the window is
        // painted white.
        if (m_bRunning && m_hComposeDC)
            BitBlt(dc, 0, 0, m_nWidth, m_nHeight, m_hComposeDC, 0, 0, SRCCOPY);
        else
            FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // WM_PAINT fills the background itself, so erasing first would only flicker.
        return TRUE;
    case WM_MOUSEMOVE:
        // The casts to short keep the sign of coordinates left of or above the window.
        m_plasma.Steer(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_DESTROY:
        KillTimer(kCreditsTimer);
        m_bRunning = FALSE;
        break;
    default:
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}
