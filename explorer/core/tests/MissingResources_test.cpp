// A program whose dialog templates and icons are missing: each miss is logged, the questions are still
// asked through the platform's box, and the progress windows fail to appear without failing the operation.
#include "explorer/core/AppLog.h"
#include "explorer/core/DualProgressDialog.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/Settings.h"
#include "explorer/resources/DialogIds.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const wchar_t* const kLog = L"\\Temp\\missing-resources.log";
// Shared by the callback and the test body, because an EnumThreadWindows callback cannot return a
// count to the test. The fixture does not reset it, so a test that reads it must zero it first.
int g_platformBoxes = 0;

// Called for each window of the thread. TRUE passes on to the next window and FALSE ends the
// enumeration, so one timer tick answers at most one box.
BOOL CALLBACK ClickYes(HWND window, LPARAM)
{
    wchar_t cls[16] = {};
    GetClassNameW(window, cls, 16);
    // Dialogs share the system class #32770, so the class alone does not pick out a question box;
    // it must also be visible and have a Yes button.
    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(window) || !GetDlgItem(window, IDYES)) return TRUE;
    ++g_platformBoxes;
    // Posted, not sent: the click waits in the queue for the box's own message loop, after this
    // callback has returned.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), (LPARAM)GetDlgItem(window, IDYES));
    return FALSE;
}

// The message box blocks the test, but its modal loop still dispatches timer messages. That is how
// this code gets to run and press Yes while MsgBoxQuestionYesNo is waiting.
void CALLBACK AnswerPlatformBox(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), ClickYes, 0);
}

// Gives each test a new log file with error logging switched on. The tests act first and then
// search the file's text for the expected messages.
class MissingResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDirectoryW(L"\\Temp", nullptr);
        // Lines left from an earlier test would satisfy the searches, so the old file goes before
        // the log is opened.
        DeleteFileW(kLog);
        GetGlobalSettings().m_bLogErr = 1;
        OpenAppLog(kLog);
    }
    void TearDown() override
    {
        CloseAppLog();
        GetGlobalSettings().m_bLogErr = 0;
    }
    // Tests call this while the log is still open, so a message must have reached the file by the
    // time the logging call returns.
    static std::string Log() { return testing_support::ReadFileBytes(kLog); }
};

} // namespace

TEST_F(MissingResources, AMissingTemplateIsLoggedAndThePlatformBoxAsksInstead)
{
    g_platformBoxes = 0;
    // With no window, SetTimer ignores the id passed in and returns a new one, which KillTimer
    // needs. The timer repeats every 100 ms, so a tick that comes before the box is visible does
    // no harm.
    UINT_PTR timer = SetTimer(nullptr, 0, 100, AnswerPlatformBox);
    int answer = MsgBoxQuestionYesNo(L"Create the shortcut?", L"Shell integration", L"Question", 0);
    KillTimer(nullptr, timer);
    EXPECT_EQ(IDYES, answer) << "the user's answer still comes back";
    EXPECT_EQ(1, g_platformBoxes);
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("Message box template 321 is missing")) << log;
    EXPECT_NE(std::string::npos, log.find("cannot be shown; the platform box asks instead")) << log;
}

TEST_F(MissingResources, AProgressWindowWithoutTemplateOrIconsLogsAndTheOperationRunsOn)
{
    CDlg_DualProgress window;
    window.SetIcon(IDI_MSG_INFO, IDI_MSG_INFO_HR);
    EXPECT_FALSE(window.Show());
    // Show has failed, so these setters run without a window. They must accept that, and the
    // cancel flag must stay clear, or the operation would take the missing window for a cancel.
    window.SetTotalRange(2);
    window.SetTotalPos(0);
    window.SetItemRange(10);
    window.SetItemPos(5);
    window.SetFile(L"a.txt");
    window.SetTotalStatus(L"1 of 2");
    EXPECT_FALSE(window.m_bCancel);
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("Progress window icon 329 is missing")) << log;
    EXPECT_NE(std::string::npos, log.find("Progress window template 358 is missing")) << log;
}
