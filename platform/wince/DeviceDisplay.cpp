// Display orientation stand-in: the device's answers kept in the process.
#include "platform/wince/DeviceDisplay.h"

namespace {
DWORD g_offered = CE_DMDO_90 | CE_DMDO_180 | CE_DMDO_270;
DWORD g_current = CE_DMDO_0;
}

LONG CeChangeDisplaySettingsEx(const wchar_t*, DEVMODEW* mode, HWND, DWORD flags, void*)
{
    if (!mode) return DISP_CHANGE_BADPARAM;
    if (mode->dmFields == CE_DM_DISPLAYQUERYORIENTATION && flags == CDS_TEST) {
        mode->dmDisplayOrientation = g_offered;
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (mode->dmFields != CE_DM_DISPLAYORIENTATION || !g_offered) return DISP_CHANGE_BADPARAM;
    if (flags == CDS_TEST) {
        mode->dmDisplayOrientation = g_current;
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (flags == CDS_RESET) {
        g_current = mode->dmDisplayOrientation;
        return DISP_CHANGE_SUCCESSFUL;
    }
    return DISP_CHANGE_BADPARAM;
}

void CeSetDisplayOrientations(DWORD offered, DWORD current)
{
    g_offered = offered;
    g_current = current;
}
