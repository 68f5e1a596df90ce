// Display orientation as the device answers ChangeDisplaySettingsEx's orientation requests.
#pragma once
#include <windows.h>

// The device's DEVMODE field bits and orientation values (they differ from the desktop's).
enum : DWORD {
    CE_DM_DISPLAYORIENTATION = 0x00800000,
    CE_DM_DISPLAYQUERYORIENTATION = 0x01000000,
    CE_DMDO_0 = 0,
    CE_DMDO_90 = 1,
    CE_DMDO_180 = 2,
    CE_DMDO_270 = 4,
};

// The screen's size in pixels. Asking Wine costs several requests to its server each time, so the process keeps
// the size from the first question until the screen changes: CeChangeDisplaySettingsEx, the class library's
// windows and the navigation bar forget it when WM_DISPLAYCHANGE comes, before any handler asks again.
SIZE CeScreenSize();
// Forgets the kept screen size: the next CeScreenSize asks Wine.
void CeForgetScreenSize();

// The size of the device's DEVMODE record.
constexpr WORD kCeDevModeSize = 192;

// With CE_DM_DISPLAYQUERYORIENTATION and CDS_TEST: the offered orientations (bits of CE_DMDO_90, 180, 270)
// in dmDisplayOrientation. With CE_DM_DISPLAYORIENTATION and CDS_TEST: the current orientation; with CDS_RESET:
// makes it current: the screen turns (width and height swap for 90 and 270, every program gets WM_DISPLAYCHANGE,
// its full-screen windows WM_SIZE, and all top-level windows WM_SETTINGCHANGE with SPI_SETWORKAREA).
// Returns DISP_CHANGE_SUCCESSFUL, DISP_CHANGE_BADPARAM for other requests, or the host's answer when it
// refuses the turned size (the orientation then stays as it was).
LONG CeChangeDisplaySettingsEx(const wchar_t* device, DEVMODEW* mode, HWND window, DWORD flags, void* param);

// Test hook: a display that offers these orientations and only remembers the one set, without turning the
// screen; offered 0 is a display without rotation. Without it the device offers all four.
void CeSetDisplayOrientations(DWORD offered, DWORD current);
// Test hook: that display answers every change of orientation with this result and keeps its orientation;
// DISP_CHANGE_SUCCESSFUL lets it change again.
void CeSetDisplayChangeResult(LONG result);

// The screen size for an orientation of a display whose size at orientation 0 is natural.
SIZE CeDisplaySizeFor(DWORD orientation, SIZE natural);
// The orientation a screen of the size is in: the last one set when it fits the size, else 0 for the natural
// shape and CE_DMDO_90 for the turned one.
DWORD CeOrientationForSize(SIZE now, SIZE natural, DWORD lastSet);
