// The test host of one list pane: it records every owner call the pane makes.
#pragma once
#include "explorer/panels/ListPanel.h"
#include "explorer/panels/tests/PaneHost.h"

#include <string>
#include <vector>

class CListPaneHost : public CPaneHost {
public:
    CListPaneHost() : m_pane(ePaneListA) {}
    ~CListPaneHost() override { CloseHost(); }
    // Creates the window over the work area with the pane filling it; FALSE on failure.
    BOOL Open();
    CListPanel& Pane() { return m_pane; }

    // CPanelOwner: each call is noted as "<operation>(<argument>)".
    void TreeSelectionChanged(int, TREEITEMDATA*) override {}
    void ListLocationChanged(int paneId, NAVRECORD* location) override;
    void OpenFile(const wchar_t* path) override;

    // The text of a cell; the first cells of all rows; the first row whose first cell is the name, or -1.
    std::wstring Cell(int row, int column);
    std::vector<std::wstring> Names();
    int RowOf(const std::wstring& name);

    std::vector<std::wstring> m_calls;

private:
    CListPanel m_pane;
};
