// The frame's ZIP services and the hooks that connect them to the dialogs and the shell-change hub.
#include "explorer/app/MainFrameZip.h"

#include "explorer/dialogs/ZipOptionsDialog.h"
#include "explorer/panels/ShellProcessor.h"
#include "explorer/panels/ZipPaneActions.h"

CFrameZip::CFrameZip()
{
    m_gui.SetOptionsPrompt(RunZipOptionsDialog);
    m_gui.SetCreatedNotify([](const CString& path) { NotifyFileCreated(path); });
}

CFrameZip::~CFrameZip()
{
    SetZipFolderPicker(nullptr);
}
