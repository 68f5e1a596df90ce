// The sheets' checks on the device's own screen.
#include "explorer/dialogs/tests/SheetScreens.h"

#include "explorer/dialogs/tests/DialogScript.h"
#include "platform/testing/ControlReach.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/wince/DeviceDisplay.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace sheet_screens {

namespace {

// A label's or a standard button's text shown whole: a label's lines all within its room, a standard
// (owner-drawn) button's caption not empty.
void ExpectTextWhole(HWND control, const std::wstring& name)
{
    // GetWindowLongW gives the style bits and GetClassNameW the class; both are needed, because
    // the low style bits mean one thing for a Button and another for a Static.
    wchar_t cls[32] = {};
    GetClassNameW(control, cls, 32);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const int id = GetDlgCtrlID(control);
    // The button type is a number held in the low style bits, not a set of flags, so it is masked
    // out and compared whole. A button of another type, such as a check box, goes on and leaves at
    // the class test below.
    if (wcscmp(cls, L"Button") == 0 && (style & BS_TYPEMASK) == BS_OWNERDRAW) {
        EXPECT_GT(GetWindowTextLengthW(control), 0) << testing::PrintToString(name) << ": a blank button " << id;
        return;
    }
    const LONG kind = style & SS_TYPEMASK;
    // A label names what follows it and ends with a colon; the values beside them may be longer than their room.
    wchar_t text[128] = {};
    const int length = GetWindowTextW(control, text, 128);
    // The length is tested before the last character is read, as an empty text would index
    // text[-1].
    if (wcscmp(cls, L"Static") != 0 || length == 0 || text[length - 1] != L':') return;
    if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_LEFTNOWORDWRAP) return;
    RECT r;
    GetClientRect(control, &r);
    // A client rectangle starts at 0, so right and bottom are the width and height of the room. A
    // wrapping label is measured within that width and shows its excess in the height; a
    // SS_LEFTNOWORDWRAP label stays on its lines and shows it in the width. Both are therefore
    // compared.
    const SIZE need = testing_support::TextExtent(control, r.right, kind != SS_LEFTNOWORDWRAP);
    EXPECT_LE(need.cx, r.right) << testing::PrintToString(name) << ": label " << id << " is cut";
    EXPECT_LE(need.cy, r.bottom) << testing::PrintToString(name) << ": label " << id << " is cut";
}

} // namespace

HWND ShownPage(HWND sheet, int okId)
{
    // GetDlgItem looks only at a window's direct children, so okId tells a page from the sheet's
    // other children, such as the tab control, and the visibility test passes over the pages that
    // are hidden.
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, okId) && IsWindowVisible(child)) return child;
    return nullptr;
}

std::wstring ScreenName()
{
    return std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
}

LONG Turn(DWORD orientation)
{
    DEVMODEW mode = {};
    mode.dmSize = kCeDevModeSize;
    // Only the orientation is named in dmFields, so the zeros in the other members are not taken
    // as settings.
    mode.dmFields = CE_DM_DISPLAYORIENTATION;
    mode.dmDisplayOrientation = orientation;
    return CeChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_RESET, nullptr);
}

void CheckAndCapturePage(HWND sheet, int index, int okId, DWORD settleMs, const std::wstring& name)
{
    dialog_script::ShowSheetPage(sheet, index);
    testing_support::PumpMessagesFor(settleMs);
    HWND page = ShownPage(sheet, okId);
    // A fatal failure returns from this function only; the caller goes on with its next step.
    ASSERT_NE(nullptr, page) << name;
    RECT pageRect, tabs;
    GetWindowRect(page, &pageRect);
    GetWindowRect(FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr), &tabs);
    EXPECT_LE(pageRect.bottom, tabs.top) << name;
    for (HWND control = GetWindow(page, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        if (!IsWindowVisible(control)) continue;
        wchar_t cls[32] = {};
        GetClassNameW(control, cls, 32);
        if (wcscmp(cls, L"ComboBox") == 0) continue;
        RECT r;
        GetWindowRect(control, &r);
        // Both rectangles are in screen coordinates, so the edges compare directly.
        EXPECT_LE(r.right, pageRect.right) << name << " control " << GetDlgCtrlID(control);
        EXPECT_LE(r.bottom, pageRect.bottom) << name << " control " << GetDlgCtrlID(control);
        ExpectTextWhole(control, name);
    }
    // The sheet and all its children are painted before this call returns, so the picture does not
    // show stale parts.
    RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testing_support::PumpMessagesFor(150);
    testing_support::CaptureWindowToPng(nullptr, testing_support::ScreenshotPath(name + L"-" + ScreenName()));
}

} // namespace sheet_screens
