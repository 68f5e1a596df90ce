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
    // What the core gives the display to show; shown is false without a core.
    struct Texts {
        bool shown = false;
        std::wstring full, mantissa, exponent, line, angle;
        int memories = 0;  // bit i: memory i + 1 is set
        bool operator==(const Texts& o) const
        {
            return shown == o.shown && full == o.full && mantissa == o.mantissa && exponent == o.exponent &&
                   line == o.line && angle == o.angle && memories == o.memories;
        }
    };

    void Paint(HDC dc, const RECT& client);
    Texts ReadTexts() const;
    void DrawTexts(HDC dc, const Texts& texts);
    // Right-aligned at x (design pixels); with left, made smaller where needed to stay right of it, on the same
    // bottom line.
    void Text(HDC dc, int x, int y, int height, int weight, const wchar_t* text, int left = 0);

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
    Texts drawnTexts_;  // what the picture shows, and how
    int drawnMenuPressed_;
    int drawnClearType_;
};
