// Full-screen dialogs: SHInitDialog and the activation and setting-change handling that keeps them sized.
#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/shell/InputPanel.h"

namespace {
// A dialog with none of these flags is stored as 0, which forgets it, so it is not refitted when
// the screen turns.
constexpr DWORD kSizingFlags = SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR;
}

BOOL SHInitDialog(SHINITDLGINFO* info)
{
    if (!info || !(info->dwMask & SHIDIM_FLAGS) || !IsWindow(info->hDlg)) return FALSE;
    CeStartDeviceScreen();
    HWND dialog = info->hDlg;
    const DWORD flags = info->dwFlags;
    if (!(flags & SHIDIF_WANTSCROLLBAR))
        SetWindowLongPtrW(dialog, GWL_STYLE, GetWindowLongPtrW(dialog, GWL_STYLE) & ~WS_VSCROLL);
    // Must come before CeRemoveDesktopFrame, which fits a window with stored flags to the full
    // screen but otherwise keeps its client rectangle.
    CeSetFullScreenFlags(dialog, flags & kSizingFlags);
    if (flags & SHIDIF_SIPDOWN) SipShowIM(SIPF_OFF);
    CeRemoveDesktopFrame(dialog);
    // With both flags given, the cancel button wins.
    if (flags & (SHIDIF_DONEBUTTON | SHIDIF_CANCELBUTTON))
        SHDoneButton(dialog, (flags & SHIDIF_CANCELBUTTON) ? SHDB_SHOWCANCEL : SHDB_SHOW);
    if (flags & SHIDIF_EMPTYMENU) {
        SHMENUBARINFO bar = {};
        bar.cbSize = sizeof(bar);
        bar.hwndParent = dialog;
        bar.dwFlags = SHCMBF_EMPTYBAR;
        SHCreateMenuBar(&bar);
    }
    CeRefreshNavigationBar();
    return TRUE;
}

BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD)
{
    if (!IsWindow(window) || !info) return FALSE;
    if (LOWORD(wParam) == WA_INACTIVE) {
        info->fActive = 0;
        // Saved here so that the next activation can put the panel back as this window left it.
        info->fSipUp = CeInputPanelUp() ? 1 : 0;
        HWND focus = GetFocus();
        // Focus outside the window's children leaves the earlier hwndLastFocus in place.
        if (focus && IsChild(window, focus)) info->hwndLastFocus = focus;
        return TRUE;
    }
    const bool wasActivated = info->fActive;
    info->fActive = 1;
    // Only the first activation after a deactivation restores the panel; a repeated one leaves it
    // alone. With fSipUp still 0, as in a zeroed structure, it is lowered.
    if (!wasActivated && info->cbSize == sizeof(SHACTIVATEINFO)) SipShowIM(info->fSipUp ? SIPF_ON : SIPF_OFF);
    CeFitFullScreenWindow(window);
    CeRefreshNavigationBar();
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info)
{
    if (!IsWindow(window)) return FALSE;
    if (wParam != SPI_SETSIPINFO && wParam != SPI_SETWORKAREA) return FALSE;
    // A work-area change refits the window but leaves fSipUp as it was.
    if (info && wParam == SPI_SETSIPINFO) info->fSipUp = CeInputPanelUp() ? 1 : 0;
    CeFitFullScreenWindow(window);
    return TRUE;
}
