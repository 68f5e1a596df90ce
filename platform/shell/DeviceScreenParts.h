// Inner parts of the device screen, shared by its files (not for programs).
#pragma once
#include <windows.h>

// Registers a window class of the chrome (arrow cursor, no background) and returns its name.
const wchar_t* RegisterChromeClass(const wchar_t* name, WNDPROC proc, int extraBytes = 0);
// Sets the work area of this process to the band between the navigation bar and the menu bar.
void ApplyWorkArea();
// The navigation bar window (top-most, across the top band) and its placement.
HWND CreateNavigationBar();
void PlaceNavigationBar(HWND bar);
// The input panel and its button, placed for the screen as it is now. Each window is made when it is first
// shown (the panel at start when the panel is up).
void CreateInputPanelWindows();
void PlaceInputPanelWindows();
// Shows the panel and its button, those shown, once more a little later, in front of a window that just came
// to the front.
void RaiseInputPanelSoon();
// A soft key (0 the left, 1 the right) or kMenuKey (the first drop-down) pressed on the menu bar of the target
// or of the window that owns it: a drop-down opens its popup, a button sends its command. FALSE when there is
// no such button on a shown bar, or when the search meets a disabled window (an owner under a modal box).
constexpr int kMenuKey = -1;
bool PressSoftKey(HWND target, int key);
// Watches this thread's keys: F1 and F2 press the soft keys of the active window's menu bar, F10 and Alt pressed
// alone open its menu.
void WatchSoftKeys();
// Every menu bar of this process moved to the bottom band.
void PlaceMenuBars();
// Puts the window's own menu bar in front of the other bars of the band (the bar of the window under it).
void BringMenuBarForward(HWND target);
// The top-level window whose title and buttons the navigation bar shows: the active window of this
// process, or null when another process is active.
HWND NavigationTarget();
// The state SHDoneButton gave a window (SHDB_SHOW, SHDB_SHOWCANCEL, 0 for none).
DWORD DoneButtonState(HWND window);
// The SHFullScreen state of a window (SHFS_* bits last set), 0 when never set.
DWORD FullScreenState(HWND window);
// TRUE when the target window (or the window that owns it) shows a menu bar that keeps the input-panel
// button, and SHFullScreen did not hide the button.
bool WantsInputPanelButton(HWND target);
// Shows or hides the input-panel button when what the target wants changed since the last call.
void RefreshInputPanelButton(HWND target);
