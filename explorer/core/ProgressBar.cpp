// The owner-drawn progress bar.
#include "explorer/core/ProgressBar.h"

#include "explorer/core/FontCache.h"
#include "explorer/core/Gradients.h"
#include "explorer/core/ProgressGeometry.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "platform/wince/ScreenMetrics.h"

namespace {

// Takes over a progress control's messages and paints it from three off-screen layers: an empty
// background, a completely filled bar, and an image in which both are combined before one copy to
// the screen. Paint makes the layers when they are missing, and a size change merely frees them.
// The bar and background colours are baked into the layers, so changing them needs DrawLayers
// before Repaint, while text and position are applied at each paint. Colours set to kSystemColour
// are looked up when drawing.
COLORREF Resolve(COLORREF colour, int systemIndex)
{
    return colour == kSystemColour ? GetSysColor(systemIndex) : colour;
}

} // namespace

CProgressBar::CProgressBar()
{
    const GlobalSettings& g = GetGlobalSettings();
    m_bGradient = g.m_bPrgCtrlIsGradient != 0;
    m_bShowStatus = g.m_bPrgCtrlShowStatus != 0;
    m_bShowTotalTime = g.m_bPrgCtrlShowTotalTime != 0;
    // A COLORREF holds blue, green and red from high to low, so 0x0080FF00 is green 255 with blue
    // 128. Without the gradient the colours follow the system.
    m_barColour = m_bGradient ? 0x0080FF00 : kSystemColour;
    m_bkColour = m_bGradient ? 0x00E0E0E0 : kSystemColour;
    m_textColour = m_bGradient ? 0x00FFFFFF : kSystemColour;
    m_bShadow = m_bGradient;
    m_dwStartTick = GetTickCount();
}

CProgressBar::~CProgressBar()
{
    FreeLayers();
}

BOOL CProgressBar::Attach(UINT id, CWnd* parent)
{
    return SubclassDlgItem(id, parent);
}

// Copes with layers that are half made and resets each to its empty state, so a repeated call
// finds nothing left to free.
void CProgressBar::FreeLayers()
{
    for (Layer* layer : {&m_image, &m_background, &m_barLayer}) {
        if (layer->dc) {
            // The original bitmap goes back first, because a bitmap still selected into a device
            // context cannot be deleted.
            SelectObject(layer->dc, layer->previous);
            DeleteDC(layer->dc);
        }
        if (layer->bitmap) DeleteObject(layer->bitmap);
        *layer = Layer();
    }
    m_bLayers = FALSE;
}

// Makes all three layers or none: one failure frees those already made, and Paint tries again the
// next time.
BOOL CProgressBar::MakeLayers(HDC target, int cx, int cy)
{
    for (Layer* layer : {&m_image, &m_background, &m_barLayer}) {
        layer->dc = CreateCompatibleDC(target);
        // The bitmap is matched to the target, since a new memory context is still monochrome. A
        // size of 0 is raised to 1 to get a real colour bitmap.
        layer->bitmap = CreateCompatibleBitmap(target, cx > 0 ? cx : 1, cy > 0 ? cy : 1);
        if (!layer->dc || !layer->bitmap) {
            FreeLayers();
            return FALSE;
        }
        layer->previous = SelectObject(layer->dc, layer->bitmap);
    }
    // The flag and the sizes must be set before DrawLayers, which returns at once without the flag
    // and fills by those sizes.
    m_bLayers = TRUE;
    m_nLayerCx = cx;
    m_nLayerCy = cy;
    DrawLayers();
    return TRUE;
}

void CProgressBar::DrawLayers()
{
    // Colours may be set before the first paint; they are then merely stored, and MakeLayers draws
    // with them later.
    if (!m_bLayers) return;
    RECT client = {0, 0, m_nLayerCx, m_nLayerCy};
    COLORREF bar = Resolve(m_barColour, COLOR_HIGHLIGHT);
    COLORREF bk = Resolve(m_bkColour, COLOR_WINDOW);
    if (m_bGradient) {
        DrawGradientPanel(m_background.dc, client, TRUE, bk, 0x00FFFFFF, 0);
        DrawGradientPanelInverted(m_barLayer.dc, client, TRUE, bar, 0x00FFFFFF, 0);
        return;
    }
    HBRUSH bkBrush = CreateSolidBrush(bk);
    FillRect(m_background.dc, &client, bkBrush);
    // The bar layer is first filled with the background colour, then with the bar inset by one
    // pixel, which leaves a thin rim. At 100 by 10 the bar covers 1 to 99 across and 1 to 9 down.
    FillRect(m_barLayer.dc, &client, bkBrush);
    DeleteObject(bkBrush);
    RECT inner = client;
    InflateRect(&inner, -1, -1);
    HBRUSH barBrush = CreateSolidBrush(bar);
    FillRect(m_barLayer.dc, &inner, barBrush);
    DeleteObject(barBrush);
}

void CProgressBar::Repaint()
{
    if (!m_hWnd) return;
    InvalidateRect(nullptr, TRUE);
    InvalidateRect(nullptr, FALSE);
}

ProgressEstimate CProgressBar::Estimate(DWORD now) const
{
    return EstimateProgressTimes(now, m_dwStartTick, m_nPos, m_nMin, m_nMax);
}

CString CProgressBar::LeftStatusText(const ProgressEstimate& e) const
{
    return m_bShowTotalTime ? FormatTotalText(e.total) : FormatPassedText(e.elapsed);
}

CString CProgressBar::RightStatusText(const ProgressEstimate& e) const
{
    return FormatLeftText(e.remaining);
}

// Draws the same texts for one part of the bar, clipped to it. Paint calls it for the filled and
// the empty part, so a letter crossing the bar's edge changes colour exactly there.
void CProgressBar::DrawTexts(HDC dc, const RECT& clip, BOOL overFilled, const RECT& textRect, double fraction,
                             COLORREF bar, COLORREF bk)
{
    if (IsRectEmpty(&clip)) return;
    // Saving the state lets RestoreDC lift the clip again; otherwise the second call could draw
    // only where both parts overlap.
    SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    // The system marker is the window colour on the bar and the bar colour on the window.
    COLORREF text = m_textColour == kSystemColour ? (overFilled ? bk : bar) : m_textColour;
    HGDIOBJ oldFont = SelectObject(dc, GetCachedFontAt(kProgressPercentFont, CeWindowDpi(m_hWnd)));
    CString label = ProgressBarText(m_strText, fraction);
    if (m_bGradient && m_bShadow) {
        RECT shadow = textRect;
        // The shadow lies one pixel right and down and is drawn first, so the text itself ends up
        // on top.
        OffsetRect(&shadow, 1, 1);
        ::SetTextColor(dc, overFilled ? m_shadowFilled : m_shadowEmpty);
        DrawTextW(dc, label, -1, &shadow, m_nTextFormat);
    }
    ::SetTextColor(dc, text);
    RECT r = textRect;
    DrawTextW(dc, label, -1, &r, m_nTextFormat);
    if (m_bShowStatus) {
        ProgressEstimate e = Estimate(GetTickCount());
        SelectObject(dc, GetCachedFont(IsHiResScreen() ? 5 : 7));
        int margin = m_bGradient ? 2 : 1;
        RECT line = textRect;
        line.left += margin;
        line.right -= margin;
        DrawTextW(dc, RightStatusText(e), -1, &line, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        DrawTextW(dc, LeftStatusText(e), -1, &line, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
    RestoreDC(dc, -1);
}

void CProgressBar::Paint()
{
    RECT client;
    GetClientRect(&client);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    // An empty or reversed range draws nothing, but BeginPaint and EndPaint still run as a pair,
    // since Windows would otherwise keep sending WM_PAINT.
    if ((m_bLayers || MakeLayers(dc, client.right, client.bottom)) && m_nMin < m_nMax) {
        COLORREF bar = Resolve(m_barColour, COLOR_HIGHLIGHT);
        COLORREF bk = Resolve(m_bkColour, COLOR_WINDOW);
        double f = ProgressFraction(m_nPos, m_nMin, m_nMax);
        BOOL vertical = (GetStyle() & PBS_VERTICAL) != 0;
        RECT work = ProgressWorkRect(client, m_bGradient);
        ProgressParts parts = SplitProgressRect(work, f, vertical);
        HDC image = m_image.dc;
        BitBlt(image, 0, 0, client.right, client.bottom, m_background.dc, 0, 0, SRCCOPY);
        // The filled part is copied from the same coordinates in the bar layer, so its gradient
        // stays in place as the bar grows.
        if (!IsRectEmpty(&parts.filled))
            BitBlt(image, parts.filled.left, parts.filled.top, parts.filled.right - parts.filled.left,
                   parts.filled.bottom - parts.filled.top, m_barLayer.dc, parts.filled.left, parts.filled.top,
                   SRCCOPY);
        if (m_bShowText && !vertical) {
            SetBkMode(image, TRANSPARENT);
            RECT textRect = ProgressTextRect(work, m_bGradient);
            DrawTexts(image, parts.filled, TRUE, textRect, f, bar, bk);
            DrawTexts(image, parts.empty, FALSE, textRect, f, bar, bk);
        }
        BitBlt(dc, 0, 0, client.right, client.bottom, image, 0, 0, SRCCOPY);
    }
    EndPaint(m_hWnd, &ps);
}

COLORREF CProgressBar::SetBarColor(COLORREF colour)
{
    COLORREF old = m_barColour;
    m_barColour = colour;
    DrawLayers();
    Repaint();
    return old;
}

COLORREF CProgressBar::SetBkColor(COLORREF colour)
{
    COLORREF old = m_bkColour;
    m_bkColour = colour;
    DrawLayers();
    Repaint();
    return old;
}

// The layers contain no text, so they need no redrawing here.
COLORREF CProgressBar::SetTextColor(COLORREF colour)
{
    COLORREF old = m_textColour;
    m_textColour = colour;
    Repaint();
    return old;
}

void CProgressBar::SetShowText(BOOL show)
{
    if (show == m_bShowText) return;
    m_bShowText = show;
    Repaint();
}

// Stores the position without clamping it to the range and returns the previous one, or -1 when
// there is no window.
LRESULT CProgressBar::SetPos(int pos)
{
    if (!m_hWnd) return -1;
    int old = m_nPos;
    m_nPos = pos;
    Repaint();
    return old;
}

LRESULT CProgressBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PBM_SETRANGE:
        // The cast to short keeps the sign of each 16-bit half: 0xFFF6 is read as -10, not 65526.
        m_nMin = (short)LOWORD(lParam);
        m_nMax = (short)HIWORD(lParam);
        return 0;
    case PBM_SETRANGE32:
        m_nMin = (int)wParam;
        m_nMax = (int)lParam;
        return 0;
    case PBM_GETRANGE:
        if (lParam) {
            auto* range = reinterpret_cast<PBRANGE*>(lParam);
            range->iLow = m_nMin;
            range->iHigh = m_nMax;
        }
        return wParam ? m_nMin : m_nMax;
    case PBM_SETPOS: return SetPos((int)wParam);
    // Sent as a message so that relative moves take the same path as a position set from outside.
    case PBM_DELTAPOS: return SendMessage(PBM_SETPOS, (WPARAM)(m_nPos + (int)wParam));
    case PBM_SETSTEP: {
        int old = m_nStep;
        m_nStep = (int)wParam;
        return old;
    }
    case PBM_STEPIT: return SendMessage(PBM_SETPOS, (WPARAM)(m_nPos + m_nStep));
    case PBM_GETPOS: return m_nPos;
    case PBM_SETBARCOLOR: return SetBarColor((COLORREF)lParam);
    case PBM_SETBKCOLOR: return SetBkColor((COLORREF)lParam);
    case WM_PRGBAR_SETTEXTCOLOR: return SetTextColor((COLORREF)lParam);
    case WM_PRGBAR_SHOWTEXT: {
        LRESULT r = Default();
        SetShowText((BOOL)wParam);
        return r;
    }
    case WM_SETTEXT: {
        LRESULT r = Default();
        CString text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
        // An unchanged text causes no repaint, which matters when a caller sets the same text
        // repeatedly.
        if (text != m_strText) {
            m_strText = text;
            Repaint();
        }
        return r;
    }
    case WM_GETTEXT: {
        if (!wParam || !lParam) return 0;
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        // One place is kept for the terminator: with a buffer of 5, "Copying" yields "Copy" and
        // returns 4. The zero size was turned away above, so n cannot be negative.
        int n = m_strText.GetLength() < (int)wParam - 1 ? m_strText.GetLength() : (int)wParam - 1;
        wmemcpy(buffer, m_strText, n);
        buffer[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: return m_strText.GetLength();
    case WM_SIZE:
        FreeLayers();
        return Default();
    // Reports the background as erased, because Paint copies a full image over it and a separate
    // erase would flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        Paint();
        return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}
