// A window on the test device that hosts one list pane in the work area, as the main view does: it owns
// the pane and the file operations, answers for it as its owner (recording every call), keeps a shell-change hub and passes the
// device's change notifications to it.
#pragma once
#include "explorer/core/ClipboardStore.h"
#include "explorer/panels/FSGUI.h"
#include "explorer/panels/ListPanel.h"
#include "explorer/panels/ShellProcessor.h"

#include <string>
#include <vector>

class CListPaneHost : public CWnd, public CPanelOwner {
public:
    CListPaneHost();
    ~CListPaneHost() override;
    // Creates the window over the work area with the pane filling it; FALSE on failure.
    BOOL Open();
    CListPanel& Pane() { return m_pane; }

    // CPanelOwner: each call is noted as "<operation>(<argument>)".
    void TreeSelectionChanged(int, TREEITEMDATA*) override {}
    void ListLocationChanged(int paneId, NAVRECORD* location) override;
    void OpenFile(const wchar_t* path) override;
    void SetActivePanel(int paneId) override;
    int GetActivePanel() override { return m_active; }
    void UpdateNavButtons() override { ++m_navUpdates; }

    std::vector<std::wstring> m_calls;
    int m_navUpdates = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    CShellProcessor m_hub;
    CClipboardStore m_clipboard;
    CFSGUI m_fileOps;
    CListPanel m_pane;
    int m_active = 0;
};
