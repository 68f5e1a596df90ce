// The hand-off to the application manager: which installation files, in which order, quoted; nothing
// started when a file is missing or the command line would not fit; the manager's path from App Paths.
#include "General.h"
#include "SetupTestSupport.h"

#include <gtest/gtest.h>

using namespace setup_test;

namespace {

const wchar_t* const kIniFiles[] = {L"fv.ini", L"calc.ini", L"cal.ini", L"kq.ini"};

class HandOffTest : public ::testing::Test {
protected:
    // Fresh copies let a test delete an installation file without touching the installed set. A
    // failed copy is fatal here, and the test body is then skipped.
    void SetUp() override
    {
        for (const wchar_t* ini : kIniFiles)
            ASSERT_TRUE(CopyFileW((std::wstring(kInstallFolder) + L"\\" + ini).c_str(), (m_folder / ini).c_str(),
                                  FALSE));
        MakeFolders(m_folder / L"Sync Tools");
        ASSERT_TRUE(CopyFileW(kRegisteredManager, m_manager.c_str(), FALSE));
    }

    std::string ManagerLog() { return WaitForLog(m_folder / L"Sync Tools\\CEAppMgr.log", 20000); }

    // Must stay before m_manager: members are initialized in declaration order, and m_manager's
    // initializer uses this folder.
    ScratchFolder m_folder{L"hand off folder"};
    std::wstring m_manager = m_folder / L"Sync Tools\\CEAppMgr.exe";
};

TEST_F(HandOffTest, ChosenProductsFilesFollowTheManagerQuotedInTheirOrder)
{
    // cal.ini is expected in every case, but the chosen files are not simply added behind it:
    // fv.ini and calc.ini come before it, kq.ini after it.
    const struct {
        const char* what;
        bool ferrovane, abacor, cardwright;
        std::vector<const wchar_t*> files;
    } cases[] = {
        {"nothing else", false, false, false, {L"cal.ini"}},
        {"the calculator", false, true, false, {L"calc.ini", L"cal.ini"}},
        {"the card utility", false, false, true, {L"cal.ini", L"kq.ini"}},
        {"everything", true, true, true, {L"fv.ini", L"calc.ini", L"cal.ini", L"kq.ini"}},
    };
    for (const auto& c : cases) {
        DeleteFileW((m_folder / L"Sync Tools\\CEAppMgr.log").c_str());
        CGeneral general(GetModuleHandleW(nullptr), m_folder.Path(), m_manager);
        if (c.ferrovane) general.ChooseProduct(0);
        if (c.abacor) general.ChooseProduct(1);
        if (c.cardwright) general.ChooseProduct(2);
        HandOffResult result = general.LaunchAppManager();
        ASSERT_EQ(result.kind, HandOffResult::Started) << c.what << ", error " << result.error;

        // With only the calculator chosen this becomes the quoted manager, calc.ini and cal.ini,
        // and the log must hold that command line and then two "found" lines.
        std::wstring expected = L"\"" + m_manager + L"\"";
        std::string found;
        for (const wchar_t* file : c.files) {
            expected += L" \"" + (m_folder / file) + L"\"";
            found += "found " + Utf8(m_folder / file) + "\r\n";
        }
        EXPECT_EQ(result.commandLine, expected) << c.what;
        EXPECT_EQ(ManagerLog(), "command " + Utf8(expected) + "\r\n" + found) << c.what;
    }
}

TEST_F(HandOffTest, FolderWithATrailingBackslashGetsNoSecondOne)
{
    CGeneral general(GetModuleHandleW(nullptr), m_folder.Path() + L"\\", m_manager);
    HandOffResult result = general.LaunchAppManager();
    ASSERT_EQ(result.kind, HandOffResult::Started);
    EXPECT_EQ(result.commandLine, L"\"" + m_manager + L"\" \"" + (m_folder / L"cal.ini") + L"\"");
    ManagerLog();
}

TEST_F(HandOffTest, NothingStartsHalfWay)
{
    DeleteFileW((m_folder / L"calc.ini").c_str());
    // The long path has 3 + 1290 + 4 = 1297 characters, 1299 in quotes; the quoted cal.ini
    // argument and the space before it add 41, which makes 1340.
    const struct {
        const char* what;
        std::wstring manager;
        int product;  // chosen as well; -1 none
        HandOffResult::Kind kind;
        const wchar_t* file;
    } cases[] = {
        {"a chosen product's file is missing", m_manager, 1, HandOffResult::MissingFile, L"calc.ini"},
        {"the command line would not fit", L"C:\\" + std::wstring(1290, L'm') + L".exe", -1,
         HandOffResult::TooLong, L""},
        {"no manager at the path", m_folder / L"Sync Tools\\absent.exe", -1, HandOffResult::StartFailed, L""},
    };
    for (const auto& c : cases) {
        CGeneral general(GetModuleHandleW(nullptr), m_folder.Path(), c.manager);
        if (c.product >= 0) general.ChooseProduct(c.product);
        HandOffResult result = general.LaunchAppManager();
        EXPECT_EQ(result.kind, c.kind) << c.what;
        EXPECT_EQ(result.file, c.file) << c.what;
    }
    // The log's absence proves something only after a wait: a manager started by mistake needs
    // time to write it.
    Sleep(1500);
    EXPECT_FALSE(FileExists(m_folder / L"Sync Tools\\CEAppMgr.log"));
}

TEST(AppManagerPath, ReadFromAppPathsOrTheDefault)
{
    const wchar_t* root = L"Software\\ZtSetupTests";
    const struct {
        const char* what;
        DWORD type;  // 0: no key
        std::wstring value;
        std::wstring expected;
    } cases[] = {
        {"no key", 0, L"", kDefaultAppManager},
        {"plain path", REG_SZ, L"D:\\Sync\\CEAppMgr.exe", L"D:\\Sync\\CEAppMgr.exe"},
        {"quoted path", REG_SZ, L"\"D:\\My Sync\\CEAppMgr.exe\"", L"D:\\My Sync\\CEAppMgr.exe"},
        {"expandable path", REG_EXPAND_SZ, L"%SystemRoot%\\CEAppMgr.exe", L"C:\\windows\\CEAppMgr.exe"},
        {"empty value", REG_SZ, L"", kDefaultAppManager},
        {"number instead of a path", REG_DWORD, L"", kDefaultAppManager},
    };
    for (const auto& c : cases) {
        // Removes the key of the case before, or of an interrupted run, which would otherwise
        // answer for this case.
        RegDeleteTreeW(HKEY_CURRENT_USER, root);
        HKEY base;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, root, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &base, nullptr),
                  ERROR_SUCCESS);
        // base takes the place that HKEY_LOCAL_MACHINE has in the program; the path is the unnamed
        // default value of kAppManagerKey below it.
        if (c.type != 0) {
            HKEY key;
            ASSERT_EQ(RegCreateKeyExW(base, kAppManagerKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            DWORD number = 7;
            if (c.type == REG_DWORD)
                RegSetValueExW(key, nullptr, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
            else
                RegSetValueExW(key, nullptr, 0, c.type, reinterpret_cast<const BYTE*>(c.value.c_str()),
                               static_cast<DWORD>((c.value.size() + 1) * sizeof(wchar_t)));
            RegCloseKey(key);
        }
        // Compared without regard to case, since %SystemRoot% expands to the system's own spelling
        // of the folder.
        EXPECT_EQ(_wcsicmp(ReadAppManagerPath(base).c_str(), c.expected.c_str()), 0)
            << c.what << ": " << Utf8(ReadAppManagerPath(base));
        RegCloseKey(base);
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, root);
}

} // namespace
