/*
 * Holds the state of the Today screen item and reacts to its events: a month view and an agenda
 * view, switched by a button, with two more buttons to step back and forward. Init must run first,
 * as it scales the layout, loads the pictures and creates the fonts and pens. Pen and key events
 * change the mode, month, appointment or focus and then invalidate the window. The periodic
 * refresh query moves the view on when the date changes and rereads the calendar in agenda mode. A
 * tap or action outside the buttons can start the calendar program.
 */
#include "TodayItem.h"

#include "AppointmentQuery.h"
#include "platform/pim/CivilDate.h"
#include "platform/wince/DeviceClock.h"
#include "platform/wince/DeviceProcess.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Column edges in design pixels from the item's left edge. Each right edge is one less than the
// next left edge, and the widths differ, so a column cannot be computed from a fixed step.
const int kColumnLeft[7] = {48, 76, 104, 130, 154, 178, 202};
const int kColumnRight[7] = {75, 103, 129, 153, 177, 201, 225};
const int kRowTop[4] = {1, 10, 19, 28};

struct PictureFiles {
    const wchar_t* qvga;
    const wchar_t* vga;
};
// Row i is loaded into images_[i], so the rows must keep the order of the indices that read
// images_, such as kBackground and kButtons.
const PictureFiles kPictures[TodayItem::kPictureCount] = {
    {L"\\Windows\\Gkx\\DsImages\\QVGABack.png", L"\\Windows\\Gkx\\DsImages\\VGABack.png"},
    {L"\\Windows\\Gkx\\DsImages\\QVGAIconcal.png", L"\\Windows\\Gkx\\DsImages\\VGAIcon.png"},
    {L"\\Windows\\Gkx\\DsImages\\QVGACalIcon.png", L"\\Windows\\Gkx\\DsImages\\VGACalIconcal.png"},
    {L"\\Windows\\Gkx\\DsImages\\QVGABtn.png", L"\\Windows\\Gkx\\DsImages\\VGABtn.png"},
    {L"\\Windows\\Gkx\\DsImages\\QVGADigits.bmp", L"\\Windows\\Gkx\\DsImages\\VGADigits.bmp"},
    {L"\\Windows\\Gkx\\DsImages\\DsSwitch.png", L"\\Windows\\Gkx\\DsImages\\DsSwitch_vga.png"},
};

bool SameDate(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

bool InRect(const RECT& r, int x, int y)
{
    const POINT p = {x, y};
    return PtInRect(&r, p) != 0;
}

HFONT MakeFont(int weight)
{
    LOGFONTW font = {};
    // A positive height asks for the cell height, internal leading included; a negative one would
    // ask for the character height.
    font.lfHeight = CeScale(13);
    font.lfWeight = weight;
    font.lfQuality = 5;
    wcscpy(font.lfFaceName, L"Tahoma");
    return CreateFontIndirectW(&font);
}

} // namespace

TodayItem::TodayItem() { ShowCurrentMonth(); }

TodayItem::~TodayItem() { FreeGdiObjects(); }

void TodayItem::Init(HWND window)
{
    window_ = window;
    for (int c = 0; c < 7; ++c) {
        columnLeft_[c] = CeScale(kColumnLeft[c]);
        columnRight_[c] = CeScale(kColumnRight[c]);
    }
    for (int r = 0; r < 4; ++r) rowTop_[r] = CeScale(kRowTop[r]);
    for (int m = 0; m < 12; ++m)
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SABBREVMONTHNAME1 + m, monthNames_[m], 16);

    HDC dc = GetDC(window);
    const bool vga = CeScreenMetrics().largePictures;
    for (int i = 0; i < kPictureCount; ++i)
        images_[i].Load(dc, vga ? kPictures[i].vga : kPictures[i].qvga, 1000, 500);
    ReleaseDC(window, dc);

    const ItemImage& back = images_[kBackground];
    const ItemImage& buttons = images_[kButtons];
    // A button takes half the width of the buttons picture. If that picture did not load, both
    // sizes are 0 and the button rectangles are empty, so no tap hits them.
    const int k = buttons.Width() / 2, height = buttons.Height();
    mainRect_ = {CeScale(47), 0, CeScale(47) + back.Width(), back.Height()};
    previousRect_ = {CeScale(19), CeScale(20), CeScale(19) + k, CeScale(20) + height};
    nextRect_ = {CeScale(33), CeScale(20), CeScale(33) + k, CeScale(20) + height};
    switchRect_ = {CeScale(3), CeScale(20), CeScale(3) + k, CeScale(20) + height};

    normalFont_ = MakeFont(FW_NORMAL);
    boldFont_ = MakeFont(FW_BOLD);
    markerPen_ = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));

    version_ = OSVERSIONINFOW{};
    // Version 3.0 is preset so that a failed GetVersionExW leaves an old system, for which
    // SelectionLook answers false. The size must be set before the call.
    version_.dwMajorVersion = 3;
    version_.dwMinorVersion = 0;
    version_.dwOSVersionInfoSize = sizeof(version_);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&version_);
#pragma GCC diagnostic pop
    textColor_ = COLORREF(SendMessageW(GetParent(window), TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0));
}

void TodayItem::FitMonthToWidth(int width)
{
    // The month keeps the right margin it has on a 240-pixel item; a wider item (landscape) stretches the
    // picture and moves the columns with its stripes, instead of leaving a plain band beside it.
    const int left = CeScale(47), picture = images_[kBackground].Width();
    // The span is never less than the picture. At 96 dpi a 320-pixel item with a 180-pixel picture
    // gets 320 - 13 - 47 = 260, and the last column's right edge moves from 225 to 47 + 178 x 260
    // / 180 = 304.
    const int span = picture > 0 && width - CeScale(13) - left > picture ? width - CeScale(13) - left : picture;
    for (int c = 0; c < 7 && picture > 0; ++c) {
        // Computed from the design constants, not from the current columns, so repeated calls do
        // not add up.
        columnLeft_[c] = left + (CeScale(kColumnLeft[c]) - left) * span / picture;
        columnRight_[c] = left + (CeScale(kColumnRight[c]) - left) * span / picture;
    }
    mainRect_.right = left + span;
}

// Each handle is nulled once deleted, so a second call does nothing.
void TodayItem::FreeGdiObjects()
{
    for (HGDIOBJ* object : {reinterpret_cast<HGDIOBJ*>(&normalFont_), reinterpret_cast<HGDIOBJ*>(&boldFont_),
                            reinterpret_cast<HGDIOBJ*>(&markerPen_), reinterpret_cast<HGDIOBJ*>(&focusPen_)}) {
        if (*object) DeleteObject(*object);
        *object = nullptr;
    }
}

bool TodayItem::SelectionLook() const
{
    // True from 4.21 on: 4.20 fails the minor test, 5.0 passes by its major number, and 3.x never
    // passes.
    const bool recent = version_.dwMajorVersion > 3 && (version_.dwMinorVersion > 20 || version_.dwMajorVersion > 4);
    return selected_ && recent;
}

void TodayItem::Invalidate() const
{
    if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void TodayItem::ShowCurrentMonth()
{
    SYSTEMTIME now;
    CeGetLocalTime(&now);
    shownMonth_ = now.wMonth;
    shownYear_ = now.wYear;
}

void TodayItem::RememberDate() { CeGetLocalTime(&lastDate_); }

void TodayItem::CheckDateChange()
{
    SYSTEMTIME now;
    CeGetLocalTime(&now);
    // While the day is the same, a month the user has stepped to stays shown; a new day brings
    // back the current one.
    if (SameDate(now, lastDate_)) return;
    lastDate_ = now;
    shownMonth_ = now.wMonth;
    shownYear_ = now.wYear;
    todayDay_ = now.wDay;
    // Zero makes the next RefreshAppointments read the calendar whatever the time passed.
    refreshTick_ = 0;
    Invalidate();
}

void TodayItem::UpdateTodayDay()
{
    SYSTEMTIME now;
    CeGetLocalTime(&now);
    if (now.wMonth == shownMonth_ && now.wYear == shownYear_) {
        // Zero means that the shown month is not the current one. A day already set is left alone,
        // as CheckDateChange replaces it at a date change.
        if (todayDay_ == 0) todayDay_ = now.wDay;
    } else {
        todayDay_ = 0;
    }
}

void TodayItem::OnEraseBackground()
{
    RECT client;
    GetClientRect(window_, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    // The surface is made anew when the client size changes; otherwise the watermark is drawn
    // again into the cached one.
    if (!background_.Dc() || width != lastWidth_ || height != background_.Height()) {
        // An empty client rectangle is refused by the surface, which then keeps the cached background.
        HDC dc = GetDC(window_);
        const int made = background_.Create(dc, client, 0, 1, 0);
        ReleaseDC(window_, dc);
        if (!made) return;
        // Stored after success alone, so a failed creation is tried again at the next erase.
        lastWidth_ = width;
    }
    // The parent draws its own background for this window's area into the cached DC.
    TODAYDRAWWATERMARKINFO info = {background_.Dc(), client, window_};
    SendMessageW(GetParent(window_), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT TodayItem::OnQueryRefreshCache(TODAYLISTITEM* record)
{
    // The first query records today's date, so that CheckDateChange does not take the unset one
    // for a change of day.
    if (firstRefresh_) {
        firstRefresh_ = false;
        RememberDate();
    }
    CheckDateChange();
    // The agenda follows the calendar on this timer, not only when something else repaints it.
    if (!monthMode_ && RefreshAppointments()) Invalidate();
    if (!record) return 1;
    const DWORD height = DWORD(CeScale(36));
    // 1 is returned when the record's height had to change, 0 when it already fits: 36 pixels at
    // 96 dpi, 72 at 192.
    if (record->cyp == height) return 0;
    record->cyp = height;
    return 1;
}

bool TodayItem::RefreshAppointments()
{
    const DWORD now = GetTickCount();
    // A filled list is reused for 10000 ms. An empty list is read again at every call, and so is
    // one whose tick lies ahead of now, which happens when the tick count wraps.
    if (appointments_.Count() > 0 && refreshTick_ != 0 && now >= refreshTick_ && now - refreshTick_ <= 10000)
        return false;
    QueryAppointments(&scratch_, &appointments_);
    // Zero is reserved for "read again", so a tick of 0 is stored as 1.
    refreshTick_ = now ? now : 1;
    return true;
}

void TodayItem::OnClearCache()
{
    if (focusPen_) DeleteObject(focusPen_);
    // The pen is rebuilt here so that it follows a changed system highlight colour.
    focusPen_ = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_HIGHLIGHT));
}

void TodayItem::SetSelected(bool selected)
{
    selected_ = selected ? 1 : 0;
    Invalidate();
}

int TodayItem::FocusNext()
{
    // Indexed by the current focus, so both tables depend on the numeric values of the focus
    // constants. The order is switch, previous, next, main, left to right as laid out; -1 marks an
    // end, where 0 is returned.
    static const int kNext[4] = {kFocusPrevious, kFocusMain, kFocusNext, -1};
    if (kNext[focus_] < 0) return 0;
    focus_ = kNext[focus_];
    Invalidate();
    return 1;
}

int TodayItem::FocusPrevious()
{
    static const int kPrevious[4] = {-1, kFocusPrevious, kFocusSwitch, kFocusNext};
    if (kPrevious[focus_] < 0) return 0;
    focus_ = kPrevious[focus_];
    Invalidate();
    return 1;
}

void TodayItem::StepShown(bool forward) { StepMonth(forward, &shownMonth_, &shownYear_); }

void TodayItem::ShowAppointment(int step)
{
    if (step < 0 && shownIndex_ > 0) --shownIndex_;
    // With an empty list Count() - 1 is -1, so the index stays at 0.
    if (step > 0 && shownIndex_ < appointments_.Count() - 1) ++shownIndex_;
}

int TodayItem::OnAction()
{
    switch (focus_) {
    case kFocusSwitch:
        monthMode_ = !monthMode_;
        break;
    case kFocusNext:
        if (monthMode_) StepShown(true);
        else ShowAppointment(1);
        break;
    case kFocusPrevious:
        if (monthMode_) StepShown(false);
        else ShowAppointment(-1);
        break;
    default:
        StartCalendar();
        break;
    }
    Invalidate();
    return 1;
}

void TodayItem::OnPenDown(int x, int y)
{
    if (InRect(switchRect_, x, y)) switchPressed_ = 1;
    // Previous is tested first, so it wins where wide buttons make the two rectangles overlap.
    if (InRect(previousRect_, x, y)) previousPressed_ = 1;
    else if (InRect(nextRect_, x, y)) nextPressed_ = 1;
    if (switchPressed_ || previousPressed_ || nextPressed_) Invalidate();
}

void TodayItem::OnPenUp(int x, int y)
{
    // The button pressed at pen down acts wherever the pen is lifted; the position matters just
    // for taps that began on no button.
    if (switchPressed_) {
        // The switch only changes the mode: the tap must not also open the calendar.
        switchPressed_ = 0;
        monthMode_ = !monthMode_;
        focus_ = kFocusSwitch;
    } else if (previousPressed_ || nextPressed_) {
        const bool forward = nextPressed_ != 0;
        previousPressed_ = nextPressed_ = 0;
        if (monthMode_) StepShown(forward);
        else ShowAppointment(forward ? 1 : -1);
    } else {
        // In the agenda a tap anywhere off the buttons opens the calendar, in month view one on
        // the month picture.
        if (!monthMode_ || InRect(mainRect_, x, y)) StartCalendar();
        return;
    }
    Invalidate();
}

std::wstring TodayItem::CalendarCommandLine() const
{
    wchar_t line[64];
    if (monthMode_) {
        // March 2024 gives "calendar -vm -d20240301": the month view opens at day 1.
        _snwprintf(line, 63, L"calendar -vm -d%.4d%.2d%.2d", shownYear_, shownMonth_, 1);
    } else {
        SYSTEMTIME day;
        // Null when there is no appointment at the index; the agenda then opens at today.
        const AppointmentRecord* shown = appointments_.Get(shownIndex_);
        if (shown) day = shown->start;
        else CeGetLocalTime(&day);
        _snwprintf(line, 63, L"calendar -va -d%.4d%.2d%.2d", day.wYear, day.wMonth, day.wDay);
    }
    line[63] = 0;
    return line;
}

void TodayItem::StartCalendar() const
{
    PROCESS_INFORMATION process = {};
    // A local copy, because CreateProcessW's command line must be a writable buffer.
    std::wstring line = CalendarCommandLine();
    if (CeCreateProcess(L"poutlook.exe", &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                        &process)) {
        // Closing the handles does not end the program; keeping them would leak two at each start.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}
