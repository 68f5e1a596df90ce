// CFontMgr: the published instance, start-up and shut-down traces, name colours by attributes.
#include "explorer/core/FontMgr.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/CfgAccess.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceRegistry.h"

#include <gtest/gtest.h>
#include <regex>

namespace {
// The tests check the font manager's global instance pointer, its loaded flag, the traces it
// writes and the colours it gives to paths. For the traces, a real log file is written into a
// folder of its own, closed, and cut into messages that are compared in order. The loaded flag and
// the log are shared by the process, so the trace test starts with the fonts unloaded and ends
// that way.
const wchar_t* const kFolder = L"\\Temp\\fontmgrtest";
const wchar_t* const kLogPath = L"\\Temp\\fontmgrtest\\ferrovane.log";

// The messages of the log's records, in order.
std::vector<std::string> Messages(const std::string& text)
{
    // Group 2 is the text after the bracketed prefix: "[x @ y]: Finished." gives "Finished.".
    // Lines of another form are skipped.
    static const std::regex kRecord(R"(\[(\w|!)+ @ [^\]]+\]: (.*))");
    std::vector<std::string> messages;
    size_t start = 0;
    // Steps over the two characters of each line end. Text after the last line end is not read.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::smatch m;
        std::string line = text.substr(start, end - start);
        if (std::regex_match(line, m, kRecord)) messages.push_back(m[2].str());
    }
    return messages;
}
}

TEST(FontMgr, ConstructorPublishesTheInstance)
{
    // Holds only while no other CFontMgr is alive in the process.
    EXPECT_EQ(nullptr, GetFontMgr());
    {
        CFontMgr fontMgr;
        EXPECT_EQ(&fontMgr, GetFontMgr());
    }
    EXPECT_EQ(nullptr, GetFontMgr());
}

TEST(FontMgr, InitAndFinishTraceAndKeepTheLoadedFlag)
{
    CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
    CreateDirectoryW(L"\\Temp", nullptr);
    CreateDirectoryW(kFolder, nullptr);
    DeleteFileW(kLogPath);
    CfgWriteString(L"AppLog_Folder", kFolder);
    CfgWriteDword(L"AppLog_LogInfo", 1);
    CfgWriteDword(L"AppLog_LogNotice", 1);
    InitAppLog();

    ASSERT_FALSE(CFontMgr::AreFontsLoaded());
    CFontMgr::Init();
    EXPECT_TRUE(CFontMgr::AreFontsLoaded());
    // Init has already loaded the fonts, so this call takes the skipping path; UnloadFonts after
    // Finish does the same on the other side.
    CFontMgr::LoadFonts();
    CFontMgr::Finish();
    EXPECT_FALSE(CFontMgr::AreFontsLoaded());
    CFontMgr::UnloadFonts();
    CloseAppLog();

    // Init and LoadFonts write the same text on entry and exit, so the first four lines are one
    // LoadFonts inside one Init. The next three are the repeated load, four more are Finish with
    // its unload, two are the repeated unload, and the last comes from closing the log.
    std::vector<std::string> expected = {
        "CFontMgr::Init()",
        "CFontMgr::LoadFonts()",
        "CFontMgr::LoadFonts()",
        "CFontMgr::Init()",
        "CFontMgr::LoadFonts()",
        "CFontMgr::LoadFonts() Fonts already loaded, skipping...",
        "CFontMgr::LoadFonts()",
        "CFontMgr::Finish()...",
        "CFontMgr::UnloadFonts()...",
        "CFontMgr::UnloadFonts()",
        "CFontMgr::Finish()",
        "CFontMgr::UnloadFonts()...",
        "CFontMgr::UnloadFonts() Fonts already unloaded, skipping...",
        "Finished.",
    };
    EXPECT_EQ(expected, Messages(testing_support::ReadFileBytes(kLogPath)));
    CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
}

TEST(FontMgr, PathColourByAttributes)
{
    // A COLORREF is 0x00BBGGRR, so 0x00FF0000 is blue. The cases fix the precedence: 0x40 wins
    // over system, system wins over read-only, and hidden or archive change nothing.
    struct Case {
        DWORD attributes;
        COLORREF color;
    } cases[] = {
        {FILE_ATTRIBUTE_NORMAL, 0x00FF0000},
        {FILE_ATTRIBUTE_DIRECTORY, 0x00FF0000},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, 0x00FF0000},
        {FILE_ATTRIBUTE_READONLY, 0x00808080},
        {FILE_ATTRIBUTE_SYSTEM, 0x008000FF},
        {FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY, 0x008000FF},
        {0x40, 0x00808080},
        {0x40 | FILE_ATTRIBUTE_SYSTEM, 0x00808080},
    };
    for (const Case& c : cases) EXPECT_EQ(c.color, PathColorFromAttributes(c.attributes)) << std::hex << c.attributes;
}

TEST(FontMgr, PathColourOfFiles)
{
    CreateDirectoryW(L"\\Temp", nullptr);
    const wchar_t* path = L"\\Temp\\fontmgr-colour.txt";
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
    EXPECT_EQ(0x00FF0000u, CFontMgr::GetPathColor(path));
    SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(0x00808080u, CFontMgr::GetPathColor(path));
    // Windows refuses to delete a read-only file, so the attribute is cleared first.
    SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path);
}
