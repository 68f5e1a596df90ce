// The main view's commands: pane commands forwarded to the active pane, the header bar's buttons and the
// favourites menu.
#include "explorer/app/MainView.h"

#include "explorer/core/Favorites.h"
#include "explorer/core/MenuCache.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/dialogs/OpenFileHook.h"
#include "explorer/panels/FileWrappers.h"
#include "explorer/resources/ExplorerIds.h"
#include "explorer/resources/MainWindowIds.h"
#include "platform/classlib/CCmdUI.h"

namespace {

// The frame commands that reach the active pane's CPanel operation.
struct PaneCommand {
    // Each id may appear once, since the search stops at the first match, but several ids can
    // share an operation, as the two cut commands do.
    UINT id;
    void (CPanel::*operation)();
};

const PaneCommand kPaneCommands[] = {
    {ID_EDIT_SELECT_ALL, &CPanel::SelectAll},
    {ID_EDIT_UNSELECT_ALL, &CPanel::UnselectAll},
    {ID_EDIT_INVERT_SELECTION, &CPanel::InvertSelection},
    {ID_CMDBAR_CUT, &CPanel::Cut},
    {ID_EDIT_CUT_CMD, &CPanel::Cut},
    {ID_CMDBAR_COPY, &CPanel::Copy},
    {ID_EDIT_COPY_CMD, &CPanel::Copy},
    {ID_CMDBAR_PASTE, &CPanel::Paste},
    {ID_EDIT_PASTE_CMD, &CPanel::Paste},
    {ID_CMDBAR_DELETE, &CPanel::Delete},
    {ID_DELETE_CMD, &CPanel::Delete},
    {ID_EDIT_PASTE_SHORTCUT, &CPanel::PasteShortcut},
    {ID_SPARE_OPERATION_1, &CPanel::SpareOperation1},
    {ID_SPARE_OPERATION_2, &CPanel::SpareOperation2},
    {ID_PANE_PROPERTIES, &CPanel::Properties},
    {ID_PANE_NEW_FOLDER, &CPanel::NewFolder},
};

constexpr int kHeaderMenuY = 46;

} // namespace

// The result tells whether the id is in the table, not whether a pane acted: with no active pane
// the command is still used up.
BOOL CMainView::ForwardToActive(UINT id)
{
    for (const PaneCommand& command : kPaneCommands) {
        if (command.id != id) continue;
        if (CPanel* pane = FirstActivePane()) (pane->*command.operation)();
        return TRUE;
    }
    return FALSE;
}

// A pane moves its history position after it showed the entry, so the buttons are asked again afterwards.
void CMainView::GoBackActive()
{
    // Goes by the recorded pane number, whereas the header's Back and Forward commands ask
    // IsPaneActive about each pane.
    m_panes->GoBack(m_nActivePane);
    UpdateNavButtons();
}

void CMainView::GoForwardActive()
{
    m_panes->GoForward(m_nActivePane);
    UpdateNavButtons();
}

void CMainView::RefreshAll()
{
    for (int p = ePaneTreeA; p <= ePaneListB; ++p)
        if (CPanel* pane = m_panes->Pane(p)) pane->Refresh();
}

void CMainView::OpenFile(const wchar_t* path)
{
    COpenFileHook* hook = GetOpenFileHook();
    // The hook has the first chance; the shell opens the file when there is no hook or the hook
    // declines.
    if (!hook || !hook->OpenFile(path)) ShellOpenFile(path);
}

void CMainView::OpenFavoriteLocation(const FavoriteItem& favorite)
{
    if (favorite.kind != eItemFolder) return;
    NavigateTo(favorite.path, TRUE);
}

void CMainView::TrackHeaderMenu(HMENU popup, int x)
{
    if (!popup) return;
    RECT client = {};
    GetClientRect(&client);
    POINT at = {x, client.top + ScaleForDpi(kHeaderMenuY)};
    ClientToScreen(m_hWnd, &at);
    // With TPM_RIGHTALIGN, x is the menu's right edge, so passing client.right makes the menu open
    // inward from the view's right side.
    TrackPopupMenu(popup, TPM_RIGHTALIGN, at.x, at.y, 0, m_hWnd, nullptr);
}

void CMainView::OnNavigateButton()
{
    HMENU menu = BuildFavoritesMenu();
    RECT client = {};
    GetClientRect(&client);
    TrackHeaderMenu(menu, client.right);
    // The menu can go at once: tracking has ended by now, and the chosen command arrives as a
    // message of its own.
    if (menu) DestroyMenu(menu);
}

BOOL CMainView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // State queries must be turned away before ForwardToActive, which does not look at the code:
    // asking whether Delete is enabled would otherwise run Delete.
    if (code == CN_UPDATE_COMMAND_UI) return FALSE;
    if (ForwardToActive(id)) return TRUE;
    switch (id) {
    case ID_HEADER_NAVIGATE: OnNavigateButton(); return TRUE;
    case ID_HEADER_REFRESH: RefreshAll(); return TRUE;
    case ID_HEADER_BACK:
    case ID_HEADER_FORWARD:
        for (int p = ePaneTreeA; p <= ePaneListB; ++p) {
            if (!IsPaneActive(m_panes->Pane(p))) continue;
            if (id == ID_HEADER_BACK) m_panes->GoBack(p);
            else m_panes->GoForward(p);
        }
        UpdateNavButtons();
        return TRUE;
    case ID_HEADER_UP:
        if (CPanel* pane = FirstActivePane()) pane->GoUp();
        return TRUE;
    default:
        break;
    }
    if (id >= ID_FAVORITES_EDIT && id <= ID_FAVORITE_LAST) {
        FavoriteItem favorite;
        // The distance from ID_FAVORITE_FIRST is the favourite's index, so ID_FAVORITE_FIRST + 2
        // asks for number 2. If GetFavorite returns false nothing opens, yet the command counts as
        // handled.
        if (id != ID_FAVORITES_EDIT && GetFavorite(static_cast<int>(id - ID_FAVORITE_FIRST), favorite))
            OpenFavoriteLocation(favorite);
        return TRUE;
    }
    return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}
