// The processor-load graph: surfaces, background with grid and labels, the curve and the load text.
#include "explorer/app/CpuGraphCtrl.h"

#include "explorer/core/FontCache.h"
#include "explorer/core/Gradients.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/storage/CountedAlloc.h"

namespace {

// Shows processor load as a curve that moves left as new samples arrive. Rebuild starts the
// monitor and allocates the samples, and until it succeeds Sample and SetText do nothing. Sample
// copies the monitor's history and sets the text, which marks the curve as stale and invalidates
// the window. Paint makes the surfaces if they are missing, redraws a stale curve, merges it with
// the background and copies the result to the window. WM_DESTROY stops the monitor and frees the
// buffers.
constexpr int kSampleBytes = kCpuHistorySize * sizeof(WORD);

DWORD GraphFontId()
{
    return IsHiResScreen() ? 5 : 7;
}

// The distance between grid lines in percent, wider on a low graph. Each step divides 100, so the
// loop over the lines ends exactly on 100.
int GridStep(int height)
{
    return height < 16 ? 50 : height < 64 ? 20 : 10;
}

// Coarser than the grid at some heights because text needs more room: a graph 40 pixels high has
// lines every 20 percent but labels only at 50 and 100.
int LabelStep(int height)
{
    return height < 50 ? 50 : height < 100 ? 20 : 10;
}

} // namespace

CCpuGraphCtrl::CCpuGraphCtrl()
{
    SetDefaults();
}

CCpuGraphCtrl::~CCpuGraphCtrl()
{
    ReleaseSurfaces();
    // Null if WM_DESTROY has already freed the buffer.
    if (m_pSamples) CountedLocalFree(m_pSamples);
}

void CCpuGraphCtrl::SetDefaults()
{
    m_bShowScale = TRUE;
    m_bGradient = TRUE;
    m_bHorizontalGrid = TRUE;
    m_bVerticalGrid = FALSE;
    m_background1 = 0x406040;
    m_background2 = 0xF0F0F0;
    m_curveColor = 0x40FF40;
    m_textColor = 0xFFFFFF;
    m_labelColor = 0x000000;
    m_nLineWidth = 1;
    m_nStyle = eGraphLine;
    m_nGridOffset = 0;
    m_nGridSpacing = ScaleForDpi(10);
    // Does nothing when called from the constructor, as m_bBuilt is still FALSE; on a built
    // control it applies the defaults at once.
    RebuildAndInvalidate();
}

int CCpuGraphCtrl::VisibleSampleCount(int width)
{
    if (width < 0) return 0;
    // Caps the count at 639. Sample reads one entry further on, so its highest index is
    // history[639], the last of the 640.
    return width < kCpuHistorySize - 1 ? width : kCpuHistorySize - 1;
}

int CCpuGraphCtrl::LabelMargin() const
{
    return IsHiResScreen() ? ScaleForDpi(18) : ScaleForDpi(26);
}

RECT CCpuGraphCtrl::GetGraphRect() const
{
    RECT r = m_rcClient;
    if (m_bShowScale) r.left += LabelMargin();
    // The inset keeps the curve off the frame. With unscaled sizes, a 100 by 50 client with a
    // label margin of 26 and the gradient gives {28, 2, 98, 48}. Background and curve both use
    // this rectangle, which is what lines them up.
    InflateRect(&r, -ScaleForDpi(m_bGradient ? 2 : 1), -ScaleForDpi(m_bGradient ? 2 : 1));
    return r;
}

BOOL CCpuGraphCtrl::Rebuild()
{
    // Runs on every rebuild, which is harmless because a running monitor is left as it is.
    CMonitor::Initialize(1);
    if (!m_pSamples) {
        m_pSamples = static_cast<WORD*>(CountedLocalAlloc(LMEM_ZEROINIT, kSampleBytes));
        if (!m_pSamples) return FALSE;
    }
    // The surfaces wait for the next paint: a bar laid out several times in a row makes them once.
    ReleaseSurfaces();
    // Read now, although the surfaces come later, because Sample takes its count from this width.
    GetClientRect(&m_rcClient);
    m_bTextChanged = TRUE;
    m_bBuilt = TRUE;
    return TRUE;
}

BOOL CCpuGraphCtrl::BuildSurfaces()
{
    if (!CreateSurfaces()) return FALSE;
    DrawBackground();
    RECT all = {0, 0, m_rcClient.right, m_rcClient.bottom};
    // Black is the neutral colour here: Paint combines this surface with the background by OR, so
    // black pixels let the background through.
    FillRect(m_graph.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Makes Paint draw the curve on the new surface in the same pass.
    m_bTextChanged = TRUE;
    return TRUE;
}

void CCpuGraphCtrl::RebuildAndInvalidate()
{
    if (!m_bBuilt) return;
    Rebuild();
    Invalidate(FALSE);
}

void CCpuGraphCtrl::Sample()
{
    if (!m_bBuilt) return;
    CMonitor::SampleLoad();
    const BYTE* history = CMonitor::GetHistory();
    int count = VisibleSampleCount(m_rcClient.right - m_rcClient.left);
    // Skips history[0], which repeats history[1]. After loads of 10 and then 30 the history starts
    // 30, 30, 10, and the samples start 30, 10.
    for (int i = 0; i < count; ++i) m_pSamples[i] = history[i + 1];
    CString text;
    text.Format(L"%d%%", history[0]);
    SetText(text);
}

void CCpuGraphCtrl::SetText(const wchar_t* text)
{
    if (!m_bBuilt) return;
    m_strText = text;
    // Despite its name the flag covers the whole curve surface. When it is clear, as after the
    // window is merely uncovered, Paint reuses the surface as it stands.
    m_bTextChanged = TRUE;
    Invalidate(FALSE);
}

BOOL CCpuGraphCtrl::CreateSurfaces()
{
    ReleaseSurfaces();
    GetClientRect(&m_rcClient);
    HDC windowDc = GetDC(m_hWnd);
    for (Surface* s : {&m_background, &m_graph, &m_composition}) {
        s->dc = CreateCompatibleDC(windowDc);
        if (!s->dc) {
            ReleaseDC(m_hWnd, windowDc);
            // Also frees the surfaces made in earlier passes of the loop, so a failed DC leaves
            // none behind.
            ReleaseSurfaces();
            return FALSE;
        }
        // Made from the window's DC, because a new memory DC holds a monochrome bitmap and would
        // give a bitmap without colour. An empty client still gets a bitmap of one pixel.
        s->bitmap = CreateCompatibleBitmap(windowDc, m_rcClient.right > 0 ? m_rcClient.right : 1,
                                           m_rcClient.bottom > 0 ? m_rcClient.bottom : 1);
        s->old = SelectObject(s->dc, s->bitmap);
    }
    ReleaseDC(m_hWnd, windowDc);
    m_bSurfacesValid = TRUE;
    return TRUE;
}

void CCpuGraphCtrl::ReleaseSurfaces()
{
    for (Surface* s : {&m_background, &m_graph, &m_composition}) {
        if (s->dc) {
            // A bitmap cannot be deleted while it is selected, so the old one goes back first.
            // Resetting each Surface afterwards makes a second call harmless.
            SelectObject(s->dc, s->old);
            DeleteDC(s->dc);
        }
        if (s->bitmap) DeleteObject(s->bitmap);
        *s = Surface();
    }
    m_bSurfacesValid = FALSE;
}

void CCpuGraphCtrl::DrawBackground()
{
    HDC dc = m_background.dc;
    RECT graph = GetGraphRect();
    int h = graph.bottom - graph.top;
    int margin = m_bShowScale ? LabelMargin() : 0;
    FillRect(dc, &m_rcClient, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, m_rcClient.left + margin, m_rcClient.top, m_rcClient.right, m_rcClient.bottom);
    RECT inside = {m_rcClient.left + margin + 1, m_rcClient.top + 1, m_rcClient.right - 1, m_rcClient.bottom - 1};
    if (m_bGradient)
        DrawLinearGradient(dc, inside, TRUE, m_background1, m_background2);
    else {
        HBRUSH fill = CreateSolidBrush(m_background1);
        FillRect(dc, &inside, fill);
        DeleteObject(fill);
    }
    if (m_bHorizontalGrid) {
        HPEN grid = CreatePen(m_bVerticalGrid ? PS_SOLID : PS_DASH, 1, 0x808080);
        SelectObject(dc, grid);
        int step = GridStep(h);
        for (int p = 0; p <= 100; p += step) {
            // Percent 0 lies on the bottom edge. With a bottom of 48 and a height of 44, 20
            // percent is 48 - 8 = 40, the fraction being dropped.
            int y = graph.bottom - h * p / 100;
            MoveToEx(dc, graph.left, y, nullptr);
            LineTo(dc, graph.right, y);
        }
        // Takes the grid pen out of the DC so that it can be deleted.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(grid);
    }
    if (m_bShowScale) {
        HGDIOBJ oldFont = SelectObject(dc, GetCachedFont(GraphFontId()));
        SetTextColor(dc, m_labelColor);
        SetBkMode(dc, TRANSPARENT);
        int step = LabelStep(h);
        // Starts at the first step, so 0 percent gets no label.
        for (int p = step; p <= 100; p += step) {
            int y = graph.bottom - h * p / 100;
            CString label;
            label.Format(L"%d%%", p);
            // The label hangs below its line, which keeps the one for 100 percent inside the
            // window.
            RECT r = {graph.left - margin, y + ScaleForDpi(1), graph.left - ScaleForDpi(2), y + ScaleForDpi(11)};
            DrawTextW(dc, label, -1, &r, DT_RIGHT | DT_WORDBREAK);
        }
        SelectObject(dc, oldFont);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

void CCpuGraphCtrl::DrawGraph()
{
    m_bTextChanged = FALSE;
    HDC dc = m_graph.dc;
    FillRect(dc, &m_rcClient, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT graph = GetGraphRect();
    int h = graph.bottom - graph.top;
    if (m_bVerticalGrid && m_nGridSpacing > 0) {
        if (++m_nGridOffset >= m_nGridSpacing) m_nGridOffset = 0;
        HPEN grid = CreatePen(PS_SOLID, 1, 0x3F3F3F);
        HGDIOBJ old = SelectObject(dc, grid);
        for (int x = graph.right - m_nGridOffset; x >= graph.left; x -= m_nGridSpacing) {
            MoveToEx(dc, x, graph.bottom - 1, nullptr);
            LineTo(dc, x, graph.top + 1);
        }
        SelectObject(dc, old);
        DeleteObject(grid);
    }
    if (m_pSamples) {
        HPEN pen = CreatePen(PS_SOLID, m_nLineWidth, m_curveColor);
        HGDIOBJ old = SelectObject(dc, pen);
        // The graph rectangle lies inside the client area whose width Sample used, so the entries
        // drawn here are ones it has filled.
        int count = VisibleSampleCount(graph.right - graph.left + 1);
        int previousY = 0;
        for (int i = 0; i < count; ++i) {
            int x = graph.right - i;
            int v = m_pSamples[i] > 100 ? 100 : m_pSamples[i];
            // A load of 50 with a height of 44 and a bottom of 48 gives y = 48 - 22 = 26.
            int y = graph.bottom - v * h / 100;
            if (m_nStyle == eGraphBars) {
                MoveToEx(dc, x, graph.bottom, nullptr);
                LineTo(dc, x, y);
            } else if (m_nStyle == eGraphLine) {
                // The newest sample has no neighbour to its right, so it only sets previousY. Each
                // later one is joined to the point one pixel to its right.
                if (i > 0) {
                    MoveToEx(dc, x + 1, previousY, nullptr);
                    LineTo(dc, x, y);
                }
            } else {
                SetPixel(dc, x, y, m_curveColor);
            }
            previousY = y;
        }
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    if (!m_strText.IsEmpty()) {
        HGDIOBJ oldFont = SelectObject(dc, GetCachedFont(GraphFontId()));
        SetTextColor(dc, m_textColor);
        SetBkMode(dc, TRANSPARENT);
        RECT r = graph;
        InflateRect(&r, -ScaleForDpi(1), -ScaleForDpi(1));
        DrawTextW(dc, m_strText, -1, &r, DT_RIGHT | DT_WORDBREAK);
        SelectObject(dc, oldFont);
    }
}

void CCpuGraphCtrl::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    // If the surfaces cannot be made, nothing is drawn, but BeginPaint and EndPaint still validate
    // the window, so WM_PAINT does not repeat endlessly.
    if (m_bBuilt && !m_bSurfacesValid) BuildSurfaces();
    if (m_bSurfacesValid) {
        if (m_bTextChanged) DrawGraph();
        int w = m_rcClient.right, h = m_rcClient.bottom;
        BitBlt(m_composition.dc, 0, 0, w, h, m_background.dc, 0, 0, SRCCOPY);
        // Combines by OR: the curve colour 0x40FF40 over 0x406040 stays 0x40FF40, but over the
        // light end 0xF0F0F0 it becomes 0xF0FFF0. White text stays white everywhere.
        BitBlt(m_composition.dc, 0, 0, w, h, m_graph.dc, 0, 0, SRCPAINT);
        BitBlt(dc, 0, 0, w, h, m_composition.dc, 0, 0, SRCCOPY);
    }
    EndPaint(m_hWnd, &ps);
}

LRESULT CCpuGraphCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Paint covers the whole client area in one copy, so erasing first would only flicker.
        return TRUE;
    case WM_SIZE:
        // Minimising is ignored, so the surfaces survive it.
        if ((wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) && m_bBuilt) RebuildAndInvalidate();
        return 0;
    case WM_DESTROY:
        CMonitor::Finalize();
        ReleaseSurfaces();
        if (m_pSamples) {
            CountedLocalFree(m_pSamples);
            m_pSamples = nullptr;
        }
        // A Sample call that arrives after this returns at once instead of using the freed buffer.
        m_bBuilt = FALSE;
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}
