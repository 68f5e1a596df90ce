// The converter screens as windows of the main dialog.
#include "ConverterScreens.h"

#include "CurrencyConverter.h"
#include "CurrencyScreen.h"
#include "CurrencyUpdate.h"
#include "ScreenState.h"
#include "Settings.h"
#include "SysUtil.h"
#include "TipCalculatorScreen.h"
#include "UnitConverterScreen.h"

namespace {

// Keeps at most one window for each converter kind, made when it is first shown and afterwards
// only shown, hidden and repainted. PlaceConverterScreens must come first, because MakeScreen
// makes nothing without a parent in g_place. Showing the currency screen also tries the automatic
// download, which g_downloadRan holds to one start.
ConverterScreen* g_screens[kFirstKeypadKind] = {};
int g_downloadRan = 0;

// Where the screens go.
struct Place {
    CWnd* parent;
    SkinBitmap* background;
    int x0;
} g_place = {};

ConverterScreen* MakeScreen(int kind)
{
    // A reference into the array, so the assignments below store the new screen for later calls.
    ConverterScreen*& screen = g_screens[kind];
    if (screen || !g_place.parent) return screen;
    if (kind == 0) screen = new TipCalculatorScreen(g_place.background, L"TipCalculator");
    if (kind == 1) screen = new UnitConverterScreen(g_place.background, L"UnitConverter");
    if (kind == 2) screen = new CurrencyScreen(g_place.background, L"Display");
    screen->Create(136, g_place.parent);
    SetWindowLongPtrW(screen->m_hWnd, GWLP_ID, kGroupWindowId + kind);
    screen->MoveWindow(g_place.x0, 0, S(240), S(134), FALSE);
    // Stays hidden until ShowConverterScreen shows it.
    screen->ShowWindow(SW_HIDE);
    return screen;
}

} // namespace

CurrencyConverter& Currencies()
{
    static CurrencyConverter converter;
    static int loaded = 0;
    if (!loaded) {
        // Set before the loading, so the table is loaded once even when the rates file gives
        // nothing.
        loaded = 1;
        wchar_t folder[SysUtil::kPathSize] = {};
        GetSysUtil()->GetAppFolder(folder);
        converter.SetAppFolder(folder);
        converter.LoadCurrencies();
        if (Screens().settings) CurrencyUpdate::AdoptFileAddress(converter, *Screens().settings);
    }
    return converter;
}

void PlaceConverterScreens(CWnd* parent, SkinBitmap* background, int x0)
{
    // Must come before the assignment: it empties g_place, and in the other order the new place
    // would be lost.
    DestroyConverterScreens();
    g_place = {parent, background, x0};
}

void DestroyConverterScreens()
{
    g_place = {};
    for (ConverterScreen*& screen : g_screens) {
        if (screen) screen->DestroyWindow();
        delete screen;
        // Cleared so that the next showing makes a new screen instead of using a deleted one.
        screen = nullptr;
    }
}

ConverterScreen* ConverterScreenOf(int kind)
{
    return kind >= 0 && kind < kFirstKeypadKind ? g_screens[kind] : nullptr;
}

CurrencyScreen* TheCurrencyScreen() { return static_cast<CurrencyScreen*>(g_screens[2]); }

void ShowConverterScreen(int kind, int show)
{
    // Only showing makes a screen; hiding one that was never made does nothing.
    if (show && kind >= 0 && kind < kFirstKeypadKind) MakeScreen(kind);
    if (ConverterScreen* screen = ConverterScreenOf(kind)) {
        screen->ShowWindow(show ? SW_SHOW : SW_HIDE);
        if (show) screen->Invalidate(FALSE);
        if (show && screen == TheCurrencyScreen()) StartAutoDownload();
    }
}

void RedrawConverterScreens()
{
    for (ConverterScreen* screen : g_screens)
        if (screen && screen->IsWindowVisible()) screen->Invalidate(FALSE);
}

void MarkDownloadRan() { g_downloadRan = 1; }

void StartAutoDownload()
{
    // Leaving here with the setting off does not set the flag, so switching it on later still
    // works at the next showing.
    if (g_downloadRan || !Screens().settings || !Screens().settings->autoDownload) return;
    // Set before the start, so a download that fails is not tried again at each showing.
    g_downloadRan = 1;
    if (TheCurrencyScreen()) TheCurrencyScreen()->StartDownload();
}
