// The common part of the unit, tip and currency screens: the skin's display look, frames, separator, menu key,
// value boxes and the off-screen paint with the group-switch slide.
#pragma once
#include "MenuButton.h"
#include "SkinFrame.h"
#include "platform/classlib/CDialog.h"

#include <string>

class SkinBitmap;
class SysUtil;

class ConverterScreen : public CDialog {
public:
    ConverterScreen(SkinBitmap* background, const wchar_t* section);

    // No controls: every key goes on to the main dialog.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    int MeasureMenuItem(MEASUREITEMSTRUCT* measure) { return menuButton_.MeasureItem(measure); }
    int DrawMenuItem(const DRAWITEMSTRUCT* draw) { return menuButton_.DrawItem(draw); }
    const std::wstring& SectionName() const { return section_; }

protected:
    struct FrameColors {
        COLORREF fill, gradient, line1, line2;
    };

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Buttons, frames and texts on the off-screen picture.
    virtual void DrawScreen(HDC dc, const RECT& clip) = 0;
    virtual void OnTapDown(POINT p) = 0;
    virtual void OnTapUp(POINT p) = 0;
    virtual void OnTapMove(POINT p) = 0;
    // The screen's own messages; FALSE for messages it leaves to the dialog.
    virtual BOOL OnScreenMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // The Display keys of the skin: frame colours and type, rule lines and the text style.
    void ReadDisplayStyle();
    // The amount a display text stands for: an error word ("infinity", ...) counts as 0.
    static const wchar_t* AmountOf(const wchar_t* displayText);
    // The menu key at the section's BtnMenuLocation; 0 when it could not be made.
    int CreateMenuButton();
    // A location of the screen's section, scaled once; def is already scaled.
    POINT ReadLocation(const wchar_t* key, POINT def = POINT{0, 0});
    std::wstring ReadName(const wchar_t* key, const wchar_t* def);
    static void MakeFrame(SkinFrame& frame, int left, int top, int right, int bottom, const FrameColors& colors,
                          int type);
    // Design coordinates, right-aligned at x.
    // Right-aligned at x (design pixels); with left, made smaller where needed to stay right of it, on the same
    // bottom line.
    void Text(HDC dc, int x, int y, int height, int weight, const wchar_t* text, int left = 0);
    void DrawRules(HDC dc);
    // A value box whose top is y (design): label, and the mantissa with its exponent; the mantissa is cut to 14.
    void DrawValueBox(HDC dc, int y, const wchar_t* label, const wchar_t* mantissa, const wchar_t* exponent);
    // Both rows of a two-box screen for readers of the screen (the window text): "upper|lower".
    void SetScreenText(const std::wstring& text);
    int ListHeight(int portrait, int wide);

    MenuButton menuButton_;
    std::wstring section_;
    SkinBitmap* background_;
    SysUtil* sys_;
    FrameColors normal_;
    FrameColors dark_;
    int frameType_;
    COLORREF lineColor1_;
    COLORREF lineColor2_;
    int textHeight_;  // design pixels
    int textWeight_;
    COLORREF textColor_;
    std::wstring font_;

private:
    void Paint(HDC dc, const RECT& paintRect);
};
