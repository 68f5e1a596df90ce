// The bands of the device screen: navigation bar at the top, menu bar at the bottom, the input panel above
// the menu bar, and the work area between them. Pure arithmetic; DeviceScreen applies it to the screen.
#pragma once
#include <windows.h>

// Heights at 96 dpi; scaled with the screen's logical pixels (192 dpi doubles them).
constexpr int kNavBarHeight96 = 26;
constexpr int kMenuBarHeight96 = 26;
constexpr int kInputPanelHeight96 = 80;

struct ScreenBands {
    RECT navBar;
    RECT workArea;   // between the navigation bar and the menu bar
    RECT menuBar;
    RECT inputPanel; // where the input panel shows, just above the menu bar
    RECT aboveInputPanel; // the work area left visible while the panel is up
};

// A pixel measure given at 96 dpi, for the dpi.
int ScaleToDpi(int pixels96, int dpi);
// The bands of a screen of the size and dpi.
ScreenBands ComputeScreenBands(int width, int height, int dpi);
// The rectangle a full-screen window gets for its SHInitDialog sizing flags (SHIDIF_*), with the input
// panel up or down; an empty rectangle when no sizing flag is set.
RECT FullScreenRect(const ScreenBands& bands, DWORD sizingFlags, bool inputPanelUp);
