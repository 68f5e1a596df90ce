// Start-up and shut-down of the explorer.
#include "explorer/app/ExplorerApp.h"

#include "explorer/app/MainFrame.h"
#include "explorer/app/StartupTrace.h"
#include "explorer/core/AppLog.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/FontMgr.h"
#include "explorer/core/MenuCache.h"
#include "explorer/core/ProductInfo.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/WaitCursor.h"
#include "explorer/dialogs/RegEditorDialogs.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/VolumeCache.h"
#include "explorer/resources/ExplorerIds.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FSUtil.h"
#include "platform/card/StorageCard.h"

#include <new>

namespace {
// Brings the program's services up in order, opens the main frame and takes everything down again.
// InitInstance runs StartupSequence for logging and global settings, then storage, fonts, screen
// class and profile settings, and creates the frame last. ExitInstance calls Shutdown, which
// deletes the frame before the services are released.
constexpr DWORD kFrameStyle = 0x00CF8000;  // WS_OVERLAPPEDWINDOW with the add-title flag
}

BOOL StartupSequence()
{
    // The log gets its path before it is opened, and is opened before the first notice is written.
    SetLogFilePath(kLogFileName);
    GetWaitCursor().Reset();
    InitAppLog();
    LogNotice(L"%s v%s startup...", (const wchar_t*)GetProductName(), (const wchar_t*)GetProductVersion());
    CCfg::RegisterAppPath();
    LogNotice(L"  Application path: \"%s\"", (const wchar_t*)GetAppFolder());
    CCfg::LoadSettings();
    return TRUE;
}

BOOL CExplorerApp::InitInstance()
{
    StartStartupTrace();
    CMethodTrace trace(L"CExplorerApp::InitInstance");
    // What start-up writes reaches storage in one flush, each settings key is opened once for its values, and
    // each card's folder is read once.
    CRegFlushBatch registryBatch;
    // The batches are locals, so they also end on both failure returns, in reverse order of
    // declaration.
    CRegReadBatch registryReads;
    CeCardSyncBatch cardBatch;
    SetRegistryKey(L"Local AppWizard-Generated Applications");
    LoadCurrentProfile();
    StartupSequence();
    CDsk::Initialize();
    CFSUtil::Initialize();
    LoadFormatStrings();
    CFontMgr::Init();
    InitScreenClass();
    LoadProfileSettings();
    InstallRegistryEditorDialogs();

    CMainFrame* frame = new (std::nothrow) CMainFrame;
    if (!frame) return FALSE;
    m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, kFrameStyle, nullptr, nullptr)) {
        // A window that was created and failed has deleted its frame already.
        if (GetMainFrame() == frame) delete frame;
        // Shutdown deletes a non-null m_pMainWnd, so a pointer to the deleted frame must not stay
        // here.
        m_pMainWnd = nullptr;
        return FALSE;
    }
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    return TRUE;
}

void CExplorerApp::Shutdown()
{
    CMethodTrace trace(L"CExplorerApp::Shutdown");
    // The window goes first, while the menus, fonts and storage services still exist.
    if (m_pMainWnd) {
        delete m_pMainWnd;
        m_pMainWnd = nullptr;
    }
    FreeCachedMenus();
    CFontMgr::Finish();
    FreeVolumeList();
    // CFSUtil was initialised after CDsk, so it is finalised before it. The log closes only after
    // both.
    CFSUtil::Finalize();
    CDsk::Finalize();
    CloseAppLog();
    SaveProfileSettings();
}

int CExplorerApp::ExitInstance()
{
    FinishStartupTrace();
    CMethodTrace trace(L"CExplorerApp::ExitInstance");
    Shutdown();
    return CWinApp::ExitInstance();
}
