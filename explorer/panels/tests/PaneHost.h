// A window on the test device that hosts one pane in the work area, as the main view does: it owns the file
// operations, answers as the pane's owner, keeps a shell-change hub and passes the device's change
// notifications to it. The list and tree hosts add the pane itself.
#pragma once
#include "explorer/core/ClipboardStore.h"
#include "explorer/panels/FSGUI.h"
#include "explorer/panels/ShellProcessor.h"
#include "platform/classlib/CWnd.h"

class CPaneHost : public CWnd, public CPanelOwner {
public:
    ~CPaneHost() override;

    void SetActivePanel(int paneId) override { m_active = paneId; }
    int GetActivePanel() override { return m_active; }
    void UpdateNavButtons() override { ++m_navUpdates; }

    int m_navUpdates = 0;

protected:
    CPaneHost();
    // Starts the device screen and the icons and creates the window over the work area; FALSE on failure.
    BOOL CreateHost(const wchar_t* className, const wchar_t* title);
    // Once the pane's window is made: it follows the host's size and hears the hub.
    template <class Pane> void AddPane(Pane& pane)
    {
        m_pPaneWindow = &pane;
        m_pPane = &pane;
        m_hub.AddListener(&pane);
    }
    // The device's change notifications start and the window comes forward.
    void ShowHost();
    // Ends the notifications and destroys the window; the hosts call it while their pane still lives.
    void CloseHost();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;

    CShellProcessor m_hub;
    CClipboardStore m_clipboard;
    CFSGUI m_fileOps;

private:
    CWnd* m_pPaneWindow = nullptr;
    CPanel* m_pPane = nullptr;
    int m_active = 0;
};
