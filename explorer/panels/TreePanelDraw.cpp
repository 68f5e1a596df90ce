// The tree pane's drawing: its own lines, expand boxes, icons and texts on a white (active) or light grey
// (inactive) background.
#include "explorer/panels/TreePanel.h"

#include "explorer/core/FontMgr.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/TextInk.h"

namespace {

// A pen and a brush selected into a device context for one item, put back at the end.
class ItemTools {
public:
    // The members are set in the order they are declared, so the pen exists before it is selected.
    // The brush belongs to the caller and is only put back, not deleted.
    ItemTools(HDC dc, COLORREF line, HBRUSH brush)
        : m_dc(dc), m_pen(CreatePen(PS_SOLID, 1, line)), m_oldPen(SelectObject(dc, m_pen)),
          m_oldBrush(SelectObject(dc, brush))
    {
    }
    ~ItemTools()
    {
        SelectObject(m_dc, m_oldPen);
        SelectObject(m_dc, m_oldBrush);
        // Deleted last: GDI does not delete a pen that is still selected into a device context.
        DeleteObject(m_pen);
    }

private:
    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_oldPen, m_oldBrush;
};

// The transparent mode leaves the row's background showing between the dots. The previous pen is
// put back, so the solid pen of ItemTools is selected again for the expand box.
void DashedLine(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2)
{
    HPEN pen = CreatePen(PS_DOT, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SetBkMode(dc, oldMode);
    SelectObject(dc, old);
    DeleteObject(pen);
}

} // namespace

void CTreePanel::SetActiveLook(BOOL active)
{
    m_crBackground = active ? 0xffffff : 0xf2f2f2;
    if (m_hBackgroundBrush) DeleteObject(m_hBackgroundBrush);
    m_hBackgroundBrush = CreateSolidBrush(m_crBackground);
    m_crLine = 0x000000;
    ::SendMessageW(m_hWnd, TVM_SETBKCOLOR, 0, (LPARAM)m_crBackground);
    // Taking the focus sends WM_SETFOCUS, whose handler reports this pane to the owner as the
    // active one. The new colour and brush are in place by then.
    if (active) ::SetFocus(m_hWnd);
    Invalidate(TRUE);
}

// Works in two stages: the start of a paint reads the values all rows share and asks for a notice
// per item, then each item is drawn here completely.
LRESULT CTreePanel::OnCustomDraw(NMTVCUSTOMDRAW* draw)
{
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        m_nIndent = (int)GetIndent();
        m_dwStyle = (DWORD)GetWindowLongW(m_hWnd, GWL_STYLE);
        m_hImageList = GetImageList(TVSIL_NORMAL);
        return CDRF_NOTIFYITEMDRAW;
    }
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    HDC dc = draw->nmcd.hdc;
    auto node = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
    RECT rect = draw->nmcd.rc;
    ItemTools tools(dc, m_crLine, m_hBackgroundBrush);
    FillRect(dc, &rect, m_hBackgroundBrush);
    // The row is given in window coordinates, so it is moved left by the scrolled distance:
    // scrolled by 30, a row starting at 0 is drawn from -30.
    rect.left -= GetScrollPos(m_hWnd, SB_HORZ);
    // Also moves rect.left one indent to the right for each ancestor, which gives the node its
    // depth.
    if (HTREEITEM parent = GetParentItem(node)) DrawAncestorLines(dc, parent, rect);
    if (m_dwStyle & TVS_HASLINES) DrawItemLines(dc, node, rect);

    wchar_t text[1025] = L"";
    TVITEMW item = {};
    item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN;
    item.hItem = node;
    item.pszText = text;
    item.cchTextMax = 1024;
    item.stateMask = TVIS_SELECTED | TVIS_EXPANDED;
    GetItem(&item);
    if ((m_dwStyle & TVS_HASBUTTONS) && (item.cChildren == 1 || item.cChildren == I_CHILDRENCALLBACK))
        DrawExpandButton(dc, node, rect, (item.state & TVIS_EXPANDED) != 0);
    // Steps over the column that holds the node's own lines and button.
    if (m_dwStyle & (TVS_HASBUTTONS | TVS_HASLINES)) rect.left += m_nIndent;

    const BOOL selected = (item.state & TVIS_SELECTED) != 0;
    const BOOL focused = selected && GetFocus() == m_hWnd;
    if (m_hImageList) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(m_hImageList, &cx, &cy);
        // Centred in the row's height: a 16 pixel icon in a 20 pixel row starts 2 below its top.
        RECT square = {rect.left, rect.top + (rect.bottom - rect.top - cy) / 2, rect.left + cx, 0};
        square.bottom = square.top + cy;
        FillRect(dc, &square, m_hBackgroundBrush);
        ImageList_Draw(m_hImageList, selected ? item.iSelectedImage : item.iImage, dc, square.left, square.top,
                       ILD_TRANSPARENT);
        rect.left += cx;
    }

    RECT textRect = {rect.left + ScaleForDpi(4), rect.top, rect.right, rect.bottom};
    RECT measured = textRect;
    // Only measures; nothing is drawn with DT_CALCRECT.
    DrawTextW(dc, text, -1, &measured, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_CALCRECT);
    // The box covers the text as drawn, which can reach past its measured width.
    const int reach = measured.right - measured.left + InkPastExtent(dc, text);
    // The right edge is set before the left one moves, which leaves a margin on both sides.
    // Unscaled, a text at 104 reaching 50 gets a box from 102 to 156.
    textRect.right = textRect.left + reach + ScaleForDpi(2);
    textRect.left -= ScaleForDpi(2);
    COLORREF fill = focused ? GetSysColor(COLOR_HIGHLIGHT) : selected ? m_crSelectedRow : m_crBackground;
    HBRUSH fillBrush = CreateSolidBrush(fill);
    FillRect(dc, &textRect, fillBrush);
    DeleteObject(fillBrush);
    // The colour by path is for plain file nodes only, and the highlight of a focused row
    // overrides it.
    COLORREF colour = 0x000000;
    if (focused)
        colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    else if (TREEITEMDATA* record = GetNodeRecord(node); record && record->kind == eItemFile)
        colour = CFontMgr::GetPathColor(GetNodePath(node));
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    // Drawn from the left edge to the window's edge, so the text is never cut.
    RECT drawRect = {textRect.left + ScaleForDpi(2), textRect.top, draw->nmcd.rc.right, textRect.bottom};
    DrawTextW(dc, text, -1, &drawRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (focused) DrawFocusRect(dc, &textRect);
    // Keeps the control from drawing its own row over this one.
    return CDRF_SKIPDEFAULT;
}

// Recurses to the root first, so the columns are drawn from left to right while rect.left moves
// along. With an indent of 16 and two ancestors, the lines stand at 8 and 24 and the node starts
// at 32.
void CTreePanel::DrawAncestorLines(HDC dc, HTREEITEM node, RECT& rect)
{
    if (HTREEITEM parent = GetParentItem(node)) DrawAncestorLines(dc, parent, rect);
    const BOOL hasParent = GetParentItem(node) != nullptr;
    // A line passes through this row only if the ancestor has a later sibling further down to
    // connect to.
    if (GetNextSiblingItem(node) && (m_dwStyle & TVS_HASLINES) && (hasParent || (m_dwStyle & TVS_LINESATROOT))) {
        const int x = rect.left + m_nIndent / 2;
        DashedLine(dc, m_crLine, x, rect.top, x, rect.bottom);
    }
    rect.left += m_nIndent;
}

void CTreePanel::DrawItemLines(HDC dc, HTREEITEM node, const RECT& rect)
{
    const int height = rect.bottom - rect.top;
    const int x = rect.left + m_nIndent / 2, y = rect.top + height / 2;
    const BOOL atRoot = (m_dwStyle & TVS_LINESATROOT) != 0;
    const BOOL hasParent = GetParentItem(node) != nullptr;
    if (hasParent || (GetPrevSiblingItem(node) && atRoot)) DashedLine(dc, m_crLine, x, rect.top, x, y);
    // LineTo leaves out its end point, hence the 1 added.
    DashedLine(dc, m_crLine, x, y, x + m_nIndent / 2 + 1, y);
    // The lower half is drawn only towards a following sibling. Its end is rounded down to an even
    // height, so a 21 pixel row ends at 20.
    if (GetNextSiblingItem(node) && (hasParent || atRoot))
        DashedLine(dc, m_crLine, x, y, x, rect.top + (height & ~1));
}

// Drawn after the lines, so the filled box covers their crossing. The outline and the sign use the
// pen that ItemTools selected.
void CTreePanel::DrawExpandButton(HDC dc, HTREEITEM, const RECT& rect, BOOL expanded)
{
    const int box = ScaleForDpi(9), height = rect.bottom - rect.top;
    // Centred in the indent column: an indent of 19 and a box of 9 give 5, or 6 with the extra
    // pixel on a screen that is not high resolution.
    const int x = rect.left + (m_nIndent - box) / 2 + (IsHiResScreen() ? 0 : 1);
    const int y = rect.top + (height - box) / 2 + (IsHiResScreen() ? 0 : 1);
    HBRUSH brush = CreateSolidBrush(m_crBackground);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, x, y, x + box, y + box);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    const int two = ScaleForDpi(2), four = ScaleForDpi(4), seven = ScaleForDpi(7);
    MoveToEx(dc, x + two, y + four, nullptr);
    LineTo(dc, x + seven, y + four);
    // The second stroke turns the minus into a plus. Unscaled, each stroke covers pixels 2 to 6 of
    // the 9, so they cross in the middle at 4.
    if (!expanded) {
        MoveToEx(dc, x + four, y + two, nullptr);
        LineTo(dc, x + four, y + seven);
    }
}
