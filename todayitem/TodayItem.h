// The calendar item's state: mode, layout, pictures, the shown month and the appointments, and the item's
// reactions to the Today screen, the stylus and the keys.
#pragma once
#include "AppointmentList.h"
#include "ItemImage.h"
#include "MonthArray.h"
#include "Surface.h"
#include "platform/today/TodayItems.h"
#include "platform/wince/ScreenMetrics.h"

#include <windows.h>
#include <string>

class TodayItem {
public:
    enum Focus { kFocusSwitch = 0, kFocusNext = 1, kFocusPrevious = 2, kFocusMain = 3 };
    enum Picture { kBackground, kMonthIcon, kAgendaIcon, kButtons, kDigits, kSwitch, kPictureCount };

    TodayItem();
    ~TodayItem();
    TodayItem(const TodayItem&) = delete;
    TodayItem& operator=(const TodayItem&) = delete;

    void Init(HWND window);
    void FreeGdiObjects();

    // Today screen messages.
    void OnEraseBackground();
    LRESULT OnQueryRefreshCache(TODAYLISTITEM* record);
    void OnClearCache();
    void SetSelected(bool selected);
    int FocusNext();
    int FocusPrevious();
    int OnAction();
    void OnPenDown(int x, int y);
    void OnPenUp(int x, int y);

    void Paint(HDC dc, const RECT& client);

    // State read by tests.
    bool MonthMode() const { return monthMode_ != 0; }
    int FocusIndex() const { return focus_; }
    int ShownIndex() const { return shownIndex_; }
    int ShownMonth() const { return shownMonth_; }
    int ShownYear() const { return shownYear_; }
    int TodayDay() const { return todayDay_; }
    const AppointmentList& Appointments() const { return appointments_; }
    const Surface& Background() const { return background_; }
    // Runs the query when the refresh rule asks for it; true when it ran.
    bool RefreshAppointments();
    // The command line the calendar program gets for the focused or tapped main area.
    std::wstring CalendarCommandLine() const;

private:
    void ShowCurrentMonth();
    void RememberDate();
    void CheckDateChange();
    void UpdateTodayDay();
    void StepShown(bool forward);
    void ShowAppointment(int step);
    void StartCalendar() const;
    void Invalidate() const;
    bool SelectionLook() const;

    void DrawAgenda(HDC dc, int right, int bottom);
    // Spreads the month's picture and columns over an item wider than the picture's own design width.
    void FitMonthToWidth(int width);
    void DrawMonthGrid(HDC dc);
    void DrawMonthHeader(HDC dc);
    void DrawTodayMarker(HDC dc);
    int DrawNumber(HDC dc, int number, int x, int y);
    int DrawNumberPair(HDC dc, int first, int second, int x, int y, bool wide);
    void DrawGlyph(HDC dc, int glyph, int x, int y);
    void DrawItemText(HDC dc, const wchar_t* text, int length, RECT* r, UINT format);
    void DrawFocusRect(HDC dc, int left, int top, int right, int bottom);
    void DrawKeyed(HDC dc, Picture picture, int x, int y, int srcX, int width, int height);

    HWND window_ = nullptr;
    int previousPressed_ = 0, nextPressed_ = 0, switchPressed_ = 0;
    int monthMode_ = 0;
    RECT previousRect_ = {}, nextRect_ = {}, mainRect_ = {}, switchRect_ = {};
    ItemImage images_[kPictureCount];
    int shownMonth_ = 1, shownYear_ = 1;
    DWORD refreshTick_ = 0;
    int todayColumn_ = 0, todayRow_ = 0;
    int todayDay_ = 0;
    HFONT normalFont_ = nullptr, boldFont_ = nullptr;
    wchar_t monthNames_[12][16] = {};
    HPEN markerPen_ = nullptr, focusPen_ = nullptr;
    int lastWidth_ = 240;
    SYSTEMTIME lastDate_ = {};
    MonthArray month_ = {};
    AppointmentRecord scratch_ = {};
    COLORREF textColor_ = 0;
    OSVERSIONINFOW version_ = {};
    Surface background_;
    int focus_ = kFocusSwitch;
    int selected_ = 0;
    AppointmentList appointments_;
    int shownIndex_ = 0;
    int columnLeft_[7] = {}, columnRight_[7] = {}, rowTop_[4] = {};
    bool firstRefresh_ = true;
};
