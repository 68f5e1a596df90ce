// Top-level frame window loaded from one resource id (menu bar, icon, title string), shown as a device
// program: no caption or border, filling the work area, its menu bar at the bottom of the screen.
#pragma once
#include "platform/classlib/CWnd.h"

class CFrameWnd : public CWnd {
public:
    // Style flag that adds the title from the resource string to the frame.
    static constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

    // Creates the frame from resource id: the title string of the same id, its icon, and a menu bar from the
    // menu-bar resource of the id, else one drop-down per item of its menu resource, else an empty bar.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent = nullptr, void* context = nullptr);
    // The menu of the menu bar (its drop-downs' submenus), or null.
    HMENU GetMenu() const;
    // The menu bar window, or null before LoadFrame.
    HWND GetMenuBar() const { return m_hWndMenuBar; }
    // Runs the command update for the menu bar's buttons and redraws it.
    void DrawMenuBar();
    // Lays out the frame's bars and client; nothing to do for a frame without bars.
    virtual void RecalcLayout() {}

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    // Frames delete their object once the window is gone; the main frame ends the message loop.
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The command update pass over a popup about to open.
    virtual void OnInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu);

    HWND m_hWndMenuBar = nullptr;
};
