// The converter screens' shared look and paint.
#include "ConverterScreen.h"

#include "ExpressionEngine.h"
#include "RuleLine.h"

#include "PaintMessage.h"
#include "ScreenState.h"
#include "SysUtil.h"

#include <windowsx.h>

#include <cwchar>

// Gives the converter screens their shared skin style, drawing helpers and message handling. A
// derived screen reads the style with ReadDisplayStyle, then draws through DrawScreen with the
// helpers here. WindowProc turns mouse messages into tap calls and offers what it does not handle
// itself to OnScreenMessage. Paint composes the whole client area off-screen and copies over the
// part that is due. Helpers take design pixels and scale them with S, so callers must not scale
// first.
ConverterScreen::ConverterScreen(SkinBitmap* background, const wchar_t* section)
    : CDialog(136), section_(section), background_(background), sys_(GetSysUtil()), normal_(), dark_(),
      frameType_(0), lineColor1_(0), lineColor2_(0), textHeight_(20), textWeight_(700), textColor_(0),
      font_(L"Tahoma")
{
}

void ConverterScreen::ReadDisplayStyle()
{
    const std::wstring display = L"Display";
    static const wchar_t* const kNormal[] = {L"Color1", L"Color2", L"HiLite1", L"HiLite2"};
    static const wchar_t* const kDark[] = {L"DarkColor1", L"DarkColor2", L"DarkHiLite1", L"DarkHiLite2"};
    COLORREF* normal[] = {&normal_.fill, &normal_.gradient, &normal_.line1, &normal_.line2};
    COLORREF* dark[] = {&dark_.fill, &dark_.gradient, &dark_.line1, &dark_.line2};
    // The key names and the targets are matched by index, so the four arrays must keep the same
    // order. A missing colour reads as 0, which is black.
    for (int i = 0; i < 4; ++i) {
        *normal[i] = sys_->ReadSkinColor(display, kNormal[i], 0);
        *dark[i] = sys_->ReadSkinColor(display, kDark[i], 0);
    }
    frameType_ = sys_->ReadSkinInt(display, L"Type", 0);
    lineColor1_ = sys_->ReadSkinColor(display, L"LineColor1", 0);
    lineColor2_ = sys_->ReadSkinColor(display, L"LineColor2", 0);
    textWeight_ = sys_->ReadSkinInt(display, L"TextWeight", 700);
    textHeight_ = sys_->ReadSkinInt(display, L"TextHeight", 20);
    textColor_ = sys_->ReadSkinColor(display, L"TextColor", 0);
    font_ = sys_->ReadSkinString(display, L"TextFont", L"Tahoma");
}

POINT ConverterScreen::ReadLocation(const wchar_t* key, POINT def)
{
    // A missing key keeps the given (already scaled) place; a read one is scaled once.
    const POINT unset = {-32768, -32768};
    const POINT read = sys_->ReadSkinPoint(section_, key, unset);
    // Both coordinates must still hold the marker for the key to count as missing.
    if (read.x == unset.x && read.y == unset.y) return def;
    return POINT{S(read.x), S(read.y)};
}

std::wstring ConverterScreen::ReadName(const wchar_t* key, const wchar_t* def)
{
    return sys_->ReadSkinString(section_, key, def);
}

int ConverterScreen::CreateMenuButton()
{
    const POINT at = ReadLocation(L"BtnMenuLocation");
    const std::wstring name = ReadName(L"BtnMenu", L"MenuButton");
    return menuButton_.Create(&Screens().menu, at.x, at.y, name.c_str(), m_hWnd, Screens().mainDialog, WM_MENU_PICK);
}

void ConverterScreen::MakeFrame(SkinFrame& frame, int left, int top, int right, int bottom, const FrameColors& c,
                                int type)
{
    frame.Create(RECT{S(left), S(top), S(right), S(bottom)}, c.fill, c.gradient, c.line1, c.line2, type, nullptr);
}

int ConverterScreen::ListHeight(int portrait, int wide)
{
    // The square screen shares the landscape height.
    return S(sys_->IsLandscape() || sys_->IsSquareScreen() ? wide : portrait);
}

void ConverterScreen::Text(HDC dc, int x, int y, int height, int weight, const wchar_t* text, int left)
{
    // A left of 0 means no limit and is passed on as 0.
    sys_->DrawSkinTextWithin(S(x), S(y), S(height), weight, font_.c_str(), text, dc, textColor_, left ? S(left) : 0);
}

void ConverterScreen::DrawRules(HDC dc)
{
    // Two lines one design pixel apart make a two-coloured separator, above the group band that
    // Paint starts at 54.
    DrawRuleLine(dc, S(3), S(48), S(237), lineColor1_);
    DrawRuleLine(dc, S(3), S(49), S(237), lineColor2_);
}

void ConverterScreen::DrawValueBox(HDC dc, int y, const wchar_t* label, const wchar_t* mantissa, const wchar_t* exponent)
{
    // The unit or currency label at the top, the value below it with room between them, inside the box (from
    // x 49) with room at its left edge.
    Text(dc, 230, y + 1, 12, 400, label);
    // Cut by characters, without rounding: "1234567890.12345" becomes "1234567890.123", the point
    // counting as one of the 14.
    const std::wstring cut = std::wstring(mantissa).substr(0, 14);
    const int valueY = y + 11, left = 53;
    // With an exponent the mantissa ends at 193, which leaves 37 design pixels up to the right
    // edge at 230 for the exponent. The exponent is drawn 6 smaller, so 14 high at the default
    // text height of 20. The pointer is read here without a check: pass an empty string, not null,
    // for no exponent.
    if (exponent[0]) {
        Text(dc, 193, valueY, textHeight_, textWeight_, cut.c_str(), left);
        Text(dc, 230, valueY, textHeight_ - 6, textWeight_, exponent);
    } else {
        Text(dc, 230, valueY, textHeight_, textWeight_, cut.c_str(), left);
    }
}

const wchar_t* ConverterScreen::AmountOf(const wchar_t* displayText)
{
    // The result is either the caller's own pointer or a literal, so it stays valid only as long
    // as the given text does.
    return ExpressionEngine::IsErrorText(displayText) ? L"0" : displayText;
}

void ConverterScreen::SetScreenText(const std::wstring& text)
{
    wchar_t current[256] = {};
    ::GetWindowTextW(m_hWnd, current, 256);
    // An unchanged text is not set again, so readers of the window get no needless change. The
    // comparison sees at most 255 characters; a longer text would be set every time.
    if (text != current) ::SetWindowTextW(m_hWnd, text.c_str());
}

void ConverterScreen::Paint(HDC target, const RECT& paintRect)
{
    RECT client;
    GetClientRect(&client);
    Surface picture;
    // Without an off-screen picture nothing is drawn at all, and the window keeps its old content.
    if (!picture.CreateSized(target, client.right, client.bottom, 0, 1, 0)) return;
    HDC dc = picture.Dc();
    // The order is fixed: the background covers the whole client area, the screen is drawn over
    // it, and the slide needs the finished picture.
    sys_->TileBackground(dc, client, background_, 0);
    DrawScreen(dc, client);
    // The group band (display height on) takes part in the group-switch slide like a keypad group.
    SlideGroupPart(m_hWnd, picture, {0, S(54), client.right, client.bottom});
    picture.CopyTo(target, paintRect);
}

LRESULT ConverterScreen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Worked out for every message but meaningful only for the mouse ones. The macros keep the
    // sign, which matters when a captured drag leaves the window to the left or top.
    const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        return AnswerPaint(m_hWnd, [this](HDC dc, const RECT& part) { Paint(dc, part); });
    // Paint covers the whole area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND:
        return 0;
    case WM_LBUTTONDOWN:
    // The second of two quick taps arrives as a double click in place of a button-down; without
    // this case it would be lost.
    case WM_LBUTTONDBLCLK:
        OnTapDown(p);
        return 0;
    case WM_LBUTTONUP:
        OnTapUp(p);
        return 0;
    case WM_MOUSEMOVE:
        OnTapMove(p);
        return 0;
    default:
        // The derived screen is asked before the dialog, but it never sees the paint, erase and
        // mouse messages handled above.
        if (OnScreenMessage(message, wParam, lParam)) return 0;
        return CDialog::WindowProc(message, wParam, lParam);
    }
}
