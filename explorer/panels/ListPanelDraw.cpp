// The list pane's look: row colours and name colours, untinted icons of selected rows, double-buffered
// painting, and the list options and font.
#include "explorer/panels/ListPanel.h"

#include "explorer/core/FontCache.h"
#include "explorer/core/FontMgr.h"
#include "explorer/core/MainViewFont.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/IconProvider.h"

// Gives the list view its look by answering its draw notifications and wrapping its painting.
// OnPaintBuffered clears a memory bitmap and has the control's own procedure paint into it; during
// that painting OnCustomDraw takes the two row colours stage by stage and redraws selected icons.
// ApplySettings supplies what those steps read, the image lists and the stripe flag, and ends with
// ApplyFont, which waits while the pane has no mode. CLR_DEFAULT from the text colour getter means
// that the control's own colour stays.
COLORREF CListPanel::GetRowTextColor(int row) const
{
    LISTITEM* item = GetListItem(row);
    if (m_eState != eListFS || !item) return CLR_DEFAULT;
    if (item->kind == eItemFolder) return 0;
    if (item->kind == eItemFile) return PathColorFromAttributes(static_cast<FSITEMINFO*>(item->detail)->attributes);
    return CLR_DEFAULT;
}

COLORREF CListPanel::GetRowBackColor(int row) const
{
    // With stripes on, rows 1, 3 and 5 take the odd colour and rows 0, 2 and 4 the even one.
    return (m_bStripes && (row & 1)) ? m_crOdd : m_crEven;
}

// Each stage's return value asks for the next one: the list's prepaint asks for item notices, and
// the item's prepaint asks for subitem and postpaint notices. Without those flags the later cases
// are not reached.
LRESULT CListPanel::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    const int row = (int)draw->nmcd.dwItemSpec;
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        // The item starts in the even colour; the subitem stage below then puts the stripe colour
        // on each cell.
        draw->clrTextBk = m_crEven;
        COLORREF text = GetRowTextColor(row);
        if (text != CLR_DEFAULT) draw->clrText = text;
        return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    }
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        draw->clrTextBk = GetRowBackColor(row);
        COLORREF text = GetRowTextColor(row);
        if (text != CLR_DEFAULT) draw->clrText = text;
        return CDRF_DODEFAULT;
    }
    case CDDS_ITEMPOSTPAINT: {
        // Selected rows get their icon drawn again, so that it is not tinted by the selection colour.
        if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) return CDRF_SKIPDEFAULT;
        LVITEMW item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        if (!GetItem(&item) || item.iImage < 0) return CDRF_SKIPDEFAULT;
        RECT icon = {};
        if (!GetItemRect(row, &icon, LVIR_ICON)) return CDRF_SKIPDEFAULT;
        HIMAGELIST images = GetImageList(GetViewStyle() == LVS_ICON ? LVSIL_NORMAL : LVSIL_SMALL);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images, &cx, &cy);
        // The image is centred in the icon rectangle: a 16 pixel image in a 40 pixel wide
        // rectangle starts (40 - 16) / 2 = 12 pixels from its left edge.
        ImageList_Draw(images, item.iImage, draw->nmcd.hdc, icon.left + (icon.right - icon.left - cx) / 2,
                       icon.top + (icon.bottom - icon.top - cy) / 2, ILD_TRANSPARENT);
        return CDRF_SKIPDEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

BOOL CListPanel::OnPaintBuffered()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    RECT client;
    GetClientRect(&client);
    if (!m_offscreen.IsActive() && !m_offscreen.Begin(dc, client)) {
        EndPaint(m_hWnd, &paint);
        return FALSE;
    }
    HDC memory = m_offscreen.GetSafeHdc();
    m_offscreen.SetPreviousBitmap(SelectObject(memory, m_offscreen.GetBitmap()));
    HBRUSH background = CreateSolidBrush(m_crEven);
    // The bitmap must be filled first, because the control's painting need not cover the area
    // below the last row.
    FillRect(memory, &client, background);
    DeleteObject(background);
    // The memory DC goes in wParam, which the common controls accept as the target of WM_PAINT.
    // Calling m_pfnSuper directly keeps the message from coming back to this class.
    CallWindowProcW(m_pfnSuper, m_hWnd, WM_PAINT, (WPARAM)memory, 0);
    m_offscreen.End(dc);
    EndPaint(m_hWnd, &paint);
    return TRUE;
}

void CListPanel::SettleBeforeShown()
{
    // A list view works out its rows' size and its scroll bars at its first paint after a fill. Done on
    // screen, every scroll bar is drawn again at each step of that, twice over; done hidden, nothing is drawn.
    if (IsWindowVisible() || GetItemCount() == 0) return;
    HDC memory = CreateCompatibleDC(nullptr);
    if (!memory) return;
    // One pixel is enough, as the layout work is wanted and the picture is thrown away.
    HBITMAP picture = CreateCompatibleBitmap(memory, 1, 1);
    HGDIOBJ previous = SelectObject(memory, picture);
    CallWindowProcW(m_pfnSuper, m_hWnd, WM_PRINTCLIENT, (WPARAM)memory, PRF_CLIENT);
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(memory, previous);
    DeleteObject(picture);
    DeleteDC(memory);
}

void CListPanel::ApplySettings()
{
    const ProfileSettings& settings = GetProfileSettings();
    const DWORD bigIcons = m_nPaneId == ePaneListB ? settings.m_bListBigIconsB : settings.m_bListBigIconsA;
    // With big icons on, the large images are set as the control's small list, so views that draw
    // small icons show them too.
    if (HIMAGELIST small = bigIcons ? GetPanelLargeImageList() : GetPanelSmallImageList()) {
        SetImageList(small, LVSIL_SMALL);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(small, &cx, &cy);
        m_nIconWidth = cx;
    }
    if (HIMAGELIST large = GetPanelLargeImageList()) SetImageList(large, LVSIL_NORMAL);
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, GetStyle() | LVS_SHOWSELALWAYS);
    m_bHeaderSort = TRUE;
    m_bStripes = settings.m_bListShowStripes;
    m_crInactiveOdd = 0xFFF3DF;
    m_crInactiveEven = 0xFFFFFF;
    // Both bits are cleared before the settings add them back, so an option turned off disappears
    // while the other extended styles stay.
    DWORD extended = GetExtendedStyle() & ~(DWORD)(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    if (settings.m_bListFullRowSelect) extended |= LVS_EX_FULLROWSELECT;
    if (settings.m_bListHeaderDrag) extended |= LVS_EX_HEADERDRAGDROP;
    SetExtendedStyle(extended);
    ApplyFont();
}

void CListPanel::ApplyFont()
{
    if (m_eState == eListNone) {
        m_bFontOnFirstMode = TRUE;
        return;
    }
    SetCachedFont(GetMainViewFontId(), m_hWnd);
    if (HWND header = GetHeaderCtrl()) {
        ::SendMessageW(header, WM_SETFONT, (WPARAM)GetFont(), TRUE);
        ::InvalidateRect(header, nullptr, TRUE);
    }
}
