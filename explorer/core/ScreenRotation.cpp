// Display rotation: version check, the display's offered and current orientations, the next target.
#include "explorer/core/ScreenRotation.h"

#include "explorer/core/SysInfo.h"
#include "platform/wince/DeviceDisplay.h"

namespace {
// Rotation needs platform 4.20 or later.
BOOL CanRotate()
{
    DWORD major, minor, build;
    CString servicePack;
    CSysInfo::GetOSVersion(major, minor, build, servicePack);
    // 4.20 and 5.0 pass, 4.19 does not; the minor number counts only for major 4.
    return major >= 5 || (major == 4 && minor >= 20);
}

// orientation goes both ways: it is the value asked for on the way in and is overwritten with what
// the call left in the mode. QueryOrientation gets its answers through it.
LONG DisplayRequest(DWORD fields, DWORD flags, DWORD& orientation)
{
    DEVMODEW mode = {};
    mode.dmSize = kCeDevModeSize;
    mode.dmFields = fields;
    mode.dmDisplayOrientation = orientation;
    LONG result = CeChangeDisplaySettingsEx(nullptr, &mode, nullptr, flags, nullptr);
    orientation = mode.dmDisplayOrientation;
    return result;
}

// The offered orientations and the current one; FALSE when the display cannot rotate.
BOOL QueryOrientation(DWORD& offered, DWORD& current)
{
    if (!CanRotate()) return FALSE;
    offered = 0;
    // CDS_TEST asks without changing the display. The answer is a set of orientation bits, and an
    // empty set counts as a display that cannot rotate.
    if (DisplayRequest(CE_DM_DISPLAYQUERYORIENTATION, CDS_TEST, offered) != DISP_CHANGE_SUCCESSFUL || !offered)
        return FALSE;
    current = 0;
    return DisplayRequest(CE_DM_DISPLAYORIENTATION, CDS_TEST, current) == DISP_CHANGE_SUCCESSFUL;
}

// Orientations are 0, 1, 2 and 4, so a counter-clockwise quarter is a doubling, except from 0.
// From 270 degrees (4) mode 1 gives 8, which is no orientation; RotationTarget brings it back to
// 0. The other directions need tables.
DWORD RequestedOrientation(int mode, DWORD current)
{
    switch (mode) {
    case 1:
        return current == CE_DMDO_0 ? CE_DMDO_90 : current * 2;
    case 2:
        switch (current) {
        case CE_DMDO_0: return CE_DMDO_270;
        case CE_DMDO_90: return CE_DMDO_0;
        case CE_DMDO_180: return CE_DMDO_90;
        case CE_DMDO_270: return CE_DMDO_180;
        }
        return current;
    case 3:
        switch (current) {
        case CE_DMDO_0: return CE_DMDO_180;
        case CE_DMDO_90: return CE_DMDO_270;
        case CE_DMDO_180: return CE_DMDO_0;
        case CE_DMDO_270: return CE_DMDO_90;
        }
        return current;
    case 0: return CE_DMDO_0;
    case 90: return CE_DMDO_90;
    case 180: return CE_DMDO_180;
    case 270: return CE_DMDO_270;
    }
    return current;
}
}

DWORD RotationTarget(int mode, DWORD current, DWORD offered)
{
    // An orientation not offered is doubled until one fits. With 90 and 270 offered (1 | 4 = 5), a
    // request for 2 moves on to 4. With only 90 offered it goes 2, 4, then 8 & 7 = 0. Orientation
    // 0 has no bit to test and is accepted as it is, which also ends the loop.
    DWORD target = RequestedOrientation(mode, current);
    while (target != CE_DMDO_0 && !(offered & target)) target = (target * 2) & 7;
    return target;
}

int RotateScreen(int mode)
{
    DWORD offered, current;
    // Both values are set only when this succeeds, so nothing may use them before the test.
    if (!QueryOrientation(offered, current)) return 0;
    DWORD target = RotationTarget(mode, current, offered);
    return DisplayRequest(CE_DM_DISPLAYORIENTATION, CDS_RESET, target) == DISP_CHANGE_SUCCESSFUL ? 1 : 0;
}

DWORD GetScreenOrientation()
{
    DWORD offered, current;
    if (!QueryOrientation(offered, current)) return kNoScreenOrientation;
    switch (current) {
    case CE_DMDO_0: return 0;
    case CE_DMDO_90: return 90;
    case CE_DMDO_180: return 180;
    case CE_DMDO_270: return 270;
    }
    return kNoScreenOrientation;
}
