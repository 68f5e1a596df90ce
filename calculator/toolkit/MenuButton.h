// The skinned key that opens the owner-drawn popup menu of the calculator under itself.
#pragma once
#include "SkinButton.h"

class SkinBitmap;
class SysUtil;

// One menu entry: kind 1 command, 2 command with a check state, 3 radio entry, 4 separator.
struct MenuEntry {
    wchar_t* text;
    UINT flags;  // 0, or MF_SEPARATOR
    int kind;
    int checked;
};

struct MenuEntryList {
    static constexpr int kMaxEntries = 20;
    MenuEntry* entries[kMaxEntries];
    int count;
};

class MenuButton : public SkinButton {
public:
    MenuButton();
    ~MenuButton() override;

    // 0 for a null list or a missing menu key, and when the key itself cannot be set up from the button file;
    // such a key still takes taps on a fallback rectangle at (x, y) so the menu stays reachable.
    int Create(const MenuEntryList* items, int x, int y, const wchar_t* name, HWND owner, HWND notify, UINT message);
    // Runs the menu when p lies on the key; a pick posts (message, position, 0) to the notify window.
    int OnMouseDown(POINT p) override;
    int OnMouseUp(POINT) override { return 0; }
    int OnMouseMove(POINT) override { return 0; }
    int MeasureItem(MEASUREITEMSTRUCT* measure);
    int DrawItem(const DRAWITEMSTRUCT* draw);

private:
    void DrawItemBackground(const DRAWITEMSTRUCT* draw, const RECT& r);

    HMENU menu_;
    SkinBitmap* background_;
    const MenuEntryList* items_;
    SysUtil* sys_;
    HBRUSH selectionBrush_;
    COLORREF itemTextColor_;
    wchar_t textFont_[LF_FACESIZE];
    int textHeight_;
    int textWeight_;
    int itemHeight_;
    int itemWidth_;
    HBITMAP mark_;
    HDC markDc_;
    HGDIOBJ markPrevious_;
    POINT lastTap_;
    int tracking_;
    UINT selectedId_;
    RECT selectedRect_;
    HWND notifyWindow_;
    UINT pickMessage_;
};
