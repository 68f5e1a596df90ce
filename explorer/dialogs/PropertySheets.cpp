// The property sheets.
#include "explorer/dialogs/PropertySheets.h"

#include "explorer/core/AppLog.h"
#include "explorer/dialogs/ClusterChainPage.h"
#include "explorer/dialogs/FilePropertyPage.h"
#include "explorer/dialogs/FolderPropertyPage.h"
#include "explorer/dialogs/SettingsSheet.h"
#include "explorer/panels/FSGUI.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/resources/PropertyPagesIds.h"
#include "explorer/storage/FATHelper.h"

#include <memory>

namespace {

// The sheet carries its General page's title in the top bar. Its own "ok" (the navigation bar's) waits for
// a folder count, as the page's OK button does.
class CItemPropertiesSheet : public CDlg_Sett_Container {
public:
    CItemPropertiesSheet(UINT captionId, CWnd* parent, const CDlg_Prop_Folder_General* folderPage)
        : CDlg_Sett_Container(captionId, parent, 0), m_pFolderPage(folderPage)
    {
    }
    void OnOK() override
    {
        if (m_pFolderPage && m_pFolderPage->IsCounting()) return;
        CDlg_Sett_Container::OnOK();
    }

private:
    const CDlg_Prop_Folder_General* m_pFolderPage;
};

// A cluster-chain walk still running ends, and no page hears the reader any more.
void StopChainWalk()
{
    CFATHelper::SetStop(TRUE);
    CFATHelper::SetProgressSink(nullptr);
}

// The file operations of the program, or for the time of the call an own set when none exists.
template <typename Apply>
BOOL WithFileOps(Apply apply)
{
    if (CFSGUI* ops = GetFSGUI()) return apply(*ops);
    CFSGUI own;
    return apply(own);
}

} // namespace

BOOL ShowFileProperties(const wchar_t* path, CWnd* parent)
{
    CDlg_Prop_File_General general;
    CDlg_Prop_ClusterChain chain;
    general.SetPath(path);
    chain.SetPath(path);
    CItemPropertiesSheet sheet(IDS_PROP_FILE_TITLE, parent, nullptr);
    sheet.AddPage(&general);
    sheet.AddPage(&chain);
    INT_PTR result = sheet.DoModal();
    StopChainWalk();
    if (result != IDOK) return FALSE;
    return WithFileOps([path](CFSGUI& ops) { return ops.ApplyFileProperties(path); });
}

BOOL ShowFolderProperties(const wchar_t* path)
{
    if (IsNetworkVolumeRoot(path)) return FALSE;
    CDlg_Prop_Folder_General general;
    CDlg_Prop_ClusterChain chain;
    general.SetPath(path);
    chain.SetPath(path);
    CItemPropertiesSheet sheet(IDS_PROP_FOLDER_TITLE, nullptr, &general);
    sheet.AddPage(&general);
    sheet.AddPage(&chain);
    StopChainWalk();
    INT_PTR result = sheet.DoModal();
    StopChainWalk();
    if (result == 0) LogError(L"  The folder's property sheet could not be shown, error %d", GetLastError());
    if (result == IDOK) WithFileOps([path](CFSGUI& ops) { return ops.ApplyFolderProperties(path); });
    return TRUE;
}
