// The unit, tip and currency screens of the main dialog: made when first shown, then placed, shown and
// repainted with its windows.
#pragma once
#include <windows.h>

class CWnd;
class CurrencyConverter;
class ConverterScreen;
class CurrencyScreen;
class SkinBitmap;

// Picks of the screens' lists (first parameter: the chosen line), apart from the keypad's and menu's messages.
enum : UINT {
    WM_UNIT_CATEGORY_PICK = WM_USER + 61,
    WM_UNIT_FROM_PICK = WM_USER + 62,
    WM_UNIT_TO_PICK = WM_USER + 63,
    WM_TIP_PERCENT_PICK = WM_USER + 64,
    WM_TIP_PEOPLE_PICK = WM_USER + 65,
    WM_CURRENCY_FROM_PICK = WM_USER + 66,
    WM_CURRENCY_TO_PICK = WM_USER + 67,
    WM_SCREEN_DOWNLOAD_PROGRESS = 0x519,
};

// Digits the display shows; the screens format their values the same way.
constexpr int kScreenDigits = 13;

// Kinds 0 tip, 1 unit, 2 currency; where they go, x0 the left edge of the calculator's column. The screens
// made so far are destroyed.
void PlaceConverterScreens(CWnd* parent, SkinBitmap* background, int x0);
void DestroyConverterScreens();
// Null outside kinds 0 to 2 and for a screen not shown yet.
ConverterScreen* ConverterScreenOf(int kind);
CurrencyScreen* TheCurrencyScreen();
// Showing makes the screen when it has not been made.
void ShowConverterScreen(int kind, int show);
void RedrawConverterScreens();
// The program's currency table: built-in rates, then the rates file beside the program.
CurrencyConverter& Currencies();
// A download has reported its end: the start-up download is not run again.
void MarkDownloadRan();
// The automatic download of the currency screen when it is first shown, once per run of the program.
void StartAutoDownload();
