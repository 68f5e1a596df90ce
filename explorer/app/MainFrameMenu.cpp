// The frame's menu updaters (profiles, rotation, check marks) and the profile switch.
#include "explorer/app/MainFrame.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenRotation.h"
#include "explorer/core/Settings.h"
#include "explorer/dialogs/ProfileStore.h"
#include "explorer/dialogs/ProfilesDialog.h"
#include "explorer/resources/ExplorerIds.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/shell/AygShell.h"

namespace {

// Brings the menu bar's popups in line with the current settings and switches profiles. UpdateMenu
// is the centre: it fetches the popups, refills the profile list, enables or grays the rotation
// popup, then walks View, Edit and Help, putting their command items through OnUpdateCommand.
// SwitchProfile and ManageProfiles apply a changed profile to the bars and the view first and call
// UpdateMenu last, so the checks show the new state. The positions below must match the menu's
// layout, since these popups are found by index.
constexpr int kProfilesPosition = 0;
constexpr int kRotatePosition = 7;
constexpr int kMaxStoredProfiles = 9;
constexpr int kMaxDeletedItems = 50;

CString StoredProfileName(int index)
{
    CString name, valueName;
    valueName.Format(L"ProfName%d", index);
    CfgReadAppString(name, valueName, L"N/A");
    return name;
}

} // namespace

// Gives null, with the missing text logged, both when the frame has no menu bar and when the bar
// returns no popup for the button.
HMENU CMainFrame::GetBarSubMenu(UINT buttonId, const wchar_t* missing)
{
    HMENU menu = GetMenuBar() ? reinterpret_cast<HMENU>(::SendMessageW(GetMenuBar(), SHCMBM_GETSUBMENU, 0, buttonId))
                              : nullptr;
    if (!menu) LogNotice(L"%s", missing);
    return menu;
}

void CMainFrame::UpdateMenu()
{
    LogNotice(L"UpdateMenu() ...");
    // Each lookup runs only if the one before succeeded, so help is non-null only when all four
    // are; one missing popup leaves the menus as they were.
    HMENU file = GetBarSubMenu(ID_MENU_FILE, L"Bad File submenu");
    HMENU edit = file ? GetBarSubMenu(ID_MENU_EDIT, L"Bad Edit submenu") : nullptr;
    HMENU view = edit ? GetBarSubMenu(ID_MENU_VIEW, L"Bad View submenu") : nullptr;
    HMENU help = view ? GetBarSubMenu(ID_MENU_HELP, L"Bad Help submenu") : nullptr;
    LogNotice(L"UpdateMenu() pointers done");
    if (!help) return;
    LogNotice(L"Check pSubMenuFile - done");
    LogNotice(L"Check pSubMenuEdit - done");
    LogNotice(L"Check pSubMenuView - done");
    LogNotice(L"Check pSubMenuHelp - done");
    LogNotice(L"RebuildProfileMenu()");
    RebuildProfileMenu(file);
    LogNotice(L"UpdateRotateMenu()");
    // The rotate menu and the rotation checks below read one answer: each question reads the screen and the
    // stored angle anew.
    m_dwMenuOrientation = GetScreenOrientation();
    UpdateRotateMenu(view);
    // The font size, pane and bar checks follow the same command states the popups get when they open.
    LogNotice(L"UpdateFontSize()");
    LogNotice(L"UpdateFSMenuA()");
    LogNotice(L"UpdateFSMenuB()");
    LogNotice(L"UpdateBars()");
    UpdateChecks(view);
    UpdateChecks(edit);
    UpdateChecks(help);
    // Later update requests must ask the screen again; a kept angle would go stale as soon as the
    // screen is turned.
    m_dwMenuOrientation = kOrientationNotAsked;
    LogNotice(L"UpdateBars - done()");
    DrawMenuBar();
    LogNotice(L"m_wndCommandBar.DrawMenuBar(0);");
}

void CMainFrame::UpdateChecks(HMENU menu)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (sub) {
            UpdateChecks(sub);
            continue;
        }
        UINT id = GetMenuItemID(menu, i);
        // 0 marks a separator and -1 an item that opens a popup; neither has a command to look up.
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_pMenu = menu;
        ui.m_nIndex = static_cast<UINT>(i);
        OnUpdateCommand(id, &ui);
    }
}

void CMainFrame::RebuildProfileMenu(HMENU file)
{
    HMENU profiles = GetSubMenu(file, kProfilesPosition);
    if (!profiles) return;
    // Deleting position 0 moves the rest up, so the loop stops when the popup is empty; the count
    // is only an upper bound.
    for (int i = 0; i < kMaxDeletedItems && DeleteMenu(profiles, 0, MF_BYPOSITION); ++i) {
    }
    DWORD count = 0;
    CfgReadAppDword(count, L"NumProfiles", 0);
    if (count > kMaxStoredProfiles) count = kMaxStoredProfiles;
    CString current = GetCurrentProfileName();
    CString defaultName = LoadResourceString(IDS_PROFILE_DEFAULT);
    if (!AppendMenuW(profiles, MF_STRING, ID_PROFILE_DEFAULT, defaultName))
        LogWarn(L"Error append default profile to the main menu");
    // The second operand does the checking, so the mark is set only when the current profile is
    // Default; -1 means the item does not exist.
    if (current.CompareNoCase(L"Default") == 0 &&
        CheckMenuItem(profiles, ID_PROFILE_DEFAULT, MF_CHECKED) == static_cast<DWORD>(-1))
        LogWarn(L"pMenu->CheckMenuItem(WM_SET_USER_PROFILE, MF_CHECKED) == 0xFFFFFFFF");
    for (DWORD i = 0; i < count; ++i) {
        CString name = StoredProfileName(static_cast<int>(i));
        UINT flags = MF_STRING | (name.CompareNoCase(current) == 0 ? MF_CHECKED : 0);
        // Offset 0 belongs to the default profile, so stored names start at 1: ProfName2 gets
        // ID_PROFILE_DEFAULT + 3, and SwitchProfile subtracts the one again.
        AppendMenuW(profiles, flags, ID_PROFILE_DEFAULT + 1 + i, name);
    }
    AppendMenuW(profiles, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(profiles, MF_STRING, ID_PROFILES_MANAGE, LoadResourceString(IDS_PROFILES_MANAGE));
}

DWORD CMainFrame::MenuOrientation() const
{
    return m_dwMenuOrientation != kOrientationNotAsked ? m_dwMenuOrientation : GetScreenOrientation();
}

void CMainFrame::UpdateRotateMenu(HMENU view)
{
    const DWORD angle = MenuOrientation();
    LogNotice(L"Rotate: %d", angle);
    if (!GetSubMenu(view, kRotatePosition)) {
        LogWarn(L"ERROR: CMenu* pListMenuRotate = pMainMenu->GetSubMenu(MENU_ROTATE);");
        return;
    }
    // Addressed by position because an item that opens a popup has no command id; an angle of
    // kNoScreenOrientation or above grays it.
    EnableMenuItem(view, kRotatePosition, MF_BYPOSITION | (angle < kNoScreenOrientation ? MF_ENABLED : MF_GRAYED));
}

void CMainFrame::SwitchProfile(int index)
{
    CString name = index == 0 ? LoadResourceString(IDS_PROFILE_DEFAULT) : StoredProfileName(index - 1);
    CProfileStore::SwitchTo(name);
    ApplyBars();
    m_mainView.ApplyProfile();
    UpdateMenu();
}

void CMainFrame::ManageProfiles()
{
    CDlg_Profiles dialog(this);
    dialog.DoModal();
    // The dialog's switches and deletes have loaded the current profile's settings already.
    if (dialog.IsProfileChanged()) {
        ApplyBars();
        m_mainView.ApplyProfile();
    }
    // New, renamed and deleted profiles show in the Profiles menu whether or not the current one changed.
    UpdateMenu();
}
