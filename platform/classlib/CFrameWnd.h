// Top-level frame window loaded from one resource id (menu, icon, title string).
#pragma once
#include "platform/classlib/CWnd.h"

class CFrameWnd : public CWnd {
public:
    // Style flag that adds the title from the resource string to the frame.
    static constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

    // Creates the frame from resource id: its menu (when present), icon and the title string of the same id.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent = nullptr, void* context = nullptr);
    HMENU GetMenu() const { return ::GetMenu(m_hWnd); }
    // Lays out the frame's bars and client; nothing to do for a frame without bars.
    virtual void RecalcLayout() {}

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    // Frames delete their object once the window is gone; the main frame ends the message loop.
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
