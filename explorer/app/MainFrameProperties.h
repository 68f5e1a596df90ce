// The main frame's properties handler: while the frame lives, the panes' Properties commands show the
// property sheets of the dialogs, and the frame's menu bar is shown again and its menus rebuilt after each.
#pragma once

class CFrameProperties {
public:
    CFrameProperties();
    ~CFrameProperties();
    CFrameProperties(const CFrameProperties&) = delete;
    CFrameProperties& operator=(const CFrameProperties&) = delete;
};
