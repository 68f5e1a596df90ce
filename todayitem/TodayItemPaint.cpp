// Composing the item: agenda lines or the month grid, buttons and focus, on one surface copied at once.
#include "TodayItem.h"

#include "AgendaText.h"
#include "platform/imgdecmp/TransparentImage.h"
#include "platform/pim/CivilDate.h"
#include "platform/wince/DeviceClock.h"

#include <cstdio>

namespace {

// Left edges of the digit glyphs in the strip (design pixels); glyph 10, the separator, is 3 wide.
const int kGlyphLeft[11] = {0, 5, 8, 13, 18, 23, 28, 33, 38, 43, 48};
// Index of the separator in kGlyphLeft. It is the last entry, so it has no right neighbour to take
// a width from and DrawGlyph gives its width itself.
constexpr int kSeparator = 10;
// Pixels of this colour are left out when DrawKeyed copies a picture. The digit strip is keyed on
// white instead.
constexpr COLORREF kPictureKey = 0xFF00FF;

} // namespace

// Copies a part of the picture at its own size, with srcX choosing the part in a strip. A picture
// without a DC draws nothing, so callers need not check for one.
void TodayItem::DrawKeyed(HDC dc, Picture picture, int x, int y, int srcX, int width, int height)
{
    const ItemImage& image = images_[picture];
    if (image.Dc()) TransparentImage(dc, x, y, width, height, image.Dc(), srcX, 0, width, height, kPictureKey);
}

// Everything is drawn on a surface in memory and reaches the window in the single copy at the end,
// so no half-drawn state shows. Painting also changes the item's state: it may refresh the
// appointments, reset shownIndex_ and move today's cell.
void TodayItem::Paint(HDC windowDc, const RECT& client)
{
    Surface s;
    if (!s.Create(windowDc, client, 0, 1, 0)) return;
    HDC dc = s.Dc();
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (background_.Dc()) BitBlt(dc, 0, 0, background_.Width(), background_.Height(), background_.Dc(), 0, 0, SRCCOPY);
    else FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const COLORREF highlight = COLORREF(SendMessageW(GetParent(window_), TODAYM_GETCOLOR, TODAYCOLOR_HIGHLIGHT, 0));
    // The tint comes before the pictures and text, so it colours only the background beneath them.
    if (SelectionLook()) s.TintRect(client, highlight, 60);

    // The strip holds the previous and next buttons side by side, so k is the width of one and i *
    // k below is the left edge of button i.
    const int k = images_[kButtons].Width() / 2, buttonHeight = images_[kButtons].Height();
    if (focus_ == kFocusSwitch)
        DrawFocusRect(dc, switchRect_.left - CeScale(1), switchRect_.top - CeScale(1), switchRect_.right,
                      switchRect_.bottom);
    // A pressed picture moves one device pixel right and down, whatever the screen's scale, while
    // its focus frame stays where it is.
    const int switchShift = switchPressed_ ? 1 : 0;
    DrawKeyed(dc, kSwitch, switchRect_.left + switchShift, switchRect_.top + switchShift, 0,
              images_[kSwitch].Width(), images_[kSwitch].Height());
    for (int i = 0; i < 2; ++i) {
        const int left = CeScale(i == 0 ? 19 : 33);
        if (focus_ == (i == 0 ? kFocusPrevious : kFocusNext))
            DrawFocusRect(dc, left - CeScale(1), CeScale(20) - CeScale(1), left + k, CeScale(20) + buttonHeight);
        const int shift = (i == 0 ? previousPressed_ : nextPressed_) ? 1 : 0;
        DrawKeyed(dc, kButtons, left + shift, CeScale(20) + shift, i * k, k, buttonHeight);
    }

    if (monthMode_) {
        DrawKeyed(dc, kMonthIcon, CeScale(4), CeScale(2), 0, images_[kMonthIcon].Width(),
                  images_[kMonthIcon].Height());
        const ItemImage& back = images_[kBackground];
        // Called before mainRect_ and the column edges are read, so the picture, the grid and the
        // marker share one layout for this width.
        FitMonthToWidth(width);
        const int span = mainRect_.right - mainRect_.left;
        // At equal widths the picture is copied pixel for pixel; otherwise only its width is
        // stretched and its height stays.
        if (back.Dc() && span == back.Width())
            BitBlt(dc, mainRect_.left, mainRect_.top, back.Width(), back.Height(), back.Dc(), 0, 0, SRCCOPY);
        else if (back.Dc())
            StretchBlt(dc, mainRect_.left, mainRect_.top, span, back.Height(), back.Dc(), 0, 0, back.Width(),
                       back.Height(), SRCCOPY);
        // The month's picture has just covered the first tint, so this area is tinted again.
        // Clipping to the client keeps it within the item, and the frame ends one pixel earlier
        // because a RECT leaves out its right and bottom edges while the line is drawn on them.
        if (focus_ == kFocusMain && SelectionLook()) {
            RECT area;
            IntersectRect(&area, &mainRect_, &client);
            s.TintRect(area, highlight, 60);
            DrawFocusRect(dc, area.left, area.top, area.right - 1, area.bottom - 1);
        }
        // The grid must come before the marker: it updates todayDay_ and finds the column and row
        // that DrawTodayMarker frames.
        DrawMonthGrid(dc);
        DrawMonthHeader(dc);
        DrawTodayMarker(dc);
    } else {
        DrawKeyed(dc, kAgendaIcon, CeScale(2), CeScale(2), 0, images_[kAgendaIcon].Width(),
                  images_[kAgendaIcon].Height());
        DrawAgenda(dc, client.right, client.bottom);
    }
    BitBlt(windowDc, 0, 0, width, height, dc, 0, 0, SRCCOPY);
}

// Tests SelectionLook itself, so most callers check only focus_. Polyline leaves the inside
// unfilled, and the fifth point closes the frame.
void TodayItem::DrawFocusRect(HDC dc, int left, int top, int right, int bottom)
{
    if (!SelectionLook()) return;
    const POINT points[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    HGDIOBJ old = focusPen_ ? SelectObject(dc, focusPen_) : nullptr;
    Polyline(dc, points, 5);
    if (old) SelectObject(dc, old);
}

void TodayItem::DrawItemText(HDC dc, const wchar_t* text, int length, RECT* r, UINT format)
{
    // The Today text colour selected or not: the selection only tints the screen's background (60 of 255), and
    // the highlight-text colour, made for a full highlight, stood on it at 1.3:1.
    const COLORREF oldColor = SetTextColor(dc, textColor_);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, length, r, format);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

void TodayItem::DrawAgenda(HDC dc, int right, int bottom)
{
    const int left = nextRect_.right + CeScale(3);
    RECT first = {left, CeScale(2), right, CeScale(17)};
    RECT second = {left, CeScale(18), right, CeScale(33)};
    if (focus_ == kFocusMain) DrawFocusRect(dc, left - CeScale(4), CeScale(2), right - CeScale(2), bottom - CeScale(2));
    // The query may replace the list, so it runs before the count and shownIndex_ are looked at.
    RefreshAppointments();
    HGDIOBJ oldFont = SelectObject(dc, boldFont_);
    if (appointments_.Count() > 0) {
        // A refreshed list can be shorter than before: index 4 with three records left goes back
        // to 0, and stays there for later steps.
        if (shownIndex_ >= appointments_.Count()) shownIndex_ = 0;
        const AppointmentRecord& r = *appointments_.Get(shownIndex_);
        SYSTEMTIME now;
        CeGetLocalTime(&now);
        // Counts calendar days, not hours: at 23:50, an appointment at 00:30 the next day is 1
        // away. An appointment begun on an earlier day gives a negative number, and a date that
        // can't be counted gives 0, which adds no day name.
        const long long distance = IsValidCivilTime(r.start) && now.wYear >= 1
                                       ? CivilToDays(r.start.wYear, r.start.wMonth, r.start.wDay) -
                                             CivilToDays(now.wYear, now.wMonth, now.wDay)
                                       : 0;
        const AgendaLines lines = FormatAgendaLines(r, distance);
        DrawItemText(dc, lines.first.c_str(), int(lines.first.size()), &first,
                     DT_NOPREFIX | DT_SINGLELINE | DT_END_ELLIPSIS);
        SelectObject(dc, normalFont_);
        DrawItemText(dc, lines.second.c_str(), int(lines.second.size()), &second,
                     DT_NOPREFIX | DT_SINGLELINE | DT_END_ELLIPSIS);
    } else {
        const wchar_t none[] = L"No upcoming appointments";
        DrawItemText(dc, none, -1, &first, 0);
    }
    SelectObject(dc, oldFont);
}

// Fits four to six weeks into four display rows by letting two weeks share a row, and notes
// today's cell on the way.
void TodayItem::DrawMonthGrid(HDC dc)
{
    if (!PopulateMonthArray(&month_, shownMonth_, shownYear_)) return;
    UpdateTodayDay();
    const int n = month_.Weeks();
    if (n < 4 || n > 6) return;
    // Weeks of each display row (second -1: a single week).
    int rows[4][2];
    if (n == 4) {
        const int r[4][2] = {{0, -1}, {1, -1}, {2, -1}, {3, -1}};
        memcpy(rows, r, sizeof(rows));
    } else if (n == 5 && month_.DaysInWeek(4) < month_.DaysInWeek(0)) {
        const int r[4][2] = {{0, -1}, {1, -1}, {2, -1}, {3, 4}};
        memcpy(rows, r, sizeof(rows));
    } else if (n == 5) {
        const int r[4][2] = {{0, 1}, {2, -1}, {3, -1}, {4, -1}};
        memcpy(rows, r, sizeof(rows));
    } else {
        // Both ends share. With 31 days starting in the last column, 1 and 8 share a cell at the
        // top, 23 and 30 and 24 and 31 at the bottom.
        const int r[4][2] = {{0, 1}, {2, -1}, {3, -1}, {4, 5}};
        memcpy(rows, r, sizeof(rows));
    }
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 7; ++c) {
            const int a = month_.cells[rows[row][0]][c];
            const int b = rows[row][1] >= 0 ? month_.cells[rows[row][1]][c] : 0;
            // In a shared top row the first number is at most 7, a single digit, which leaves room
            // for the wide spacing.
            if (rows[row][1] >= 0) DrawNumberPair(dc, a, b, columnLeft_[c], rowTop_[row], row == 0);
            else DrawNumber(dc, a, columnLeft_[c], rowTop_[row]);
            // Empty cells and unshared rows hold 0, so without the first test a todayDay_ of 0
            // would match them.
            if (todayDay_ != 0 && (a == todayDay_ || b == todayDay_)) {
                todayColumn_ = c;
                todayRow_ = row;
            }
        }
    }
}

// Returns the x just after the number, or x itself for an empty cell. Unscaled, 12 at x 20 takes 3
// + 1 and 5 + 1 pixels: the 2 is drawn at 24, the 1 at 20, and 30 is returned.
int TodayItem::DrawNumber(HDC dc, int number, int x, int y)
{
    if (number <= 0) return x;
    wchar_t digits[12];
    const int count = swprintf(digits, 12, L"%d", number);
    int width = 0;
    for (int i = 0; i < count; ++i) {
        const int g = digits[i] - L'0';
        width += CeScale(kGlyphLeft[g + 1] - kGlyphLeft[g]) + 1;
    }
    int right = x + width;
    for (int i = count - 1; i >= 0; --i) {
        const int g = digits[i] - L'0';
        // Must be the same sum as in the width loop, with each glyph rounded on its own, or the
        // first digit would miss x.
        right -= CeScale(kGlyphLeft[g + 1] - kGlyphLeft[g]) + 1;
        DrawGlyph(dc, g, right, y);
    }
    return x + width;
}

// The separator appears only between two numbers. Unscaled and narrow, 22 and 29 at x 20 put it at
// 31 and the 29 at 34; wide, 1 and 8 put it at 24 and the 8 at 28.
int TodayItem::DrawNumberPair(HDC dc, int first, int second, int x, int y, bool wide)
{
    const int e = DrawNumber(dc, first, x, y);
    int p = wide ? e : e - 1;
    if (first != 0 && second != 0) {
        DrawGlyph(dc, kSeparator, p, y);
        p = e + CeScale(3) + 1 - (wide ? 0 : 2);
    }
    return DrawNumber(dc, second, p, y);
}

void TodayItem::DrawGlyph(HDC dc, int glyph, int x, int y)
{
    const ItemImage& strip = images_[kDigits];
    if (!strip.Dc()) return;
    // The general formula would read past the end of kGlyphLeft for the separator.
    const int width = glyph == kSeparator ? CeScale(3) : CeScale(kGlyphLeft[glyph + 1] - kGlyphLeft[glyph]);
    TransparentImage(dc, x, y, width, strip.Height(), strip.Dc(), CeScale(kGlyphLeft[glyph]), 0, width,
                     strip.Height(), RGB(255, 255, 255));
}

void TodayItem::DrawMonthHeader(HDC dc)
{
    HGDIOBJ oldFont = SelectObject(dc, normalFont_);
    wchar_t year[8];
    _snwprintf(year, 5, L"%lu", static_cast<unsigned long>(shownYear_));
    // _snwprintf writes no terminator when the text fills the count, so this one ends the string
    // and keeps at most four digits.
    year[4] = 0;
    RECT yearRect = {CeScale(18), CeScale(8), CeScale(48), CeScale(20)};
    DrawItemText(dc, year, -1, &yearRect, DT_CENTER);
    // Overlaps the year's box by three design pixels. DT_BOTTOM works only together with
    // DT_SINGLELINE.
    RECT monthRect = {CeScale(18), 0, CeScale(48), CeScale(11)};
    if (shownMonth_ >= 1 && shownMonth_ <= 12)
        DrawItemText(dc, monthNames_[shownMonth_ - 1], -1, &monthRect, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    SelectObject(dc, oldFont);
}

// Relies on the cell DrawMonthGrid stored in this paint; a todayDay_ of 0 means there is no day to
// mark.
void TodayItem::DrawTodayMarker(HDC dc)
{
    if (todayDay_ == 0) return;
    const int left = columnLeft_[todayColumn_] - CeScale(1), top = rowTop_[todayRow_] - CeScale(1);
    const int right = columnRight_[todayColumn_];
    const POINT points[5] = {{left, top}, {left, top + CeScale(8)}, {right, top + CeScale(8)}, {right, top},
                             {left, top}};
    HGDIOBJ old = SelectObject(dc, markerPen_);
    Polyline(dc, points, 5);
    SelectObject(dc, old);
}
