// The device shell's screen calls: menu bar, full-screen dialogs, Done button, input panel, tap-and-hold.
// Our own declarations; the calls are carried out by the device screen layer of this folder.
#pragma once
#include <windows.h>

// ---- Menu bar -------------------------------------------------------------------------------------------

// SHMENUBARINFO.dwFlags
enum : DWORD {
    SHCMBF_EMPTYBAR = 0x0001,       // a bar without buttons; nToolBarId is ignored
    SHCMBF_HIDDEN = 0x0002,         // created hidden
    SHCMBF_HIDESIPBUTTON = 0x0004,  // no input-panel button while this bar is shown
    SHCMBF_COLORBK = 0x0008,        // clrBk is the bar's background colour
    SHCMBF_HMENU = 0x0010,          // nToolBarId is a menu resource: one drop-down per top-level item
};

struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;    // the window that gets the bar's WM_COMMAND and WM_INITMENUPOPUP
    DWORD dwFlags;
    UINT nToolBarId;    // the menu-bar resource (custom type RT_MENUBAR_ID), or a menu with SHCMBF_HMENU
    HINSTANCE hInstRes; // module of the resources; null: the program's own
    int nBmpId;         // toolbar bitmap for image buttons, 0 for none
    int cBmpImages;     // number of images in nBmpId
    HWND hwndMB;        // out: the bar
    COLORREF clrBk;     // with SHCMBF_COLORBK
};
typedef SHMENUBARINFO* PSHMENUBARINFO;

// Messages to the bar (hwndMB). The bar also answers the toolbar control's TB_* messages (buttons, bitmaps).
enum : UINT {
    SHCMBM_GETSUBMENU = WM_USER + 0x230,   // lParam: command id of a drop-down button -> its HMENU, or 0
    SHCMBM_GETMENU = WM_USER + 0x231,      // -> the bar's whole menu (HMENU), or 0
    SHCMBM_SETSUBMENU = WM_USER + 0x232,   // wParam: command id, lParam: HMENU -> the previous HMENU
    SHCMBM_OVERRIDEKEY = WM_USER + 0x233,  // accepted and ignored: the host has no hardware keys
};

// The button-image index of a text-only button in a menu-bar resource.
constexpr WORD I_MENUBAR_NOIMAGE = 0xFFFE;
// The submenu index of a button without a drop-down in a menu-bar resource.
constexpr WORD MENUBAR_NOMENU = 0xFFFF;

// Creates the menu bar at the bottom of the screen, owned by hwndParent, from the resource; sets hwndMB.
// FALSE (hwndMB null) when the resource is missing or malformed and SHCMBF_EMPTYBAR is not set.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);
// The menu bar of a window (made by SHCreateMenuBar with it as parent), or null.
HWND SHFindMenuBar(HWND window);

// ---- Full-screen dialogs --------------------------------------------------------------------------------

enum : DWORD { SHIDIM_FLAGS = 0x0001 };

// SHINITDLGINFO.dwFlags
enum : DWORD {
    SHIDIF_DONEBUTTON = 0x0001,          // "ok" in the navigation bar sends IDOK
    SHIDIF_SIZEDLG = 0x0002,             // sized to the work area above the input panel
    SHIDIF_SIZEDLGFULLSCREEN = 0x0004,   // sized to the whole work area, input panel or not
    SHIDIF_SIPDOWN = 0x0008,             // the input panel is lowered
    SHIDIF_FULLSCREENNOMENUBAR = 0x0010, // sized to include the menu bar's band: no menu bar below it
    SHIDIF_EMPTYMENU = 0x0020,           // an empty menu bar is made for the dialog
    SHIDIF_WANTSCROLLBAR = 0x0040,       // keeps a vertical scroll bar style the template asked for
    SHIDIF_CANCELBUTTON = 0x0080,        // the navigation bar's button says "x" and sends IDCANCEL
};

struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};
typedef SHINITDLGINFO* PSHINITDLGINFO;

// Takes the dialog's caption and border away and sizes it as the flags ask; TRUE on success.
BOOL SHInitDialog(SHINITDLGINFO* info);

// SHDoneButton states
enum : DWORD {
    SHDB_SHOW = 0x0001,
    SHDB_HIDE = 0x0002,
    SHDB_SHOWCANCEL = 0x0004,
};
// Shows or hides the navigation bar's "ok" (or "x") for a top-level window; TRUE for a window.
BOOL SHDoneButton(HWND window, DWORD state);

// SHFullScreen states (several may be combined)
enum : DWORD {
    SHFS_SHOWTASKBAR = 0x0001,
    SHFS_HIDETASKBAR = 0x0002,
    SHFS_SHOWSIPBUTTON = 0x0004,
    SHFS_HIDESIPBUTTON = 0x0008,
    SHFS_SHOWSTARTICON = 0x0010,
    SHFS_HIDESTARTICON = 0x0020,
};
// Shows or hides the navigation bar, its start icon and the input-panel button while the window is active.
BOOL SHFullScreen(HWND window, DWORD state);

// What a window keeps between activations for the input panel.
struct SHACTIVATEINFO {
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
};
typedef SHACTIVATEINFO* PSHACTIVATEINFO;

enum : DWORD { SHA_INPUTDIALOG = 0x0001 };

// WM_ACTIVATE of a full-screen window: remembers the input panel's state on leaving and restores it on
// return; a window made by SHInitDialog with a sizing flag is sized to the work area again. TRUE when handled.
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);
// WM_SETTINGCHANGE of a full-screen window: on SPI_SETSIPINFO or a work-area change the window is sized to the
// area its SHInitDialog flags asked for (a window sized by its owner is left alone). TRUE when handled.
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// ---- Input panel ----------------------------------------------------------------------------------------

// SipShowIM, SIPINFO.fdwFlags
enum : DWORD {
    SIPF_OFF = 0x0000,
    SIPF_ON = 0x0001,
    SIPF_DOCKED = 0x0002,
    SIPF_LOCKED = 0x0004,
};

// wParam of the WM_SETTINGCHANGE sent to every top-level window when the panel goes up or down.
enum : UINT {
    SPI_SETSIPINFO = 0x7F20,
    SPI_GETSIPINFO = 0x7F21,
};

struct SIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop; // the work area above the panel when it is up
    RECT rcSipRect;        // the panel, in screen coordinates
    DWORD dwImDataSize;
    void* pvImData;
};

// Raises (SIPF_ON) or lowers (SIPF_OFF) the input panel; a change broadcasts WM_SETTINGCHANGE with
// SPI_SETSIPINFO. Setting the state it already has sends nothing. TRUE for SIPF_ON and SIPF_OFF.
BOOL SipShowIM(DWORD flags);
// The panel's state and rectangles; FALSE when cbSize is not sizeof(SIPINFO).
BOOL SipGetInfo(SIPINFO* info);

enum SIPSTATE {
    SIP_UP = 0,
    SIP_DOWN,
    SIP_FORCEDOWN,
    SIP_UNCHANGED,
    SIP_INPUTDIALOG,
};
// The panel state a window wants while it has the focus: SIP_UP raises, SIP_DOWN and SIP_FORCEDOWN lower it.
BOOL SHSipPreference(HWND window, SIPSTATE state);

// Class of the input-panel button window in the menu bar band.
#define SIPBUTTON_CLASS L"MS_SIPBUTTON"

// ---- Tap-and-hold ---------------------------------------------------------------------------------------

// SHRGINFO.dwFlags
enum : DWORD {
    SHRG_RETURNCMD = 0x0001,    // return GN_CONTEXTMENU when the hold completes, 0 otherwise
    SHRG_NOTIFYPARENT = 0x0002, // send WM_NOTIFY GN_CONTEXTMENU to the client's parent
    SHRG_LONGDELAY = 0x0008,    // a longer hold
    SHRG_NOANIMATION = 0x0010,  // no hold feedback drawn
};

struct SHRGINFO {
    DWORD cbSize;
    HWND hwndClient;
    POINT ptDown; // client coordinates of the button-down
    DWORD dwFlags;
};
typedef SHRGINFO* PSHRGINFO;

// WM_NOTIFY code of the tap-and-hold gesture; lParam is an NMRGINFO.
constexpr UINT GN_CONTEXTMENU = 1000;

struct NMRGINFO {
    NMHDR hdr;
    POINT ptAction;   // screen coordinates of the hold
    DWORD dwItemSpec; // list view: row index; tree view: HTREEITEM; -1 for none
};
typedef NMRGINFO* PNMRGINFO;

// Called on a button-down: waits while the stylus stays down and near the point; after about half a second
// the hold is recognised (GN_CONTEXTMENU with SHRG_RETURNCMD, else the parent is notified and 0 returned).
// A button-up or move before then answers 0 and leaves the button-up in the queue.
DWORD SHRecognizeGesture(SHRGINFO* info);
