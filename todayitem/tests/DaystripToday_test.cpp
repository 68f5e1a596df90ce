// End to end: the Today screen program with the Daystrip item on the test device, driven by taps and keys,
// with the clock fixed on 14 December 2026. Screen-independent: run by hand on a 480x640 device as well.
#include "ItemFixture.h"

#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace item_fixture;
using namespace testing_support;

namespace {

const wchar_t kItemKey[] = L"Software\\Microsoft\\Today\\Items\\Daystrip";
constexpr UINT kRefreshNow = WM_APP;

// The screen's size as "WIDTHxHEIGHT", for the screenshots' names.
std::wstring ScreenSize()
{
    return std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
}

void RegisterItem()
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kItemKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t dll[] = L"\\Windows\\Daystrip.dll";
    RegSetValueExW(key, L"DLL", 0, REG_SZ, reinterpret_cast<const BYTE*>(dll), sizeof(dll));
    const DWORD order = 1;
    RegSetValueExW(key, L"Order", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&order), sizeof(order));
    RegCloseKey(key);
}

// The window's pixels on the screen inside r (client coordinates), as COLORREFs.
std::vector<COLORREF> PixelsIn(HWND window, const RECT& r)
{
    POINT origin = {r.left, r.top};
    ClientToScreen(window, &origin);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Pure red pixels of the item on the screen (the today marker is the only red it draws).
int RedPixels(HWND item)
{
    RECT r;
    GetClientRect(item, &r);
    const std::vector<COLORREF> pixels = PixelsIn(item, r);
    return int(std::count(pixels.begin(), pixels.end(), RGB(255, 0, 0)));
}

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double Luminance(COLORREF c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

double Contrast(COLORREF a, COLORREF b)
{
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The contrast of text in r: its most common colour is the background, the colour furthest from it the text.
double TextContrast(HWND window, const RECT& r)
{
    const std::vector<COLORREF> pixels = PixelsIn(window, r);
    std::map<COLORREF, int> counts;
    for (COLORREF c : pixels) ++counts[c];
    COLORREF background = 0;
    int most = 0;
    for (const auto& entry : counts)
        if (entry.second > most) most = entry.second, background = entry.first;
    double best = 1;
    for (const auto& entry : counts) best = std::max(best, Contrast(entry.first, background));
    return best;
}

// Design pixels on this screen (96 or 192 dpi), as the item scales them.
int S(int v)
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return (v * dpi + 48) / 96;
}

class DaystripToday : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallItemFiles());
        RegisterItem();
        SetClock("2026-12-14 08:00");
        ClearStarts();
    }
    void Start()
    {
        ASSERT_TRUE(StartProgram(L"\\Windows\\TodayHost.exe", L"", &process_));
        host_ = WaitForWindow(L"TodayHost", nullptr, 15000);
        ASSERT_NE(host_, nullptr);
        // The screen's window comes first, its items a moment later.
        for (int i = 0; i < 50 && !item_; ++i) {
            PumpMessagesFor(100);
            item_ = FindWindowExW(host_, nullptr, L"DstripWnd", nullptr);
        }
        ASSERT_NE(item_, nullptr);
        PumpMessagesFor(800);
    }
    void TearDown() override
    {
        if (host_) SendMessageW(host_, WM_COMMAND, 1, 0);
        if (!shortDate_.empty()) SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, shortDate_.c_str());
        if (process_.hProcess) {
            EXPECT_EQ(WaitForExit(process_, 10000), 0);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kItemKey);
    }
    // Closes the Today screen program and waits for it.
    void Stop()
    {
        SendMessageW(host_, WM_COMMAND, 1, 0);
        EXPECT_EQ(WaitForExit(process_, 10000), 0);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        process_ = {};
        host_ = item_ = nullptr;
    }
    // The pixels of the screen's date line, above the item.
    std::vector<COLORREF> DateLine()
    {
        RECT host;
        GetClientRect(host_, &host);
        return PixelsIn(host_, RECT{0, 0, host.right, S(20)});
    }
    // The month's red today marker is on the screen (the host repaints the item when it gets to it).
    bool ShowsTodayMarker()
    {
        return WaitUntil([this] { return RedPixels(item_) > 10; });
    }
    // A tap at design pixels of the item.
    void TapItem(int x, int y)
    {
        Tap(item_, S(x), S(y));
        PumpMessagesFor(400);
    }
    PROCESS_INFORMATION process_ = {};
    std::wstring shortDate_;  // the user's short-date picture, put back at the end when a test changed it
    HWND host_ = nullptr;
    HWND item_ = nullptr;
};

TEST_F(DaystripToday, AgendaAndMonthOnTheTodayScreen)
{
    WriteCalendar(Line("2026-12-15 09:30", "2026-12-15 10:15", false, "Team review", "Room 4") +
                  Line("2026-12-19 00:00", "2026-12-20 00:00", true, "Field trip", "Harbour") +
                  Line("2026-12-24 14:00", "2026-12-24 15:00", false, std::string(1000, 'L')));
    Start();
    ASSERT_FALSE(HasFatalFailure());
    RECT client, screen;
    GetClientRect(item_, &client);
    GetClientRect(host_, &screen);
    EXPECT_EQ(client.right, screen.right);  // items span the Today screen
    EXPECT_EQ(client.bottom, S(36));
    EXPECT_TRUE(CaptureWindowToPng(host_, ScreenshotPath(L"Daystrip-agenda-" + ScreenSize())));
    EXPECT_EQ(RedPixels(item_), 0);

    TapItem(38, 26);  // next: the all-day trip
    EXPECT_TRUE(CaptureWindowToPng(host_, ScreenshotPath(L"Daystrip-agenda-allday-" + ScreenSize())));
    TapItem(38, 26);  // next: the long subject
    EXPECT_TRUE(CaptureWindowToPng(host_, ScreenshotPath(L"Daystrip-agenda-long-" + ScreenSize())));
    TapItem(120, 10);
    EXPECT_EQ(Starts(), "poutlook.exe\tcalendar -va -d20261224\r\n");
    ClearStarts();

    TapItem(8, 26);  // the switch: month mode, nothing started
    EXPECT_TRUE(ShowsTodayMarker());
    // The month's picture reaches as far right on a wide item as on a 240-pixel one: its row rules run to
    // 13 design pixels from the item's right edge.
    EXPECT_EQ(RGB(0xa9, 0xb4, 0xbf), PixelsIn(item_, RECT{client.right - S(14), S(9), client.right - S(13), S(9) + 1})[0]);
    EXPECT_TRUE(CaptureWindowToPng(host_, ScreenshotPath(L"Daystrip-month-" + ScreenSize())));
    EXPECT_EQ(Starts(), "");
    TapItem(38, 26);  // January 2027: no today marker
    EXPECT_EQ(AwaitValue([this] { return RedPixels(item_); }, 0), 0);
    EXPECT_TRUE(CaptureWindowToPng(host_, ScreenshotPath(L"Daystrip-month-next-" + ScreenSize())));
    TapItem(24, 26);
    EXPECT_TRUE(ShowsTodayMarker());
    EXPECT_TRUE(CaptureWindowToPng(host_, ScreenshotPath(L"Daystrip-month-back-" + ScreenSize())));

    SetClock("2027-01-01 08:00");  // the date changes: the next refresh shows the new month
    SendMessageW(host_, kRefreshNow, 0, 0);
    EXPECT_TRUE(ShowsTodayMarker());
    TapItem(120, 10);
    EXPECT_EQ(Starts(), "poutlook.exe\tcalendar -vm -d20270101\r\n");
}

TEST_F(DaystripToday, KeysWalkThroughTheItemsParts)
{
    WriteCalendar(Line("2026-12-15 09:30", "2026-12-15 10:15", false, "Team review", "Room 4"));
    Start();
    ASSERT_FALSE(HasFatalFailure());
    PressKey(host_, VK_DOWN);    // the date line
    PressKey(host_, VK_DOWN);    // the item, its switch focused
    PressKey(host_, VK_RETURN);  // month mode
    PressKey(host_, VK_RIGHT);   // previous
    PressKey(host_, VK_RETURN);  // November
    PressKey(host_, VK_RIGHT);   // next
    PressKey(host_, VK_RETURN);  // December
    PressKey(host_, VK_RETURN);  // January
    PressKey(host_, VK_RIGHT);   // the month area
    PumpMessagesFor(300);
    EXPECT_TRUE(CaptureWindowToPng(host_, ScreenshotPath(L"Daystrip-focus-240x320")));
    PressKey(host_, VK_RETURN);
    EXPECT_EQ(Starts(), "poutlook.exe\tcalendar -vm -d20270101\r\n");
    ClearStarts();
    PressKey(host_, VK_RIGHT);   // out of the item, to the date line
    PressKey(host_, VK_RETURN);  // the date line has no action
    EXPECT_EQ(Starts(), "");
}

TEST_F(DaystripToday, TheSelectedItemsTextHasTheContrastOfTheScreensSelectedLine)
{
    WriteCalendar(Line("2026-12-15 09:30", "2026-12-15 10:15", false, "Team review", "Room 4"));
    Start();
    ASSERT_FALSE(HasFatalFailure());
    RECT item;
    GetClientRect(item_, &item);
    // The agenda's two lines, right of the buttons.
    const RECT lines = {S(52), S(3), item.right - S(4), S(32)};
    const double plain = TextContrast(item_, lines);
    // The Today screen is another process: each look waits until both windows have painted what the key changed.
    auto painted = [this] {
        PumpMessagesFor(300);
        EXPECT_TRUE(WaitForPaint(host_, 10000) && WaitForPaint(item_, 10000)) << "the screen paints";
    };
    PressKey(host_, VK_DOWN);  // the date line, above the item: the screen's own selection
    painted();
    RECT host;
    GetClientRect(host_, &host);
    const double dateLine = TextContrast(host_, RECT{S(6), 0, host.right, S(20)});
    PressKey(host_, VK_DOWN);  // the item
    painted();
    const double selected = TextContrast(item_, lines);
    const std::wstring size = std::to_wstring(host.right) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(CaptureWindowToPng(host_, ScreenshotPath(L"Daystrip-selected-" + size)));
    // At least the screen's selected line (white on its highlight, about 3:1 here) and the 4.5:1 the web's
    // accessibility guidelines ask of text; the item's text stood at 1.3:1 on its tint.
    EXPECT_GE(selected, dateLine) << "plain " << plain;
    EXPECT_GT(selected, 4.5) << "plain " << plain << ", the selected date line " << dateLine;
}

TEST_F(DaystripToday, EmptyAndFailingCalendarsSayNoUpcomingAppointments)
{
    WriteCalendar("fail logon\n");
    Start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(CaptureWindowToPng(host_, ScreenshotPath(L"Daystrip-nologon-240x320")));
    TapItem(120, 10);  // the agenda view at today
    EXPECT_EQ(Starts(), "poutlook.exe\tcalendar -va -d20261214\r\n");
}

// After midnight the screen's date line shows the new date, though no item changed its height: as a screen
// started on that day shows it.
TEST_F(DaystripToday, TheDateLineFollowsTheDateAtMidnight)
{
    WriteCalendar(Line("2027-01-02 09:30", "2027-01-02 10:15", false, "Team review"));
    SetClock("2026-12-31 23:59");
    Start();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<COLORREF> before = DateLine();
    SetClock("2027-01-01 00:00");
    SendMessageW(host_, kRefreshNow, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return DateLine() != before; })) << "the date line still shows 31 December";
    const std::vector<COLORREF> after = DateLine();
    EXPECT_TRUE(CaptureWindowToPng(host_, ScreenshotPath(L"Daystrip-midnight-" + ScreenSize())));
    Stop();
    Start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(DateLine(), after) << "the date line of a screen started on the new day";
}

// A calendar another program holds while the item looks again (here on the next morning) is not an empty
// one: the item keeps its appointment, and a tap opens its day, not today.
TEST_F(DaystripToday, ACalendarHeldByAnotherProgramKeepsTheAgenda)
{
    WriteCalendar(Line("2026-12-16 09:30", "2026-12-16 10:15", false, "Team review", "Room 4"));
    Start();
    ASSERT_FALSE(HasFatalFailure());
    HANDLE held = CreateFileW(L"\\Windows\\Calendar.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SetClock("2026-12-15 08:00");  // a new day: the item reads the calendar again
    SendMessageW(host_, kRefreshNow, 0, 0);
    PumpMessagesFor(500);
    EXPECT_TRUE(CaptureWindowToPng(host_, ScreenshotPath(L"Daystrip-held-calendar-" + ScreenSize())));
    TapItem(120, 10);
    EXPECT_EQ(Starts(), "poutlook.exe\tcalendar -va -d20261216\r\n");
    CloseHandle(held);
}

// A sync or an editor that keeps the calendar open for writing but shares it for reading: any program may read
// it, yet a Today screen started meanwhile says "No upcoming appointments" for as long as it is held, and a tap
// opens today instead of the appointment's day.
TEST_F(DaystripToday, ACalendarSharedForReadingIsReadWhileAnotherProgramWritesIt)
{
    const struct {
        const char* what;
        DWORD access;
        DWORD share;
    } holders[] = {
        {"being written, shared for reading", GENERIC_WRITE, FILE_SHARE_READ},
        {"open for reading and writing, shared for both", GENERIC_READ | GENERIC_WRITE,
         FILE_SHARE_READ | FILE_SHARE_WRITE},
    };
    WriteCalendar(Line("2026-12-16 09:30", "2026-12-16 10:15", false, "Team review", "Room 4"));
    for (const auto& h : holders) {
        HANDLE held = CreateFileW(L"\\Windows\\Calendar.txt", h.access, h.share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE) << h.what;
        Start();
        ASSERT_FALSE(HasFatalFailure()) << h.what;
        ClearStarts();
        TapItem(120, 10);
        EXPECT_EQ(Starts(), "poutlook.exe\tcalendar -va -d20261216\r\n") << h.what;
        Stop();
        CloseHandle(held);
    }
}

// Every short-date style the user may choose, month names and quoted text among them, finds the calendar's
// appointments: a tap opens the first one's day, not today with "No upcoming appointments". Run on a device
// of its own, since it changes the user's regional settings.
TEST_F(DaystripToday, RegionalDateStylesFindTheAppointments)
{
    wchar_t picture[80] = {};
    ASSERT_TRUE(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture, 80));
    shortDate_ = picture;
    WriteCalendar(Line("2026-12-16 09:30", "2026-12-16 10:15", false, "Team review", "Room 4"));
    for (const wchar_t* style : {L"dd-MMM-yy", L"d.M.yyyy '\x0433.'", L"dddd, MMMM dd, yyyy", L"yyyy-MM-dd"}) {
        ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, style));
        Start();
        ASSERT_FALSE(HasFatalFailure());
        ClearStarts();
        TapItem(120, 10);
        EXPECT_EQ(Starts(), "poutlook.exe\tcalendar -va -d20261216\r\n") << style;
        Stop();
    }
}

} // namespace
