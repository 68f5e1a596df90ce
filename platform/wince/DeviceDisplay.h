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

// The size of the device's DEVMODE record.
constexpr WORD kCeDevModeSize = 192;

// With CE_DM_DISPLAYQUERYORIENTATION and CDS_TEST: the offered orientations (bits of CE_DMDO_90, 180, 270)
// in dmDisplayOrientation. With CE_DM_DISPLAYORIENTATION and CDS_TEST: the current orientation; with CDS_RESET:
// makes it current. Returns DISP_CHANGE_SUCCESSFUL, or DISP_CHANGE_BADPARAM for anything else.
// The screen keeps its size: the host display does not turn.
LONG CeChangeDisplaySettingsEx(const wchar_t* device, DEVMODEW* mode, HWND window, DWORD flags, void* param);

// Sets what the display offers and its current orientation (tests); offered 0 is a display without rotation.
// The device starts with all four orientations offered and 0 current.
void CeSetDisplayOrientations(DWORD offered, DWORD current);
