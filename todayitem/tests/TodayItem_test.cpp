// The item's reactions in process: taps, keys, actions, refresh queries and date changes, with the clock
// fixed on 14 December 2026 and one appointment tomorrow.
#include "ItemFixture.h"
#include "TodayItem.h"

#include "platform/testing/GuiDriver.h"

#include <gtest/gtest.h>

#include <objbase.h>

using namespace item_fixture;

namespace {

// Gives each test a fresh item on a hidden 240 x 36 child window, already refreshed once, so tests
// start in agenda mode with both appointments loaded. The clock and calendar files are shared by
// the tests and rewritten before each one.
class TodayItemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(InstallItemFiles());
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    }
    void SetUp() override
    {
        // Clock and calendar must be in place before the refresh below, which queries the
        // appointments relative to the current date.
        SetClock("2026-12-14 08:00");
        WriteCalendar(Line("2026-12-15 09:30", "2026-12-15 10:00", false, "Dentist", "Main St") +
                      Line("2026-12-19 00:00", "2026-12-20 00:00", true, "Trip", "Harbour"));
        // Skips starts logged by earlier tests, which would otherwise match this test's
        // expectations.
        ClearStarts();
        parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 240, 100, nullptr, nullptr, nullptr, nullptr);
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 240, 36, parent_, nullptr, nullptr, nullptr);
        item_ = new TodayItem();
        item_->Init(window_);
        item_->OnQueryRefreshCache(nullptr);
    }
    void TearDown() override
    {
        // The item goes first, while its window still exists; destroying the parent then destroys
        // the child window with it.
        delete item_;
        DestroyWindow(parent_);
    }
    // Presses and releases at the same point, so the item sees a tap and not a drag.
    void Tap(int x, int y)
    {
        item_->OnPenDown(x, y);
        item_->OnPenUp(x, y);
    }
    HWND parent_ = nullptr, window_ = nullptr;
    TodayItem* item_ = nullptr;
};

// Design-pixel spots of the parts (QVGA pictures at 96 dpi).
constexpr int kSwitchX = 8, kPreviousX = 24, kNextX = 38, kButtonY = 26, kMainX = 120, kMainY = 10;

// A window briefly sized to nothing must not cost the cached picture: the same device context and
// the old 240 x 36 size have to survive, while a later real size replaces them.
TEST_F(TodayItemTest, AnEmptyClientRectangleKeepsTheCachedBackground)
{
    item_->OnEraseBackground();
    const HDC cached = item_->Background().Dc();
    ASSERT_NE(nullptr, cached);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE);
    item_->OnEraseBackground();
    EXPECT_EQ(cached, item_->Background().Dc());
    EXPECT_EQ(240, item_->Background().Width());
    EXPECT_EQ(36, item_->Background().Height());
    SetWindowPos(window_, nullptr, 0, 0, 200, 40, SWP_NOZORDER | SWP_NOMOVE);
    item_->OnEraseBackground();
    EXPECT_EQ(200, item_->Background().Width()) << "a real size makes the background anew";
    EXPECT_EQ(40, item_->Background().Height());
}

// Switches to month mode and back. Each empty Starts result waits its whole five seconds, so a
// late start would still be noticed.
TEST_F(TodayItemTest, SwitchTapChangesTheModeWithoutStartingTheCalendar)
{
    EXPECT_FALSE(item_->MonthMode());
    Tap(kSwitchX, kButtonY);
    EXPECT_TRUE(item_->MonthMode());
    EXPECT_EQ(Starts(), "");
    Tap(kSwitchX, kButtonY);
    EXPECT_FALSE(item_->MonthMode());
    EXPECT_EQ(Starts(), "");
}

// From December 2026 one step forward crosses into January 2027, and two steps back cross the year
// again to November 2026. The main area then starts the calendar in the shown month, with -vm and
// the date 20261101.
TEST_F(TodayItemTest, MonthModeStepsAndStartsTheCalendarAtDayOne)
{
    Tap(kSwitchX, kButtonY);
    Tap(kNextX, kButtonY);
    EXPECT_EQ(item_->ShownMonth(), 1);
    EXPECT_EQ(item_->ShownYear(), 2027);
    Tap(kPreviousX, kButtonY);
    Tap(kPreviousX, kButtonY);
    EXPECT_EQ(item_->ShownMonth(), 11);
    EXPECT_EQ(item_->ShownYear(), 2026);
    Tap(10, 5);  // outside the month area: nothing starts
    EXPECT_EQ(Starts(), "");
    Tap(kMainX, kMainY);
    EXPECT_EQ(Starts(), "poutlook.exe\tcalendar -vm -d20261101\r\n");
}

// Steps stop at the ends of the list and do not wrap: previous at index 0 stays there, and two
// nexts over two appointments end at 1. The start then carries -va and the date of the second
// appointment, 20261219.
TEST_F(TodayItemTest, AgendaStepsThroughAppointmentsAndStartsTheCalendarAtTheShownOne)
{
    EXPECT_EQ(item_->Appointments().Count(), 2);  // queried on the refresh, before any paint
    Tap(kPreviousX, kButtonY);
    EXPECT_EQ(item_->ShownIndex(), 0);
    Tap(kNextX, kButtonY);
    Tap(kNextX, kButtonY);
    EXPECT_EQ(item_->ShownIndex(), 1);
    Tap(kMainX, kMainY);
    EXPECT_EQ(Starts(), "poutlook.exe\tcalendar -va -d20261219\r\n");
    ClearStarts();
    WriteCalendar("");
    Tap(kPreviousX, kButtonY);
    item_->RefreshAppointments();  // an emptied calendar answers at once: the list was not empty
    EXPECT_EQ(item_->Appointments().Count(), 2);
}

// Each move returns 1 while the focus stays inside the item. At either end the call returns 0 and
// the index does not wrap, which hands the focus back to the Today screen.
TEST_F(TodayItemTest, KeysMoveTheFocusSwitchPreviousNextMainAndOut)
{
    EXPECT_EQ(item_->FocusIndex(), TodayItem::kFocusSwitch);
    const int forward[] = {TodayItem::kFocusPrevious, TodayItem::kFocusNext, TodayItem::kFocusMain};
    for (int want : forward) {
        EXPECT_EQ(item_->FocusNext(), 1);
        EXPECT_EQ(item_->FocusIndex(), want);
    }
    EXPECT_EQ(item_->FocusNext(), 0);  // the Today screen moves on
    EXPECT_EQ(item_->FocusIndex(), TodayItem::kFocusMain);
    const int back[] = {TodayItem::kFocusNext, TodayItem::kFocusPrevious, TodayItem::kFocusSwitch};
    for (int want : back) {
        EXPECT_EQ(item_->FocusPrevious(), 1);
        EXPECT_EQ(item_->FocusIndex(), want);
    }
    EXPECT_EQ(item_->FocusPrevious(), 0);
}

// The action follows the focused part, so the order of FocusNext calls matters: previous turns
// December 2026 into November, two nexts reach January 2027, and main starts the calendar at
// 20270101.
TEST_F(TodayItemTest, ActionsOnEachFocus)
{
    EXPECT_EQ(item_->OnAction(), 1);  // switch
    EXPECT_TRUE(item_->MonthMode());
    item_->FocusNext();               // previous
    item_->OnAction();
    EXPECT_EQ(item_->ShownMonth(), 11);
    item_->FocusNext();               // next
    item_->OnAction();
    item_->OnAction();
    EXPECT_EQ(item_->ShownMonth(), 1);
    item_->FocusNext();               // main
    item_->OnAction();
    EXPECT_EQ(Starts(), "poutlook.exe\tcalendar -vm -d20270101\r\n");
}

TEST_F(TodayItemTest, RefreshQueriesSetTheHeightOnceAndFollowTheDate)
{
    // The zeroed record has height 0, so the first query has something to change.
    TODAYLISTITEM record = {};
    EXPECT_EQ(item_->OnQueryRefreshCache(&record), 1);
    EXPECT_EQ(record.cyp, 36u);
    EXPECT_EQ(item_->OnQueryRefreshCache(&record), 0);
    // A height altered from outside is set back to 36 and reported as a change again.
    record.cyp = 50;
    EXPECT_EQ(item_->OnQueryRefreshCache(&record), 1);
    EXPECT_EQ(record.cyp, 36u);

    Tap(kSwitchX, kButtonY);
    Tap(kNextX, kButtonY);
    // The second step reaches February 2027. With one step January would already be shown, and the
    // return to the current month after the date change could not be told apart from no change.
    Tap(kNextX, kButtonY);
    EXPECT_EQ(item_->ShownMonth(), 2);
    SetClock("2027-01-01 00:01");
    item_->OnQueryRefreshCache(&record);
    EXPECT_EQ(item_->ShownMonth(), 1);
    EXPECT_EQ(item_->ShownYear(), 2027);
    EXPECT_EQ(item_->TodayDay(), 1);
}

// Loading and freeing the library must leave the COM initialisation of the calling thread in
// place. The check runs on a thread of its own, so that the apartment set up by other tests in
// this process plays no part.
TEST(DaystripLibrary, LeavesTheCallersApartmentAlone)
{
    ASSERT_TRUE(InstallItemFiles());
    // Stays E_FAIL if the thread never gets to store a result, so the final check fails.
    HRESULT after = E_FAIL;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* result) -> DWORD {
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            HMODULE item = LoadLibraryW(L"\\Windows\\Daystrip.dll");
            if (item) FreeLibrary(item);
            // Still initialised: a second call answers S_FALSE, not S_OK.
            *static_cast<HRESULT*>(result) = item ? CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) : E_FAIL;
            // Two calls, because each successful CoInitializeEx, S_FALSE included, needs its own
            // CoUninitialize.
            CoUninitialize();
            CoUninitialize();
            return 0;
        },
        &after, 0, nullptr);
    // The thread writes into a local variable here, so the test has to wait for it before reading
    // the result.
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    EXPECT_EQ(after, S_FALSE);
}

// The entry must be found as ordinal 240, while a lookup by its name finds nothing.
TEST(DaystripLibrary, ExportsOnlyTheItemEntryByOrdinal)
{
    ASSERT_TRUE(InstallItemFiles());
    HMODULE item = LoadLibraryW(L"\\Windows\\Daystrip.dll");
    ASSERT_NE(item, nullptr);
    EXPECT_NE(GetProcAddress(item, MAKEINTRESOURCEA(240)), nullptr);
    EXPECT_EQ(GetProcAddress(item, "InitializeCustomItem"), nullptr);
    FreeLibrary(item);
}

} // namespace
