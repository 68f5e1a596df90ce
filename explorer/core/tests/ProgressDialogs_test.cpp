// The progress windows driven by a test operation on the user-interface thread: the bars and lines it
// feeds, and cancelling through Escape, Enter and the Cancel button, which only raise the flag, so the
// operation finishes its own cleanup and then ends the window.
#include "explorer/core/DualProgressDialog.h"
#include "explorer/core/ProgressDialog.h"
#include "explorer/core/Settings.h"
#include "explorer/resources/DialogIds.h"
#include "platform/classlib/CWinApp.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

std::wstring ScreenName()
{
    return std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
}

std::wstring Text(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// A copy of three files of ten blocks each into a scratch folder; a cancelled copy removes its partial file.
struct TestOperation {
    const wchar_t* folder = L"\\Temp\\progress-op";
    int blocksWritten = 0;
    bool cleanedUp = false;
    bool windowAliveAtCleanup = false;

    std::wstring PartPath(int item) const { return std::wstring(folder) + L"\\file" + std::to_wstring(item) + L".part"; }

    // Runs the copy; interrupt is called once at item 1, block 5.
    void Run(CDlg_DualProgress& window, const std::function<void()>& interrupt)
    {
        CreateDirectoryW(L"\\Temp", nullptr);
        CreateDirectoryW(folder, nullptr);
        window.SetTotalRange(3);
        window.SetTotalPos(0);
        for (int item = 0; item < 3 && !window.m_bCancel; ++item) {
            window.SetFile(L"file" + CString(std::to_wstring(item).c_str()) + L".txt");
            window.SetFrom(L"\\My Documents");
            window.SetTo(folder);
            window.SetTotalStatus(CString(L"Copying file ") + std::to_wstring(item + 1).c_str() + L" of 3");
            window.SetItemRange(10);
            window.SetItemPos(0);
            HANDLE part = CreateFileW(PartPath(item).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            for (int block = 1; block <= 10; ++block) {
                DWORD written = 0;
                WriteFile(part, "0123456789abcdef", 16, &written, nullptr);
                ++blocksWritten;
                Sleep(30);
                window.SetItemPos(block);
                if (item == 1 && block == 5) interrupt();
                if (window.m_bCancel) break;
            }
            CloseHandle(part);
            if (window.m_bCancel) {
                windowAliveAtCleanup = IsWindow(window.m_hWnd) && IsWindowVisible(window.m_hWnd);
                DeleteFileW(PartPath(item).c_str());
                cleanedUp = true;
                break;
            }
            window.SetTotalPos(item + 1);
        }
    }
};

class ProgressDialogs : public ::testing::Test {
protected:
    // The application object's pump gives the windows their keyboard interface, as in the program.
    CWinApp m_app{L"ProgressTest"};
};

} // namespace

TEST_F(ProgressDialogs, EscapeRaisesTheCancelFlagAndTheOperationStillCleansUp)
{
    auto* window = new CDlg_DualProgress;
    window->SetIcon(IDI_MSG_INFO, IDI_MSG_INFO_HR);
    ASSERT_TRUE(window->Show());
    window->SetTitle(L"Copy");
    window->SetSubtitle(L"3 files to \\Temp");
    EXPECT_EQ(L"Cancel", Text(GetDlgItem(window->m_hWnd, IDC_PRG_CANCEL)));

    TestOperation operation;
    bool cancelledAtOnce = true;
    operation.Run(*window, [&] {
        testing_support::PumpMessagesFor(150);
        window->SetItemStatus(L"Block 5 of 10");
        RedrawWindow(window->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testing_support::CaptureWindowToPng(window->m_hWnd,
                                            testing_support::ScreenshotPath(L"dual-progress-" + ScreenName()));
        EXPECT_EQ(33, window->GetTotalBarPos()) << "one of three files done";
        EXPECT_EQ(L"file1.txt", Text(GetDlgItem(window->m_hWnd, IDC_DPRG_FILE)));
        EXPECT_EQ(L"Copying file 2 of 3", Text(GetDlgItem(window->m_hWnd, IDC_PRG_TOTAL_STATUS)));
        PostMessageW(window->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(window->m_hWnd, WM_KEYUP, VK_ESCAPE, 0);
        Sleep(20);  // a setter looks for waiting messages at most every 10 ms
        window->SetItemStatus(L"Block 5 of 10");  // the setter's pump delivers the key
        cancelledAtOnce = window->m_bCancel != FALSE;
    });
    EXPECT_TRUE(cancelledAtOnce) << "the key reached the window through the setter's pump";
    EXPECT_TRUE(window->m_bCancel);
    EXPECT_TRUE(operation.cleanedUp);
    EXPECT_TRUE(operation.windowAliveAtCleanup) << "Escape does not end the window under the operation";
    EXPECT_EQ(15, operation.blocksWritten) << "the operation stopped at the next unit of work";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(operation.PartPath(1).c_str())) << "partial file removed";
    HWND hwnd = window->m_hWnd;
    delete window;
    EXPECT_FALSE(IsWindow(hwnd)) << "the operation ends the window by deleting it";
}

// A copy of many small files sets every line and position for each file; the two-bar window draws them
// together at most every 100 ms, the last values winning, and draws again only under the lines that
// changed, which must look exactly as the whole window drawn anew.
TEST_F(ProgressDialogs, TheTwoBarWindowDrawsTheLatestValuesAndOnlyWhereTheyChanged)
{
    // Without the bars' time line, which would change between the two captures.
    DWORD& timeLine = GetGlobalSettings().m_bPrgCtrlShowStatus;
    DWORD savedTimeLine = timeLine;
    timeLine = 0;
    {
        CDlg_DualProgress window;
        window.SetIcon(IDI_MSG_INFO, IDI_MSG_INFO_HR);
        window.SetTitle(L"Copy");
        window.SetSubtitle(L"100 files to \\Temp");
        ASSERT_TRUE(window.Show());
        window.SetTotalRange(100);
        window.SetFile(L"a rather long first name.txt");
        window.SetFrom(L"\\My Documents");
        window.SetTo(L"\\Temp");
        window.SetTotalStatus(L"Copied 0 files from 100 total.");
        window.ShowNow();
        for (int i = 1; i <= 50; ++i) {
            CString n = std::to_wstring(i).c_str();
            window.SetItemRange(10);
            window.SetItemPos(10);
            window.SetFile(L"file" + n + L".txt");
            window.SetItemStatus(L"Copied 10 of 10 bytes of file " + n);
            window.SetTotalPos(i);
        }
        Sleep(120);
        window.SetTotalStatus(L"Copied 50 files from 100 total.");
        HWND w = window.m_hWnd;
        EXPECT_EQ(L"file50.txt", Text(GetDlgItem(w, IDC_DPRG_FILE)));
        EXPECT_EQ(L"Copied 10 of 10 bytes of file 50", Text(GetDlgItem(w, IDC_PRG_STATUS)));
        EXPECT_EQ(L"Copied 50 files from 100 total.", Text(GetDlgItem(w, IDC_PRG_TOTAL_STATUS)));
        EXPECT_EQ(L"\\My Documents", Text(GetDlgItem(w, IDC_DPRG_FROM)));
        EXPECT_EQ(50, window.GetTotalBarPos());
        EXPECT_EQ(100, window.GetItemBarPos());

        testing_support::PumpMessagesFor(50);
        int cx = 0, cy = 0, fullCx = 0, fullCy = 0;
        std::vector<unsigned char> changedOnly, whole;
        ASSERT_TRUE(testing_support::CaptureWindowPixels(w, cx, cy, changedOnly));
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        testing_support::PumpMessagesFor(50);
        ASSERT_TRUE(testing_support::CaptureWindowPixels(w, fullCx, fullCy, whole));
        EXPECT_EQ(cx, fullCx);
        EXPECT_EQ(cy, fullCy);
        EXPECT_TRUE(changedOnly == whole) << "the changed lines were drawn over what they showed before";
    }
    timeLine = savedTimeLine;
}

// The clock moves in steps of 10-16 ms, in which the rest of a large file may be written: its position
// alone brings a look for the Cancel at least every megabyte.
TEST_F(ProgressDialogs, ACancelInALargeFileIsSeenWithinAMegabyteWhileTheClockStands)
{
    CDlg_DualProgress window;
    ASSERT_TRUE(window.Show());
    window.SetItemRange(24 * 1024 * 1024);
    window.SetItemPos(0);
    const DWORD chunk = 256 * 1024;
    // Right after the clock's step, so the chunks below all fall within one of its values.
    for (DWORD tick = GetTickCount(); GetTickCount() == tick;) {
    }
    window.SetItemPos(chunk);
    PostMessageW(GetDlgItem(window.m_hWnd, IDC_PRG_CANCEL), BM_CLICK, 0, 0);
    DWORD pos = chunk;
    while (!window.m_bCancel && pos < 2 * 1024 * 1024) window.SetItemPos(pos += chunk);
    EXPECT_TRUE(window.m_bCancel);
    EXPECT_LE(pos, chunk + 1024 * 1024) << "seen by the megabyte after the press";
}

TEST_F(ProgressDialogs, EnterAndTheCancelButtonOnlyRaiseTheFlag)
{
    struct Case {
        const char* what;
        void (*cancel)(HWND);
    } cases[] = {
        {"Enter", [](HWND w) { PostMessageW(w, WM_KEYDOWN, VK_RETURN, 0); }},
        {"Cancel button", [](HWND w) { PostMessageW(GetDlgItem(w, IDC_PRG_CANCEL), BM_CLICK, 0, 0); }},
        {"closing", [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }},
    };
    for (const Case& c : cases) {
        CDlg_Progress window;
        ASSERT_TRUE(window.Show()) << c.what;
        window.SetRange(10);
        c.cancel(window.m_hWnd);
        window.SetStatus(L"working");
        EXPECT_TRUE(window.m_bCancel) << c.what;
        EXPECT_TRUE(IsWindowVisible(window.m_hWnd)) << c.what << ": the window stays";
        window.SetStatus(L"still there");
        EXPECT_TRUE(window.m_bCancel) << c.what << ": the flag stays set";
    }
}

TEST_F(ProgressDialogs, TheOneBarWindowShowsThrottledPercentagesAndItsLines)
{
    CDlg_Progress window;
    window.SetLabels(L"Item:", L"Source:", L"Target:");
    ASSERT_TRUE(window.Show());
    EXPECT_EQ(L"Item:", Text(GetDlgItem(window.m_hWnd, IDC_PRG_FILE_LABEL)));
    EXPECT_EQ(L"Target:", Text(GetDlgItem(window.m_hWnd, IDC_PRG_TO_LABEL)));
    window.SetRange(3);
    window.SetPos(0);
    EXPECT_EQ(0u, window.GetLastPos()) << "the first 0 of the one-bar window changes nothing";
    Sleep(120);
    window.SetPos(1);
    EXPECT_EQ(33, window.GetBarPos());
    window.SetPos(3);
    EXPECT_EQ(100, window.GetBarPos()) << "the end always shows";

    window.SetRange(4000000000u);
    Sleep(120);
    window.SetPos(3000000000u);
    EXPECT_EQ(75, window.GetBarPos());

    window.SetFile(L"a.txt");
    EXPECT_EQ(L"", Text(GetDlgItem(window.m_hWnd, IDC_PRG_FILE))) << "lines show at the next status";
    window.SetStatus(L"Copying");
    EXPECT_EQ(L"a.txt", Text(GetDlgItem(window.m_hWnd, IDC_PRG_FILE)));
    EXPECT_EQ(L"Copying", Text(GetDlgItem(window.m_hWnd, IDC_PRG_STATUS)));
}
