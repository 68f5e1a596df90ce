// The input panel of the device screen: its state, its panel window and its button ("MS_SIPBUTTON").
#pragma once
#include <windows.h>

// The button sits at the right end of the menu bar band; menu bars leave that room free.
constexpr int kInputPanelButtonWidth96 = 28;

// TRUE while the input panel is up.
bool CeInputPanelUp();
// The panel's button window, or null while no window of this process has shown a menu bar that wants it.
HWND CeInputPanelButton();
// Test hook: sets the state without broadcasting (the next SipShowIM compares against it).
void CeSetInputPanelState(bool up);
