// The settings sheet.
#include "explorer/dialogs/SettingsSheet.h"

#include "explorer/core/Cfg.h"
#include "explorer/core/Settings.h"
#include "explorer/dialogs/SettingsPages.h"
#include "explorer/resources/SettingsIds.h"

#include <memory>
#include <vector>

CDlg_Sett_Container::CDlg_Sett_Container(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage)
{
}

INT_PTR RunSettingsSheet(CWnd* parent, DWORD& changes)
{
    // Cancel puts the settings back as they are now: the layout, the active pane and the trees' places live only
    // in memory until they are saved, so the stored profile is not what the sheet opened on.
    const GlobalSettings globalBefore = GetGlobalSettings();
    const ProfileSettings profileBefore = GetProfileSettings();
    CDlg_Sett_Container sheet(IDS_SETT_CAPTION, parent, 0);
    std::vector<std::unique_ptr<CPropertyPage>> pages;
    // The pages in the sheet's tab order.
    pages.emplace_back(new CDlg_Sett_General);
    pages.emplace_back(new CDlg_Sett_Debug);
    pages.emplace_back(new CDlg_Sett_FileBrowser);
    pages.emplace_back(new CDlg_Sett_RecyleBin);
    pages.emplace_back(new CDlg_Sett_Fonts);
    pages.emplace_back(new CDlg_Sett_Tree);
    pages.emplace_back(new CDlg_Sett_List);
    pages.emplace_back(new CDlg_Sett_Style);
    pages.emplace_back(new CDlg_Sett_Sounds);
    pages.emplace_back(new CDlg_Sett_Btn_Ctrl);
    pages.emplace_back(new CDlg_Sett_Advanced);
    pages.emplace_back(new CDlg_Sett_FileShred);
    DWORD& flags = GetGlobalSettings().m_dwSettingsChangeFlags;
    flags = 0;
    for (const auto& page : pages) sheet.AddPage(page.get());
    flags = 0;
    INT_PTR result = sheet.DoModal();
    changes = flags;
    if (result == IDOK) {
        SaveProfileSettings();
    } else {
        // Everything goes back as it was, so nothing is to be applied (no notice, no redraw).
        changes = 0;
        GetGlobalSettings() = globalBefore;
        GetProfileSettings() = profileBefore;
    }
    flags = changes;
    return result;
}
