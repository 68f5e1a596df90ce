// The questions of the first moments after start-up: the offer of a Start-menu shortcut (remembered
// answer 2) and the check of the platform build.
#pragma once
#include <windows.h>

// The one-shot timer that asks them, 250 ms after the first paint.
constexpr UINT_PTR kStartupTimer = 36117;
constexpr UINT kStartupDelayMs = 250;
constexpr DWORD kRememberStartShortcut = 2;

// Offers the shortcut when the Start menu has none and creates it on Yes; then checks the build.
void RunStartupChecks();
