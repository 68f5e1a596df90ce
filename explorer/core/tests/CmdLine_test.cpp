// The command line: tokens, quotes, command names and values, as recorded in the log.
#include "explorer/core/CmdLine.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Settings.h"
#include "platform/testing/Printers.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

const wchar_t* const kFolder = L"\\Temp\\cmdlinetest";
const wchar_t* const kLogPath = L"\\Temp\\cmdlinetest\\ferrovane.log";

// Matches trace records only; group 1 is the message.
const std::regex kRecord(R"(\[dbug @ \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\]: (.*))");

struct Command {
    const char* name;
    // "TRUE" when the token has an equals sign. Without one it is "FALSE" and the value repeats
    // the name, so "-d" gives d, FALSE, d.
    const char* hasValue;
    const char* value;
};

// The records of one parse: its own two traces around two per command.
std::vector<std::string> ExpectedRecords(const std::vector<Command>& commands)
{
    // A line with n commands gives 2 + 2n records, so an empty line still gives two.
    std::vector<std::string> records = {"CCmdLine::ParseCommandLine()..."};
    for (const Command& c : commands) {
        records.push_back(std::string("CCmdLine::ProcessCommand(strCommand = '") + c.name + "', bParam = " +
                          c.hasValue + ", strParam = '" + c.value + "')...");
        records.push_back("CCmdLine::ProcessCommand()");
    }
    records.push_back("CCmdLine::ParseCommandLine()");
    return records;
}

class CmdLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDirectoryW(L"\\Temp", nullptr);
        CreateDirectoryW(kFolder, nullptr);
        DeleteFileW(kLogPath);
        // The settings are shared by the whole program, so TearDown puts the old value back.
        m_savedLogInfo = GetGlobalSettings().m_bLogInfo;
        GetGlobalSettings().m_bLogInfo = 1;
        OpenAppLog(kLogPath);
    }
    void TearDown() override
    {
        CloseAppLog();
        GetGlobalSettings().m_bLogInfo = m_savedLogInfo;
    }
    // The messages of the log's records, emptying the log for the next parse.
    static std::vector<std::string> TakeRecords()
    {
        std::string text = testing_support::ReadFileBytes(kLogPath);
        // The log stays open here. The next parse starts a new file, so each case is compared with
        // its own records only.
        DeleteFileW(kLogPath);
        std::vector<std::string> messages;
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            std::string line = text.substr(start, end - start);
            std::smatch m;
            // A line that does not match is kept with a mark instead of dropped, so it shows up in
            // the failed comparison.
            messages.push_back(std::regex_match(line, m, kRecord) ? m[1].str() : "unexpected: " + line);
        }
        return messages;
    }

    DWORD m_savedLogInfo = 0;
};

} // namespace

TEST_F(CmdLineTest, TokensAndCommands)
{
    // Only tokens that start with "-" or "/" become commands; other words, and a token whose quote
    // comes before the dash, leave no record. One leading sign is removed, so "//x" is named "/x".
    // The first equals sign splits name from value, so "-a=b=c" gives a and "b=c".
    struct Case {
        const wchar_t* line;
        std::vector<Command> commands;
    } cases[] = {
        {L"", {}},
        {L"    ", {}},
        {L"file.txt other words", {}},
        {L"-name=\"a text with blanks\"", {{"name", "TRUE", "a text with blanks"}}},
        {L"/Verbose", {{"Verbose", "FALSE", "Verbose"}}},
        {L"  -a=1   /b=2 c -d  ", {{"a", "TRUE", "1"}, {"b", "TRUE", "2"}, {"d", "FALSE", "d"}}},
        {L"-x='single quoted'", {{"x", "TRUE", "single quoted"}}},
        {L"-x=", {{"x", "TRUE", ""}}},
        {L"-x=\"\" -y", {{"x", "TRUE", ""}, {"y", "FALSE", "y"}}},
        {L"-a=b=c", {{"a", "TRUE", "b=c"}}},
        {L"-", {{"", "FALSE", ""}}},
        {L"-=v", {{"", "TRUE", "v"}}},
        {L"//x", {{"/x", "FALSE", "/x"}}},
        {L"\"-quoted\" -z", {{"z", "FALSE", "z"}}},
        // A quote of either kind closes the stretch and ends the token; "c" and the unclosed d" are no commands.
        {L"-x=\"a b'c d\"", {{"x", "TRUE", "a b'"}}},
        {L"-a\"b c\"d", {{"a\"b c\"", "FALSE", "a\"b c\""}}},
        {L"-v=ab\"c d\"", {{"v", "TRUE", "ab\"c d"}}},
        {L"-v=ab'c d'", {{"v", "TRUE", "ab'c d'"}}},
        // An unclosed quote runs to the end of the line, the appended blank included.
        {L"-x=\"a b", {{"x", "TRUE", "a b "}}},
        {L"-x='a b", {{"x", "TRUE", "a b"}}},
        {L"-first -x=\"a b -last", {{"first", "FALSE", "first"}, {"x", "TRUE", "a b -last "}}},
    };
    for (const Case& c : cases) {
        CCmdLine::ParseCommandLine(c.line);
        // TakeRecords runs whether or not the comparison holds, so a failing case does not disturb
        // the next one.
        EXPECT_EQ(ExpectedRecords(c.commands), TakeRecords()) << "command line: " << c.line;
    }
}

TEST_F(CmdLineTest, ProcessCommandLowersTheCommandAndAnswersFalse)
{
    // A named string, because ProcessCommand changes its argument in place.
    CString command = L"MiXeD";
    EXPECT_FALSE(CCmdLine::ProcessCommand(command, TRUE, L"Value"));
    EXPECT_EQ(CString(L"mixed"), command);
    // The trace shows the spelling as passed in, so it is written before the name is lowered.
    std::vector<std::string> expected = {
        "CCmdLine::ProcessCommand(strCommand = 'MiXeD', bParam = TRUE, strParam = 'Value')...",
        "CCmdLine::ProcessCommand()"};
    EXPECT_EQ(expected, TakeRecords());
}

TEST_F(CmdLineTest, NoTraceWithTracesSwitchedOff)
{
    GetGlobalSettings().m_bLogInfo = 0;
    CCmdLine::ParseCommandLine(L"-a=b /c plain");
    // SetUp deleted the file and opening the log does not create it, so a single record would be
    // enough to make this check fail.
    bool exists = true;
    testing_support::ReadFileBytes(kLogPath, &exists);
    EXPECT_FALSE(exists);
}

TEST_F(CmdLineTest, ProgramsOwnCommandLineWithoutArgumentsHasNoCommands)
{
    // __argc counts the program name too, so 1 means no arguments. Any switches given to the test
    // program would be parsed as commands and recorded.
    if (__argc > 1) GTEST_SKIP() << "started with arguments";
    CCmdLine::ParseCommandLine();
    // Only the two outer traces are expected: the program's own path must not be taken for a
    // command.
    EXPECT_EQ(ExpectedRecords({}), TakeRecords());
}
