// Placeholder while the pane classes are not in the tree: the view has no panes.
#include "explorer/app/ViewPanes.h"

namespace {

class CNoPanes : public CViewPanes {
public:
    BOOL Create(CWnd*, const ViewPaneStyles&) override { return TRUE; }
    CPanel* Pane(int) override { return nullptr; }
    HWND Window(int) override { return nullptr; }
    CShellListener* ShellListener(int) override { return nullptr; }
    CRegChangeListener* RegChangeListener(int) override { return nullptr; }
    void InitPanes(CWnd*) override {}
    void SetActiveLook(int, BOOL) override {}
    void ShowTreeNode(int, TREEITEMDATA*) override {}
    void SetViewStyle(int, int) override {}
    void ShowHeader(int, BOOL) override {}
    void ShowLocation(int, NAVRECORD*) override {}
    BOOL GetSelectedFolder(int, CString&) override { return FALSE; }
    void GoBack(int) override {}
    void GoForward(int) override {}
};

} // namespace

std::unique_ptr<CViewPanes> CreateViewPanes()
{
    return std::make_unique<CNoPanes>();
}
