// The test host window of the tree pane.
#include "explorer/panels/tests/TreePaneHost.h"

// Builds the host window, the pane filling it and its roots in that order, with the owner set
// before CreateRoots; a folder selection reported to the host is stored as its path.
BOOL CTreePaneHost::Open()
{
    if (!CreateHost(L"TreePaneHost", L"Tree pane")) return FALSE;
    RECT client;
    GetClientRect(&client);
    if (!m_pane.CreatePane(this, client, 1001)) return FALSE;
    m_pane.m_pOwner = this;
    AddPane(m_pane);
    m_pane.CreateRoots();
    ShowHost();
    return TRUE;
}

void CTreePaneHost::TreeSelectionChanged(int, TREEITEMDATA* selection)
{
    if (selection && selection->kind == eItemFolder && selection->data)
        m_selections.push_back((const wchar_t*)static_cast<TREEFOLDERINFO*>(selection->data)->path);
}
