// The menu bar window: a toolbar control in a top-level band owned by the program window.
#include "platform/shell/MenuBar.h"

#include "platform/classlib/ResourceTypes.h"
#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/shell/DeviceScreenParts.h"
#include "platform/shell/InputPanel.h"
#include "platform/shell/MenuBarResource.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// Builds a program window's menu bar as a toolbar inside a popup window that covers the menu bar
// band, and turns taps, soft keys and text requests into WM_COMMAND for that program window.
// SHCreateMenuBar attaches a MenuBar to the window, fills it from a resource and lays it out;
// BarProc then handles messages until WM_NCDESTROY frees that state. Drop-downs opened by the
// toolbar's arrow notice, by text or by soft key arrive as a posted kOpenDropDown, so the sender
// returns before the popup's own message loop starts. Other windows reach a bar through
// SHFindMenuBar, which matches on the stored target.
constexpr UINT kOpenDropDown = WM_APP + 0x41; // wParam: button command id

// State of one bar, made by SHCreateMenuBar and deleted in WM_NCDESTROY. Once it is attached,
// destroying the window is the way to free it.
struct MenuBar {
    HWND target = nullptr;  // gets WM_COMMAND and WM_INITMENUPOPUP
    HWND toolbar = nullptr;
    HMENU menu = nullptr;
    // Set once a menu has been loaded; WM_NCDESTROY then destroys it together with the submenus
    // attached to it.
    bool ownsMenu = false;
    DWORD flags = 0;
    COLORREF background = 0;
    // Module that the strings, bitmap, menu and bar resource are loaded from; the program's own
    // module when the caller gives none.
    HINSTANCE resources = nullptr;
    // Destroyed by the bar itself, since a toolbar does not take over the list it is given.
    HIMAGELIST images = nullptr;
    HFONT font = nullptr;
    // Kept in the order the buttons were added to the toolbar; soft keys and MBM_BUTTONINFO index
    // into it.
    std::vector<MenuBarButton> buttons;
};

// The bar's state lives in the window's extra bytes; the user data belongs to the class library.
MenuBar* BarOf(HWND bar)
{
    // Null before SHCreateMenuBar stores the pointer and again after WM_NCDESTROY clears it, so
    // callers have to check. It may be used on windows of the bar class alone, as other classes
    // need not have these extra bytes.
    return reinterpret_cast<MenuBar*>(GetWindowLongPtrW(bar, 0));
}

// An unknown atom gives an empty text, which MenuTextMatches never accepts, so a bad atom finds no
// button or item.
std::wstring AtomText(ATOM atom)
{
    wchar_t text[256] = L"";
    return GlobalGetAtomNameW(atom, text, 256) ? text : L"";
}

std::wstring ResourceText(HINSTANCE module, UINT id)
{
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource's own text and returns
    // its length. That text need not end in a null, so the string is built from pointer and
    // length. Id 0 means no text.
    int length = id ? LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0) : 0;
    return length > 0 ? std::wstring(text, length) : std::wstring();
}

// The first button wins if two share a command. The pointer goes into the vector, so it must not
// be kept across a call that adds buttons.
const MenuBarButton* ButtonById(const MenuBar& bar, UINT command)
{
    for (const MenuBarButton& b : bar.buttons)
        if (b.command == command) return &b;
    return nullptr;
}

// A button's submenu value is a position in the bar's menu, not an id. Null covers an unknown
// command, a button without a menu and a bar without one. The handle still belongs to the bar's
// menu.
HMENU SubmenuOf(const MenuBar& bar, UINT command)
{
    const MenuBarButton* b = ButtonById(bar, command);
    if (!b || b->submenu == MENUBAR_NOMENU || !bar.menu) return nullptr;
    return GetSubMenu(bar.menu, b->submenu);
}

// Asks the toolbar instead of the button list, so a text the owner changed through a forwarded
// toolbar message is seen. The result is empty for a button without text and is cut at 127
// characters.
std::wstring ButtonText(const MenuBar& bar, UINT command)
{
    wchar_t text[128] = L"";
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_TEXT;
    info.pszText = text;
    info.cchText = 128;
    SendMessageW(bar.toolbar, TB_GETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info));
    return text;
}

// Compares by MenuTextMatches, so the & marks in a label do not matter. The first match is
// returned; image buttons have no text and cannot match.
const MenuBarButton* ButtonByText(const MenuBar& bar, const std::wstring& wanted)
{
    for (const MenuBarButton& b : bar.buttons)
        if (MenuTextMatches(ButtonText(bar, b.command).c_str(), wanted.c_str())) return &b;
    return nullptr;
}

// The toolbar's own list layout reserves an image's width in every button and draws a text after it, so a
// narrow text button would lose its text: each button gets its own width, and the bar draws the texts.
constexpr int kTextPadding96 = 6;
constexpr int kImagePadding96 = 4;

// Measured on a memory context: a window's own context costs requests to Wine's server each time.
int TextWidth(HDC dc, const std::wstring& text)
{
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// TBIF_SIZE alone is set, so the button's text, state and image stay as they are.
void SetButtonWidth(const MenuBar& bar, UINT command, int width)
{
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_SIZE;
    info.cx = static_cast<WORD>(width);
    SendMessageW(bar.toolbar, TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info));
}

// Widths follow the current image size, which the owner may set after the buttons were made.
void SizeButtons(const MenuBar& bar)
{
    // Both stay 0 when the toolbar has no image list; a button without text is then as wide as its
    // padding.
    int imageWidth = 0, imageHeight = 0;
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(bar.toolbar, TB_GETIMAGELIST, 0, 0));
    if (images) ImageList_GetIconSize(images, &imageWidth, &imageHeight);
    HDC dc = CreateCompatibleDC(nullptr);
    // The text must be measured in the font DrawTextButton draws with, or the labels would not fit
    // their buttons.
    HGDIOBJ old = SelectObject(dc, bar.font);
    for (const MenuBarButton& b : bar.buttons) {
        std::wstring text = ButtonText(bar, b.command);
        // A button without text takes the image width plus padding: 16-pixel images with a scaled
        // padding of 4 give 20.
        int width = text.empty() ? imageWidth + CeScale(kImagePadding96)
                                 : TextWidth(dc, text) + CeScale(kTextPadding96);
        SetButtonWidth(bar, b.command, width);
    }
    // The bar's font is still needed, so it is taken out of the context before the context is
    // deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
}

// Called for each item at its prepaint stage. Buttons without text are left to the toolbar, which
// draws their image; for the others CDRF_SKIPDEFAULT keeps the toolbar from drawing the label a
// second time.
LRESULT DrawTextButton(const MenuBar& bar, NMTBCUSTOMDRAW* draw)
{
    UINT command = static_cast<UINT>(draw->nmcd.dwItemSpec);
    std::wstring text = ButtonText(bar, command);
    if (text.empty()) return CDRF_DODEFAULT;
    HDC dc = draw->nmcd.hdc;
    RECT r = draw->nmcd.rc;
    // The toolbar state is asked too, because OpenDropDown presses the button by message for as
    // long as its popup is open.
    bool pressed = (draw->nmcd.uItemState & CDIS_SELECTED) ||
                   (SendMessageW(bar.toolbar, TB_GETSTATE, command, 0) & TBSTATE_PRESSED);
    if (pressed) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    HGDIOBJ old = SelectObject(dc, bar.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(pressed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    return CDRF_SKIPDEFAULT;
}

// Adds to the toolbar and to the list together, which keeps their indexes equal. An image button
// gets no label, even if its resource names a text.
void AddButton(MenuBar& bar, const MenuBarButton& b)
{
    std::wstring text = b.image == I_MENUBAR_NOIMAGE ? ResourceText(bar.resources, b.textId) : std::wstring();
    TBBUTTON button = {};
    button.iBitmap = b.image == I_MENUBAR_NOIMAGE ? I_IMAGENONE : b.image;
    button.idCommand = b.command;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_AUTOSIZE | (b.style == kMenuBarDropDown ? BTNS_DROPDOWN : BTNS_BUTTON) |
                     (text.empty() ? 0 : BTNS_SHOWTEXT);
    // The pointer is to a local string, which lives until SendMessageW has returned; -1 stands for
    // no string.
    button.iString = text.empty() ? -1 : reinterpret_cast<INT_PTR>(text.c_str());
    SendMessageW(bar.toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    bar.buttons.push_back(b);
}

bool LoadImages(MenuBar& bar, int bitmapId, int count)
{
    // A bar without images is valid, so this counts as success. The check also keeps the division
    // by count below from dividing by zero.
    if (!bitmapId || count <= 0) return true;
    HBITMAP strip = static_cast<HBITMAP>(
        LoadImageW(bar.resources, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!strip) return false;
    BITMAP info = {};
    GetObjectW(strip, sizeof(info), &info);
    // The strip holds count images side by side: 64 pixels with a count of 4 gives images 16 wide.
    int width = info.bmWidth / count;
    bar.images = ImageList_Create(width, info.bmHeight, ILC_COLOR32 | ILC_MASK, count, 0);
    // The strip's top-left pixel is its mask colour.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    COLORREF mask = GetPixel(dc, 0, 0);
    // The strip has to be out of the context before ImageList_AddMasked can use it.
    SelectObject(dc, old);
    DeleteDC(dc);
    ImageList_AddMasked(bar.images, strip, mask);
    // The image list holds its own copy of the pixels, so the strip is no longer needed.
    DeleteObject(strip);
    SendMessageW(bar.toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(width, info.bmHeight));
    SendMessageW(bar.toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(bar.images));
    return true;
}

// False makes SHCreateMenuBar destroy the window, and that frees a menu loaded here. The menu is
// therefore stored in the bar before its submenus are checked.
bool FillFromResource(MenuBar& bar, UINT id)
{
    MenuBarResource resource;
    if (!ParseMenuBarResource(LoadResourceWords(bar.resources, id, RT_MENUBAR_ID), resource)) return false;
    if (resource.menuId) {
        bar.menu = LoadMenuW(bar.resources, MAKEINTRESOURCEW(resource.menuId));
        bar.ownsMenu = bar.menu != nullptr;
        // Each named submenu must exist before the first button is added, so a resource that does
        // not fit its menu is refused as a whole.
        for (const MenuBarButton& b : resource.buttons)
            if (b.submenu != MENUBAR_NOMENU && (!bar.menu || !GetSubMenu(bar.menu, b.submenu))) return false;
    }
    for (const MenuBarButton& b : resource.buttons) AddButton(bar, b);
    return true;
}

// A plain menu resource: one drop-down per top-level item.
bool FillFromMenu(MenuBar& bar, UINT id)
{
    bar.menu = LoadMenuW(bar.resources, MAKEINTRESOURCEW(id));
    if (!bar.menu) return false;
    bar.ownsMenu = true;
    for (int i = 0; i < GetMenuItemCount(bar.menu); ++i) {
        wchar_t text[128] = L"";
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_STRING | MIIM_ID | MIIM_SUBMENU;
        item.dwTypeData = text;
        item.cch = 128;
        GetMenuItemInfoW(bar.menu, i, TRUE, &item);
        TBBUTTON button = {};
        button.iBitmap = I_IMAGENONE;
        // An item with a popup has no command id of its own, so one is made from its position: the
        // third item gets 0xE002. A plain item keeps its id.
        button.idCommand = item.hSubMenu ? 0xE000 + i : item.wID;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_AUTOSIZE | BTNS_SHOWTEXT | (item.hSubMenu ? BTNS_DROPDOWN : BTNS_BUTTON);
        button.iString = reinterpret_cast<INT_PTR>(text);
        SendMessageW(bar.toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
        // The submenu is recorded as the item's position, which is how SubmenuOf looks it up.
        bar.buttons.push_back({I_MENUBAR_NOIMAGE, static_cast<WORD>(button.idCommand),
                               static_cast<WORD>(item.hSubMenu ? kMenuBarDropDown : kMenuBarPlainButton), 0,
                               static_cast<WORD>(item.hSubMenu ? i : MENUBAR_NOMENU)});
    }
    return true;
}

// SWP_NOZORDER makes the null insert-after handle irrelevant. If the size changes, the resulting
// WM_SIZE lays the toolbar out again.
void PlaceBar(HWND window)
{
    RECT band = CeScreenBands().menuBar;
    SetWindowPos(window, nullptr, band.left, band.top, band.right - band.left, band.bottom - band.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Whether the bar's program window takes commands: not while a modal window of it is up (it is disabled
// then). A tap on the bar meanwhile brings that modal window to the front instead.
bool TakesCommands(const MenuBar& bar)
{
    // The target may be a child window, while a modal window disables the top-level one, so the
    // root is tested.
    const HWND root = GetAncestor(bar.target, GA_ROOT);
    if (IsWindowEnabled(root)) return true;
    // GetLastActivePopup returns the root itself when it has no active popup, hence the
    // comparison.
    const HWND modal = GetLastActivePopup(root);
    if (modal && modal != root) SetForegroundWindow(modal);
    return false;
}

// Runs the popup's message loop and returns when the menu closes. It does nothing while a modal
// window is up or when the button has no submenu.
void OpenDropDown(HWND window, MenuBar& bar, UINT command)
{
    if (!TakesCommands(bar)) return;
    HMENU popup = SubmenuOf(bar, command);
    if (!popup) return;
    RECT button;
    SendMessageW(bar.toolbar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&button));
    // Both corners are turned into screen coordinates, which TrackPopupMenuEx expects.
    MapWindowPoints(bar.toolbar, nullptr, reinterpret_cast<POINT*>(&button), 2);
    RECT band = CeScreenBands().menuBar;
    // The popup lines up with the button's outer side to stay on the screen. In a band from 0 to
    // 240 the middle is 120, so a button starting at 200 has the menu's right edge at its own
    // right edge.
    bool rightHalf = button.left > (band.left + band.right) / 2;
    UINT align = rightHalf ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    SendMessageW(bar.toolbar, TB_PRESSBUTTON, command, TRUE);
    SetForegroundWindow(bar.target);
    // The popup's owner is the bar, which passes WM_INITMENUPOPUP on: the command-update pass runs first.
    UINT chosen = TrackPopupMenuEx(popup, align | TPM_BOTTOMALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                                   rightHalf ? button.right : button.left, band.top, window, nullptr);
    SendMessageW(bar.toolbar, TB_PRESSBUTTON, command, FALSE);
    // TPM_RETURNCMD gave the choice back as the result, 0 if the menu was dismissed. The command
    // is posted with a zero high word and no control handle, the form of a menu command.
    if (chosen) PostMessageW(bar.target, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

// Finds an item by text in a popup and its submenus, running the owner's update pass on each popup.
bool FindItem(HWND target, HMENU popup, const std::wstring& wanted, UINT* id, UINT* state)
{
    // Sent before the items are read, so the owner can bring their checked and grayed states up to
    // date, or change the items.
    SendMessageW(target, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        wchar_t text[128] = L"";
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_STRING | MIIM_ID | MIIM_SUBMENU | MIIM_STATE;
        item.dwTypeData = text;
        item.cch = 128;
        if (!GetMenuItemInfoW(popup, i, TRUE, &item)) continue;
        if (item.hSubMenu) {
            // Depth first: a submenu is searched before the items after it, and its own title is
            // never a match. id and state are written when an item is found and otherwise left
            // alone.
            if (FindItem(target, item.hSubMenu, wanted, id, state)) return true;
        } else if (MenuTextMatches(text, wanted.c_str())) {
            *id = item.wID;
            *state = item.fState & (MFS_CHECKED | MFS_GRAYED);
            return true;
        }
    }
    return false;
}

// Serves MBM_PICKTEXT, which sends the command, and MBM_ITEMSTATE, which only asks. Both give 0 if
// the button, its submenu or the item is not found.
LRESULT PickText(MenuBar& bar, ATOM buttonAtom, ATOM itemAtom, bool send)
{
    const MenuBarButton* b = ButtonByText(bar, AtomText(buttonAtom));
    HMENU popup = b ? SubmenuOf(bar, b->command) : nullptr;
    UINT id = 0, state = 0;
    if (!popup || !FindItem(bar.target, popup, AtomText(itemAtom), &id, &state)) return 0;
    // The extra bit tells an item with no flags from a missing one: a plain item gives 0x10000, a
    // checked one 0x10008.
    if (!send) return 0x10000 | state;
    // A grayed item is found but not run; -1 tells this apart from both a missing item and a
    // posted id.
    if (state & MFS_GRAYED) return -1;
    PostMessageW(bar.target, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return id;
}

// Also asked by the transparent toolbar for the background behind its buttons.
void PaintBand(HWND window, HDC dc, const MenuBar& bar)
{
    RECT client;
    GetClientRect(window, &client);
    HBRUSH fill = CreateSolidBrush((bar.flags & SHCMBF_COLORBK) ? bar.background : RGB(222, 230, 242));
    FillRect(dc, &client, fill);
    DeleteObject(fill);
    // The top pixel row is a separator line; WM_SIZE starts the toolbar at y = 1 so that it stays
    // visible.
    RECT edge = {client.left, client.top, client.right, client.top + 1};
    FillRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
}

LRESULT CALLBACK BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MenuBar* bar = BarOf(window);
    // Messages sent while the window is being created, or after its state is gone, take the
    // default path.
    if (!bar) return DefWindowProcW(window, message, wParam, lParam);
    // Control messages in this range go to the toolbar, so the owner can use the bar's handle as
    // if it were the toolbar. They do not reach the switch below.
    if (message >= WM_USER && message < WM_USER + 0x200) return SendMessageW(bar->toolbar, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND:
        PaintBand(window, reinterpret_cast<HDC>(wParam), *bar);
        return 1;
    case WM_SIZE: {
        // The size is read from the window instead of lParam, because SHCreateMenuBar sends this
        // message with zeros.
        RECT client;
        GetClientRect(window, &client);
        int height = client.bottom - client.top;
        // In a band 26 high the buttons become 24 and the toolbar 25, below the separator line.
        // The widths are set afterwards, one button at a time.
        SendMessageW(bar->toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(0, height - 2));
        SizeButtons(*bar);
        MoveWindow(bar->toolbar, 0, 1, client.right - CeScale(kInputPanelButtonWidth96), height - 1, TRUE);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        // A tap never activates the bar, so the program window keeps the focus. With a modal
        // window up the tap is also swallowed, after TakesCommands has brought that window
        // forward.
        return TakesCommands(*bar) ? MA_NOACTIVATE : MA_NOACTIVATEANDEAT;
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == bar->toolbar) {
            if (!TakesCommands(*bar)) return 0;
            const MenuBarButton* b = ButtonById(*bar, LOWORD(wParam));
            if (b && b->style == kMenuBarDropDown)
                OpenDropDown(window, *bar, b->command);
            else
                PostMessageW(bar->target, WM_COMMAND, MAKEWPARAM(LOWORD(wParam), 0), 0);
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == TBN_DROPDOWN) {
            // Posted so that the toolbar finishes handling the tap before the popup's loop begins.
            PostMessageW(window, kOpenDropDown, reinterpret_cast<NMTOOLBARW*>(lParam)->iItem, 0);
            return TBDDRET_DEFAULT;
        }
        if (header->code == NM_CUSTOMDRAW && header->hwndFrom == bar->toolbar) {
            auto* draw = reinterpret_cast<NMTBCUSTOMDRAW*>(lParam);
            // Without this answer the toolbar would send no item stages, and the labels would not
            // be drawn by DrawTextButton.
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
            if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) return DrawTextButton(*bar, draw);
            return CDRF_DODEFAULT;
        }
        if (header->code == TTN_GETDISPINFOW) {
            auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            // The tooltip reads the text after this handler has returned, so a local string would
            // be gone by then.
            static std::wstring text;
            text = ResourceText(bar->resources, static_cast<UINT>(header->idFrom));
            size_t newline = text.find(L'\n');
            // The string with the button's command id may have two parts: of "Open a file\nOpen"
            // the tip shows "Open".
            if (newline != std::wstring::npos) text = text.substr(newline + 1);
            tip->lpszText = const_cast<wchar_t*>(text.c_str());
            return 0;
        }
        break;
    }
    case kOpenDropDown:
        OpenDropDown(window, *bar, static_cast<UINT>(wParam));
        return 0;
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
        // The popup's messages arrive at the bar as its owner; the program window is the one that
        // updates and describes the items.
        return SendMessageW(bar->target, message, wParam, lParam);
    case SHCMBM_GETSUBMENU:
        return reinterpret_cast<LRESULT>(SubmenuOf(*bar, static_cast<UINT>(lParam)));
    case SHCMBM_GETMENU:
        return reinterpret_cast<LRESULT>(bar->menu);
    case SHCMBM_SETSUBMENU: {
        const MenuBarButton* b = ButtonById(*bar, static_cast<UINT>(wParam));
        if (!b || b->submenu == MENUBAR_NOMENU || !bar->menu) return 0;
        HMENU previous = GetSubMenu(bar->menu, b->submenu);
        wchar_t text[128] = L"";
        GetMenuStringW(bar->menu, b->submenu, text, 128, MF_BYPOSITION);
        ModifyMenuW(bar->menu, b->submenu, MF_BYPOSITION | MF_POPUP, static_cast<UINT_PTR>(lParam), text);
        return reinterpret_cast<LRESULT>(previous);
    }
    case SHCMBM_OVERRIDEKEY:
        return TRUE;
    case MBM_PRESSTEXT: {
        const MenuBarButton* b = ButtonByText(*bar, AtomText(static_cast<ATOM>(lParam)));
        if (!b) return 0;
        // The return value says that the button was found, not that its action has run: the action
        // is still in the queue.
        PostMessageW(window, b->style == kMenuBarDropDown ? kOpenDropDown : WM_APP + 0x42, b->command, 0);
        return b->command;
    }
    case WM_APP + 0x42:
        // Checked when the message is handled, not when it was posted, as a modal window may have
        // come up in between.
        if (TakesCommands(*bar)) PostMessageW(bar->target, WM_COMMAND, MAKEWPARAM(wParam, 0), 0);
        return 0;
    case MBM_PICKTEXT:
    case MBM_ITEMSTATE:
        return PickText(*bar, static_cast<ATOM>(wParam), static_cast<ATOM>(lParam), message == MBM_PICKTEXT);
    case MBM_BUTTONINFO:
        // With lParam 1, wParam is an index and the answer is that button's command, 0 past the
        // end. Other values ask for the number of buttons.
        if (lParam == 1) return wParam < bar->buttons.size() ? bar->buttons[wParam].command : 0;
        return static_cast<LRESULT>(bar->buttons.size());
    case WM_NCDESTROY:
        // Cleared first, so a later message finds no state. The toolbar, a child window, is
        // already destroyed here, so nothing draws with the images or font being freed.
        SetWindowLongPtrW(window, 0, 0);
        if (bar->ownsMenu) DestroyMenu(bar->menu);
        if (bar->images) ImageList_Destroy(bar->images);
        if (bar->font) DeleteObject(bar->font);
        delete bar;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Carries the search through EnumThreadWindows. With a target it looks for that window's bar; with
// a null target every bar of the thread is moved to the band.
struct FindBar {
    HWND target;
    HWND found;
};

BOOL CALLBACK FindBarOf(HWND window, LPARAM param)
{
    auto* find = reinterpret_cast<FindBar*>(param);
    wchar_t className[32] = L"";
    GetClassNameW(window, className, 32);
    // The class is checked before the state is used, because the enumeration passes other kinds of
    // windows too.
    if (lstrcmpW(className, MENUBAR_CLASS) != 0) return TRUE;
    MenuBar* bar = BarOf(window);
    if (!find->target) {
        PlaceBar(window);
    } else if (bar && bar->target == find->target) {
        find->found = window;
        // FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

} // namespace

// Compares case-sensitively without & marks and without the shortcut after a tab: "&Open\tCtrl+O"
// matches "Open". An empty wanted text matches nothing, so separators and buttons without text are
// not found by accident.
bool MenuTextMatches(const wchar_t* itemText, const wchar_t* wanted)
{
    std::wstring plain;
    for (const wchar_t* c = itemText; *c && *c != L'\t'; ++c)
        if (*c != L'&') plain += *c;
    std::wstring want;
    for (const wchar_t* c = wanted; *c && *c != L'\t'; ++c)
        if (*c != L'&') want += *c;
    return !want.empty() && plain == want;
}

// On success hwndMB holds the new bar; on failure the result is FALSE, and hwndMB is null once the
// arguments have passed the first check.
BOOL SHCreateMenuBar(SHMENUBARINFO* info)
{
    if (!info || info->cbSize != sizeof(SHMENUBARINFO) || !IsWindow(info->hwndParent)) return FALSE;
    info->hwndMB = nullptr;
    CeStartDeviceScreen();
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // The extra bytes reserve room for the one pointer that BarOf reads.
    RegisterChromeClass(MENUBAR_CLASS, BarProc, sizeof(MenuBar*));
    HINSTANCE module = GetModuleHandleW(nullptr);

    auto* bar = new MenuBar;
    bar->target = info->hwndParent;
    bar->flags = info->dwFlags;
    bar->background = info->clrBk;
    bar->resources = info->hInstRes ? info->hInstRes : GetModuleHandleW(nullptr);
    RECT band = CeScreenBands().menuBar;
    // The owner is the top-level window even if the parent is a child. Windows keeps an owned
    // window above its owner and destroys it along with it.
    HWND owner = GetAncestor(info->hwndParent, GA_ROOT);
    HWND window = CreateWindowExW(WS_EX_NOACTIVATE, MENUBAR_CLASS, L"", WS_POPUP | WS_CLIPCHILDREN, band.left,
                                  band.top, band.right - band.left, band.bottom - band.top, owner, nullptr,
                                  module, nullptr);
    if (!window) {
        // The state is not attached to a window yet, so it is deleted by hand here.
        delete bar;
        return FALSE;
    }
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(bar));
    bar->toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                                   WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS |
                                       TBSTYLE_TRANSPARENT | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN,
                                   0, 1, band.right - band.left, band.bottom - band.top - 1, window, nullptr,
                                   module, nullptr);
    // The toolbar must know the structure size before the first button is added.
    SendMessageW(bar->toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    LOGFONTW lf = {};
    lf.lfHeight = -CeScale(12);
    lf.lfWeight = FW_BOLD;
    lstrcpyW(lf.lfFaceName, L"Tahoma");
    bar->font = CreateFontIndirectW(&lf);
    SendMessageW(bar->toolbar, WM_SETFONT, reinterpret_cast<WPARAM>(bar->font), FALSE);
    bool filled = true;
    if (!(info->dwFlags & SHCMBF_EMPTYBAR)) {
        filled = LoadImages(*bar, info->nBmpId, info->cBmpImages) &&
                 ((info->dwFlags & SHCMBF_HMENU) ? FillFromMenu(*bar, info->nToolBarId)
                                                  : FillFromResource(*bar, info->nToolBarId));
    }
    if (!filled) {
        // WM_NCDESTROY deletes the attached state, so deleting it here as well would free it
        // twice.
        DestroyWindow(window);
        return FALSE;
    }
    // The sizes sent during creation came before the state and buttons existed, so the layout is
    // run by hand before the bar is shown.
    SendMessageW(window, WM_SIZE, 0, 0);
    if (!(info->dwFlags & SHCMBF_HIDDEN)) ShowWindow(window, SW_SHOWNOACTIVATE);
    info->hwndMB = window;
    CeRefreshNavigationBar();
    return TRUE;
}

// Searches the top-level windows of the target's thread for a bar made for exactly this window; a
// bar made for its owner or child does not count. Null gives null.
HWND SHFindMenuBar(HWND window)
{
    FindBar find = {window, nullptr};
    if (window) EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), FindBarOf, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// Walks from the target up its owners and uses the first bar found, so a dialog without a bar
// falls back to its owner's. True means that a button was pressed by a posted message. A hidden
// bar ends the walk with false.
bool PressSoftKey(HWND target, int key)
{
    for (HWND window = target; window; window = GetWindow(window, GW_OWNER)) {
        // An owner disabled under a modal box or progress window takes no commands.
        if (!IsWindowEnabled(window)) return false;
        HWND barWindow = SHFindMenuBar(window);
        if (!barWindow) continue;
        MenuBar* bar = BarOf(barWindow);
        if (!bar || !IsWindowVisible(barWindow)) return false;
        const MenuBarButton* pressed = nullptr;
        // The menu key takes the first drop-down button; other keys are indexes, so key 1 is the
        // second button.
        if (key == kMenuKey) {
            for (const MenuBarButton& b : bar->buttons)
                if (b.style == kMenuBarDropDown && !pressed) pressed = &b;
        } else if (key >= 0 && size_t(key) < bar->buttons.size()) {
            pressed = &bar->buttons[size_t(key)];
        }
        if (!pressed) return false;
        // Posted: the key's hook returns before the popup's loop runs.
        PostMessageW(barWindow, pressed->style == kMenuBarDropDown ? kOpenDropDown : WM_APP + 0x42, pressed->command, 0);
        return true;
    }
    return false;
}

// A null target switches FindBarOf to placing. Bars of other threads are not reached.
void PlaceMenuBars()
{
    FindBar find = {nullptr, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindBarOf, reinterpret_cast<LPARAM>(&find));
}

// Raises the bar without moving, sizing or activating it, so the focus stays where it is.
void BringMenuBarForward(HWND target)
{
    HWND bar = target ? SHFindMenuBar(target) : nullptr;
    if (bar) SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The nearest window that has an opinion decides: its hide flag, then its show flag, then its own
// bar. Its owners are asked only when it has none of these, and without an answer from them the
// button is not wanted.
bool WantsInputPanelButton(HWND target)
{
    for (HWND window = target; window; window = GetWindow(window, GW_OWNER)) {
        if (FullScreenState(window) & SHFS_HIDESIPBUTTON) return false;
        if (FullScreenState(window) & SHFS_SHOWSIPBUTTON) return true;
        HWND barWindow = SHFindMenuBar(window);
        if (barWindow) {
            MenuBar* bar = BarOf(barWindow);
            return bar && !(bar->flags & SHCMBF_HIDESIPBUTTON) && IsWindowVisible(barWindow);
        }
    }
    return false;
}
