// The display window: read from the calculator core at every paint, drawn through a memory picture.
#include "DisplayWindow.h"
#include "RuleLine.h"

#include "CalculatorCore.h"
#include "DisplayFormatter.h"
#include "ScreenState.h"
#include "Settings.h"
#include "SysUtil.h"

#include <windowsx.h>

namespace {

// Shows the calculator core's state in a skinned window and passes taps on to the menu button or
// the RPN stack. OnInitDialog reads the skin's colours, font and positions once; they stay fixed
// afterwards. Each paint takes a fresh snapshot of the core's texts, compares it with the one last
// drawn, and redraws the kept picture only if something differs. The picture is then copied to the
// window. Positions are design pixels until S() scales them.
constexpr int kFrameLeft = 49;  // design pixels

} // namespace

DisplayWindow::DisplayWindow(SkinBitmap* background, const wchar_t* section)
    : CDialog(136), section_(section), background_(background), textColor_(0), textHeight_(20), textWeight_(700),
      lineColor1_(0), lineColor2_(0), sys_(GetSysUtil()), menuTookTap_(0), drawnMenuPressed_(0), drawnClearType_(0)
{
}

std::wstring DisplayWindow::BaseName(int base)
{
    // Indexed by base - 2: base 2 gives BIN, base 10 gives entry 8, Decimal, and base 16 gives
    // entry 14, HEX.
    static const wchar_t* const kNames[] = {L"BIN",    L"Base 3",  L"Base 4",  L"Base 5",  L"Base 6",
                                            L"Base 7", L"OCT",     L"Base 9",  L"Decimal", L"Base 11",
                                            L"Base 12", L"Base 13", L"Base 14", L"Base 15", L"HEX"};
    if (base >= 2 && base <= 16) return kNames[base - 2];
    return L"Base " + std::to_wstring(base);
}

BOOL DisplayWindow::OnInitDialog()
{
    CDialog::OnInitDialog();
    const COLORREF black = 0;
    const COLORREF c1 = sys_->ReadSkinColor(section_, L"Color1", black);
    const COLORREF c2 = sys_->ReadSkinColor(section_, L"Color2", black);
    const COLORREF h1 = sys_->ReadSkinColor(section_, L"HiLite1", black);
    const COLORREF h2 = sys_->ReadSkinColor(section_, L"HiLite2", black);
    const int type = sys_->ReadSkinInt(section_, L"Type", 0);
    lineColor1_ = sys_->ReadSkinColor(section_, L"LineColor1", black);
    lineColor2_ = sys_->ReadSkinColor(section_, L"LineColor2", black);
    const POINT menuAt = sys_->ReadSkinPoint(section_, L"BtnMenuLocation", POINT{0, 0});
    menuSection_ = sys_->ReadSkinString(section_, L"MenuButton", L"BtnMenu");
    textWeight_ = sys_->ReadSkinInt(section_, L"TextWeight", 700);
    textHeight_ = sys_->ReadSkinInt(section_, L"TextHeight", 20);
    textColor_ = sys_->ReadSkinColor(section_, L"TextColor", black);
    font_ = sys_->ReadSkinString(section_, L"TextFont", L"Tahoma");

    // A reference to the table's slot, not a copy of the pointer, so the assignment after Create
    // fills the slot itself. A slot that is already taken keeps its frame.
    SkinFrame*& shared = FrameFaceTable[0];
    frame_.Create(RECT{S(kFrameLeft), S(5), S(237), S(43)}, c1, c2, h1, h2, type, shared);
    if (!shared) shared = &frame_;
    menuButton_.Create(&Screens().menu, S(menuAt.x), S(menuAt.y), menuSection_.c_str(), m_hWnd, Screens().mainDialog,
                       WM_MENU_PICK);
    return TRUE;
}

void DisplayWindow::Text(HDC dc, int x, int y, int height, int weight, const wchar_t* text, int left)
{
    // A left of 0 is passed on unscaled and means no limit on that side.
    sys_->DrawSkinTextWithin(S(x), S(y), S(height), weight, font_.c_str(), text, dc, textColor_, left ? S(left) : 0);
}

DisplayWindow::Texts DisplayWindow::ReadTexts() const
{
    Texts texts;
    CalculatorCore* core = Screens().core;
    // Without a core, shown stays false and DrawTexts leaves the display blank.
    if (!core) return texts;
    texts.shown = true;
    // Zeroed, so that a part the core does not write reads as an empty text. DrawTexts tells by
    // the empty exponent that there is only one number to draw.
    wchar_t full[DisplayFormatter::kTextSize] = {}, mantissa[DisplayFormatter::kTextSize] = {},
            exponent[DisplayFormatter::kTextSize] = {};
    const int regional = Screens().settings ? int(Screens().settings->regionalSettings) : 0;
    core->FormatDisplay(full, mantissa, exponent, 1, regional);
    texts.full = full;
    texts.mantissa = mantissa;
    texts.exponent = exponent;
    // Only base 10 has an expression line and an angle mode. In other bases the base's name takes
    // the line's place and angle stays empty.
    if (core->GetNumberBase() == 10) {
        wchar_t expression[CalculatorCore::kTextSize] = {};
        core->GetExpressionLine(expression);
        texts.line = expression;
        static const wchar_t* const kAngles[] = {L"DEG", L"RAD", L"GRAD"};
        const int mode = core->GetAngleMode();
        // A mode outside 0 to 2 gives an empty text instead of reading past the table.
        texts.angle = mode >= 0 && mode <= 2 ? kAngles[mode] : L"";
    } else {
        texts.line = BaseName(core->GetNumberBase());
    }
    for (int i = 0; i < 5; ++i)
        if (core->IsMemorySet(i)) texts.memories |= 1 << i;
    return texts;
}

void DisplayWindow::DrawTexts(HDC dc, const Texts& texts)
{
    if (!texts.shown) return;
    Text(dc, 110, 6, 12, 400, texts.angle.c_str());
    Text(dc, 75, 6, 12, 400, texts.line.c_str());
    for (int i = 0; i < 5; ++i) {
        // The shift binds tighter than the &, so this tests bit i. Memories 1 and 3 set give 1 + 4
        // = 5, and M1 and M3 are drawn.
        if (!(texts.memories & 1 << i)) continue;
        const std::wstring mark = L"M" + std::to_wstring(i + 1);
        // Each mark has a fixed place, right-aligned at 151 for M1 up to 231 for M5, so a mark
        // does not move when others come or go.
        Text(dc, 151 + 20 * i, 6, 12, 400, mark.c_str());
    }
    // The number shown is also the window's text, for readers of the screen.
    const std::wstring shown = texts.exponent.empty() ? texts.full : texts.mantissa + L" " + texts.exponent;
    wchar_t current[DisplayFormatter::kTextSize] = {};
    ::GetWindowTextW(m_hWnd, current, DisplayFormatter::kTextSize);
    // Set only when it differs, so a redraw for another reason does not announce the same number
    // again.
    if (shown != current) ::SetWindowTextW(m_hWnd, shown.c_str());
    // The number stays inside the frame, a few pixels from its left edge.
    const int left = kFrameLeft + 4;
    // With an exponent the mantissa ends at 193, and the exponent, 6 design pixels smaller, fills
    // the space up to 230.
    if (!texts.exponent.empty()) {
        Text(dc, 193, 15, textHeight_, textWeight_, texts.mantissa.c_str(), left);
        Text(dc, 230, 15, textHeight_ - 6, textWeight_, texts.exponent.c_str());
    } else if (texts.full.size() < 15) {
        // Up to 14 characters are drawn at the skin's height; from 15 on the number is drawn 12
        // high and lower down.
        Text(dc, 230, 15, textHeight_, textWeight_, texts.full.c_str(), left);
    } else {
        Text(dc, 230, 28, 12, textWeight_, texts.full.c_str(), left);
    }
}

void DisplayWindow::Paint(HDC target, const RECT& client)
{
    // 0 means there is no picture to draw on, so nothing is painted. 2 forces a full redraw below,
    // even if the texts are unchanged.
    const int fit = picture_.FitSize(target, client.right, client.bottom);
    if (!fit) return;
    // The picture is drawn again only when what it shows has changed; an exposed window is copied from it.
    Texts texts = ReadTexts();
    const int menuPressed = menuButton_.IsPressed(), clearType = sys_->ClearType();
    if (fit == 2 || !(texts == drawnTexts_) || menuPressed != drawnMenuPressed_ || clearType != drawnClearType_) {
        HDC dc = picture_.Dc();
        // The background comes first because it covers the whole client area; everything else is
        // drawn over it.
        sys_->TileBackground(dc, client, background_, 0);
        menuButton_.Draw(dc, client, 1);
        frame_.Draw(dc);
        DrawTexts(dc, texts);
        DrawRuleLine(dc, S(3), S(48), S(237), lineColor1_);
        DrawRuleLine(dc, S(3), S(49), S(237), lineColor2_);
        // The drawn state is recorded only after drawing, as the move empties texts. Anything new
        // that affects the picture must be added to this state and to the test above, or the
        // window goes on showing the old picture.
        drawnTexts_ = std::move(texts);
        drawnMenuPressed_ = menuPressed;
        drawnClearType_ = clearType;
        CountOnMainDialog(kPicturesDrawnProperty);
    }
    HDC dc = picture_.Dc();
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
}

LRESULT DisplayWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Worked out for every message, but a position only for the mouse messages, which are the only
    // cases that use it.
    const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        RECT client;
        GetClientRect(&client);
        Paint(dc, client);
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nothing is erased, since Paint copies the picture over the whole client area; erasing
        // first would only flicker.
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick double tap can arrive as a double click, so it is treated as a
    // press too.
    case WM_LBUTTONDBLCLK:
        // Remembers that the menu button took the press, so that the release belonging to it does
        // not also open the RPN stack.
        if (menuButton_.OnMouseDown(p)) menuTookTap_ = 1;
        return 0;
    case WM_LBUTTONUP:
        if (menuTookTap_) {
            menuTookTap_ = 0;
        } else if (Screens().core) {
            Screens().core->ShowRpnStack();
        }
        return 0;
    case WM_MOUSEMOVE:
        menuButton_.OnMouseMove(p);
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}
