// The log: record format, level switches, truncation, closing, bad folders and many writers at once.
#include "explorer/core/AppLog.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/ExecutablePath.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/Settings.h"
#include "explorer/core/SysInfo.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceRegistry.h"

#include "platform/testing/Printers.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

const wchar_t* const kFolder = L"\\Temp\\logtest";
const wchar_t* const kLogPath = L"\\Temp\\logtest\\ferrovane.log";

// Collects the texts the log would show in a critical box. It outlives the single test, so SetUp
// clears it.
std::vector<CString> g_criticalBoxes;
void RecordCriticalBox(const CString& text)
{
    g_criticalBoxes.push_back(text);
}

// Splits at CR LF. A rest without a line end still becomes a line, so a record cut short shows up
// in the counts: "a\r\nb" gives two lines, "a\r\n" one and an empty text none.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Group 1 is the level tag, group 2 the message. The tests use regex_match, which must cover the
// whole line, so stray text before the bracket fails.
const std::regex kRecord(R"(\[(emrg|alrt|crit|err!|warn|note|info|dbug) @ \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\]: (.*))");

class AppLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Deleted before the folder is configured below, so that the deletion cannot take the new
        // setting with it.
        CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
        SetCurrentProfileName(L"");
        // CreateDirectoryW makes only one level, so the parent comes first; a folder that already
        // exists just makes the call fail, which is fine here.
        CreateDirectoryW(L"\\Temp", nullptr);
        CreateDirectoryW(kFolder, nullptr);
        // The log appends by default, so lines of an earlier test would spoil the counts.
        DeleteFileW(kLogPath);
        CfgWriteString(L"AppLog_Folder", kFolder);
        g_criticalBoxes.clear();
        SetCriticalLogBox(RecordCriticalBox);
    }
    void TearDown() override
    {
        // Runs also when an ASSERT has left the test body early, so the next test does not start
        // with an open log.
        CloseAppLog();
        SetCriticalLogBox(nullptr);
    }
    // Reads the file as it is at the moment of the call; several tests use it while the log is
    // still open.
    static std::string Log(bool* exists = nullptr) { return testing_support::ReadFileBytes(kLogPath, exists); }
};

} // namespace

TEST_F(AppLogTest, AllSwitchesOffCreatesNoFile)
{
    InitAppLog();
    LogNotice(L"nothing");
    LogError(L"nothing");
    LogTrace(L"nothing");
    CloseAppLog();
    // Starts as true, so the check below passes only if the read really reports a missing file.
    bool exists = true;
    Log(&exists);
    EXPECT_FALSE(exists);
}

TEST_F(AppLogTest, RecordFormatTagsAndSwitches)
{
    // Switches stored through the configuration are written before InitAppLog; tests that change
    // one later set it in GetGlobalSettings() instead.
    CfgWriteDword(L"AppLog_LogNotice", 1);
    // This switch governs LogTrace, whose records carry the tag "dbug", while LogDebug has a
    // switch of its own that stays off here.
    CfgWriteDword(L"AppLog_LogInfo", 1);
    CfgWriteDword(L"AppLog_LogWarn", 1);
    InitAppLog();
    EXPECT_EQ(CString(kLogPath), GetLogFilePath());
    LogNotice(L"%s v%s startup...", L"Ferrovane", L"1.10.466");
    LogTrace(L"CCfg::LoadSettings()...");
    LogDebug(L"debug is off");
    LogError(L"error is off");
    LogWarn(L"  Warning, %d things", 3);
    CloseAppLog();
    // Must add nothing: the count below leaves no room for it.
    LogNotice(L"after closing");

    std::vector<std::string> lines = Lines(Log());
    // Three messages with their switch on, plus the "Finished." notice that closing adds.
    ASSERT_EQ(4u, lines.size());
    std::smatch m;
    const char* expected[][2] = {{"note", "Ferrovane v1.10.466 startup..."},
                                 {"dbug", "CCfg::LoadSettings()..."},
                                 {"warn", "  Warning, 3 things"},
                                 {"note", "Finished."}};
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(std::regex_match(lines[i], m, kRecord)) << lines[i];
        EXPECT_EQ(expected[i][0], m[1].str());
        EXPECT_EQ(expected[i][1], m[2].str());
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    char today[16];
    snprintf(today, sizeof today, "%4d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
    // The pattern accepts any digits as a date, so only this line checks the actual day.
    EXPECT_NE(std::string::npos, lines[0].find(today)) << "records carry the local date";
    EXPECT_FALSE(IsAppLogOpen());
}

TEST_F(AppLogTest, MethodTracesFrameTheirCalls)
{
    CfgWriteDword(L"AppLog_LogInfo", 1);
    InitAppLog();
    CString folder;
    CSysInfo::GetSpecialFolder(folder, 2);
    CSysInfo::GetTotalStorageSize();
    // Changed in the live settings without a new InitAppLog; the next call must already be silent.
    GetGlobalSettings().m_bLogInfo = 0;
    CSysInfo::GetSpecialFolder(folder, 3);

    std::vector<std::string> lines = Lines(Log());
    std::vector<std::string> messages;
    std::smatch m;
    for (const std::string& line : lines) {
        ASSERT_TRUE(std::regex_match(line, m, kRecord)) << line;
        EXPECT_EQ("dbug", m[1].str());
        messages.push_back(m[2].str());
    }
    // Four is the least possible: an opening and a closing trace for each of the two outer calls.
    // The storage call adds those of its inner calls, whose number depends on the folders found
    // and on whether the ROM size is known.
    ASSERT_GE(messages.size(), 4u);
    EXPECT_EQ("CSysInfo::GetSpecialFolder(2)...", messages[0]);
    EXPECT_EQ("CSysInfo::GetSpecialFolder()", messages[1]);
    EXPECT_EQ("CSysInfo::GetTotalStorageSize()...", messages[2]);
    EXPECT_EQ("CSysInfo::GetTotalStorageSize()", messages.back()) << "inner calls close before the outer one";
    EXPECT_EQ(std::string::npos, Log().find("GetSpecialFolder(3)")) << "traces follow the switch";
}

TEST_F(AppLogTest, LongMessageIsCutAt2047Characters)
{
    CfgWriteDword(L"AppLog_LogDebug", 1);
    InitAppLog();
    CString longMessage(L'm', 3000);
    LogDebug(L"%s", (const wchar_t*)longMessage);
    std::vector<std::string> lines = Lines(Log());
    ASSERT_EQ(1u, lines.size());
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, kRecord));
    // The limit applies to the message alone, not to the tag and time before it: 953 of the 3000
    // characters are dropped.
    EXPECT_EQ(std::string(2047, 'm'), m[2].str());
}

TEST_F(AppLogTest, TruncateEmptiesTheFileAtStart)
{
    CfgWriteDword(L"AppLog_LogNotice", 1);
    InitAppLog();
    LogNotice(L"first run");
    CloseAppLog();
    InitAppLog();
    LogNotice(L"second run");
    CloseAppLog();
    // One notice and one "Finished." from each of the two runs.
    EXPECT_EQ(4u, Lines(Log()).size()) << "without truncation runs append";

    CfgWriteDword(L"AppLog_TruncateLog", 1);
    InitAppLog();
    LogNotice(L"third run");
    std::vector<std::string> lines = Lines(Log());
    // The log is still open, so there is no "Finished." yet and the notice is the only line.
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("third run"));
}

TEST_F(AppLogTest, CriticalRecordsShowTheErrorBoxOnlyWhenWritten)
{
    InitAppLog();
    LogCritical(L"disk on fire");
    EXPECT_TRUE(g_criticalBoxes.empty()) << "switch off: neither line nor box";
    // Read again at each record, so no new InitAppLog is needed.
    GetGlobalSettings().m_bLogCrit = 1;
    LogCritical(L"disk %s", L"on fire");
    ASSERT_EQ(1u, g_criticalBoxes.size());
    // The box receives the formatted message without tag and time.
    EXPECT_EQ(CString(L"disk on fire"), g_criticalBoxes[0]);
    std::vector<std::string> lines = Lines(Log());
    // A single line also shows that the first call wrote nothing to the file.
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].find("[crit @ "));
    // The settings object is shared by the whole program, so the switch is put back.
    GetGlobalSettings().m_bLogCrit = 0;
}

// A write the card refuses part of leaves no cut line: the next line starts where the last whole one ended.
TEST_F(AppLogTest, AFullCardKeepsOnlyWholeLines)
{
    InitAppLog();
    GetGlobalSettings().m_bLogCrit = 1;
    LogCritical(L"first");
    // Set after the first record, which is therefore whole, and cleared before the third, so only
    // the second meets the fault.
    CeFailWritesAfter(20, ERROR_DISK_FULL);
    LogCritical(L"second, cut by the full card");
    CeClearFileFaults();
    LogCritical(L"third");
    GetGlobalSettings().m_bLogCrit = 0;
    std::string text = Log();
    std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(2u, lines.size()) << text;
    std::smatch match;
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(std::regex_match(lines[i], match, kRecord)) << lines[i];
        EXPECT_EQ(i ? "third" : "first", match[2].str());
    }
}

namespace {
DWORD g_boxThread = 0;
void RecordBoxThread(const CString& text)
{
    // Notes the thread that runs the hook, for comparison with the thread of the test.
    g_boxThread = GetCurrentThreadId();
    g_criticalBoxes.push_back(text);
}
} // namespace

TEST_F(AppLogTest, ACriticalRecordOfAWorkerShowsItsBoxOnTheUserInterfaceThread)
{
    InitAppLog();
    GetGlobalSettings().m_bLogCrit = 1;
    SetCriticalLogBox(RecordBoxThread);
    g_boxThread = 0;
    std::thread worker([] { LogCritical(L"worker %d failed", 7); });
    worker.join();
    // The worker has ended, but this thread has not handled any message yet, so the box can only
    // be waiting in its queue.
    EXPECT_TRUE(g_criticalBoxes.empty()) << "the worker went on without waiting for a box";
    // Emptying the queue of this thread is what brings the box up.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    ASSERT_EQ(1u, g_criticalBoxes.size());
    EXPECT_EQ(CString(L"worker 7 failed"), g_criticalBoxes[0]);
    EXPECT_EQ(GetCurrentThreadId(), g_boxThread) << "the box belongs to the user-interface thread";
    EXPECT_EQ(0u, Lines(Log())[0].find("[crit @ ")) << "the record itself was written by the worker";
    GetGlobalSettings().m_bLogCrit = 0;
}

TEST_F(AppLogTest, MissingFolderDropsRecordsAndRecoversWhenItExists)
{
    CfgWriteDword(L"AppLog_LogNotice", 1);
    CfgWriteString(L"AppLog_Folder", L"\\Temp\\logtest\\missing");
    RemoveDirectoryW(L"\\Temp\\logtest\\missing");
    InitAppLog();
    LogNotice(L"dropped");
    // The log is not started again: a record that finds no folder is lost, but the next one tries
    // afresh.
    CreateDirectoryW(L"\\Temp\\logtest\\missing", nullptr);
    LogNotice(L"kept");
    std::string text = testing_support::ReadFileBytes(L"\\Temp\\logtest\\missing\\ferrovane.log");
    EXPECT_EQ(std::string::npos, text.find("dropped"));
    EXPECT_NE(std::string::npos, text.find("kept"));

    // The folder is changed first and the path reset after it, so the next record goes to the file
    // in the new folder.
    GetGlobalSettings().m_strAppLogFolder = kFolder;
    ResetAppLogPath();
    LogNotice(L"moved");
    EXPECT_NE(std::string::npos, Log().find("moved"));
}

TEST_F(AppLogTest, RootFolderGivesALogAtTheRoot)
{
    CfgWriteDword(L"AppLog_LogNotice", 1);
    CfgWriteString(L"AppLog_Folder", L"\\");
    // SetUp clears only the log in the test folder, so this test removes the root's file itself,
    // before and after.
    DeleteFileW(L"\\ferrovane.log");
    InitAppLog();
    // "\" already ends in a backslash, and a second one must not be added.
    EXPECT_EQ(CString(L"\\ferrovane.log"), GetLogFilePath());
    LogNotice(L"at the root");
    EXPECT_NE(std::string::npos, testing_support::ReadFileBytes(L"\\ferrovane.log").find("at the root"));
    DeleteFileW(L"\\ferrovane.log");
}

TEST_F(AppLogTest, FolderOfAFile)
{
    // The three shapes of a path: a file in a folder, a file directly in the root, whose folder is
    // the empty text, and a bare name, which counts as lying in "\".
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {
        {L"\\Program Files\\Ferrovane\\Ferrovane.exe", L"\\Program Files\\Ferrovane"},
        {L"\\Ferrovane.exe", L""},
        {L"Ferrovane.exe", L"\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(CString(c.folder), GetFolderOfFile(c.path)) << c.path;
}

TEST_F(AppLogTest, DefaultFolderIsTheApplicationFolder)
{
    // SetUp has configured a folder; without that value the default applies when the settings are
    // read again.
    DeleteRegValue(GetProfileKeyPath(), L"AppLog_Folder", HKEY_LOCAL_MACHINE);
    ReadLogSettings();
    CString exe = GetExecutablePath();
    EXPECT_EQ(exe.Left(exe.ReverseFind(L'\\')), GetGlobalSettings().m_strAppLogFolder);
    EXPECT_EQ(GetGlobalSettings().m_strAppLogFolder, GetAppFolder());
}

TEST_F(AppLogTest, ManyThreadsWriteWholeRecords)
{
    CfgWriteDword(L"AppLog_LogDebug", 1);
    InitAppLog();
    const int kThreads = 4, kRecords = 150;
    std::vector<std::thread> writers;
    // The lambda takes t by value, since the loop changes it while the threads run.
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kRecords; ++i) LogDebug(L"thread %d record %d %s", t, i, L"payload-payload-payload");
        });
    // The main thread writes at the same time as writer number 4.
    for (int i = 0; i < kRecords; ++i) LogDebug(L"thread %d record %d %s", kThreads, i, L"payload-payload-payload");
    for (std::thread& w : writers) w.join();

    std::vector<std::string> lines = Lines(Log());
    // Five writers with 150 records each make 750 lines; a torn or lost record changes the count
    // or fails the patterns below.
    ASSERT_EQ((size_t)(kThreads + 1) * kRecords, lines.size());
    std::vector<int> next(kThreads + 1, 0);
    std::regex body(R"(thread (\d+) record (\d+) payload-payload-payload)");
    for (const std::string& line : lines) {
        std::smatch m, b;
        ASSERT_TRUE(std::regex_match(line, m, kRecord)) << line;
        std::string text = m[2].str();
        ASSERT_TRUE(std::regex_match(text, b, body)) << line;
        int thread = std::stoi(b[1].str());
        // Writers may interleave freely, so each has its own counter. A missing, doubled or
        // swapped record breaks the equality at that point.
        EXPECT_EQ(next[thread]++, std::stoi(b[2].str())) << "each writer's records stay in order";
    }
}
