// The program's panes for the main view: the two list panes, and the two tree panes once their class is in
// the tree.
#include "explorer/app/ViewPanes.h"

#include "explorer/panels/ListPanel.h"

namespace {

constexpr UINT kFirstPaneId = 1001;

class CProgramPanes : public CViewPanes {
public:
    CProgramPanes() : m_listA(ePaneListA), m_listB(ePaneListB) {}

    BOOL Create(CWnd* view, const ViewPaneStyles&) override
    {
        const RECT a = {0, 101, 100, 200}, b = {101, 101, 200, 200};
        BOOL made = m_listA.CreatePane(view, a, kFirstPaneId + 2) && m_listB.CreatePane(view, b, kFirstPaneId + 3);
        if (made) {
            m_listA.ShowWindow(SW_HIDE);
            m_listB.ShowWindow(SW_HIDE);
        }
        return made;
    }
    CPanel* Pane(int number) override { return List(number); }
    HWND Window(int number) override { return List(number) ? List(number)->m_hWnd : nullptr; }
    CShellListener* ShellListener(int number) override { return List(number); }
    CRegChangeListener* RegChangeListener(int number) override { return List(number); }
    void InitPanes(CWnd* view) override
    {
        m_listA.AttachToParent(view, 0);
        m_listB.AttachToParent(view, 0);
    }
    void SetActiveLook(int number, BOOL active) override
    {
        if (CListPanel* list = List(number)) list->SetActiveLook(active);
    }
    void ShowTreeNode(int list, TREEITEMDATA* node) override
    {
        if (CListPanel* l = List(list)) l->ShowTreeNode(node);
    }
    void SetViewStyle(int list, int style) override
    {
        if (CListPanel* l = List(list)) l->SetViewStyle(style);
    }
    void ShowHeader(int list, BOOL show) override
    {
        if (CListPanel* l = List(list)) l->ShowHeader(show);
    }
    void ShowLocation(int, NAVRECORD*) override {}
    BOOL GetSelectedFolder(int, CString&) override { return FALSE; }
    void GoBack(int number) override
    {
        if (CListPanel* l = List(number)) l->GoBack();
    }
    void GoForward(int number) override
    {
        if (CListPanel* l = List(number)) l->GoForward();
    }

private:
    CListPanel* List(int number)
    {
        return number == ePaneListA ? &m_listA : number == ePaneListB ? &m_listB : nullptr;
    }

    CListPanel m_listA;
    CListPanel m_listB;
};

} // namespace

std::unique_ptr<CViewPanes> CreateViewPanes()
{
    return std::make_unique<CProgramPanes>();
}
