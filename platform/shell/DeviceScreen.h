// The device screen of this process: the bands, the work area, the navigation bar and the input panel
// windows, and the top-level windows the layer keeps full screen. Every program on the device shows the
// same chrome; each process draws it for its own windows (the active program's bar is on top).
#pragma once
#include "platform/shell/ScreenBands.h"
#include "platform/wince/ScreenMetrics.h"

#include <windows.h>

// Starts the device screen for this process on the calling thread (the user-interface thread): sets the
// work area SystemParametersInfo(SPI_GETWORKAREA) answers, creates the navigation bar and the input-panel
// windows, and takes the desktop caption off top-level windows this thread creates. Later calls do nothing.
void CeStartDeviceScreen();
// TRUE once CeStartDeviceScreen ran in this process.
bool CeDeviceScreenStarted();

// The bands of the screen as it is now.
ScreenBands CeScreenBands();

// Remembers the SHInitDialog sizing flags of a top-level window (0 forgets them); the layer moves such
// windows to their full-screen rectangle when the screen turns.
void CeSetFullScreenFlags(HWND window, DWORD flags);
DWORD CeGetFullScreenFlags(HWND window);
// Moves a window with sizing flags to its rectangle for the screen and input panel as they are now.
void CeFitFullScreenWindow(HWND window);

// Takes the desktop caption, border and edges off a top-level window, keeping its client rectangle; a window
// with full-screen flags is fitted to its full-screen rectangle instead.
void CeRemoveDesktopFrame(HWND window);

// The screen changed size: new work area, bars moved, full-screen windows of this process refitted (they
// get WM_SIZE). Runs on WM_DISPLAYCHANGE in the navigation bar.
void CeScreenChanged();

// Asks the navigation bar to show the active window's title and button state now.
void CeRefreshNavigationBar();
// The navigation bar window of this process, or null before CeStartDeviceScreen.
HWND CeNavigationBar();
