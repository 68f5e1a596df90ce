// The calculator's display: number, exponent, expression line or base, angle mode, memory marks, main menu key.
#pragma once
#include "MenuButton.h"
#include "SkinFrame.h"
#include "Surface.h"
#include "platform/classlib/CDialog.h"

#include <string>

class SkinBitmap;
class SysUtil;

class DisplayWindow : public CDialog {
public:
    DisplayWindow(SkinBitmap* background, const wchar_t* section);

    BOOL OnInitDialog() override;
    // No controls: every key goes on to the main dialog.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    int MeasureItem(MEASUREITEMSTRUCT* measure) { return menuButton_.MeasureItem(measure); }
    int DrawItem(const DRAWITEMSTRUCT* draw) { return menuButton_.DrawItem(draw); }
    MenuButton& Menu() { return menuButton_; }

    // The line text for a number base: the base's name, "Base n" outside the named bases.
    static std::wstring BaseName(int base);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc, const RECT& client);
    void DrawTexts(HDC dc);
    void Text(HDC dc, int x, int y, int height, int weight, const wchar_t* text);

    MenuButton menuButton_;
    SkinFrame frame_;
    Surface picture_;  // the back buffer, kept between paints
    std::wstring section_;
    std::wstring menuSection_;
    SkinBitmap* background_;
    COLORREF textColor_;
    int textHeight_;
    int textWeight_;
    COLORREF lineColor1_;
    COLORREF lineColor2_;
    std::wstring font_;
    SysUtil* sys_;
    int menuTookTap_;
};
