// A window on the test device that hosts one tree pane in the work area, as the main view does: it owns the
// pane and the file operations, answers as its owner (recording the selections), keeps a shell-change hub
// and passes the device's change notifications to it.
#pragma once
#include "explorer/core/ClipboardStore.h"
#include "explorer/panels/FSGUI.h"
#include "explorer/panels/ShellProcessor.h"
#include "explorer/panels/TreePanel.h"

#include <string>
#include <vector>

class CTreePaneHost : public CWnd, public CPanelOwner {
public:
    CTreePaneHost();
    ~CTreePaneHost() override;
    // Creates the window over the work area with the pane filling it and its roots made; FALSE on failure.
    BOOL Open();
    CTreePanel& Pane() { return m_pane; }

    // CPanelOwner: selections are noted as the selected folder's path.
    void TreeSelectionChanged(int paneId, TREEITEMDATA* selection) override;
    void ListLocationChanged(int, NAVRECORD*) override {}
    void OpenFile(const wchar_t* path) override { m_opened.push_back(path); }
    void SetActivePanel(int paneId) override { m_active = paneId; }
    int GetActivePanel() override { return m_active; }
    void UpdateNavButtons() override { ++m_navUpdates; }

    std::vector<std::wstring> m_selections, m_opened;
    int m_navUpdates = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    CShellProcessor m_hub;
    CClipboardStore m_clipboard;
    CFSGUI m_fileOps;
    CTreePanel m_pane;
    int m_active = 0;
};
