// The tree tests' fixture.
#include "explorer/panels/tests/TreePaneTest.h"

#include "explorer/core/Cfg.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FSUtil.h"
#include "platform/testing/GuiDriver.h"

// Starts the disks and file systems before the host opens. m_bFileSystems is set before Open can
// fail, so TearDown still stops them, in reverse order, and does nothing when OpenOnDevice was not
// called.
BOOL TreePaneTest::OpenOnDevice(DWORD showFiles)
{
    SetProfileDefaults();
    InitScreenClass();
    CDsk::Initialize();
    CFSUtil::Initialize();
    m_bFileSystems = TRUE;
    GetProfileSettings().m_bTreeShowFiles = showFiles;
    GetProfileSettings().m_bTreeBigIconsA = 0;
    if (!m_host.Open()) return FALSE;
    testing_support::PumpMessagesFor(200);
    return TRUE;
}

void TreePaneTest::TearDown()
{
    if (!m_bFileSystems) return;
    CFSUtil::Finalize();
    CDsk::Finalize();
}

