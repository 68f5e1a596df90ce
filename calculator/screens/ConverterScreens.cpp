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

ConverterScreen* g_screens[kFirstKeypadKind] = {};
int g_downloadRan = 0;

} // namespace

CurrencyConverter& Currencies()
{
    static CurrencyConverter converter;
    static int loaded = 0;
    if (!loaded) {
        loaded = 1;
        wchar_t folder[SysUtil::kPathSize] = {};
        GetSysUtil()->GetAppFolder(folder);
        converter.SetAppFolder(folder);
        converter.LoadCurrencies();
        if (Screens().settings) CurrencyUpdate::AdoptFileAddress(converter, *Screens().settings);
    }
    return converter;
}

void CreateConverterScreens(CWnd* parent, SkinBitmap* background, int x0)
{
    DestroyConverterScreens();
    g_screens[0] = new TipCalculatorScreen(background, L"TipCalculator");
    g_screens[1] = new UnitConverterScreen(background, L"UnitConverter");
    g_screens[2] = new CurrencyScreen(background, L"Display");
    for (int kind = 0; kind < kFirstKeypadKind; ++kind) {
        ConverterScreen* screen = g_screens[kind];
        screen->Create(136, parent);
        SetWindowLongPtrW(screen->m_hWnd, GWLP_ID, kGroupWindowId + kind);
        screen->MoveWindow(x0, 0, S(240), S(134), FALSE);
        screen->ShowWindow(SW_HIDE);
    }
}

void DestroyConverterScreens()
{
    for (ConverterScreen*& screen : g_screens) {
        if (screen) screen->DestroyWindow();
        delete screen;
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
    if (g_downloadRan || !Screens().settings || !Screens().settings->autoDownload) return;
    g_downloadRan = 1;
    if (TheCurrencyScreen()) TheCurrencyScreen()->StartDownload();
}
