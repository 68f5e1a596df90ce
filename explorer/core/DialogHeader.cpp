// The dialog header painter.
#include "explorer/core/DialogHeader.h"

#include "explorer/core/FontCache.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/TextInk.h"

namespace {

// Paints a dialog's header in layers: dashed lines, light shadows of both texts, the coloured
// texts over them, and the icon last. PaintDialogHeader brackets a WM_PAINT, DrawDialogHeader
// supplies the client size, and DrawDialogHeaderSized does the drawing on whatever device context
// it is given. Positions follow hiRes, largely through a factor k of 1 or 2.
constexpr DWORD kTitleFont = 137;  // bold, 9 points
constexpr COLORREF kShadow = 0x00C0C0C0;
constexpr COLORREF kTitleColour = 0x009C0000;
constexpr COLORREF kSubtitleColour = 0x000000FF;

// Dashes two pixels on, two off, blue at the left turning red at the right; doubled upwards on VGA.
void DashedLine(HDC dc, int y, int from, int end, int divisor, BOOL hiRes)
{
    // A very narrow window can make the divisor zero or negative, and the colour step below
    // divides by it.
    if (divisor <= 0) return;
    for (int x = from; x < end; ++x) {
        // Tests the x coordinate itself, so dashes align to the window and not to the line's
        // start: 4 and 5 are drawn, 6 and 7 skipped.
        if (x & 2) continue;
        // Callers pass an end no greater than the divisor, which keeps c within 0 to 255. With
        // divisor 510, x = 255 gives c = 127 and an even purple.
        int c = x * 255 / divisor;
        COLORREF colour = RGB(c, 0, 255 - c);
        SetPixel(dc, x, y, colour);
        if (hiRes) SetPixel(dc, x, y - 1, colour);
    }
}

void Text(HDC dc, const CString& text, int left, int top, int right, int bottom, UINT align, COLORREF colour)
{
    RECT r = {left, top, right, bottom};
    SetTextColor(dc, colour);
    // DT_NOPREFIX shows an ampersand as typed, and DT_VCENTER works only together with
    // DT_SINGLELINE.
    DrawTextW(dc, text, -1, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Right-aligned text whose last pixel stays inside the box: placed as if the box ended that much earlier,
// clipped by the box itself.
void RightText(HDC dc, const CString& text, int left, int top, int right, int bottom, COLORREF colour)
{
    // Saving the context lets RestoreDC undo the narrowed clip region, which would otherwise cut
    // off later drawing.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, left, top, right, bottom);
    // DT_NOCLIP is needed because the rectangle is shortened by the overhang; the clip region set
    // above does the cutting at the true edge.
    Text(dc, text, left, top, right - InkPastExtent(dc, text), bottom, DT_RIGHT | DT_NOCLIP, colour);
    RestoreDC(dc, saved);
}

} // namespace

int DialogHeaderLowerLineY(int height, BOOL hiRes, int style)
{
    int k = hiRes ? 2 : 1;
    // At height 400 this gives 373, or 346 with hiRes.
    if (style == 2 || style == eHeaderButtonRow) return height - 27 * k;
    if (style == eHeaderThreeButtonRows) return height - 83 * k;
    return -1;
}

void DrawDialogHeaderSized(HDC dc, int w, int h, BOOL hiRes, const CString& title, const CString& subtitle, HICON icon,
                           int style)
{
    int k = hiRes ? 2 : 1;
    DashedLine(dc, 30 * k, k, w - 36 * k, w - 36, hiRes);
    int lower = DialogHeaderLowerLineY(h, hiRes, style);
    if (lower >= 0) DashedLine(dc, lower, k, w, w, hiRes);

    // An opaque background would paint over the shadows when the coloured text is drawn.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    HFONT titleFont = GetCachedFontAt(kTitleFont, DialogDpi(hiRes));
    HFONT subtitleFont = GetCachedFontAt(hiRes ? 6 : 8, DialogDpi(hiRes));
    // Keeps the font that was selected on entry, to be put back before returning; the cached fonts
    // are not deleted here.
    HGDIOBJ oldFont = SelectObject(dc, titleFont ? titleFont : GetStockObject(DEFAULT_GUI_FONT));
    int o = k;
    Text(dc, title, 6 * k + o, o, w - 36 * k + o, 30 * k - 5 * k + o, DT_LEFT, kShadow);
    if (subtitleFont) SelectObject(dc, subtitleFont);
    // This shadow is offset by one pixel at both densities, whereas the title's is offset by k, so
    // its coordinates are written out: 13 against 12, or 7 against 6.
    RightText(dc, subtitle, hiRes ? 13 : 7, hiRes ? 37 : 19, w - (hiRes ? 71 : 35), hiRes ? 61 : 31, kShadow);
    // Both shadows are finished before any coloured text, so the fonts are selected a second time.
    if (titleFont) SelectObject(dc, titleFont);
    Text(dc, title, 6 * k, 0, w - 36 * k, 25 * k, DT_LEFT, kTitleColour);
    if (subtitleFont) SelectObject(dc, subtitleFont);
    RightText(dc, subtitle, 6 * k, 18 * k, w - 36 * k, 30 * k, kSubtitleColour);
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);

    // Zero sizes without DI_DEFAULTSIZE draw the icon at its own size.
    if (icon) DrawIconEx(dc, w - 2 * k - 32 * k, 2 * k, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

void DrawDialogHeader(HWND window, HDC dc, BOOL hiRes, const CString& title, const CString& subtitle, HICON icon,
                      int style)
{
    // A client rectangle starts at 0, 0, so right and bottom serve as width and height.
    RECT client;
    GetClientRect(window, &client);
    DrawDialogHeaderSized(dc, client.right, client.bottom, hiRes, title, subtitle, icon, style);
}

void PaintDialogHeader(HWND window, BOOL hiRes, const CString& title, const CString& subtitle, HICON icon, int style)
{
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it the window would keep receiving
    // WM_PAINT. EndPaint must follow to release the context.
    HDC dc = BeginPaint(window, &ps);
    // A dialog scrolled to controls below its room scrolls its header with them.
    SetViewportOrgEx(dc, 0, -GetScrollPos(window, SB_VERT), nullptr);
    DrawDialogHeader(window, dc, hiRes, title, subtitle, icon, style);
    EndPaint(window, &ps);
}
