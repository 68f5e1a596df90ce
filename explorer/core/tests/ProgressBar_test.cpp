// The owner-drawn progress bar on a live progress control: its messages, the caller's text and the time line.
#include "explorer/core/ProgressBar.h"

#include "explorer/core/Settings.h"
#include "platform/classlib/CDialog.h"
#include "platform/testing/Printers.h"

#include <gtest/gtest.h>

namespace {

// Checks CProgressBar on a real progress control inside an empty dialog. Each test creates the
// Host, adds the control and only then calls Attach, which finds the control by its id. From there
// on, messages sent to the window and methods called on the object act on the same position, range
// and text.
class Host : public CDialog {
public:
    Host() { m_bFullScreen = FALSE; }
    HWND AddBar(UINT id)
    {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        return CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 4, 40, 190, 16, m_hWnd,
                               (HMENU)(UINT_PTR)id, nullptr, nullptr);
    }

protected:
    BOOL LoadTemplate(CDialogTemplate& t) override
    {
        // The template is built in memory, so Create(0) needs no dialog resource.
        t = CDialogTemplate::Empty(WS_POPUP | WS_VISIBLE, 0, 133, 75, L"");
        return TRUE;
    }
};

} // namespace

TEST(ProgressBar, ProgressControlMessages)
{
    Host host;
    ASSERT_TRUE(host.Create(0));
    HWND hwnd = host.AddBar(7);
    CProgressBar bar;
    ASSERT_TRUE(bar.Attach(7, &host));
    EXPECT_EQ(0, SendMessageW(hwnd, PBM_SETPOS, 40, 0));
    // Setting and moving both return the position before the change: 0, then 40, and 40 + 5 leaves
    // 45.
    EXPECT_EQ(40, SendMessageW(hwnd, PBM_DELTAPOS, 5, 0));
    EXPECT_EQ(45, SendMessageW(hwnd, PBM_GETPOS, 0, 0));
    EXPECT_EQ(1, SendMessageW(hwnd, PBM_SETSTEP, 10, 0));
    // Steps by the 10 just set, not by the 1 returned as the old step: 45 becomes 55.
    SendMessageW(hwnd, PBM_STEPIT, 0, 0);
    EXPECT_EQ(55, bar.GetPos());
    SendMessageW(hwnd, PBM_SETRANGE32, (WPARAM)-10, 200);
    PBRANGE range = {};
    // TRUE asks for the low limit and FALSE for the high one; the structure receives both either
    // way.
    EXPECT_EQ(-10, SendMessageW(hwnd, PBM_GETRANGE, TRUE, (LPARAM)&range));
    EXPECT_EQ(200, SendMessageW(hwnd, PBM_GETRANGE, FALSE, 0));
    EXPECT_EQ(-10, range.iLow);
    EXPECT_EQ(200, range.iHigh);
    SendMessageW(hwnd, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    EXPECT_EQ(100, SendMessageW(hwnd, PBM_GETRANGE, FALSE, 0));

    COLORREF old = (COLORREF)SendMessageW(hwnd, PBM_SETBARCOLOR, 0, RGB(1, 2, 3));
    // The colour replaced first is the default, which depends on the gradient setting; the next
    // call returns the colour set here.
    EXPECT_EQ((COLORREF)(GetGlobalSettings().m_bPrgCtrlIsGradient ? 0x0080FF00 : kSystemColour), old);
    EXPECT_EQ(RGB(1, 2, 3), (COLORREF)SendMessageW(hwnd, PBM_SETBARCOLOR, 0, RGB(4, 5, 6)));
    EXPECT_TRUE(SendMessageW(hwnd, WM_ERASEBKGND, 0, 0));
    UpdateWindow(hwnd);
}

TEST(ProgressBar, TheCallersTextReplacesThePercentageUntilEmptied)
{
    Host host;
    ASSERT_TRUE(host.Create(0));
    host.AddBar(7);
    CProgressBar bar;
    ASSERT_TRUE(bar.Attach(7, &host));
    SetWindowTextW(bar.m_hWnd, L"Used 12 MB");
    EXPECT_EQ(CString(L"Used 12 MB"), bar.GetText());
    wchar_t small[5] = {};
    // The count of 5 includes the terminator, so four characters fit.
    EXPECT_EQ(4, SendMessageW(bar.m_hWnd, WM_GETTEXT, 5, (LPARAM)small));
    EXPECT_EQ(std::wstring(L"Used"), small) << "cut to the buffer with its terminator";
    SetWindowTextW(bar.m_hWnd, nullptr);
    EXPECT_EQ(CString(), bar.GetText());
}

TEST(ProgressBar, TheTimeLineShowsPassedOrTotalTimeAndWhatIsLeft)
{
    GlobalSettings& g = GetGlobalSettings();
    Host host;
    ASSERT_TRUE(host.Create(0));
    host.AddBar(7);
    for (DWORD total : {0u, 1u}) {
        g.m_bPrgCtrlShowTotalTime = total;
        CProgressBar bar;
        ASSERT_TRUE(bar.Attach(7, &host));
        bar.RestartTimer();
        DWORD start = GetTickCount();
        bar.SendMessage(PBM_SETPOS, 25);
        // 30 s for 25 units is 1200 ms each, so 120 s in total and 90 s left, shown as 1 minute.
        // The start is read after RestartTimer, so a few extra milliseconds vanish in the
        // truncation.
        ProgressEstimate e = bar.Estimate(start + 30000);
        EXPECT_EQ(CString(total ? L"Time: 2 minutes" : L"Passed: 30 seconds"), bar.LeftStatusText(e));
        EXPECT_EQ(CString(L"Left: 1 minute"), bar.RightStatusText(e));
        bar.SendMessage(PBM_SETPOS, 100);
        e = bar.Estimate(start + 30000);
        EXPECT_EQ(CString(), bar.LeftStatusText(e)) << "no estimate at the end";
        EXPECT_EQ(CString(), bar.RightStatusText(e));
        // Frees the control, so the next pass can attach a new bar to the same window.
        bar.UnsubclassWindow();
    }
    g.m_bPrgCtrlShowTotalTime = 0;
}
