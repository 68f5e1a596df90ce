// A pane that implements the operations every pane must have and does nothing with them; tests derive from it
// to watch the calls they care about.
#pragma once
#include "explorer/panels/PanelInterfaces.h"

class CStubPane : public CPanel {
public:
    explicit CStubPane(int paneId) : CPanel(paneId) {}
    void MoveWindow(const RECT&, BOOL) override {}
    BOOL IsShown() override { return FALSE; }
    void Show(BOOL) override {}
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
    void Delete() override {}
    void PasteShortcut() override {}
    void Properties() override {}
    void NewFolder() override {}
};
