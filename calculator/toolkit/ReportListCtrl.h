// An owner-drawn single-column list view: each row an image and a text, rows 25 design pixels high, one
// focused row, rows moved up, down, to the top and to the bottom; a tap on a row's image toggles it (0 and 1).
#pragma once
#include "platform/classlib/CListCtrl.h"

#include <string>

class ReportListCtrl : public CListCtrl {
public:
    static constexpr int kRowHeight = 25;  // design pixels
    // Rows are 25 pixels at 96 dpi and scaled with the screen, so the 192-dpi marks (36 pixels) fit in a row.
    static int RowHeight();

    // Takes over a list view of a dialog template and gives it the style (the list is re-measured).
    BOOL Attach(HWND list);
    // No edit labels, no view-type bits, no always-shown selection; no header, owner-drawn fixed rows, single
    // selection, report view; one column "Column" as wide as the list.
    void SetupStyle();

    int GetFocusedItem() const;
    void FocusItem(int index);
    // 1, or 0 when an index lies outside 0..count - 1. The moved row keeps its text, image and item data and
    // becomes the focused row.
    int MoveItem(int from, int to);
    int MoveUp(int index);
    int MoveDown(int index);
    int MoveToTop(int index);
    int MoveToBottom(int index);

    // Draws the text into the rectangle, its end replaced by "..." when it does not fit.
    static void AddEllipsis(HDC dc, const wchar_t* text, const RECT& rect, UINT format);
    // The text as AddEllipsis draws it in the width: whole when it fits, else the longest start with "..." that
    // is narrower (just "..." at the least).
    static std::wstring EllipsisText(HDC dc, const std::wstring& text, int width);
    void DrawItem(const DRAWITEMSTRUCT* draw);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void RepaintFocused();
};
