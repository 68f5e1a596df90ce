// The Today screen's item interface (our own declarations): the item record, the messages between the
// Today screen and its items, and the colour indexes.
#pragma once
#include <windows.h>

enum TODAYLISTITEMTYPE { tlitOwnerInfo = 0, tlitAppointments, tlitMail, tlitTasks, tlitCustom, tlitNil };

struct TODAYLISTITEM {
    wchar_t szName[32];
    TODAYLISTITEMTYPE type;
    DWORD dwOrder;
    DWORD cyp;           // the item's height, set by the item on WM_TODAYCUSTOM_QUERYREFRESHCACHE
    BOOL fEnabled;
    BOOL fOptions;
    DWORD grfFlags;
    wchar_t szDLLPath[MAX_PATH];
    HINSTANCE hinstDLL;
    HWND hwndCustom;
    BOOL fSizeOnDraw;
    BYTE* prgbCachedData;
    DWORD cbCachedData;
};

// The item's entry, exported by ordinal 240: creates the item window, a child of parent.
typedef HWND(WINAPI* PFNCUSTOMINITIALIZEITEM)(TODAYLISTITEM* item, HWND parent);
constexpr WORD ORDINAL_INITIALIZEITEM = 240;

// Today screen -> item.
enum : UINT {
    WM_TODAYCUSTOM_RECEIVEDSELECTION = WM_USER + 230,  // wParam: the key that moved the selection (0 by tap)
    WM_TODAYCUSTOM_LOSTSELECTION = WM_USER + 231,
    WM_TODAYCUSTOM_USERNAVIGATION = WM_USER + 232,     // wParam: VK_LEFT/VK_RIGHT; 0 lets the screen move on
    WM_TODAYCUSTOM_ACTION = WM_USER + 233,             // the action key on the selected item
    WM_TODAYCUSTOM_CLEARCACHE = WM_USER + 242,         // wParam: the item record
    WM_TODAYCUSTOM_QUERYREFRESHCACHE = WM_USER + 243,  // wParam: the item record; TRUE when cyp changed
};

// Item -> Today screen (the item window's parent).
enum : UINT {
    TODAYM_GETCOLOR = WM_USER + 100,       // wParam: a TODAYCOLOR_ index -> COLORREF
    TODAYM_DRAWWATERMARK = WM_USER + 101,  // lParam: TODAYDRAWWATERMARKINFO*
    TODAYM_TOOKSELECTION = WM_USER + 102,  // wParam: the item window that took the selection
};

enum : DWORD {
    TODAYCOLOR_TEXT = 0x10000004,
    TODAYCOLOR_HIGHLIGHT = 0x10000022,
    TODAYCOLOR_HIGHLIGHTEDTEXT = 0x10000023,
};

// The Today screen paints its background for the item's rectangle (item client coordinates) into hdc.
struct TODAYDRAWWATERMARKINFO {
    HDC hdc;
    RECT rc;
    HWND hwnd;
};
