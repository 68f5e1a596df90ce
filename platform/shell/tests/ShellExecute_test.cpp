// Starting programs, documents and shortcuts by the device's rules; the stand-in programs in "\Windows"
// write what they were started with to "\Temp\started-programs.log".
#include "platform/shell/ShellExecute.h"

#include "platform/shell/Shortcut.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceProcess.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Each start is judged by what the started program leaves in this log: its file name, a tab and
// its command line. The helpers delete the log, start one program, wait for its end and read the
// last line back, so the tables below can compare plain text.
const wchar_t kLog[] = L"\\Temp\\started-programs.log";

// The last line of the log, without its line end.
std::string LastStarted()
{
    std::string log = testing_support::ReadFileBytes(kLog);
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r')) log.pop_back();
    // The trailing line ends must be gone by now, or this would find the final one and the result
    // would be empty: "a\nb\n" is first cut to "a\nb" and then gives "b".
    size_t start = log.find_last_of('\n');
    return start == std::string::npos ? log : log.substr(start + 1);
}

// Opens a file through the shell, waits for the program and returns its log line ("" on failure).
std::string Opened(const wchar_t* file, const wchar_t* parameters = nullptr)
{
    // Without this, a program that logs nothing would be credited with the line of an earlier
    // start.
    DeleteFileW(kLog);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    // Asks for the process handle, which is needed for the wait below and must then be closed
    // here.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.nShow = SW_SHOW;
    if (!CeShellExecuteEx(&info)) return std::string();
    // ShellExecute results above 32 mean success, and the device's call is held to exactly 33.
    EXPECT_EQ(33, (int)(INT_PTR)info.hInstApp);
    // A text of its own, so that a success without a process can be told from a failed call, which
    // returns "".
    if (!info.hProcess) return "no process";
    // The log is read only after the program has ended, or after ten seconds at most.
    WaitForSingleObject(info.hProcess, 10000);
    CloseHandle(info.hProcess);
    return LastStarted();
}

// The counterpart of Opened for CeCreateProcess, which takes program and command line apart and
// knows no documents or shortcuts here. A failed start returns "", which equals no logged line in
// the table.
std::string Started(const wchar_t* program, const wchar_t* commandLine)
{
    DeleteFileW(kLog);
    PROCESS_INFORMATION process = {};
    if (!CeCreateProcess(program, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &process))
        return std::string();
    WaitForSingleObject(process.hProcess, 10000);
    // CeCreateProcess hands over two handles, and both belong to the caller.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return LastStarted();
}

// Replaces the file if it exists and writes the text without its terminating null. It returns void
// because ASSERT_NE needs that; a failed assertion leaves only this helper, not the test that
// called it.
void WriteText(const wchar_t* path, const char* text)
{
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD written = 0;
    WriteFile(h, text, (DWORD)strlen(text), &written, nullptr);
    CloseHandle(h);
}

class ShellOpen : public ::testing::Test {
protected:
    // Runs before each test, so the folder may already exist; the result of creating it is
    // therefore not checked.
    void SetUp() override
    {
        CreateDirectoryW(L"\\Temp\\exec", nullptr);
        WriteText(L"\\Temp\\exec\\notes.txt", "notes");
    }
};

// The rows cover a name without folder or extension, found as an .exe in "\Windows", a full path,
// and a path without its leading backslash, taken from the root. A null command line is logged as
// nothing after the tab.
TEST_F(ShellOpen, ProgramsGetTheirCommandLineWithoutTheirName)
{
    struct Case {
        const wchar_t* program;
        const wchar_t* commandLine;
        const char* logged;
    } cases[] = {
        {L"peghelp", L"file:abacor.htm#main_contents", "peghelp.exe\tfile:abacor.htm#main_contents"},
        {L"poutlook.exe", L"calendar -vm -d20261201", "poutlook.exe\tcalendar -vm -d20261201"},
        {L"\\Windows\\viewer.exe", nullptr, "viewer.exe\t"},
        {L"Windows\\viewer", L"x", "viewer.exe\tx"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.logged, Started(c.program, c.commandLine)) << c.program;
}

TEST_F(ShellOpen, OpensProgramsDocumentsRegisteredNamesAndShortcuts)
{
    // An unquoted target with blanks names a program in a folder with blanks.
    CreateDirectoryW(L"\\Program Files\\Stub Tool", nullptr);
    // The copy logs itself as "tool.exe", so its row proves that the program in the folder with
    // blanks ran and not the original viewer.
    ASSERT_TRUE(CopyFileW(L"\\Windows\\viewer.exe", L"\\Program Files\\Stub Tool\\tool.exe", FALSE));
    // The quotes end the program's path; what follows them is passed as its arguments. The
    // caller's parameters come after those, hence "file:x.htm#top more" in the table.
    ASSERT_TRUE(CeSHCreateShortcut(L"\\Temp\\exec\\help.lnk", L"\"\\Windows\\peghelp.exe\" file:x.htm#top"));
    ASSERT_TRUE(CeSHCreateShortcut(L"\\Temp\\exec\\notes.lnk", L"\\Temp\\exec\\notes.txt"));
    ASSERT_TRUE(CeSHCreateShortcut(L"\\Temp\\exec\\tool.lnk", L"\\Program Files\\Stub Tool\\tool.exe"));
    // A shortcut to a shortcut: opening it must end at peghelp with the arguments stored in the
    // inner one.
    ASSERT_TRUE(CeSHCreateShortcut(L"\\Temp\\exec\\chain.lnk", L"\\Temp\\exec\\help.lnk"));
    struct Case {
        const wchar_t* file;
        const wchar_t* parameters;
        const char* logged;
    } cases[] = {
        {L"peghelp", L"file:a.htm", "peghelp.exe\tfile:a.htm"},
        {L"\\Windows\\poutlook.exe", L"calendar -va", "poutlook.exe\tcalendar -va"},
        {L":MSREMNET", L"-CMERROR 0x5 -report", "msremnet.exe\t-CMERROR 0x5 -report"},
        {L"\\Temp\\exec\\notes.txt", nullptr, "viewer.exe\t\\Temp\\exec\\notes.txt"},
        {L"D:\\Temp\\exec\\notes.txt", nullptr, "viewer.exe\t\\Temp\\exec\\notes.txt"},
        {L"\\Temp\\exec\\help.lnk", nullptr, "peghelp.exe\tfile:x.htm#top"},
        {L"\\Temp\\exec\\help.lnk", L"more", "peghelp.exe\tfile:x.htm#top more"},
        {L"\\Temp\\exec\\notes.lnk", nullptr, "viewer.exe\t\\Temp\\exec\\notes.txt"},
        {L"\\Temp\\exec\\tool.lnk", L"-x", "tool.exe\t-x"},
        {L"\\Temp\\exec\\chain.lnk", nullptr, "peghelp.exe\tfile:x.htm#top"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.logged, Opened(c.file, c.parameters)) << c.file;
}

// Reads the default value of a key below HKEY_CLASSES_ROOT. The size goes in as bytes, not
// characters, and a missing key gives an empty string, just as an empty value does.
std::wstring ClassValue(const std::wstring& key)
{
    wchar_t value[MAX_PATH] = {};
    LONG size = sizeof value;
    if (RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return std::wstring();
    return value;
}

// Follows the registry's two steps: the extension's key names a type, and the type's key holds the
// display name, the open command and the icon.
TEST_F(ShellOpen, FileTypesNameTheirTypeTextIconAndProgram)
{
    struct Case {
        const wchar_t* extension;
        const wchar_t* typeName;
    } cases[] = {
        {L".txt", L"Text Document"}, {L".htm", L"HTML Document"}, {L".html", L"HTML Document"},
        {L".jpg", L"JPEG Image"},    {L".bmp", L"Bitmap Image"},  {L".wav", L"Sound"},
    };
    for (const Case& c : cases) {
        std::wstring type = ClassValue(c.extension);
        // Must stop the test here, since the lookups below build their keys from this name.
        ASSERT_FALSE(type.empty()) << c.extension;
        EXPECT_EQ(c.typeName, ClassValue(type)) << c.extension;
        EXPECT_EQ(L"\\Windows\\viewer.exe %1", ClassValue(type + L"\\Shell\\Open\\Command")) << c.extension;
        std::wstring icon = ClassValue(type + L"\\DefaultIcon");
        // The icon is given as file, comma, index. The last comma is the one that counts, as a
        // file name may contain commas itself.
        size_t comma = icon.rfind(L',');
        ASSERT_NE(std::wstring::npos, comma) << c.extension;
        HICON large = nullptr, small = nullptr;
        EXPECT_GT(ExtractIconExW(icon.substr(0, comma).c_str(), _wtoi(icon.c_str() + comma + 1), &large, &small, 1), 0u)
            << c.extension;
        EXPECT_TRUE(large && small) << c.extension;
        // Extracted icons belong to the caller, and either may be missing after a failed check.
        if (large) DestroyIcon(large);
        if (small) DestroyIcon(small);
    }
    EXPECT_EQ(L"Application", ClassValue(ClassValue(L".exe")));
    // "%1" stands for the file itself: a program shows its own icon.
    EXPECT_EQ(L"%1", ClassValue(ClassValue(L".exe") + L"\\DefaultIcon"));
}

TEST_F(ShellOpen, BadInputFailsWithClearErrors)
{
    PROCESS_INFORMATION process = {};
    // Clears the code left by earlier calls, so the one read afterwards must come from the call
    // under test.
    SetLastError(0);
    EXPECT_FALSE(CeCreateProcess(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &process));
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
    EXPECT_FALSE(CeCreateProcess(L"nosuchprogram", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                                 &process));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());

    WriteText(L"\\Temp\\exec\\garbage.lnk", "this is no shortcut");
    WriteText(L"\\Temp\\exec\\empty.lnk", "0#");
    WriteText(L"\\Temp\\exec\\data.xyz", "?");
    // The shortcut can be made although its target does not exist; the failure is expected only on
    // opening it.
    ASSERT_TRUE(CeSHCreateShortcut(L"\\Temp\\exec\\dangling.lnk", L"\\Temp\\exec\\gone.txt"));
    // The two point at each other, so opening must give up with ERROR_BAD_FORMAT instead of
    // following them forever.
    ASSERT_TRUE(CeSHCreateShortcut(L"\\Temp\\exec\\loop1.lnk", L"\\Temp\\exec\\loop2.lnk"));
    ASSERT_TRUE(CeSHCreateShortcut(L"\\Temp\\exec\\loop2.lnk", L"\\Temp\\exec\\loop1.lnk"));
    struct Case {
        const wchar_t* file;
        DWORD error;
        // Kept apart from the last error because hInstApp signals failure by values up to 32:
        // ERROR_NO_ASSOCIATION is 1155 and would read as success, so SE_ERR_NOASSOC (31) is
        // expected there.
        int shellError;
    } cases[] = {
        {L"", ERROR_FILE_NOT_FOUND, SE_ERR_FNF},
        {L"\\Temp\\exec\\missing.txt", ERROR_FILE_NOT_FOUND, SE_ERR_FNF},
        {L"\\Windows\\missing.exe", ERROR_FILE_NOT_FOUND, SE_ERR_FNF},
        {L"\\Temp\\exec\\data.xyz", ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC},
        {L":NOSUCHNAME", ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC},
        {L"\\Temp\\exec\\garbage.lnk", ERROR_BAD_FORMAT, ERROR_BAD_FORMAT},
        {L"\\Temp\\exec\\empty.lnk", ERROR_BAD_FORMAT, ERROR_BAD_FORMAT},
        {L"\\Temp\\exec\\missing.lnk", ERROR_FILE_NOT_FOUND, SE_ERR_FNF},
        {L"\\Temp\\exec\\dangling.lnk", ERROR_FILE_NOT_FOUND, SE_ERR_FNF},
        {L"\\Temp\\exec\\loop1.lnk", ERROR_BAD_FORMAT, ERROR_BAD_FORMAT},
    };
    for (const Case& c : cases) {
        SHELLEXECUTEINFOW info = {};
        info.cbSize = sizeof info;
        info.lpFile = c.file;
        SetLastError(0);
        EXPECT_FALSE(CeShellExecuteEx(&info)) << c.file;
        EXPECT_EQ(c.error, GetLastError()) << c.file;
        EXPECT_EQ(c.shellError, (int)(INT_PTR)info.hInstApp) << c.file;
    }
    // The file is one that opens elsewhere in these tests, so only the wrong size can be the
    // reason for the failure.
    SHELLEXECUTEINFOW wrongSize = {};
    wrongSize.cbSize = 4;
    wrongSize.lpFile = L"peghelp";
    EXPECT_FALSE(CeShellExecuteEx(&wrongSize));
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
    EXPECT_FALSE(CeShellExecuteEx(nullptr));
}

} // namespace
