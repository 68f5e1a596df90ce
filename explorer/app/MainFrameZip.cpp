// The frame's ZIP services and the hooks that connect them to the dialogs and the shell-change hub.
#include "explorer/app/MainFrameZip.h"

#include "explorer/dialogs/SelectFolderDialog.h"
#include "explorer/dialogs/ZipOptionsDialog.h"
#include "explorer/panels/ShellProcessor.h"
#include "explorer/panels/ZipPaneActions.h"

namespace {

BOOL PickExtractFolder(HWND parent, const wchar_t* initial, CString& chosen)
{
    CDlg_SelectFolder dialog(CWnd::FromHandlePermanent(parent));
    dialog.SetPath(initial);
    if (dialog.DoModal() != IDOK) return FALSE;
    dialog.GetPath(chosen);
    return TRUE;
}

} // namespace

CFrameZip::CFrameZip()
{
    m_gui.SetOptionsPrompt(RunZipOptionsDialog);
    m_gui.SetCreatedNotify([](const CString& path) { NotifyFileCreated(path); });
    SetZipFolderPicker(PickExtractFolder);
}

CFrameZip::~CFrameZip()
{
    SetZipFolderPicker(nullptr);
}
