// The main view's deferred start-up at its first paint, the restoring of the trees' last locations, the
// start-up timer and the re-application of a switched profile.
#include "explorer/app/MainView.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/CmdLine.h"
#include "explorer/core/Favorites.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/Settings.h"
#include "explorer/core/StartupOffer.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/RegItemInfo.h"
#include "explorer/resources/MainWindowIds.h"
#include "platform/shell/AygShell.h"
#include "platform/wince/DeviceRegistry.h"

namespace {

// A remembered location that can no longer be shown (a folder gone, a key deleted) gives way to the
// fallback; FALSE with a log record then.
BOOL RememberedLocationExists(const NAVRECORD& nav)
{
    if (nav.kind == eItemFolder) {
        DWORD attributes = GetFileAttributesW(nav.path);
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    if (nav.kind == eItemRegKey) {
        HKEY key = nullptr;
        HKEY root = RootKeyFromParam(nav.param);
        if (CeRegOpenKeyEx(root, nav.path, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
        RegCloseKey(key);
    }
    return TRUE;
}

} // namespace

void CMainView::RunStartup()
{
    CRegReadBatch registryReads;  // the panes read their settings value by value
    m_bStartupDone = TRUE;
    SipShowIM(SIPF_ON);
    Sleep(1);
    SipShowIM(SIPF_OFF);
    m_bRestorePending = TRUE;
    // The panes take their roots, settings, active look and remembered folders while hidden; the layout then
    // shows them, each drawn once with what it holds.
    InitPanes();
    AssignLayout(GetLayoutMode());
    SetActivePanel(static_cast<int>(GetProfileSettings().m_dwActivePane));
    // A pane the layout keeps hidden takes its folder when it is first shown.
    for (int q = 0; q < 4; ++q)
        if (m_pQuadrant[q] && !m_bQuadrantShown[q]) m_pQuadrant[q]->Show(FALSE);
    RestoreFolders();
    LayoutPanes(TRUE);
    UpdateNavButtons();
    CCmdLine::ParseCommandLine();
    m_nStartupTimer = SetTimer(kStartupTimer, kStartupDelayMs);
}

void CMainView::InitPanes()
{
    CreateIconProvider();
    LogNotice(L"MainList init done");
    m_panes->InitPanes(this);
    LoadFavorites();
}

void CMainView::RestoreFolders()
{
    m_bRestorePending = FALSE;
    RestoreTreeA(L"\\");
    RestoreTreeB(L"\\");
    // A tree left at its first selection lists it now.
    for (int tree = ePaneTreeA; tree <= ePaneTreeB; ++tree) {
        if (!m_bListingDeferred[tree - ePaneTreeA]) continue;
        m_bListingDeferred[tree - ePaneTreeA] = FALSE;
        if (!GetProfileSettings().m_bLinkTreeToList) continue;
        m_panes->ShowSelectedNode(tree);
        SetPaneAddress(tree == ePaneTreeA ? ePaneListA : ePaneListB, m_paneAddress[tree - ePaneTreeA]);
    }
}

void CMainView::RestoreTree(int tree, const wchar_t* fallback)
{
    CPanel* pane = m_panes->Pane(tree);
    if (!pane) return;
    ProfileSettings& profile = GetProfileSettings();
    const NAVRECORD& nav = tree == ePaneTreeA ? profile.m_navTreeA : profile.m_navTreeB;
    if (!profile.m_bRememberLastFolder) {
        pane->OpenFolder(fallback);
        return;
    }
    if (!RememberedLocationExists(nav)) {
        LogWarn(L"Remembered location \"%s\" of tree %c no longer exists; showing \"%s\"", nav.path.GetString(),
                tree == ePaneTreeA ? L'A' : L'B', fallback);
        pane->OpenFolder(fallback);
        return;
    }
    HKEY root = RootKeyFromParam(nav.param);
    switch (nav.kind) {
    case eItemFolder: pane->OpenFolder(nav.path); break;
    case eItemRegRoot: pane->ShowRegistryRoot(); break;
    case eItemHKey: pane->ShowHKeyRoot(root); break;
    case eItemRegKey: {
        CString path = nav.path;
        pane->ShowRegistryKey(root, path);
        break;
    }
    default: break;
    }
}

void CMainView::ApplyProfile()
{
    m_headerBar.ShowWindow(GetProfileSettings().m_bShowHeaderBar ? SW_SHOW : SW_HIDE);
    SetLayoutMode(GetLayoutMode());
    ApplyFonts();
    for (int p = ePaneTreeA; p <= ePaneListB; ++p)
        if (CPanel* pane = m_panes->Pane(p)) pane->ReloadSettings();
    for (int tree = ePaneTreeA; tree <= ePaneTreeB; ++tree) {
        CString folder;
        if (m_panes->GetSelectedFolder(tree, folder)) RestoreTree(tree, folder);
    }
}

void CMainView::OnTimer(UINT_PTR id)
{
    if (id != kStartupTimer) return;
    if (m_nStartupTimer) KillTimer(m_nStartupTimer);
    m_nStartupTimer = 0;
    RunStartupChecks();
    SetPropW(m_hWnd, kStartupEndedProperty, reinterpret_cast<HANDLE>(1));
}
