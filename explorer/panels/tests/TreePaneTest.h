// The tree tests' fixture: one tree pane in its host window, the helpers the tests read the tree with, and
// the device's disks and file systems for the tests of folder nodes.
#pragma once
#include "explorer/panels/tests/TreeLabels.h"
#include "explorer/panels/tests/TreePaneHost.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class TreePaneTest : public ::testing::Test {
protected:
    // The profile's defaults with small tree icons and the files shown or not, the screen class, the disks
    // and file systems started, then the host opened and settled; FALSE when it does not open.
    BOOL OpenOnDevice(DWORD showFiles);
    // Stops the file systems OpenOnDevice started.
    void TearDown() override;

    CTreePanel& Tree() { return m_host.Pane(); }
    std::vector<std::wstring> Children(HTREEITEM node) { return ChildLabels(Tree(), node); }
    HTREEITEM Child(HTREEITEM node, const std::wstring& label) { return ChildByLabel(Tree(), node, label); }

    CTreePaneHost m_host;

private:
    BOOL m_bFileSystems = FALSE;
};
