// The frame's properties handler.
#include "explorer/app/MainFrameProperties.h"

#include "explorer/app/MainFrame.h"
#include "explorer/dialogs/PropertySheets.h"
#include "explorer/panels/PropertiesHook.h"

namespace {

// While a CFrameProperties exists, ShowSheet is the registered properties handler: it runs the
// folder or file sheet, then refreshes the frame's bar and menus if GetMainFrame still finds one,
// and returns the sheet's result.
BOOL ShowSheet(const wchar_t* path, BOOL folder, CWnd* parent)
{
    BOOL result = folder ? ShowFolderProperties(path) : ShowFileProperties(path, parent);
    if (CMainFrame* frame = GetMainFrame()) {
        frame->ShowCommandBar();
        frame->UpdateMenu();
    }
    return result;
}

} // namespace

CFrameProperties::CFrameProperties()
{
    SetPropertiesHandler(&ShowSheet);
}

CFrameProperties::~CFrameProperties()
{
    SetPropertiesHandler(nullptr);
}
