// The test host window of the list pane.
#include "explorer/panels/tests/ListPaneHost.h"

#include <cstdio>

// Builds from the outside in: host window, pane filling its client area, wiring, and showing last.
// FALSE means that the host or the pane could not be created, and the host is then not shown.
BOOL CListPaneHost::Open()
{
    if (!CreateHost(L"ListPaneHost", L"List pane")) return FALSE;
    RECT client;
    GetClientRect(&client);
    if (!m_pane.CreatePane(this, client, 1)) {
        fprintf(stderr, "list pane host: no pane (error %lu)\n", GetLastError());
        return FALSE;
    }
    // The owner is set before the pane is attached, so owner calls made during the later steps are
    // already recorded.
    m_pane.m_pOwner = this;
    m_pane.SetViewStyle(LVS_REPORT);
    m_pane.AttachToParent(this, 0);
    AddPane(m_pane);
    ShowHost();
    return TRUE;
}

void CListPaneHost::ListLocationChanged(int paneId, NAVRECORD* location)
{
    m_calls.push_back(L"ListLocationChanged(" + std::to_wstring(paneId) + L"," + (const wchar_t*)location->path + L")");
}

void CListPaneHost::OpenFile(const wchar_t* path)
{
    m_calls.push_back(std::wstring(L"OpenFile(") + path + L")");
}

std::wstring CListPaneHost::Cell(int row, int column)
{
    return (const wchar_t*)m_pane.GetItemText(row, column);
}

std::vector<std::wstring> CListPaneHost::Names()
{
    std::vector<std::wstring> names;
    for (int row = 0; row < m_pane.GetItemCount(); ++row) names.push_back(Cell(row, 0));
    return names;
}

// The comparison is exact, letter case included, and the lowest matching row wins.
int CListPaneHost::RowOf(const std::wstring& name)
{
    for (int row = 0; row < m_pane.GetItemCount(); ++row)
        if (Cell(row, 0) == name) return row;
    return -1;
}
