// CMainFrame: the explorer's only top-level window and the owner of the program's singletons. It hosts
// the main view, the menu bar with its Cut/Copy/Paste/Delete images and the bottom toolbar; routes every
// command to the view first, then to its own table; keeps the menu's check marks in step with the
// settings; answers the panes as their CPanelOwner; passes card events to the shell-change hub; and
// samples the processor load every second. Sources: MainFrame.cpp (windows and messages),
// MainFrameCommands.cpp (command table), MainFrameMenu.cpp (menu updaters, profiles), MainFrameSettings.cpp
// (the Settings command).
#pragma once
#include "explorer/app/MainFrameFileOps.h"
#include "explorer/app/MainFrameProperties.h"
#include "explorer/app/MainFrameZip.h"
#include "explorer/app/MainToolBar.h"
#include "explorer/app/MainView.h"
#include "explorer/core/ClipboardStore.h"
#include "explorer/core/FontMgr.h"
#include "explorer/dialogs/OpenFileHook.h"
#include "explorer/panels/RegChangeList.h"
#include "explorer/panels/ShellProcessor.h"
#include "platform/classlib/CFrameWnd.h"
#include "platform/classlib/CImageList.h"

constexpr UINT_PTR kCpuTimer = 2035;

class CMainFrame : public CFrameWnd, public CPanelOwner {
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent = nullptr, void* context = nullptr) override;
    BOOL DestroyWindow() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void RecalcLayout() override;

    void UpdateMenu();
    void ShowCommandBar();
    void ApplyPaneOptions();
    void ApplyBars();
    // The bottom toolbar's layout buttons show pressed for the current layout group.
    void UpdateLayoutButtons();

    CMainView& GetMainView() { return m_mainView; }
    CMainToolBar& GetToolBar() { return m_toolBar; }

    // CPanelOwner
    void TreeSelectionChanged(int paneId, TREEITEMDATA* selection) override;
    void ListLocationChanged(int paneId, NAVRECORD* location) override;
    void OpenFile(const wchar_t* path) override;
    void SetActivePanel(int paneId) override;
    int GetActivePanel() override;
    void UpdateNavButtons() override;

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSetFocus(HWND oldWnd) override;
    void OnTimer(UINT_PTR id) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL CreateChildren();
    BOOL CreateCommandBar();
    void OnFileChange(WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(UINT id);
    BOOL OnUpdateCommand(UINT id, void* extra);
    void SwitchProfile(int index);
    void ManageProfiles();
    void EditSettings();
    // Brings the settings sheet's change bits to the running program, then rebuilds the menu.
    void ApplySettingsChanges(DWORD changes);
    void ToggleToolbar();
    HMENU GetBarSubMenu(UINT buttonId, const wchar_t* missing);
    void RebuildProfileMenu(HMENU file);
    void UpdateRotateMenu(HMENU view);
    void UpdateChecks(HMENU menu);
    // The screen's orientation kept for one pass over the menus, else asked.
    DWORD MenuOrientation() const;

    CShellProcessor m_shellProcessor;
    CRegChangeList m_regChangeList;
    CClipboardStore m_clipboard;
    CFrameFileOps m_fileOps{m_clipboard};
    COpenFileHook m_openFileHook;
    CFrameProperties m_properties;
    CFrameZip m_zip;
    CFontMgr m_fontMgr;
    CMainToolBar m_toolBar;
    CMainView m_mainView;
    CImageList m_commandBarImages;
    HACCEL m_hAccel = nullptr;
    BOOL m_bFirstSize = TRUE;
    BOOL m_bNotifyRegistered = FALSE;
    static constexpr DWORD kOrientationNotAsked = 0xFFFFFFFF;
    DWORD m_dwMenuOrientation = kOrientationNotAsked;
};

// The one frame while it exists, else null.
CMainFrame* GetMainFrame();
