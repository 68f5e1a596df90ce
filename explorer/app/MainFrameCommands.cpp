// The frame's command table: what each menu, accelerator and toolbar command does, and when its item is
// enabled or checked.
#include "explorer/app/MainFrame.h"

#include "explorer/app/AboutDlg.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenRotation.h"
#include "explorer/core/Settings.h"
#include "explorer/resources/ExplorerIds.h"
#include "explorer/resources/MainWindowIds.h"
#include "platform/classlib/CCmdUI.h"

namespace {

// Turns command ids into actions and item states. OnCmdMsg splits the traffic: update requests go
// straight to OnUpdateCommand, while commands are offered to the view, then to OnCommand, then to
// the base class. OnCommand and OnUpdateCommand walk the same toggle and choice tables, so one row
// gives an item both its effect and its check mark. For these rows a command changes the field in
// the profile settings, writes the stored value and calls UpdateMenu, which comes back through
// OnUpdateCommand to set the checks.
ProfileSettings& Profile()
{
    return GetProfileSettings();
}

// A View menu switch: its profile field and registry value.
struct ToggleCommand {
    UINT id;
    // A pointer to member, so one loop can flip or read the field of whichever row matched; it is
    // applied to Profile() at the time of use.
    DWORD ProfileSettings::*field;
    const wchar_t* value;
};

const ToggleCommand kToggles[] = {
    {ID_VIEW_HEADER_BAR, &ProfileSettings::m_bShowHeaderBar, L"MainViewHeaderbar"},
    {ID_VIEW_ADDRESS_BAR, &ProfileSettings::m_bShowAddressBar, L"MainViewAddressbar"},
    {ID_VIEW_TOOLBAR, &ProfileSettings::m_bShowToolbar, L"MainViewToolbar"},
    {ID_LEFT_SHOW_HEADER, &ProfileSettings::m_bListShowHeaderA, L"MainListShowHeaderA"},
    {ID_RIGHT_SHOW_HEADER, &ProfileSettings::m_bListShowHeaderB, L"MainListShowHeaderB"},
    {ID_LEFT_MULTI_SELECT, &ProfileSettings::m_bListMultiSelectA, L"MainListMultiSelectA"},
    {ID_RIGHT_MULTI_SELECT, &ProfileSettings::m_bListMultiSelectB, L"MainListMultiSelectB"},
};

// A choice among values of one profile field: the command's value is stored and checked when equal.
struct ChoiceCommand {
    UINT id;
    DWORD ProfileSettings::*field;
    const wchar_t* value;
    // Rows that share a field differ in this number, which makes them a radio group: with
    // m_dwFontSize at 2, only ID_FONT_NORMAL is checked.
    DWORD choice;
};

// The numbers are stored values, not menu positions: ID_LEFT_DETAILS stores 1 though it comes last
// in its group. Renumbering a row would change the meaning of settings already saved.
const ChoiceCommand kChoices[] = {
    {ID_LEFT_LARGE_ICONS, &ProfileSettings::m_dwListViewModeA, L"MainListModeListViewA", 0},
    {ID_LEFT_SMALL_ICONS, &ProfileSettings::m_dwListViewModeA, L"MainListModeListViewA", 2},
    {ID_LEFT_LIST, &ProfileSettings::m_dwListViewModeA, L"MainListModeListViewA", 3},
    {ID_LEFT_DETAILS, &ProfileSettings::m_dwListViewModeA, L"MainListModeListViewA", 1},
    {ID_RIGHT_LARGE_ICONS, &ProfileSettings::m_dwListViewModeB, L"MainListModeListViewB", 0},
    {ID_RIGHT_SMALL_ICONS, &ProfileSettings::m_dwListViewModeB, L"MainListModeListViewB", 2},
    {ID_RIGHT_LIST, &ProfileSettings::m_dwListViewModeB, L"MainListModeListViewB", 3},
    {ID_RIGHT_DETAILS, &ProfileSettings::m_dwListViewModeB, L"MainListModeListViewB", 1},
    {ID_FONT_SMALLEST, &ProfileSettings::m_dwFontSize, L"MainViewFontSize", 0},
    {ID_FONT_SMALLER, &ProfileSettings::m_dwFontSize, L"MainViewFontSize", 1},
    {ID_FONT_NORMAL, &ProfileSettings::m_dwFontSize, L"MainViewFontSize", 2},
    {ID_FONT_LARGER, &ProfileSettings::m_dwFontSize, L"MainViewFontSize", 3},
    {ID_FONT_LARGEST, &ProfileSettings::m_dwFontSize, L"MainViewFontSize", 4},
};

const struct {
    UINT id;
    int mode;
} kModeCommands[] = {
    {ID_MODE_SINGLE_LIST, 7}, {ID_MODE_SINGLE_TREE, 6}, {ID_MODE_VERTICAL, 0},
    {ID_MODE_HORIZONTAL, 3},  {ID_MODE_QUADRO_HORIZONTAL, 8}, {ID_MODE_QUADRO_VERTICAL, 9},
};

// Rotation commands: a relative mode (1, 2, 3) or an absolute angle.
const struct {
    UINT id;
    // RotateScreen gets this number without the absolute flag, so the two kinds must not overlap:
    // 1 to 3 are turns, while 0, 90, 180 and 270 are angles.
    int mode;
    BOOL absolute;
} kRotations[] = {
    {ID_ROTATE_CW, 2, FALSE},        {ID_ROTATE_CCW, 1, FALSE},        {ID_ROTATE_180, 3, FALSE},
    {ID_ROTATE_PORTRAIT, 0, TRUE},   {ID_ROTATE_LANDSCAPE, 90, TRUE},  {ID_ROTATE_PORTRAIT_180, 180, TRUE},
    {ID_ROTATE_LANDSCAPE_270, 270, TRUE},
};

// Commands nothing in the program handles: Undo, Help and the unused accelerators.
const UINT kUnhandled[] = {ID_EDIT_UNDO_CMD, ID_MENU_HELP, ID_ACCEL_NEW, ID_ACCEL_OPEN, ID_ACCEL_SAVE, ID_ACCEL_QUIT};

} // namespace

// Returns TRUE once a handler has taken the command, which ends the routing. The layout buttons
// are refreshed after either handler, since a command may have changed the layout.
BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // Update requests end here: an id that OnUpdateCommand does not know gives FALSE without
    // reaching the view or the base class.
    if (code == CN_UPDATE_COMMAND_UI) return OnUpdateCommand(id, extra);
    if (m_mainView.m_hWnd && m_mainView.OnCmdMsg(id, code, extra, handlerInfo)) {
        UpdateLayoutButtons();
        return TRUE;
    }
    if (OnCommand(id)) {
        UpdateLayoutButtons();
        return TRUE;
    }
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

// The tables are searched before the switch and the first match returns, so an id found in a table
// does not reach the cases below. FALSE lets OnCmdMsg pass the id on to the base class.
BOOL CMainFrame::OnCommand(UINT id)
{
    for (const ToggleCommand& t : kToggles) {
        if (t.id != id) continue;
        // The flip leaves 0 or 1 whatever was stored: 5 becomes 0, and the next command makes it
        // 1. It must precede the switch, where the list header cases read the new value.
        Profile().*t.field = !(Profile().*t.field);
        switch (id) {
        case ID_VIEW_HEADER_BAR: m_mainView.ShowHeaderBar(); break;
        case ID_VIEW_ADDRESS_BAR: m_mainView.ShowAddressBar(); break;
        case ID_VIEW_TOOLBAR:
            // Takes back the flip above, so ToggleToolbar starts from the value the field had
            // before the command.
            Profile().*t.field = !(Profile().*t.field);
            ToggleToolbar();
            break;
        case ID_LEFT_SHOW_HEADER: m_mainView.ShowListHeader(ePaneListA, Profile().m_bListShowHeaderA); break;
        case ID_RIGHT_SHOW_HEADER: m_mainView.ShowListHeader(ePaneListB, Profile().m_bListShowHeaderB); break;
        case ID_LEFT_MULTI_SELECT: m_mainView.ApplyListMultiSelect(ePaneListA); break;
        default: m_mainView.ApplyListMultiSelect(ePaneListB); break;
        }
        // Reads the field again after the switch, so for the toolbar it saves whatever value
        // ToggleToolbar left there.
        CfgWriteDword(t.value, Profile().*t.field);
        UpdateMenu();
        return TRUE;
    }
    for (const ChoiceCommand& c : kChoices) {
        if (c.id != id) continue;
        Profile().*c.field = c.choice;
        CfgWriteDword(c.value, c.choice);
        // The field tells which pane the row belongs to; the font rows match neither test and are
        // applied after the menu update.
        if (c.field == &ProfileSettings::m_dwListViewModeA) m_mainView.SetListViewMode(ePaneListA, c.choice);
        if (c.field == &ProfileSettings::m_dwListViewModeB) m_mainView.SetListViewMode(ePaneListB, c.choice);
        UpdateMenu();
        if (c.field == &ProfileSettings::m_dwFontSize) m_mainView.ApplyFonts();
        return TRUE;
    }
    for (const auto& m : kModeCommands) {
        if (m.id != id) continue;
        m_mainView.SetLayoutMode(m.mode);
        return TRUE;
    }
    for (const auto& r : kRotations) {
        if (r.id != id) continue;
        if (!RotateScreen(r.mode))
            MsgBoxWarning(LoadResourceString(IDS_ROTATE_FAILED_TEXT), LoadResourceString(IDS_ROTATE_FAILED_TITLE),
                          LoadResourceString(IDS_ROTATE_FAILED_SUBTITLE), 0);
        UpdateMenu();
        return TRUE;
    }
    // TRUE claims these ids, so they are not passed on to the base class.
    for (UINT unhandled : kUnhandled)
        if (unhandled == id) return TRUE;
    // The offset from ID_PROFILE_DEFAULT is the profile index, with 0 for the default profile. The
    // whole block of 101 ids is claimed here, ahead of the switch.
    if (id >= ID_PROFILE_DEFAULT && id <= ID_PROFILE_DEFAULT + 100) {
        SwitchProfile(static_cast<int>(id - ID_PROFILE_DEFAULT));
        return TRUE;
    }
    switch (id) {
    case ID_APP_EXIT_FRAME: DestroyWindow(); return TRUE;
    case ID_PROFILES_MANAGE: ManageProfiles(); return TRUE;
    case ID_EDIT_SETTINGS: EditSettings(); return TRUE;
    case ID_VIEW_REFRESH: m_mainView.RefreshAll(); return TRUE;
    case ID_HELP_ABOUT: ShowAboutBox(this); return TRUE;
    case ID_LAYOUT_SINGLE: m_mainView.CycleSingleLayout(); return TRUE;
    case ID_LAYOUT_VERTICAL: m_mainView.CycleVerticalLayout(); return TRUE;
    case ID_LAYOUT_HORIZONTAL: m_mainView.CycleHorizontalLayout(); return TRUE;
    case ID_LAYOUT_QUADRO: m_mainView.CycleQuadroLayout(); return TRUE;
    case ID_FRAME_MINIMIZE:
        // Hidden until the program is started again, which restores it.
        ShowWindow(SW_MINIMIZE);
        ShowWindow(SW_HIDE);
        return TRUE;
    case ID_GO_BACK_ACTIVE: m_mainView.GoBackActive(); return TRUE;
    case ID_GO_FORWARD_ACTIVE: m_mainView.GoForwardActive(); return TRUE;
    default: return FALSE;
    }
}

BOOL CMainFrame::OnUpdateCommand(UINT id, void* extra)
{
    CCmdUI* ui = static_cast<CCmdUI*>(extra);
    if (!ui) return FALSE;
    for (const ToggleCommand& t : kToggles) {
        if (t.id != id) continue;
        ui->SetCheck(Profile().*t.field ? 1 : 0);
        return TRUE;
    }
    for (const ChoiceCommand& c : kChoices) {
        if (c.id != id) continue;
        ui->SetCheck(Profile().*c.field == c.choice ? 1 : 0);
        return TRUE;
    }
    CClipboardStore* clip = &m_clipboard;
    switch (id) {
    case ID_EDIT_CUT_CMD:
    case ID_CMDBAR_CUT: ui->Enable(clip->m_bCanCut); return TRUE;
    case ID_EDIT_COPY_CMD:
    case ID_CMDBAR_COPY: ui->Enable(clip->m_bCanCopy); return TRUE;
    case ID_EDIT_PASTE_CMD:
    case ID_CMDBAR_PASTE:
    case ID_EDIT_PASTE_SHORTCUT: ui->Enable(clip->GetPasteCount() > 0); return TRUE;
    case ID_CMDBAR_DELETE: ui->Enable(clip->m_bCanDelete); return TRUE;
    case ID_HELP_ABOUT: ui->Enable(TRUE); return TRUE;
    case ID_LAYOUT_SINGLE: ui->SetCheck(m_mainView.IsSingleLayout()); return TRUE;
    case ID_LAYOUT_VERTICAL: ui->SetCheck(m_mainView.IsVerticalLayout()); return TRUE;
    case ID_LAYOUT_HORIZONTAL: ui->SetCheck(m_mainView.IsHorizontalLayout()); return TRUE;
    case ID_LAYOUT_QUADRO: ui->SetCheck(m_mainView.IsQuadroLayout()); return TRUE;
    default: break;
    }
    // Only absolute rows can be checked: at 90 that is ID_ROTATE_LANDSCAPE alone. Relative turns
    // fall through to FALSE and their items stay as they were.
    for (const auto& r : kRotations) {
        if (r.id != id || !r.absolute) continue;
        ui->SetCheck(MenuOrientation() == static_cast<DWORD>(r.mode));
        return TRUE;
    }
    return FALSE;
}
