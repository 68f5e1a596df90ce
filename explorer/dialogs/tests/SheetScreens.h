// The sheets' checks on the device's own screen: the shown page, every control inside it and above the
// tabs, screenshots named by the screen size, and turning the screen.
#pragma once
#include <string>
#include <windows.h>

namespace sheet_screens {

// The sheet's visible page holding the control okId, or null.
HWND ShownPage(HWND sheet, int okId);
// The screen's size as "240x320".
std::wstring ScreenName();
// Turns the device screen to the orientation; DISP_CHANGE_SUCCESSFUL when it turned.
LONG Turn(DWORD orientation);
// Shows the page of the index and lets it settle for settleMs; expects the page above the tabs, every visible
// control inside the page (combo boxes left out: their height includes the drop-down), every label's text whole
// and every standard button with its caption, then saves
// the screen as the screenshot "<name>-<screen size>".
void CheckAndCapturePage(HWND sheet, int index, int okId, DWORD settleMs, const std::wstring& name);

} // namespace sheet_screens
