// End to end: the real Ferrovane.exe asks for a Start-menu shortcut in its own message box, remembers the
// answer when "Don't show again" is ticked and never asks again.
#include "explorer/core/RegistryHelpers.h"
#include "explorer/resources/DialogIds.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/Printers.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceRegistry.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const wchar_t* const kProfileKey = L"Software\\Kessrow\\Ferrovane\\Default";
const wchar_t* const kFrameClass = L"FerrovaneMainFrame";
constexpr UINT kExitCommand = 32783;

// Takes up to 511 characters. The buffer starts zeroed, so a window without text gives an empty
// string.
std::wstring Text(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// Handed to FindBox through EnumWindows: the process to look for goes in, the box comes out, or
// null stays.
struct BoxSearch {
    DWORD process;
    HWND found;
};

// The class "#32770" is shared by dialogs of any program, so the process, the visibility and the
// message text control together tell the box apart. Returning FALSE ends the enumeration at the
// first match.
BOOL CALLBACK FindBox(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<BoxSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (process == search->process && std::wstring(cls) == L"#32770" && IsWindowVisible(window) &&
        GetDlgItem(window, IDC_MSG_TEXT)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The program's visible message box, waited for up to the time given.
HWND WaitForBox(DWORD process, DWORD timeoutMs)
{
    // The windows are searched at least once, even with a timeout of 0. The unsigned difference
    // stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    DWORD start = GetTickCount();
    do {
        BoxSearch search = {process, nullptr};
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        testing_support::PumpMessagesFor(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

std::wstring ScreenName()
{
    return std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
}

class ExplorerDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An answer left by an earlier run would keep the question from being asked, so the whole
        // key goes before each test.
        CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
        m_exe = testing_support::InstallProgram(testing_support::BuildFolder() + L"\\explorer\\Ferrovane.exe",
                                                L"Ferrovane");
        ASSERT_FALSE(m_exe.empty());
    }
    // Null when the program does not start or its frame does not appear within 30 seconds. The
    // handles put in process are the caller's, to be closed through Exit.
    HWND Start(PROCESS_INFORMATION& process)
    {
        if (!testing_support::StartProgram(m_exe, L"", &process)) return nullptr;
        return testing_support::WaitForWindow(kFrameClass, nullptr, 30000);
    }
    // The handles are closed only after the wait, which needs them; process must not be used again
    // afterwards.
    static long Exit(HWND frame, PROCESS_INFORMATION& process)
    {
        PostMessageW(frame, WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0);
        long code = testing_support::WaitForExit(process, 30000);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        return code;
    }
    std::wstring m_exe;
};

} // namespace

TEST_F(ExplorerDialogs, TheStartMenuQuestionIsTheExplorersBoxAndATickedAnswerIsNeverAskedAgain)
{
    PROCESS_INFORMATION first = {};
    HWND frame = Start(first);
    ASSERT_TRUE(frame);
    HWND box = WaitForBox(first.dwProcessId, 10000);
    ASSERT_TRUE(box) << "the question comes shortly after start-up";
    testing_support::PumpMessagesFor(300);
    testing_support::CaptureWindowToPng(nullptr, testing_support::ScreenshotPath(L"startmenu-question-" + ScreenName()));

    std::wstring text = Text(GetDlgItem(box, IDC_MSG_TEXT));
    // Position 0 means the text begins with the question; more may follow it.
    EXPECT_EQ(0u, text.find(L"Would you like to put a link to Ferrovane in your Start Menu->Programs folder?")) << text;
    EXPECT_EQ(L"Yes", Text(GetDlgItem(box, IDC_MSG_LEFT)));
    EXPECT_EQ(L"No", Text(GetDlgItem(box, IDC_MSG_RIGHT)));
    HWND check = GetDlgItem(box, IDC_MSG_DONT_SHOW);
    ASSERT_TRUE(check);
    EXPECT_TRUE(IsWindowVisible(check) && IsWindowEnabled(check)) << "a remembered question offers the check box";
    EXPECT_EQ(L"Don't show again", Text(check));
    // The mask keeps the button type in the low bits and drops window styles such as WS_VISIBLE.
    EXPECT_EQ((LONG)BS_OWNERDRAW, GetWindowLongW(GetDlgItem(box, IDC_MSG_LEFT), GWL_STYLE) & 0x1F)
        << "the buttons draw themselves";
    RECT textRect, checkRect;
    GetWindowRect(GetDlgItem(box, IDC_MSG_TEXT), &textRect);
    GetWindowRect(check, &checkRect);
    // Both rectangles are in screen coordinates, so they compare directly; touching edges are
    // allowed.
    EXPECT_LE(textRect.bottom, checkRect.top) << "the text leaves room for the check box";

    // The tick must come before the answer, since answering ends the box. SendMessageW returns
    // after the click is handled, so the state can be read at once.
    SendMessageW(check, BM_CLICK, 0, 0);
    EXPECT_EQ((LRESULT)BST_CHECKED, SendMessageW(check, BM_GETCHECK, 0, 0));
    testing_support::CaptureWindowToPng(nullptr, testing_support::ScreenshotPath(L"startmenu-ticked-" + ScreenName()));
    SendMessageW(GetDlgItem(box, IDC_MSG_RIGHT), BM_CLICK, 0, 0);
    testing_support::PumpMessagesFor(300);
    // A box that is destroyed or merely hidden counts as ended.
    EXPECT_FALSE(IsWindow(box) && IsWindowVisible(box)) << "No ends the box";

    DWORD stored = 0;
    // The program writes the answer in its own time, so up to 50 tries 100 ms apart allow about 5
    // seconds. If it never arrives, stored stays 0 and differs from IDNO, which is 7.
    for (int i = 0; i < 50 && !ReadRegDword(stored, kProfileKey, L"DS2", HKEY_LOCAL_MACHINE); ++i)
        testing_support::PumpMessagesFor(100);
    EXPECT_EQ((DWORD)IDNO, stored) << "the answer is remembered in the profile";
    EXPECT_EQ(0, Exit(frame, first));

    PROCESS_INFORMATION second = {};
    // The same installed program and registry are used, with no SetUp between the runs, so the
    // stored answer is still there.
    frame = Start(second);
    ASSERT_TRUE(frame);
    // Here the full 2 seconds pass when all is well, because only waiting can show that no box
    // comes.
    EXPECT_FALSE(WaitForBox(second.dwProcessId, 2000)) << "the remembered answer is given without asking";
    EXPECT_EQ(0, Exit(frame, second));
}
