// Screen band arithmetic.
#include "platform/shell/ScreenBands.h"

#include "platform/shell/AygShell.h"

// Scales lengths from 96 dpi, taking a dpi of 0 or less as 96, and lays out the screen with them.
// At 480 x 800 and 192 dpi the work area runs from 52 to 748 and the input panel from 588 to 748;
// neighbouring bands share an edge value because RECT ends are exclusive. FullScreenRect then
// picks from these bands.
int ScaleToDpi(int pixels96, int dpi)
{
    return MulDiv(pixels96, dpi > 0 ? dpi : 96, 96);
}

ScreenBands ComputeScreenBands(int width, int height, int dpi)
{
    const int nav = ScaleToDpi(kNavBarHeight96, dpi);
    const int menu = ScaleToDpi(kMenuBarHeight96, dpi);
    const int panel = ScaleToDpi(kInputPanelHeight96, dpi);
    ScreenBands bands;
    bands.navBar = {0, 0, width, nav};
    bands.menuBar = {0, height - menu, width, height};
    bands.workArea = {0, nav, width, height - menu};
    bands.inputPanel = {0, height - menu - panel, width, height - menu};
    bands.aboveInputPanel = {0, nav, width, height - menu - panel};
    return bands;
}

RECT FullScreenRect(const ScreenBands& bands, DWORD sizingFlags, bool inputPanelUp)
{
    // The first matching flag wins, and the input panel matters for SHIDIF_SIZEDLG alone.
    if (sizingFlags & SHIDIF_FULLSCREENNOMENUBAR)
        return {bands.workArea.left, bands.workArea.top, bands.workArea.right, bands.menuBar.bottom};
    if (sizingFlags & SHIDIF_SIZEDLGFULLSCREEN) return bands.workArea;
    if (sizingFlags & SHIDIF_SIZEDLG) return inputPanelUp ? bands.aboveInputPanel : bands.workArea;
    return {0, 0, 0, 0};
}
