// End to end: the real Ferrovane.exe started on the test device, a second start, the orderly exit, a start
// with 100,000 more files on the device, and start-up with bad registry values and an unusable log folder.
#include "explorer/app/tests/FerrovaneProgramTest.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/Printers.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceRegistry.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <regex>
#include <set>
#include <sstream>

namespace {

const wchar_t* const kAppKey = L"Software\\Kessrow\\Ferrovane";
const wchar_t* const kProfileKey = FerrovaneProgramTest::kFerrovaneProfile;
const wchar_t* const kFrameClass = FerrovaneProgramTest::kFerrovaneFrame;
const wchar_t* const kLogFolder = L"\\Temp\\e2e";
const wchar_t* const kLogPath = L"\\Temp\\e2e\\ferrovane.log";

class ExplorerStartup : public FerrovaneProgramTest {
protected:
    void SetUp() override
    {
        FerrovaneProgramTest::SetUp();
        CreateDirectoryW(kLogFolder, nullptr);
        DeleteFileW(kLogPath);
    }

    static std::vector<std::string> LogLines()
    {
        std::string text = testing_support::ReadFileBytes(kLogPath);
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    static std::string Message(const std::string& line)
    {
        static const std::regex record(R"(\[[a-z!?]{4} @ \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\]: (.*))");
        std::smatch m;
        return std::regex_match(line, m, record) ? m[1].str() : "<not a record: " + line + ">";
    }
};

} // namespace

TEST_F(ExplorerStartup, StartsOnceLogsAndSavesTheProfileOnExit)
{
    WriteRegDword(1, kProfileKey, L"AppLog_LogNotice", HKEY_LOCAL_MACHINE);
    WriteRegDword(1, kProfileKey, L"AppLog_TruncateLog", HKEY_LOCAL_MACHINE);
    WriteRegString(kLogFolder, kProfileKey, L"AppLog_Folder", HKEY_LOCAL_MACHINE);

    HWND frame = Start();
    ASSERT_TRUE(frame) << "the frame window appears";
    // The main view finishes its start-up (and its records) after its first paint.
    testing_support::PumpMessagesFor(2000);
    testing_support::CaptureWindowToPng(frame, testing_support::ScreenshotPath(L"explorer-startup"));
    std::string logBefore = testing_support::ReadFileBytes(kLogPath);
    ASSERT_FALSE(logBefore.empty());

    PROCESS_INFORMATION second = {};
    ASSERT_TRUE(testing_support::StartProgram(m_exe, L"", &second));
    EXPECT_EQ(0, testing_support::WaitForExit(second, 30000)) << "the second start ends at once";
    CloseHandle(second.hProcess);
    CloseHandle(second.hThread);
    EXPECT_EQ(frame, FindWindowW(kFrameClass, nullptr)) << "the first instance still runs";
    EXPECT_EQ(frame, GetForegroundWindow()) << "and was brought forward";
    EXPECT_EQ(logBefore, testing_support::ReadFileBytes(kLogPath)) << "the second start wrote no log record";

    EXPECT_EQ(0, Exit());

    CString registered;
    ASSERT_TRUE(ReadRegString(registered, L"Software\\Kessrow", L"FERROVANE_APP", HKEY_LOCAL_MACHINE));
    EXPECT_EQ(CString(L"\\Program Files\\Ferrovane\\Ferrovane.exe"), registered);

    std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ("Ferrovane v1.10.466 (WM5, x64) startup...", Message(lines[0]));
    EXPECT_EQ("  Application path: \"\\Program Files\\Ferrovane\"", Message(lines[1]));
    EXPECT_EQ("Finished.", Message(lines.back()));
    EXPECT_EQ(0u, lines.back().find("[note @ "));

    DWORD value = 0;
    EXPECT_TRUE(ReadRegDword(value, kProfileKey, L"MainViewConfig", HKEY_LOCAL_MACHINE));
    EXPECT_TRUE(ReadRegDword(value, kProfileKey, L"FAT_Cache_Init_Size", HKEY_LOCAL_MACHINE));
    EXPECT_EQ(4096u, value);
    EXPECT_TRUE(ReadRegDword(value, kProfileKey, L"MainViewToolbar", HKEY_LOCAL_MACHINE));
    EXPECT_EQ(0u, value);
    CString text;
    EXPECT_TRUE(ReadRegString(text, kProfileKey, L"RecycleBinPath", HKEY_LOCAL_MACHINE));
    EXPECT_EQ(CString(L"\\RecycleBin"), text);
}

// The files on the device do not slow the start: the program watches the device's root for cards, not every
// folder (listing 100,000 files took about 1.7 seconds here before the program went on).
TEST_F(ExplorerStartup, StartsAsFastWithAHundredThousandMoreFiles)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(0, Exit());
    // The best of three starts: the machine's other work only ever makes a start slower.
    auto timedStart = [this] {
        int best = INT_MAX;
        for (int run = 0; run < 3; ++run) {
            const DWORD start = GetTickCount();
            EXPECT_TRUE(Start());
            best = std::min(best, (int)(GetTickCount() - start));
            EXPECT_EQ(0, Exit());
        }
        return best;
    };
    const int plain = timedStart();
    using testing_support::ShellQuote;
    const std::string bulk = testing_support::HostDeviceRoot() + "/Temp/bulk";
    ASSERT_EQ(0, testing_support::RunHostCommand("python3 -c \"import os,sys\nfor d in range(100):\n f=sys.argv[1]+'/f%d'%d;"
                                                 "os.makedirs(f,exist_ok=True)\n for i in range(1000): "
                                                 "open(f+'/%d.txt'%i,'w').close()\" " + ShellQuote(bulk)));
    const int full = timedStart();
    testing_support::RunHostCommand("rm -rf " + ShellQuote(bulk));
    EXPECT_LT(full - plain, 800) << plain << " ms on the plain device, " << full << " ms with the files";
}

// The frame, its view, bars and panes are each made at their size (or sized once, when the frame has its
// final rectangle) and invalidated at most once on screen before they first paint: every extra move of a list
// or a toolbar costs several milliseconds here. Left out: the parts the controls make for themselves (a
// combo box's list, a list view's header) and the device's menu bar.
TEST_F(ExplorerStartup, EachWindowIsSizedAndInvalidatedAtMostOnceBeforeItsFirstPaint)
{
    const wchar_t* const tracePath = L"\\Temp\\startup-trace.txt";
    DeleteFileW(tracePath);
    SetEnvironmentVariableW(L"FV_STARTUP_TRACE", tracePath);
    HWND frame = Start();
    SetEnvironmentVariableW(L"FV_STARTUP_TRACE", nullptr);
    ASSERT_TRUE(frame);
    EXPECT_EQ(0, Exit());

    const std::string trace = testing_support::ReadFileBytes(tracePath);
    static const std::regex line(R"(window (\S+) (-?\d+) in (\S+) sizes (\d+) invalidations (\d+) painted [01]\r)");
    std::set<std::string> seen;
    std::istringstream lines(trace);
    for (std::string text; std::getline(lines, text);) {
        std::smatch m;
        if (!std::regex_match(text, m, line)) continue;
        const std::string cls = m[1], parent = m[3];
        if (parent == "ComboBox" || parent == "SysListView32" || parent == "FvMenuBar" || cls == "FvMenuBar") continue;
        seen.insert(cls + " " + m[2].str());
        EXPECT_LE(std::stoi(m[4]), 1) << text;
        EXPECT_LE(std::stoi(m[5]), 1) << text;
    }
    for (const char* window : {"FerrovaneMainFrame 0", "FvMainView 59648", "ToolbarWindow32 1005", "Static 4102",
                               "FvAddressBar 1007", "SysTreeView32 1001", "SysTreeView32 1002", "SysListView32 1003",
                               "SysListView32 1004", "ToolbarWindow32 59393"})
        EXPECT_EQ(1u, seen.count(window)) << window << " is traced:\n" << trace;
}

// The cipher's libraries are loaded by the first encryption, not at the start (they cost some 20 ms here).
TEST_F(ExplorerStartup, StartsWithoutTheCiphersLibraries)
{
    ASSERT_TRUE(Start());
    for (const wchar_t* library : {L"libgcrypt-20.dll", L"libgpg-error-0.dll", L"ws2_32.dll"})
        EXPECT_FALSE(HasLoaded(library)) << library;
    EXPECT_TRUE(HasLoaded(L"comctl32.dll")) << "the module list is read";
    EXPECT_EQ(0, Exit());
}

// The address bar, hidden by default, makes its path box and Go when first shown; they show the folder
// the start restored and open a typed one.
TEST_F(ExplorerStartup, TheHiddenAddressBarIsMadeWhenFirstShownAndWorks)
{
    constexpr UINT kAddressBarCommand = 32944, kAddressBar = 1007, kCombo = 6001, kGo = 6002;
    WriteRegDword(2, kProfileKey, L"MainTreeACacheType", HKEY_LOCAL_MACHINE);
    WriteRegString(L"\\Windows", kProfileKey, L"MainTreeACacheStr1", HKEY_LOCAL_MACHINE);
    HWND frame = Start();
    ASSERT_TRUE(frame);
    const HWND bar = GetDlgItem(GetDlgItem(frame, 0xE900), kAddressBar);
    ASSERT_TRUE(bar);
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_FALSE(GetDlgItem(bar, kCombo)) << "nothing of the hidden bar is made at the start";

    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(kAddressBarCommand, 0), 0);
    const HWND combo = GetDlgItem(bar, kCombo), go = GetDlgItem(bar, kGo);
    ASSERT_TRUE(combo && go);
    EXPECT_TRUE(IsWindowVisible(bar) && IsWindowVisible(combo) && IsWindowVisible(go));
    EXPECT_EQ(L"\\Windows", testing_support::WindowText(combo)) << "the folder set while the bar was hidden";
    SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L" \\Temp "));
    PostMessageW(go, BM_CLICK, 0, 0);
    EXPECT_TRUE(testing_support::WaitUntil([combo] { return testing_support::WindowText(combo) == L"\\Temp"; }))
        << "Go opened the typed folder, and the bar shows it: " << testing_support::WindowText(combo);
    EXPECT_EQ(0, Exit());
}

TEST_F(ExplorerStartup, BadValuesAndAnUnusableLogFolderStillStart)
{
    WriteRegString(L"twelve", kProfileKey, L"MainViewConfig", HKEY_LOCAL_MACHINE);
    WriteRegDword(77, kProfileKey, L"MainViewActive", HKEY_LOCAL_MACHINE);
    WriteRegString(L"yes", kProfileKey, L"AppLog_LogNotice", HKEY_LOCAL_MACHINE);
    WriteRegDword(1, kProfileKey, L"AppLog_LogWarn", HKEY_LOCAL_MACHINE);
    WriteRegDword(5, kProfileKey, L"AppLog_Folder", HKEY_LOCAL_MACHINE);
    WriteRegString(L"\\No Such Folder\\deeper", kAppKey, L"CurrentProfile", HKEY_LOCAL_MACHINE);
    const wchar_t* badProfile = L"Software\\Kessrow\\Ferrovane\\\\No Such Folder\\deeper";
    WriteRegDword(1, badProfile, L"AppLog_LogNotice", HKEY_LOCAL_MACHINE);
    WriteRegString(L"\\No Such Folder\\deeper", badProfile, L"AppLog_Folder", HKEY_LOCAL_MACHINE);
    WriteRegDword(IDNO, badProfile, L"DS2", HKEY_LOCAL_MACHINE);  // no Start-menu question in this profile either

    ASSERT_TRUE(Start());
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"\\No Such Folder")) << "the log creates no folders";

    CString registered;
    EXPECT_TRUE(ReadRegString(registered, L"Software\\Kessrow", L"FERROVANE_APP", HKEY_LOCAL_MACHINE));
    DWORD layout = 99;
    EXPECT_TRUE(ReadRegDword(layout, badProfile, L"MainViewConfig", HKEY_LOCAL_MACHINE)) << "settings are saved";
    EXPECT_EQ(0u, layout);
}
