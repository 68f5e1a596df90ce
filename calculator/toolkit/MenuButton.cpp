// The calculator's main-menu key and its owner-drawn popup menu.
#include "MenuButton.h"

#include "platform/wince/ScreenMetrics.h"
#include "SkinBitmap.h"
#include "SysUtil.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

// Shows the main menu as an owner-drawn popup whose look comes from the button file. Create reads
// the picture, font and item sizes; OnMouseDown builds the menu from the entry list, waits until
// it closes and posts the picked index. While it is open, Windows sends the measure and draw
// requests to the notify window, which has to pass them on to MeasureItem and DrawItem. Menu ids
// are the entry index plus 1 throughout. DrawItem remembers the highlighted item between calls, so
// that it can restore it when another one is selected.
constexpr int kMarkSize = 10;

// The radio mark: a black dot on white, put on the item with an invert-and-mask copy; at the screen's scale.
HBITMAP MakeRadioMark(HDC reference, HDC* markDc, HGDIOBJ* previous)
{
    const int size = CeScaleDesign(kMarkSize);
    // Made from the item's DC: a fresh memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would be monochrome too.
    HBITMAP mark = CreateCompatibleBitmap(reference, size, size);
    if (!*markDc) {
        *markDc = CreateCompatibleDC(reference);
        *previous = SelectObject(*markDc, mark);
    } else {
        SelectObject(*markDc, mark);
    }
    RECT all = {0, 0, size, size};
    FillRect(*markDc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldBrush = SelectObject(*markDc, GetStockObject(BLACK_BRUSH));
    HGDIOBJ oldPen = SelectObject(*markDc, GetStockObject(BLACK_PEN));
    // Leaves a white border of 2 design pixels around the dot in the 10 by 10 mark.
    Ellipse(*markDc, CeScaleDesign(2), CeScaleDesign(2), CeScaleDesign(8), CeScaleDesign(8));
    SelectObject(*markDc, oldBrush);
    SelectObject(*markDc, oldPen);
    return mark;
}

} // namespace

// The brush colour is a COLORREF, 0x00BBGGRR, so 0x9C0000 is a dark blue.
MenuButton::MenuButton()
    : menu_(nullptr), background_(nullptr), items_(nullptr), sys_(nullptr),
      selectionBrush_(CreateSolidBrush(0x9C0000)), itemTextColor_(0), textFont_(), textHeight_(0), textWeight_(0),
      itemHeight_(0), itemWidth_(0), mark_(nullptr), markDc_(nullptr), markPrevious_(nullptr), lastTap_(),
      tracking_(0), selectedId_(0), selectedRect_(), notifyWindow_(nullptr), pickMessage_(0)
{
}

MenuButton::~MenuButton()
{
    if (markDc_) {
        // A bitmap cannot be deleted while it is selected into a DC, so the first one goes back
        // before mark_ is deleted.
        SelectObject(markDc_, markPrevious_);
        DeleteDC(markDc_);
    }
    if (mark_) DeleteObject(mark_);
    DeleteObject(selectionBrush_);
}

int MenuButton::Create(const MenuEntryList* items, int x, int y, const wchar_t* name, HWND owner, HWND notify,
                       UINT message)
{
    if (!items) return 0;
    items_ = items;
    sys_ = GetSysUtil();
    background_ = nullptr;
    notifyWindow_ = notify;
    pickMessage_ = message;
    IniDocument& ini = ButtonIni();
    wchar_t value[IniDocument::kMaxTextLength + 1];
    if (!ini.GetString(name, L"Background", value, L"")) return 0;
    background_ = sys_->LoadSkinImage((SkinFolder() + value).c_str(), GetModuleHandleW(nullptr), nullptr);
    uint32_t color = 0;
    // From here the first missing entry makes found 0, and the && then skips the reads after it.
    int found = ini.GetColor(name, L"TextColor", &color, 0);
    itemTextColor_ = color;
    found = found && ini.GetString(name, L"TextFont", value, L"Tahoma");
    wcsncpy(textFont_, value, LF_FACESIZE - 1);
    // wcsncpy writes no terminator when the name fills the space, so it is set by hand.
    textFont_[LF_FACESIZE - 1] = 0;
    found = found && ini.GetInt(name, L"TextHeight", &textHeight_, 0);
    found = found && ini.GetInt(name, L"TextWeight", &textWeight_, 0);
    found = found && ini.GetInt(name, L"MenuItemHeight", &itemHeight_, 0);
    found = found && ini.GetInt(name, L"MenuItemWidth", &itemWidth_, 0);
    // Ends before this call gives the key a rectangle. A 0 from the base key further down is
    // different: the key then still has a place and opens its menu.
    if (!found) return 0;
    const RECT at = {x, y, 0, 0};
    const int made = SkinButton::Create(at, name, owner, notify, message, 9, 0);
    if (!made) {
        // Without its key entries the key keeps a plain tappable place, so the menu stays reachable.
        rect_ = RECT{x, y, x + CeScaleDesign(24), y + CeScaleDesign(20)};
        owner_ = owner;
    }
    SetKeyGroup(14);
    return made;
}

int MenuButton::OnMouseDown(POINT p)
{
    lastTap_ = p;
    if (!PtInRect(&rect_, p)) return 0;
    pressed_ = 1;
    // Forgets that an item was highlighted in an earlier opening, so selectedRect_ from that menu
    // is not repainted in this one.
    tracking_ = 0;
    Invalidate();
    menu_ = CreatePopupMenu();
    for (int i = 0; i < items_->count && i < MenuEntryList::kMaxEntries; ++i) {
        const MenuEntry* entry = items_->entries[i];
        // A null entry is skipped but keeps its number: with entries 0 and 2 present the ids are 1
        // and 3.
        if (!entry) continue;
        // For an owner-drawn item the last argument is item data, not text to show; DrawItem finds
        // its entry by the id instead.
        AppendMenuW(menu_, MF_OWNERDRAW | entry->flags, UINT_PTR(i + 1), reinterpret_cast<LPCWSTR>(entry->text));
    }
    POINT corner = {rect_.left, rect_.bottom};
    ClientToScreen(owner_, &corner);
    // Blocks until the menu closes. TPM_RETURNCMD makes it return the picked id, or 0 when
    // dismissed, which is why ids start at 1.
    const UINT id = UINT(TrackPopupMenuEx(menu_, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, corner.x, corner.y,
                                          notifyWindow_, nullptr));
    DestroyMenu(menu_);
    menu_ = nullptr;
    pressed_ = 0;
    Invalidate();
    // Posted rather than sent, so the handler runs after the menu is gone and this method has
    // returned; id 3 posts index 2.
    if (id != 0) PostMessageW(notifyWindow_, pickMessage_, WPARAM(id - 1), 0);
    return 1;
}

int MenuButton::MeasureItem(MEASUREITEMSTRUCT* measure)
{
    const int index = int(measure->itemID) - 1;
    const bool separator = items_ && index >= 0 && index < items_->count && items_->entries[index] &&
                           items_->entries[index]->kind == 4;
    measure->itemWidth = UINT(CeScaleDesign(itemWidth_));
    // A separator (kind 4) is 5 design pixels high; an id without an entry is measured like an
    // ordinary item.
    measure->itemHeight = UINT(CeScaleDesign(separator ? 5 : itemHeight_));
    return 1;
}

void MenuButton::DrawItemBackground(const DRAWITEMSTRUCT* draw, const RECT& r)
{
    HDC dc = draw->hDC;
    const int h = r.bottom - r.top, w = r.right - r.left;
    if (background_ && background_->GetMemDC() && background_->Height() > 0) {
        // The picture is drawn in design pixels: as many of its rows as the item has design pixels, scaled up
        // to the item, again below when the item is higher than the picture.
        const int dpi = CeScreenMetrics().designDpi;
        // The loop below advances by a step derived from these rows, so they are held to at least
        // 1, and a picture without height is ruled out above.
        const int rows = std::max(1, MulDiv(h, 96, dpi)), columns = std::max(1, MulDiv(w, 96, dpi));
        const int pictureRows = std::min(rows, background_->Height());
        // At 192 dpi an item 40 pixels high spans 20 design rows. A picture of 15 rows gives a
        // step of 30: the first band scales 15 rows to 30 pixels, the second takes 5 rows for the
        // last 10.
        const int stepHeight = MulDiv(pictureRows, dpi, 96);
        const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
        for (int y = 0; y < h; y += stepHeight)
            StretchBlt(dc, r.left, r.top + y, w, std::min(stepHeight, h - y), background_->GetMemDC(), 0, 0,
                       std::min(columns, background_->Width()), MulDiv(std::min(stepHeight, h - y), 96, dpi), SRCCOPY);
        SetStretchBltMode(dc, oldMode);
    } else {
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
}

int MenuButton::DrawItem(const DRAWITEMSTRUCT* draw)
{
    const int index = int(draw->itemID) - 1;
    // An id without an entry counts as handled, with nothing drawn.
    if (!items_ || index < 0 || index >= items_->count || !items_->entries[index]) return 1;
    const MenuEntry* entry = items_->entries[index];
    HDC dc = draw->hDC;
    const RECT& r = draw->rcItem;
    bool selected = false;
    // A newly selected item. Separators are left out, so they get no highlight.
    if (draw->itemAction == ODA_SELECT && entry->kind != 4 && draw->itemID != selectedId_ &&
        (draw->itemState & ODS_SELECTED)) {
        FillRect(dc, &r, selectionBrush_);
        if (tracking_ && selectedId_) {
            // The previous item is repainted through a copy that asks for a full, unselected draw.
            // That leads the nested call into the last branch, so it goes one level deep.
            DRAWITEMSTRUCT previous = *draw;
            previous.itemID = selectedId_;
            previous.itemAction = ODA_DRAWENTIRE;
            previous.itemState = 0;
            previous.rcItem = selectedRect_;
            selectedId_ = 0;
            DrawItem(&previous);
        }
        selectedId_ = draw->itemID;
        selectedRect_ = r;
        tracking_ = 1;
        selected = true;
    } else if (draw->itemAction == ODA_SELECT && draw->itemID == selectedId_ && (draw->itemState & ODS_SELECTED)) {
        // Already highlighted, so drawing it again would change nothing.
        return 1;
    } else {
        // Reached on a full draw or when the selection leaves. Forgetting the id lets the item be
        // highlighted again, also when a menu opened anew first draws its items.
        if (draw->itemID == selectedId_) selectedId_ = 0;
        DrawItemBackground(draw, r);
    }
    if (entry->kind >= 1 && entry->kind <= 3) {
        SetBkMode(dc, TRANSPARENT);
        const int height = CeScaleDesign(textHeight_);
        // Centres the text vertically: in an item 24 high, text of 14 starts 5 below the top. The
        // left 20 design pixels stay free for the radio mark.
        sys_->DrawSkinText(r.left + CeScaleDesign(20), r.top + (r.bottom - r.top - height) / 2, height, textWeight_, textFont_,
                           entry->text ? entry->text : L"", dc, selected ? 0xFFFFFF : itemTextColor_, 0, 0xFF00FF);
    }
    // Built on the first checked entry drawn, then kept for later draws until the destructor.
    if (entry->kind == 3 && entry->checked && !mark_) mark_ = MakeRadioMark(dc, &markDc_, &markPrevious_);
    if (entry->kind == 3 && entry->checked && markDc_) {
        const int size = CeScaleDesign(kMarkSize);
        const int mx = r.left + CeScaleDesign(5), my = r.top + (r.bottom - r.top - size) / 2;
        // Where the mark is white, the target is inverted, kept by the AND and inverted back, so
        // it is unchanged. Where it is black, the AND clears it and the last step leaves it black.
        // The three copies must stay in this order.
        BitBlt(dc, mx, my, size, size, markDc_, 0, 0, SRCINVERT);
        BitBlt(dc, mx, my, size, size, markDc_, 0, 0, SRCAND);
        BitBlt(dc, mx, my, size, size, markDc_, 0, 0, SRCINVERT);
    }
    if (entry->kind == 4) {
        // With a height of 5 design pixels, an offset of 2 puts the line in the middle.
        MoveToEx(dc, r.left + CeScaleDesign(4), r.top + CeScaleDesign(2), nullptr);
        LineTo(dc, r.right - CeScaleDesign(4), r.top + CeScaleDesign(2));
    }
    return 1;
}
