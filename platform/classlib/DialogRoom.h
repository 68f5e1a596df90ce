// Keeps every control of a dialog reachable in the room the dialog has: a dialog or page whose shown controls
// reach below its client area (the input panel shortened it, or a screen shape its layout does not fit) scrolls
// vertically, the focused control scrolled into view; a top-level dialog that is not full screen moves up out
// of the input panel's way and back when the panel goes down. CDialog runs it for every dialog and page.
#pragma once
#include <windows.h>

#include <vector>

class CDialogRoom {
public:
    // Before the dialog lays its controls out for a new size: they go back to their unscrolled places.
    void BeforeLayout(HWND dialog);
    // After the layout: the scroll range follows the controls' extent, the focused control is shown; controls
    // that reach under the scroll bar end at its left edge (their widths come back before the next layout).
    void AfterLayout(HWND dialog);
    // WM_VSCROLL of the dialog's own scroll bar.
    void OnScroll(HWND dialog, WORD code);
    // Scrolls the dialog so that the control (a child of it, at any depth) lies in its client area.
    void ShowControl(HWND dialog, HWND control);
    // A top-level dialog that is not full screen: keeps it above the input panel while the panel is up, at
    // its own place otherwise.
    void KeepAbovePanel(HWND dialog);
    int Position() const { return m_position; }

private:
    struct Narrowed {
        HWND control;
        int width;
    };
    void ScrollTo(HWND dialog, int position);
    void NarrowUnderBar(HWND dialog);
    void RestoreWidths();

    int m_position = 0;
    int m_extent = 0;  // the controls' lowest edge in the unscrolled dialog, 0 when they fit
    bool m_busy = false;
    bool m_moved = false;
    RECT m_home = {};  // a moved dialog's own place
    std::vector<Narrowed> m_narrowed;  // controls the scroll bar made narrower, with their own widths
};
