// Template dialogs drawn at the design dpi.
#include "DesignScale.h"

#include "platform/wince/ScreenMetrics.h"

#include <cwchar>

// Enlarges a finished template dialog from the screen's dpi to the design dpi, one child window at
// a time. The font is made first, so if that fails the dialog is left entirely as it was.
void DrawAtDesignScale(HWND dialog, CFont& font)
{
    const ScreenMetrics screen = CeScreenMetrics();
    if (screen.designDpi == screen.dpi ||
        !font.CreateAtDpi(reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0)), screen.designDpi))
        return;
    CeSetWindowDpi(dialog, screen.designDpi);
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        // A drop-down list's height is its list's, not its field's.
        wchar_t kind[16] = {};
        ::GetClassNameW(child, kind, 16);
        // The plain window rectangle of a combo box covers only its closed field; this replaces it
        // with the dropped-down one.
        if (!_wcsicmp(kind, L"ComboBox")) ::SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&r));
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        // With a design dpi of 192 on a 96 dpi screen, 50 becomes 100.
        auto scaled = [&screen](LONG v) { return MulDiv(v, screen.designDpi, screen.dpi); };
        ::SetWindowPos(child, nullptr, scaled(r.left), scaled(r.top), scaled(r.right - r.left),
                       scaled(r.bottom - r.top), SWP_NOZORDER | SWP_NOACTIVATE);
        ::SendMessageW(child, WM_SETFONT, WPARAM(font.m_hObject), TRUE);
    }
}
