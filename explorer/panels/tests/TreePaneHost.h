// The test host of one tree pane: it records the selections and the files opened.
#pragma once
#include "explorer/panels/TreePanel.h"
#include "explorer/panels/tests/PaneHost.h"

#include <string>
#include <vector>

class CTreePaneHost : public CPaneHost {
public:
    CTreePaneHost() : m_pane(ePaneTreeA) {}
    ~CTreePaneHost() override { CloseHost(); }
    // Creates the window over the work area with the pane filling it and its roots made; FALSE on failure.
    BOOL Open();
    CTreePanel& Pane() { return m_pane; }

    // CPanelOwner: selections are noted as the selected folder's path.
    void TreeSelectionChanged(int paneId, TREEITEMDATA* selection) override;
    void ListLocationChanged(int, NAVRECORD*) override {}
    void OpenFile(const wchar_t* path) override { m_opened.push_back(path); }

    std::vector<std::wstring> m_selections, m_opened;

private:
    CTreePanel m_pane;
};
