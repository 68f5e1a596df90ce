// What the main dialog owns and the calculator's screens read: windows, group switching, the main menu.
#pragma once
#include "MenuButton.h"
#include "platform/wince/ScreenMetrics.h"
#include "Surface.h"

#include <windows.h>

class CalculatorCore;
class DisplayWindow;
class GroupWindow;
class MainKeypadWindow;
class Settings;

enum : UINT {
    WM_KEYPAD_KEY = WM_USER + 1,              // wParam key group, lParam key code
    WM_MENU_PICK = WM_USER + 3,               // wParam menu position
    WM_PLACE_WINDOWS = WM_USER + 41,          // the windows made so far placed, after the first
    WM_KEYPAD_REPOST = WM_USER + 100,         // a keypad window's key, passed on as WM_KEYPAD_KEY
};

// The main dialog's timer that sets its icons once the first paint is done.
constexpr UINT_PTR kIconTimer = 1;

// Control ids of the screen's windows inside the main dialog (group windows: kGroupWindowId + kind).
enum : int { kDisplayId = 1001, kMainKeypadId = 1002, kGroupWindowId = 1100 };

// Group kinds: 0 tip, 1 unit, 2 currency screens; 3 to 5 the custom groups; 6 to 17 the layout's groups.
constexpr int kGroupKinds = 18;
constexpr int kFirstKeypadKind = 3;
constexpr int kFirstLayoutKind = 6;
constexpr int kGroupWindowCount = kGroupKinds - kFirstKeypadKind;

struct ScreenState {
    DisplayWindow* display = nullptr;
    MainKeypadWindow* mainKeypad = nullptr;
    GroupWindow* groups[kGroupWindowCount] = {};  // by kind - 3
    int snapshotPending = 0;
    int transitionPending = 0;
    int slideDirection = 0;
    int transitionKind = 1;
    Surface snapshot;                             // the picture of the group shown before a switch
    int worksheetOpen = 0;
    int skinChanged = 0;
    int groupsChanged = 0;
    MenuEntryList menu = {};
    CalculatorCore* core = nullptr;
    Settings* settings = nullptr;
    HWND mainDialog = nullptr;
};

ScreenState& Screens();

// The main dialog's window property counting the group-switch slides played (removed at WM_DESTROY), by which
// a test of the program tells a slide from none whatever the machine's load.
extern const wchar_t kSlidesPlayedProperty[];
// The main dialog's window property counting the display's and the keypads' pictures drawn anew (removed
// at WM_DESTROY), by which a test tells a window copied from its picture from one drawn again.
extern const wchar_t kPicturesDrawnProperty[];

// Adds one to the main dialog's count in property.
void CountOnMainDialog(const wchar_t* property);

// The group-switch slide of a window whose `part` (window coordinates) shows the group: at the paint before a
// switch the part of `picture` (the window's new picture) becomes the snapshot; at the paint after it the
// part slides from the snapshot to the picture, straight to the window, and the window is painted again.
void SlideGroupPart(HWND window, Surface& picture, const RECT& part);

// Design pixels at the captured dpi.
inline int S(int v) { return CeScaleDesign(v); }
