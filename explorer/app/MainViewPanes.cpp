// The program's panes for the main view: tree A and tree B (ids 1001, 1002), list A and list B (1003, 1004).
#include "explorer/app/ViewPanes.h"

#include "explorer/panels/ListPanel.h"
#include "explorer/panels/TreePanel.h"

namespace {

// Puts two tree panels and two list panels behind one interface, so the main view can address all
// four by pane number. The numbered calls go through Tree and List, which give a panel or null,
// and an operation that does not suit the number's kind does nothing. Create makes the windows and
// leaves them hidden for the layout to show. The panels are members, so pointers handed out are
// valid only while this object lives.
constexpr UINT kFirstPaneId = 1001;
// Only these bits pass from the view's tree style to CreatePane; others in it, such as
// TVS_EDITLABELS, are masked off here.
constexpr DWORD kTreeStyleBits = WS_BORDER | TVS_SINGLEEXPAND | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

class CProgramPanes : public CViewPanes {
public:
    CProgramPanes() : m_treeA(ePaneTreeA), m_treeB(ePaneTreeB), m_listA(ePaneListA), m_listB(ePaneListB) {}

    BOOL Create(CWnd* view, const ViewPaneStyles& styles, const RECT rects[4]) override
    {
        // The trees take the view's border, lines, buttons and single-expand bits at their creation.
        const DWORD treeBits = styles.tree & kTreeStyleBits;
        // The chain stops at the first failure, leaving the later panes without windows.
        BOOL made = m_treeA.CreatePane(view, rects[0], kFirstPaneId, treeBits) &&
                    m_treeB.CreatePane(view, rects[1], kFirstPaneId + 1, treeBits) &&
                    m_listA.CreatePane(view, rects[2], kFirstPaneId + 2) &&
                    m_listB.CreatePane(view, rects[3], kFirstPaneId + 3);
        if (!made) return FALSE;
        for (int pane = ePaneTreeA; pane <= ePaneListB; ++pane) ::ShowWindow(Window(pane), SW_HIDE);
        return TRUE;
    }
    CPanel* Pane(int number) override
    {
        if (CTreePanel* tree = Tree(number)) return tree;
        return List(number);
    }
    HWND Window(int number) override
    {
        if (CTreePanel* tree = Tree(number)) return tree->m_hWnd;
        return List(number) ? List(number)->m_hWnd : nullptr;
    }
    // Pane, ShellListener and RegChangeListener return the same panel as different base types. The
    // implicit conversion finds the right base address, which a cast through void* would lose.
    CShellListener* ShellListener(int number) override
    {
        if (CTreePanel* tree = Tree(number)) return tree;
        return List(number);
    }
    CRegChangeListener* RegChangeListener(int number) override
    {
        if (CTreePanel* tree = Tree(number)) return tree;
        return List(number);
    }
    void InitPanes(CWnd* view) override
    {
        // The lists are attached first, because a selection made while the trees build their roots
        // can be passed on to a list.
        m_listA.AttachToParent(view, 0);
        m_listB.AttachToParent(view, 0);
        m_treeA.CreateRoots();
        m_treeB.CreateRoots();
    }
    void SetActiveLook(int number, BOOL active) override
    {
        if (CTreePanel* tree = Tree(number)) tree->SetActiveLook(active);
        if (CListPanel* list = List(number)) list->SetActiveLook(active);
    }
    void ShowTreeNode(int list, TREEITEMDATA* node) override
    {
        if (CListPanel* l = List(list)) l->ShowTreeNode(node);
    }
    void ShowSelectedNode(int tree) override
    {
        CTreePanel* t = Tree(tree);
        // Any number but tree A's picks list B, but for a number that is no tree t is null, so no
        // node is found and the list is left alone.
        CListPanel* l = List(tree == ePaneTreeA ? ePaneListA : ePaneListB);
        HTREEITEM selected = t ? t->GetSelectedItem() : nullptr;
        if (TREEITEMDATA* node = selected ? t->GetNodeRecord(selected) : nullptr) l->ShowTreeNode(node);
    }
    void SetViewStyle(int list, int style) override
    {
        if (CListPanel* l = List(list)) l->SetViewStyle(style);
    }
    void ShowHeader(int list, BOOL show) override
    {
        if (CListPanel* l = List(list)) l->ShowHeader(show);
    }
    void ShowLocation(int tree, NAVRECORD* location) override
    {
        // A list can report a null location, which leaves the tree where it is.
        if (CTreePanel* t = Tree(tree); t && location) t->ShowLocation(*location);
    }
    BOOL GetSelectedFolder(int tree, CString& path) override
    {
        CTreePanel* t = Tree(tree);
        if (!t) return FALSE;
        // Starting from eItemNone makes the answer FALSE unless the tree reports a folder. Callers
        // should use path only after TRUE.
        int kind = eItemNone;
        t->GetSelectedFolder(kind, path);
        return kind == eItemFolder;
    }
    void GoBack(int number) override
    {
        // A number belongs to a tree or to a list, so at most one of these two lines acts.
        if (CTreePanel* tree = Tree(number)) tree->GoBack();
        if (CListPanel* list = List(number)) list->GoBack();
    }
    void GoForward(int number) override
    {
        if (CTreePanel* tree = Tree(number)) tree->GoForward();
        if (CListPanel* list = List(number)) list->GoForward();
    }

private:
    CTreePanel* Tree(int number)
    {
        return number == ePaneTreeA ? &m_treeA : number == ePaneTreeB ? &m_treeB : nullptr;
    }
    CListPanel* List(int number)
    {
        return number == ePaneListA ? &m_listA : number == ePaneListB ? &m_listB : nullptr;
    }

    CTreePanel m_treeA;
    CTreePanel m_treeB;
    CListPanel m_listA;
    CListPanel m_listB;
};

} // namespace

std::unique_ptr<CViewPanes> CreateViewPanes()
{
    return std::make_unique<CProgramPanes>();
}
