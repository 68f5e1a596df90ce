// The worksheet table of the main dialog.
#include "Worksheets.h"

#include "AbacorResources.h"
#include "BreakEvenDialog.h"
#include "CashFlowDialog.h"
#include "DateDialog.h"
#include "DepreciationDialog.h"
#include "DisplayWindow.h"
#include "FunctionGraphDialog.h"
#include "GroupWindow.h"
#include "InterestConversionDialog.h"
#include "MainDialog.h"
#include "PercentChangeDialog.h"
#include "ProfitMarginDialog.h"
#include "QuadraticDialog.h"
#include "RegressionDialog.h"
#include "ScreenState.h"
#include "TvmDialog.h"

namespace {

// Keeps at most one worksheet per code, created on first opening and left beneath later ones until
// all are closed together. OpenWorksheet raises the wanted sheet, records it as the front one and
// hides the display and the selected keypad group. CloseWorksheets destroys the sheets and shows
// both again. Screens().worksheetOpen carries the state between the two, and the main keypad is
// placed anew after it is set or cleared.
WorksheetDialog* g_sheets[kWorksheetCodes] = {};
WorksheetDialog* g_front = nullptr;

// The caller owns the result. Code 3 has no worksheet, since OpenWorksheet treats it as the order
// to close.
WorksheetDialog* MakeWorksheet(int code, SkinBitmap* background)
{
    switch (code) {
    case 0: return new TvmDialog(background);
    case 1: return new FunctionGraphDialog(background);
    case 2: return new RegressionDialog(background);
    case 4: return new QuadraticDialog(background);
    case 5: return new DepreciationDialog(background);
    case 6: return new CashFlowDialog(background);
    case 7: return new PercentChangeDialog(background);
    case 8: return new InterestConversionDialog(background);
    case 9: return new DateDialog(background);
    case 10: return new ProfitMarginDialog(background);
    case 11: return new BreakEvenDialog(background);
    default: return nullptr;
    }
}

// Guards the subscript in SelectedGroupWindow, which would be negative for a kind below
// kFirstKeypadKind.
bool KeypadGroupSelected()
{
    const int kind = MainDialog::GetInstance()->SelectedKind();
    return kind >= kFirstKeypadKind && kind < kGroupKinds;
}

// The window of the selected group when it is a keypad group, else null.
CWnd* SelectedGroupWindow()
{
    if (!KeypadGroupSelected()) return nullptr;
    return Screens().groups[MainDialog::GetInstance()->SelectedKind() - kFirstKeypadKind];
}

} // namespace

void OpenWorksheet(CWnd* parent, SkinBitmap* background, int code)
{
    if (code == kCloseWorksheetsCode) {
        CloseWorksheets();
        return;
    }
    if (code < 0 || code >= kWorksheetCodes) return;
    // A reference into the table, so the assignment below also stores the new sheet for the next
    // call.
    WorksheetDialog*& sheet = g_sheets[code];
    if (!sheet) {
        sheet = MakeWorksheet(code, background);
        if (!sheet) return;
        // Over the display and the group band, where the display sits (further in on a landscape screen).
        RECT place = {0, 0, S(240), S(80) + S(54)};
        if (DisplayWindow* display = Screens().display) {
            RECT r;
            ::GetWindowRect(display->m_hWnd, &r);
            ::MapWindowPoints(nullptr, parent->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
            OffsetRect(&place, r.left, 0);
        }
        sheet->Create(IDD_CHILD, parent);
        // Needs the window handle, so it follows Create. Code 7, for example, gets id 1207.
        SetWindowLongPtrW(sheet->m_hWnd, GWLP_ID, kWorksheetWindowId + code);
        sheet->MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
    }
    // The flags make the zero position and size ignored, so a reopened sheet keeps its place and
    // only comes to the top.
    sheet->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    sheet->Invalidate(FALSE);
    g_front = sheet;
    if (Screens().display) Screens().display->ShowWindow(SW_HIDE);
    if (CWnd* group = SelectedGroupWindow()) group->ShowWindow(SW_HIDE);
    Screens().worksheetOpen = 1;
    MainDialog::GetInstance()->PlaceMainKeypad();
}

void CloseWorksheets()
{
    for (WorksheetDialog*& sheet : g_sheets) {
        if (!sheet) continue;
        sheet->ShowWindow(SW_HIDE);
        // Destroyed before the delete, because WM_DESTROY calls the virtual CommitSelected and
        // SaveToRegistry, which need the derived object intact.
        sheet->DestroyWindow();
        delete sheet;
        sheet = nullptr;
    }
    g_front = nullptr;
    // A selected tip, unit or currency screen stayed beneath the worksheets and covers the display's place.
    if (Screens().worksheetOpen && KeypadGroupSelected()) {
        if (Screens().display) Screens().display->ShowWindow(SW_SHOW);
        if (CWnd* group = SelectedGroupWindow()) group->ShowWindow(SW_SHOW);
    }
    // Remembered before the flag is cleared, so that closing with no worksheet open leaves the
    // keypad where it is.
    const bool wasOpen = Screens().worksheetOpen;
    Screens().worksheetOpen = 0;
    if (wasOpen) MainDialog::GetInstance()->PlaceMainKeypad();
}

WorksheetDialog* FrontWorksheet() { return g_front; }
