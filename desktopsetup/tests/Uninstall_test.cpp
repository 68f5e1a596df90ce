// The uninstall entry's values and the uninstaller hand-off: copied to the temporary folder, then started,
// never a stale copy when the copy fails.
#include "SetupTestSupport.h"
#include "Uninstall.h"

#include <gtest/gtest.h>

using namespace setup_test;

namespace {

// These tests run the uninstall code against a scratch key under HKEY_CURRENT_USER, which the
// fixture opens as m_root and passes where the real program would pass a machine-wide root. The
// registration tests write an entry there and read it back. The hand-off tests plant an InstallDir
// value, or leave it out, and then run the uninstaller with a scratch temporary folder. A started
// uninstaller is recognised by the log that appears in that folder, so a missing log is the proof
// that nothing ran.
const wchar_t kTestRoot[] = L"Software\\ZtSetupTests";

class UninstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A run that broke off before TearDown leaves its key behind, and RegCreateKeyExW would
        // simply open it with the old values, so the tree is deleted first.
        RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot);
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kTestRoot, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_root,
                                  nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override
    {
        // Windows removes a deleted key only once its last handle is closed, so the handle goes
        // before the tree.
        RegCloseKey(m_root);
        RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot);
    }

    // A failed read comes back as text too, such as "<no key>", so callers compare against that
    // text or look for the leading '<'.
    std::wstring Value(const wchar_t* name, DWORD* type = nullptr, DWORD* bytes = nullptr)
    {
        return ReadRegString(m_root, kUninstallKey, name, type, bytes);
    }

    // Creates the entry's key when absent and otherwise replaces this one value. The ASSERT inside
    // leaves only this helper, so the calling test would carry on after a failure here.
    void SetInstallDir(const std::wstring& folder)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(m_root, kUninstallKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // REG_SZ sizes are in bytes and include the terminator: "E:\\" has 3 characters and is
        // written as 8 bytes.
        RegSetValueExW(key, L"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }

    HKEY m_root = nullptr;
};

TEST_F(UninstallTest, EntryHoldsNineStringValuesWithTheQuotedUninstallString)
{
    const std::wstring program = L"C:\\Program Files\\Zantrel\\Daystrip PPC\\setup.exe";
    ASSERT_EQ(CUninstall().RegisterUninstallEntry(m_root, program), ERROR_SUCCESS);
    // Written twice (every start writes it): the values are replaced, not added.
    ASSERT_EQ(CUninstall().RegisterUninstallEntry(m_root, program), ERROR_SUCCESS);

    const struct {
        const wchar_t* name;
        std::wstring expected;  // empty: any non-empty text
    } values[] = {
        {L"InstallDir", L"C:\\Program Files\\Zantrel\\Daystrip PPC"},
        {L"Contact", L""},
        {L"DisplayIcon", program},
        {L"DisplayName", L"Daystrip (Pocket PC) from Zantrel"},
        {L"HelpLink", L""},
        {L"Publisher", L"Zantrel"},
        {L"UninstallString", L"\"C:\\Program Files\\Zantrel\\Daystrip PPC\\setup.exe\" -u"},
        {L"UrlInfoAbout", L""},
        {L"UrlUpdateInfo", L""},
    };
    for (const auto& v : values) {
        DWORD type = 0, bytes = 0;
        std::wstring got = Value(v.name, &type, &bytes);
        // Checking for non-empty text alone would accept a failed read, because its "<...>" marker
        // is not empty either.
        if (v.expected.empty())
            EXPECT_FALSE(got.empty() || got[0] == L'<') << v.name;
        else
            EXPECT_EQ(got, v.expected) << v.name;
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << v.name;
        // For "Zantrel", 7 characters and the terminator make 16 bytes.
        EXPECT_EQ(bytes, (got.size() + 1) * sizeof(wchar_t)) << v.name << ": the terminator is written too";
    }
    EXPECT_EQ(Value(L"UrlInfoAbout"), Value(L"UrlUpdateInfo"));

    // The table would not notice an extra value, so the count closes that gap.
    EXPECT_EQ(CountValues(m_root, kUninstallKey), 9u);
}

// InstallDir is the folder setup runs from; at a drive's root that is the root itself, where "C:" would name
// the current folder of drive C and "\\?\C:" the volume, not its root folder.
TEST_F(UninstallTest, InstallDirIsTheFolderSetupRunsFromARootKeepingItsBackslash)
{
    // Cutting at the last backslash gives "E:\\Daystrip" for "E:\\Daystrip\\setup.exe", but would
    // leave a bare "C:" for "C:\\setup.exe". Only drive roots get the backslash back, in plain,
    // long-path and device form alike; the share's folder stays without one.
    const struct {
        const char* what;
        const wchar_t* program;
        const wchar_t* installDir;
    } cases[] = {
        {"a drive's root", L"C:\\setup.exe", L"C:\\"},
        {"a CD's root", L"E:\\setup.exe", L"E:\\"},
        {"a folder", L"E:\\Daystrip\\setup.exe", L"E:\\Daystrip"},
        {"a share", L"\\\\server\\share\\setup.exe", L"\\\\server\\share"},
        {"a root in long-path form", L"\\\\?\\C:\\setup.exe", L"\\\\?\\C:\\"},
        {"another drive's root in long-path form", L"\\\\?\\E:\\setup.exe", L"\\\\?\\E:\\"},
        {"a root in device form", L"\\\\.\\D:\\setup.exe", L"\\\\.\\D:\\"},
    };
    for (const auto& c : cases) {
        // All cases write to the same key, so a failed write has to end the test: the checks below
        // would otherwise read the previous case's values.
        ASSERT_EQ(CUninstall().RegisterUninstallEntry(m_root, c.program), ERROR_SUCCESS) << c.what;
        EXPECT_EQ(Value(L"InstallDir"), c.installDir) << c.what;
        EXPECT_EQ(Value(L"DisplayIcon"), c.program) << c.what;
    }
}

TEST_F(UninstallTest, RefusedWriteIsReportedAndWritesNothing)
{
    // Wine does not refuse registry writes for want of rights; a lasting key under a volatile one is refused.
    HKEY software;
    // The volatile option counts only when the key is created, not when an existing one is opened.
    // It works here because SetUp has just emptied the root.
    ASSERT_EQ(RegCreateKeyExW(m_root, L"Software", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &software, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(software);
    LONG status = CUninstall().RegisterUninstallEntry(m_root, L"C:\\Setup\\setup.exe");
    EXPECT_EQ(status, ERROR_CHILD_MUST_BE_VOLATILE);
    // The marker shows that not even an empty key was left behind, which a missing value alone
    // would not prove.
    EXPECT_EQ(Value(L"InstallDir"), L"<no key>");
}

TEST_F(UninstallTest, UninstallerIsCopiedToTheTemporaryFolderAndStarted)
{
    ScratchFolder temp(L"temp with spaces");
    SetInstallDir(kInstallFolder);
    // The folder is passed with a trailing backslash here and without one in the tests below; both
    // forms have to lead to a single separator in the target path.
    UninstallResult result = CUninstall().RunUninstaller(m_root, temp.Path() + L"\\");
    ASSERT_EQ(result.kind, UninstallResult::Started) << result.error;
    EXPECT_EQ(result.source, std::wstring(kInstallFolder) + L"\\ZtPCUninst.exe");
    EXPECT_EQ(result.target, temp / L"ZtPCUninst.exe");
    std::string log = WaitForLog(temp / L"ZtPCUninst.log", 20000);
    // The module path tells the copy from the original, which has the same file name. The command
    // line check below needs the quotes because the folder's name contains spaces.
    EXPECT_NE(log.find("module " + Utf8(temp / L"ZtPCUninst.exe") + "\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("command \"" + Utf8(temp / L"ZtPCUninst.exe") + "\"\r\n"), std::string::npos) << log;
}

// SetInstallDir is not called, so m_root holds no entry at all. The source is checked before the
// ASSERT, so a wrong folder is still reported when the start fails.
TEST_F(UninstallTest, WithoutAnEntryTheDefaultFolderIsUsed)
{
    ScratchFolder temp(L"temp default");
    UninstallResult result = CUninstall().RunUninstaller(m_root, temp.Path());
    EXPECT_EQ(result.source, std::wstring(kDefaultInstallDir) + L"\\ZtPCUninst.exe");
    ASSERT_EQ(result.kind, UninstallResult::Started) << result.error;
    EXPECT_FALSE(WaitForLog(temp / L"ZtPCUninst.log", 20000).empty());
}

TEST_F(UninstallTest, AnInstallDirLongerThanMaxPathIsReadWhole)
{
    // The default folder holds another installation's uninstaller: it must not be the one started.
    ScratchFolder temp(L"temp long");
    ScratchFolder install(L"long install");
    std::wstring folder = install.Path();
    // Each pass adds a backslash and 100 letters, 303 characters in all, which exceeds MAX_PATH
    // (260) however short the scratch folder's path is. CreateDirectoryW makes one level at a
    // time, hence the call inside the loop.
    for (wchar_t letter : {L'a', L'b', L'c'}) {
        folder += L"\\" + std::wstring(100, letter);
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << GetLastError();
    }
    ASSERT_GT(folder.size(), static_cast<size_t>(MAX_PATH));
    ASSERT_TRUE(CopyFileW((std::wstring(kInstallFolder) + L"\\ZtPCUninst.exe").c_str(),
                          (folder + L"\\ZtPCUninst.exe").c_str(), FALSE));
    SetInstallDir(folder);
    UninstallResult result = CUninstall().RunUninstaller(m_root, temp.Path());
    // A path cut short, or a fall back to the default folder, would show up here even if some
    // uninstaller did start.
    EXPECT_EQ(result.source, folder + L"\\ZtPCUninst.exe");
    ASSERT_EQ(result.kind, UninstallResult::Started) << result.error;
    EXPECT_FALSE(WaitForLog(temp / L"ZtPCUninst.log", 20000).empty());
}

TEST_F(UninstallTest, FailedCopyStartsNothingNotEvenAStaleCopy)
{
    ScratchFolder temp(L"temp stale");
    ScratchFolder empty(L"no uninstaller here");
    ASSERT_TRUE(CopyFileW((std::wstring(kInstallFolder) + L"\\ZtPCUninst.exe").c_str(),
                          (temp / L"ZtPCUninst.exe").c_str(), FALSE));

    // Each case breaks one thing: the first has no source file, the others have a good source but
    // no usable target folder.
    const struct {
        const char* what;
        std::wstring installDir;
        std::wstring tempFolder;
    } cases[] = {
        {"source missing, a stale copy in the temporary folder", empty.Path(), temp.Path()},
        {"temporary folder missing", kInstallFolder, empty / L"absent"},
        {"no temporary folder", kInstallFolder, L""},
    };
    for (const auto& c : cases) {
        SetInstallDir(c.installDir);
        UninstallResult result = CUninstall().RunUninstaller(m_root, c.tempFolder);
        EXPECT_EQ(result.kind, UninstallResult::CopyFailed) << c.what;
        EXPECT_NE(result.error, 0u) << c.what;
    }
    // A wrongly started program needs time to write its log, so the absence counts only after a
    // wait. The log checked belongs to the first case, whose temporary folder holds a copy that
    // could run.
    Sleep(1500);
    EXPECT_FALSE(FileExists(temp / L"ZtPCUninst.log")) << "the stale copy was started";
}

} // namespace
