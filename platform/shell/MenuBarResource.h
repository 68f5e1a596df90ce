// The menu-bar resource (custom type RT_MENUBAR_ID of platform/classlib/ResourceTypes.h), 16-bit words:
//
//   word  meaning
//   0     id of the menu resource whose submenus the drop-down buttons open
//   1     number of buttons n
//   2+5i  button i: image index in the bar's bitmap, I_MENUBAR_NOIMAGE (0xFFFE) for a text button
//   3+5i  command id
//   4+5i  style: 0 plain button (sends its command), 1 drop-down (opens its submenu)
//   5+5i  id of the string with the button text (0: none)
//   6+5i  index of the submenu in the menu, MENUBAR_NOMENU (0xFFFF) for none
#pragma once
#include <windows.h>

#include <vector>

enum : WORD { kMenuBarPlainButton = 0, kMenuBarDropDown = 1 };

struct MenuBarButton {
    WORD image;
    WORD command;
    WORD style;
    WORD textId;
    WORD submenu;
};

struct MenuBarResource {
    WORD menuId = 0;
    std::vector<MenuBarButton> buttons;
};

// Reads the words of a menu-bar resource; FALSE when they are too short for their button count, a style
// is unknown, or a drop-down names no submenu.
bool ParseMenuBarResource(const std::vector<WORD>& words, MenuBarResource& out);
