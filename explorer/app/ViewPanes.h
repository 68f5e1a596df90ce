// What the main view needs of its four panes beyond CPanel: creating them, the kind-specific operations of
// trees and lists, and their listener interfaces. MainViewPanes.cpp makes the program's real panes; tests
// give the view panes of their own.
#pragma once
#include "explorer/panels/PanelInterfaces.h"
#include "platform/classlib/CWnd.h"

#include <memory>

// The window styles the view creates its panes with.
struct ViewPaneStyles {
    DWORD tree;
    DWORD list;
};

class CViewPanes {
public:
    virtual ~CViewPanes() = default;

    // Creates the panes' windows (ids 1001 to 1004) as hidden children of the view, pane n at rects[n - 1].
    virtual BOOL Create(CWnd* view, const ViewPaneStyles& styles, const RECT rects[4]) = 0;
    // Pane 1 tree A, 2 tree B, 3 list A, 4 list B; null when that pane does not exist.
    virtual CPanel* Pane(int number) = 0;
    virtual HWND Window(int number) = 0;
    virtual CShellListener* ShellListener(int number) = 0;
    virtual CRegChangeListener* RegChangeListener(int number) = 0;
    // Start-up filling: the lists attached to the view without an empty-area menu, then the trees' roots
    // (the lists take their image lists, styles and font while still empty, which costs far less).
    virtual void InitPanes(CWnd* view) = 0;
    virtual void SetActiveLook(int number, BOOL active) = 0;
    // Lists (3, 4): mirror a tree node; view style and header switch.
    virtual void ShowTreeNode(int list, TREEITEMDATA* node) = 0;
    // The tree's (1, 2) selected node shown in its partner list.
    virtual void ShowSelectedNode(int tree) = 0;
    virtual void SetViewStyle(int list, int style) = 0;
    virtual void ShowHeader(int list, BOOL show) = 0;
    // Trees (1, 2): select a location; the selected folder (FALSE when the selection is no folder).
    virtual void ShowLocation(int tree, NAVRECORD* location) = 0;
    virtual BOOL GetSelectedFolder(int tree, CString& path) = 0;
    // Back and forward of either pane kind.
    virtual void GoBack(int number) = 0;
    virtual void GoForward(int number) = 0;
};

// The program's panes.
std::unique_ptr<CViewPanes> CreateViewPanes();
