// The menu bar window made by SHCreateMenuBar: a band at the bottom of the screen owned by a program window,
// holding soft-key buttons, drop-downs whose popups open upwards and image buttons with tooltips.
// Besides SHCMBM_* and the toolbar control's TB_* messages it answers the requests below, which let a test
// (in another process) press its buttons and pick popup items by their text. Texts travel as global atoms;
// "&" and anything after a tab are ignored when texts are compared.
#pragma once
#include <windows.h>

#define MENUBAR_CLASS L"FvMenuBar"

enum : UINT {
    // lParam: atom of a button text. A plain button sends its command, a drop-down opens its popup.
    // -> the button's command id, 0 when there is no such button.
    MBM_PRESSTEXT = WM_USER + 0x240,
    // wParam: atom of a drop-down's text, lParam: atom of an item text (in the popup or one of its submenus).
    // Runs the owner's command update first. -> the command id sent, -1 when the item is greyed, 0 when missing.
    MBM_PICKTEXT = WM_USER + 0x241,
    // As MBM_PICKTEXT without sending: -> 0x10000 | the item's MF_CHECKED and MF_GRAYED bits, 0 when missing.
    MBM_ITEMSTATE = WM_USER + 0x242,
    // -> number of buttons; with wParam an index and lParam 1: that button's command id.
    MBM_BUTTONINFO = WM_USER + 0x243,
};

// Compares a menu or button text with a wanted text, ignoring "&" and a tab with what follows.
bool MenuTextMatches(const wchar_t* itemText, const wchar_t* wanted);
