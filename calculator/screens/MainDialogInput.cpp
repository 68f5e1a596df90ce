// The main dialog's input: keypad keys, keyboard characters and keys, the wheel, the main menu, group switching
// and help.
#include "MainDialog.h"

#include "AbacorResources.h"
#include "CalculatorCore.h"
#include "ConverterScreens.h"
#include "ConverterScreen.h"
#include "DisplayWindow.h"
#include "GroupWindow.h"
#include "HelpFile.h"
#include "KeyClick.h"
#include "Language.h"
#include "MainKeypadWindow.h"
#include "Settings.h"
#include "StringUtil.h"
#include "SysUtil.h"
#include "WorksheetDialog.h"
#include "Worksheets.h"

#include <windowsx.h>

namespace {

// Turns keypad messages, keyboard, wheel and menu picks into calculator keys or a change of group.
// Keys end in the core's PressKey or PressDigit, followed by Redraw. Group changes store the old
// position in previousSelection_, set selectedWindow and then call SelectGroup, which needs both
// to know what to hide and what to show. BuildMenu decides which kinds the positions stand for,
// and OnMenuCommand relies on the same order of entries.
constexpr int kMenuCommands = 5;  // separator, Options, Help, separator, Exit

// The entry owns a copy of the text, released by FreeMenuEntries. Kind 4 makes a separator;
// BuildMenu uses 3 for groups and 1 for commands.
MenuEntry* NewEntry(const std::wstring& text, int kind, int checked)
{
    MenuEntry* entry = new MenuEntry();
    entry->text = new wchar_t[text.size() + 1];
    wcscpy(entry->text, text.c_str());
    entry->flags = kind == 4 ? MF_SEPARATOR : 0;
    entry->kind = kind;
    entry->checked = checked;
    return entry;
}

std::wstring LocalString(unsigned id)
{
    wchar_t text[IniDocument::kMaxTextLength + 1] = {};
    GetStringUtil()->LoadResString(text, GetLanguage()->LocalizeStringId(id), IniDocument::kMaxTextLength + 1);
    return text;
}

} // namespace

void MainDialog::Redraw()
{
    // An open worksheet mirrors the display, which it covers.
    if (WorksheetDialog* sheet = FrontWorksheet()) {
        sheet->Redraw();
        return;
    }
    if (Screens().display) ::InvalidateRect(Screens().display->m_hWnd, nullptr, FALSE);
    RedrawConverterScreens();
}

// Group 13 opens the worksheet given by code and never reaches the core. For other groups the core
// works first, so that Redraw shows the new state.
int MainDialog::OnKeyPressed(int group, int code)
{
    click_->Tap();
    if (group == 13) {
        OpenWorksheet(this, wideBackground_, code);
        return 0;
    }
    core_->PressKey(group, code);
    Redraw();
    return 0;
}

void MainDialog::OnChar(wchar_t c)
{
    CalculatorCore& core = *core_;
    if (c >= L'0' && c <= L'9') {
        core.PressDigit(c - L'0');
    } else if (c >= L'A' && c <= L'F') {
        // Letters are hexadecimal digits: 'C' becomes 10 + 2 = 12. Whether a digit is valid at the
        // moment is left to the core.
        core.PressDigit(10 + c - L'A');
    } else if (c >= L'a' && c <= L'f') {
        core.PressDigit(10 + c - L'a');
    } else if (c == L'.' || c == L',') {
        // Point and comma both enter the decimal separator, which the core takes as digit 16.
        core.PressDigit(16);
    } else {
        static const struct {
            wchar_t character;
            int group;
            int code;
        } kKeys[] = {{L'+', 1, 0}, {L'-', 1, 1}, {L'*', 1, 2}, {L'/', 1, 3}, {L'^', 1, 4}, {L'(', 3, 0},
                     {L')', 3, 1}, {L'=', 5, 0}, {L'\r', 5, 0}, {L'\b', 8, 3}};
        // Each character stands for a key's group and code, the same pair a tap on that key would
        // send.
        for (const auto& key : kKeys)
            if (key.character == c) core.PressKey(key.group, key.code);
    }
    // The letters after F have matched nothing above and leave without click or redraw. Other
    // characters without a key still click.
    if ((c >= L'G' && c <= L'Z') || (c >= L'g' && c <= L'z')) return;
    click_->Tap();
    Redraw();
}

// SelectGroup sets both flags. While either is set, wheel and arrow keys do not step on, so
// repeated input cannot overtake a running change; menu picks do not ask.
int MainDialog::SwitchPending() const { return Screens().snapshotPending || Screens().transitionPending; }

// Direction 0 goes back and any other goes forward, wrapping at both ends. The caller has to set
// previousSelection_ first, or SelectGroup hides the wrong group.
void MainDialog::StepGroup(int direction)
{
    const int count = int(menuKinds_.size());
    if (count == 0) return;
    Settings* settings = GetSettings();
    Screens().slideDirection = direction;
    const int selected = int(settings->selectedWindow);
    // Adding count before taking 1 off keeps the sum from going negative: with 5 groups, position
    // 0 steps back to (0 + 5 - 1) % 5 = 4.
    settings->selectedWindow = uint32_t(direction ? (selected + 1) % count : (selected + count - 1) % count);
    SelectGroup();
}

BOOL MainDialog::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case WM_KEYDOWN:
        // Taken at the key press and reported as handled, so the same press does not also arrive
        // as a character and delete twice.
        if (msg->wParam == VK_BACK) return OnKeyPressed(8, 3), TRUE;
        if (msg->wParam == VK_DELETE) return OnKeyPressed(8, 0), TRUE;
        // The device's soft key: no help request from the key press itself.
        if (msg->wParam == VK_F1) return TRUE;
        // A negative key state means that the key is held down.
        if (GetKeyState(VK_CONTROL) < 0) {
            if (msg->wParam == 'C') return OnKeyPressed(9, 0), TRUE;
            if (msg->wParam == 'V') return OnKeyPressed(9, 2), TRUE;
            if (msg->wParam == VK_RETURN) return OnChar(L'='), TRUE;
        }
        // Left unhandled, so that the key press can be translated and come back as WM_CHAR.
        return FALSE;
    case WM_CHAR:
        OnChar(wchar_t(msg->wParam));
        return TRUE;
    case WM_KEYUP:
        OnKeyUp(UINT(msg->wParam));
        return TRUE;
    case WM_MOUSEWHEEL:
        // Stored before StepGroup changes the selection.
        previousSelection_ = int(GetSettings()->selectedWindow);
        // The high word is a signed distance read as unsigned: 120 stays below 0x8000 and means
        // up, while -120 reads as 0xFF88 and means down. A worksheet in front takes the wheel as
        // arrow keys.
        if (WorksheetDialog* sheet = FrontWorksheet()) sheet->OnKey(HIWORD(msg->wParam) < 0x8000 ? VK_UP : VK_DOWN);
        else if (!SwitchPending()) StepGroup(HIWORD(msg->wParam) < 0x8000 ? 0 : 1);
        return TRUE;
    default:
        return CDialog::PreTranslateMessage(msg);
    }
}

void MainDialog::OnKeyUp(UINT key)
{
    previousSelection_ = int(GetSettings()->selectedWindow);
    // With a worksheet open, the keys other than the soft keys move its selection or redraw it.
    WorksheetDialog* sheet = FrontWorksheet();
    if (sheet && key != VK_SPACE && key != VK_F1 && key != VK_F2) {
        sheet->OnKey(key);
        return;
    }
    switch (key) {
    case VK_SPACE:
    case VK_F1: {
        // The soft key opens the menu as a tap on the middle of the skin's menu key would; the point is in the
        // display's own coordinates, which do not move in landscape.
        DisplayWindow* display = Screens().display;
        if (!display || !display->m_hWnd) break;
        const RECT key = display->Menu().GetRect();
        // Without an area for the menu key there is no point to tap.
        if (IsRectEmpty(&key)) break;
        ::PostMessageW(display->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON,
                       MAKELPARAM((key.left + key.right) / 2, (key.top + key.bottom) / 2));
        break;
    }
    case VK_F2:
        ShowHelp();
        break;
    case VK_UP:
        // The arrows act on release, here, and not in the WM_KEYDOWN branch, so a held key steps
        // once.
        if (!SwitchPending()) StepGroup(0);
        break;
    case VK_DOWN:
        if (!SwitchPending()) StepGroup(1);
        break;
    default:
        break;
    }
}

// Shows or hides what belongs to one kind. Kinds outside the known range, and groups whose window
// does not exist yet, are passed over.
void MainDialog::ShowKindWindows(int kind, int show)
{
    ScreenState& screens = Screens();
    // The unit, tip and currency screens cover the display and the group band.
    if (kind >= 0 && kind < kFirstKeypadKind) {
        ShowConverterScreen(kind, show);
        return;
    }
    if (kind < kFirstKeypadKind || kind >= kGroupKinds) return;
    GroupWindow* window = screens.groups[kind - kFirstKeypadKind];
    if (window) window->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The display goes with the keypad groups, since a converter screen takes its place.
    if (screens.display) screens.display->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Moves the screen from the group at previousSelection_ to the one at selectedWindow, keeping the
// menu's check mark, the window title and the main keypad in step.
void MainDialog::SelectGroup()
{
    Settings* settings = GetSettings();
    const int count = int(menuKinds_.size());
    if (count == 0) return;
    if (int(settings->selectedWindow) >= count) settings->selectedWindow = 0;
    // After a rebuild the menu may be shorter, so an old position past its end is replaced by 0.
    const int previous = previousSelection_ < count ? previousSelection_ : 0;
    const int oldKind = menuKinds_[previous];
    const int newKind = menuKinds_[settings->selectedWindow];
    // Hiding comes before showing: when both positions are the same kind, or both are keypad
    // groups sharing the display, the opposite order would leave them hidden.
    ShowKindWindows(oldKind, 0);
    MenuEntryList& menu = Screens().menu;
    if (previous < menu.count && menu.entries[previous]) menu.entries[previous]->checked = 0;
    // Both flags are raised before the new windows are shown, so their first paint already finds
    // them set.
    Screens().snapshotPending = 1;
    Screens().transitionPending = 1;
    // A group chosen for the first time gets its window here; PlaceGroupWindow leaves it hidden
    // and the next step shows it.
    if (newKind >= kFirstKeypadKind && !Screens().groups[newKind - kFirstKeypadKind])
        PlaceGroupWindow(CreateGroupWindow(newKind), newKind);
    ShowKindWindows(newKind, 1);
    // Follows the change because the band's height, and with it the keypad's top, depends on the
    // selected kind.
    PlaceMainKeypad();
    if (int(settings->selectedWindow) < menu.count && menu.entries[settings->selectedWindow])
        menu.entries[settings->selectedWindow]->checked = 1;
    SetWindowText((L"Abacor - " + titles_[newKind]).c_str());
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Frees the text before its entry and clears the slots, so a second call does nothing more.
// menuKinds_ is left alone and stays usable for SelectedKind.
void MainDialog::FreeMenuEntries()
{
    MenuEntryList& menu = Screens().menu;
    for (MenuEntry*& entry : menu.entries) {
        if (entry) delete[] entry->text;
        delete entry;
        entry = nullptr;
    }
    menu.count = 0;
}

// Needs the titles and the group count from LoadSkin. Positions are those of menuKinds_, not of
// the stored list: if the second of three stored items is unusable, the third moves to position 1.
void MainDialog::BuildMenu()
{
    Settings* settings = GetSettings();
    menuKinds_.clear();
    for (uint32_t i = 0; i < settings->numberOfWindows && i < uint32_t(Settings::kMenuSize); ++i)
        if (UsableKind(settings->menu[i])) menuKinds_.push_back(int(settings->menu[i]));
    // The menu is never left without a group: the first layout group steps in, or the first keypad
    // kind if the layout has none.
    if (menuKinds_.empty()) menuKinds_.push_back(layoutGroups_ > 0 ? kFirstLayoutKind : kFirstKeypadKind);
    // Surplus groups are cut off so that the five command entries still fit into the fixed list.
    if (menuKinds_.size() > size_t(MenuEntryList::kMaxEntries - kMenuCommands))
        menuKinds_.resize(MenuEntryList::kMaxEntries - kMenuCommands);
    if (settings->selectedWindow >= menuKinds_.size()) settings->selectedWindow = 0;

    FreeMenuEntries();
    MenuEntryList& menu = Screens().menu;
    const int n = int(menuKinds_.size());
    for (int i = 0; i < n; ++i) menu.entries[i] = NewEntry(titles_[menuKinds_[i]], 3, 0);
    // The order from here on is a contract with OnMenuCommand, which finds commands by their
    // distance from n.
    menu.entries[n] = NewEntry(L"", 4, 0);
    menu.entries[n + 1] = NewEntry(LocalString(IDS_MENU_OPTIONS), 1, 0);
    menu.entries[n + 2] = NewEntry(LocalString(IDS_MENU_HELP), 1, 0);
    menu.entries[n + 3] = NewEntry(L"", 4, 0);
    menu.entries[n + 4] = NewEntry(LocalString(IDS_MENU_EXIT), 1, 0);
    menu.count = n + kMenuCommands;
    menu.entries[settings->selectedWindow]->checked = 1;
}

// With 3 groups, positions 0 to 2 select a group, 4 opens the options, 5 the help and 7 ends the
// program; 3 and 7 - 1 = 6 are separators and do nothing.
int MainDialog::OnMenuCommand(int position)
{
    Settings* settings = GetSettings();
    previousSelection_ = int(settings->selectedWindow);
    const int n = int(menuKinds_.size());
    if (position >= 0 && position < n) {
        // The slide goes back for a position before the present one and forward otherwise, also
        // when the same group is picked again.
        Screens().slideDirection = position < previousSelection_ ? 0 : 1;
        settings->selectedWindow = uint32_t(position);
        SelectGroup();
    } else if (position == n + 1) {
        RunOptions();
    } else if (position == n + 2) {
        ShowHelp();
    } else if (position == n + 4) {
        EndDialog(0);
    }
    return 0;
}

int MainDialog::ShowHelp()
{
    static const wchar_t* const kTopics[] = {L"TipCalc", L"Unit", L"Currency"};
    const int kind = SelectedKind();
    // Only the converter kinds have a topic of their own, found by kind; the keypad groups share
    // the contents page. In English the unit screen gives "file:AbacorEn.htm#Unit".
    return GetSysUtil()->StartHelp(HelpLine(kind >= 0 && kind < kFirstKeypadKind ? kTopics[kind] : L"Main_Contents").c_str());
}

LRESULT MainDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYPAD_KEY:
        return OnKeyPressed(int(wParam), int(lParam));
    case WM_MENU_PICK:
        return OnMenuCommand(int(wParam));
    case WM_PLACE_WINDOWS:
        OnPlaceWindows();
        return 0;
    case WM_TIMER:
        // Timers other than the icon's belong to the base class.
        if (wParam != kIconTimer) return CDialog::WindowProc(message, wParam, lParam);
        SetIcons();
        return 0;
    case WM_MEASUREITEM:
        // Menu items are drawn by whichever screen is selected: a converter screen if the kind has
        // one, otherwise the display. WM_DRAWITEM chooses the same way, so sizes and drawing
        // match.
        if (ConverterScreen* screen = ConverterScreenOf(SelectedKind()))
            screen->MeasureMenuItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        else if (Screens().display)
            Screens().display->MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM:
        if (ConverterScreen* screen = ConverterScreenOf(SelectedKind()))
            screen->DrawMenuItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        else if (Screens().display)
            Screens().display->DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_HELP:
        return ShowHelp();
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 0;
    case WM_SETFOCUS:
        PlaceDialog();
        return 0;
    case WM_KILLFOCUS: {
        LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        // PlaceDialog hid the input panel's button, so it is given back when the focus leaves the
        // dialog.
        if (sipButton_) ::ShowWindow(sipButton_, SW_SHOW);
        return result;
    }
    // The repaint leads to OnPaint, which compares the width and rebuilds the screen if it has
    // changed.
    case WM_DISPLAYCHANGE:
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return CDialog::WindowProc(message, wParam, lParam);
    case WM_DESTROY:
        ::RemovePropW(m_hWnd, kSlidesPlayedProperty);
        ::RemovePropW(m_hWnd, kPicturesDrawnProperty);
        // Saved first, while the core and the windows still hold their state.
        GetSettings()->Save(*core_);
        FreeMenuEntries();
        ButtonIni().Clear();
        DestroyScreenWindows();
        // Comes after the windows, which use this object when they paint; sys_ is cleared because
        // it would point to a destroyed object.
        DestroySysUtil();
        sys_ = nullptr;
        return CDialog::WindowProc(message, wParam, lParam);
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}
