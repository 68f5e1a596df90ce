// Rotation of the display through the device's orientation requests.
#pragma once
#include <windows.h>

// Orientation reported when the display cannot rotate.
constexpr DWORD kNoScreenOrientation = 65535;

// The orientation (0, 1, 2, 4 as the device counts them) that a rotation mode asks for from the current one,
// moved on to the next one the display offers, ending at 0. Modes: 1 a quarter counter-clockwise,
// 2 a quarter clockwise, 3 half a turn, 0, 90, 180, 270 that angle; any other keeps the current one.
DWORD RotationTarget(int mode, DWORD current, DWORD offered);
// 1 when the orientation was changed, 0 when the platform (before 4.20) or the display cannot rotate or the
// display refused the change.
int RotateScreen(int mode);
// 0, 90, 180 or 270 degrees, or kNoScreenOrientation.
DWORD GetScreenOrientation();
