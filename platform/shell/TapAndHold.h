// Tap-and-hold for list and tree views: a hold or a right click raises GN_CONTEXTMENU to the parent, and a
// tap's button-up reaches the control's window procedure after its own button-down handling.
#pragma once
#include <windows.h>

// Watches a child window just created if it is a list view or a tree view (by class name).
void CeWatchGestures(HWND window, const wchar_t* className);
// Tolerance in pixels a stylus may move and still hold; hold time in milliseconds.
constexpr int kHoldSlop96 = 5;
constexpr DWORD kHoldTimeMs = 500;
constexpr DWORD kLongHoldTimeMs = 1000;
