// The worksheets of the main dialog: made on first use by WorksheetCode over the display and group band,
// the last one opened in front, all closed together.
#pragma once
#include <windows.h>

class CWnd;
class SkinBitmap;
class WorksheetDialog;

// Control ids of the worksheets inside the main dialog: kWorksheetWindowId + WorksheetCode.
constexpr int kWorksheetWindowId = 1200;
constexpr int kWorksheetCodes = 12;
constexpr int kCloseWorksheetsCode = 3;

// Opens (or shows again) the worksheet of the code at the display's place; code 3 closes them all; codes
// above 11 are ignored.
void OpenWorksheet(CWnd* parent, SkinBitmap* background, int code);
// Destroys every worksheet (each stores its inputs) and shows the display and the selected group again.
void CloseWorksheets();
// The worksheet in front, which takes the keys; null when none is open.
WorksheetDialog* FrontWorksheet();
