// Device paths: drive letters removed, special folders of the device.
#include "platform/device/DevicePaths.h"

#include "platform/testing/HostCommand.h"

#include <gtest/gtest.h>

TEST(DevicePaths, DeviceDriveLosesItsLetter)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"D:\\Program Files\\Ferrovane\\Ferrovane.exe", L"\\Program Files\\Ferrovane\\Ferrovane.exe"},
        {L"d:\\Temp", L"\\Temp"},
        {L"D:", L"\\"},
        {L"D:\\", L"\\"},
        {L"Z:\\tmp\\x.exe", L"Z:\\tmp\\x.exe"},
        {L"\\My Documents", L"\\My Documents"},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, CeToDevicePath(c.in)) << c.in;
}

TEST(DevicePaths, SpecialFoldersAreTheDevices)
{
    struct Case {
        int csidl;
        const wchar_t* path;
    } cases[] = {
        {CE_CSIDL_PERSONAL, L"\\My Documents"},
        {CE_CSIDL_PROGRAM_FILES, L"\\Program Files"},
        {CE_CSIDL_STARTMENU, L"\\Windows\\Start Menu"},
        {CE_CSIDL_PROGRAMS, L"\\Windows\\Start Menu\\Programs"},
        {CE_CSIDL_STARTUP, L"\\Windows\\StartUp"},
        {CE_CSIDL_MYMUSIC, L"\\My Documents\\My Music"},
        {CE_CSIDL_APPDATA, L"\\Application Data"},
    };
    wchar_t buffer[MAX_PATH];
    for (const Case& c : cases) {
        ASSERT_TRUE(CeGetSpecialFolderPath(nullptr, buffer, c.csidl, FALSE)) << c.csidl;
        EXPECT_STREQ(c.path, buffer);
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(buffer)) << "the test device has " << c.path;
    }
    EXPECT_FALSE(CeGetSpecialFolderPath(nullptr, buffer, 9999, FALSE));
    EXPECT_STREQ(L"", buffer);
    EXPECT_FALSE(CeGetSpecialFolderPath(nullptr, nullptr, CE_CSIDL_PERSONAL, FALSE));
}

TEST(DevicePaths, ModuleNameOfAProgramOnTheDeviceHasNoDrive)
{
    wchar_t name[MAX_PATH];
    ASSERT_GT(CeGetModuleFileName(nullptr, name, MAX_PATH), 0u);
    wchar_t raw[MAX_PATH];
    GetModuleFileNameW(nullptr, raw, MAX_PATH);
    EXPECT_EQ(CeToDevicePath(raw), name);
    EXPECT_EQ(0u, CeGetModuleFileName(nullptr, name, 3)) << "too small a buffer fails";
    EXPECT_EQ(L"\\Windows\\coredll.dll", CeGetCoreLibraryPath());
}

// The form every device call hands Win32: the path whole, whatever its length, every name as given (Wine's
// DOS rules drop a trailing dot or space, and the call reached the sibling without it).
TEST(DevicePaths, TheHostFormKeepsEveryNameAndEveryCharacter)
{
    const std::wstring deep = L"\\a\\" + std::wstring(300, L'x');
    const struct {
        std::wstring path, host;
        const char* what;
    } cases[] = {
        {L"\\Temp\\report.", L"\\\\?\\D:\\Temp\\report.", "a trailing dot"},
        {L"\\Temp\\memo ", L"\\\\?\\D:\\Temp\\memo ", "a trailing space"},
        {L"/a/b/../c. /", L"\\\\?\\D:\\a\\c. ", "slashes, steps, a trailing slash"},
        {L"D:\\x", L"\\\\?\\D:\\x", "the device drive"},
        {L"\\\\?\\D:\\x\\.\\y", L"\\\\?\\D:\\x\\y", "the host form"},
        {L"\\", L"\\\\?\\D:\\", "the root"},
        {deep, L"\\\\?\\D:" + deep, "past 259 characters"},
        {L"C:\\x", L"C:\\x", "another drive"},
        {L"DSK1:", L"DSK1:", "a device name"},
        {L"rel\\x", L"rel\\x", "a relative path"},
        {L"//server/x", L"//server/x", "a network path"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.host, CeHostPath(c.path)) << c.what;
    EXPECT_EQ(L"\\a\\report.", CeResolveDevicePath(L"\\a\\b\\..\\report.")) << "resolved, the dot stays";
    EXPECT_EQ(L"\\a\\memo ", CeResolveDevicePath(L"\\a\\memo ")) << "resolved, the space stays";
    EXPECT_EQ(L"\\a\\report", CeNewNameAsStored(L"\\a\\report. .")) << "a new name is stored without them";
    EXPECT_EQ(L"\\a. \\x", CeNewNameAsStored(L"\\a. \\x")) << "only the new name is";
}

// A folder is found inside another by what it is, not by how it is spelled: through a link to it (made by
// another program) and through a link to a folder above.
TEST(DevicePaths, AFolderIsInsideAnotherByWhatItIs)
{
    const std::string root = testing_support::HostDeviceRoot() + "/Temp/within";
    const std::string hostAbove = "\"$(dirname " + testing_support::ShellQuote(testing_support::HostDeviceRoot()) + ")\"";
    ASSERT_EQ(0, testing_support::RunHostCommand("rm -rf " + root + " && mkdir -p " + root + "/a/sub " + root +
                                                 "/b && ln -s ../a " + root + "/b/toA && ln -s .. " + root +
                                                 "/a/sub/up && ln -s " + hostAbove + " " + root + "/above && ln -s ../a '" + root +
                                                 "/b/link to a'"));
    const struct {
        const wchar_t *path, *folder;
        bool inside;
        const char* what;
    } cases[] = {
        {L"\\Temp\\within\\a\\sub", L"\\Temp\\within\\a", true, "spelled inside"},
        {L"\\Temp\\within\\b\\toA", L"\\Temp\\within\\a", true, "a link to it"},
        {L"\\Temp\\within\\b\\toA\\sub\\new", L"\\Temp\\within\\a", true, "below a link to it, not made yet"},
        {L"\\Temp\\within\\a\\sub\\up", L"\\Temp\\within\\a", true, "a link to it from below"},
        {L"\\TEMP\\within\\A\\.\\sub", L"\\Temp\\within\\a", true, "other letters and steps"},
        {L"\\Temp\\within\\a", L"\\Temp\\within\\above", true, "a link to a host folder above the device's root"},
        {L"\\", L"\\Temp\\within\\above", true, "the device's root, in a host folder above it"},
        {L"\\Temp\\within\\b", L"\\Temp\\within\\a", false, "a sibling"},
        {L"\\Temp\\within", L"\\Temp\\within\\a", false, "its parent"},
        {L"\\Temp\\within\\a", L"\\Temp\\within\\missing", false, "a folder that is not there"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.inside, CeIsWithinDeviceFolder(c.path, c.folder)) << c.what;
    wchar_t shortName[MAX_PATH];
    ASSERT_NE(0u, GetShortPathNameW(CeHostPath(L"\\Temp\\within\\b\\link to a").c_str(), shortName, MAX_PATH));
    const std::wstring shortLink = CeToDevicePath(shortName);
    ASSERT_NE(std::wstring::npos, shortLink.find(L'~')) << "a short name";
    EXPECT_TRUE(CeIsWithinDeviceFolder((shortLink + L"\\sub").c_str(), L"\\Temp\\within\\a")) << "a link by its short name";
    testing_support::RunHostCommand("rm -rf " + root);
}

// "." and ".." steps taken, the host's spellings of the device drive made device paths, a path not from the
// root kept as spelled.
TEST(DevicePaths, ResolvedPathsAreSpelledAsTheDeviceSpellsThem)
{
    const struct {
        const wchar_t* path;
        const wchar_t* out;
    } cases[] = {
        {L"\\a\\b\\.", L"\\a\\b"},       {L"\\a\\.\\b\\", L"\\a\\b\\"}, {L"\\a\\b\\..\\c", L"\\a\\c"},
        {L"\\Storage Card\\..", L"\\"}, {L"\\", L"\\"},             {L"", L""},
        {L"name\\..\\x", L"name\\..\\x"},
        {L"/a/b/../c", L"\\a\\c"},        {L"D:/a/b", L"\\a\\b"},     {L"d:\\a\\.\\b", L"\\a\\b"},
        {L"\\\\?\\D:\\a\\b", L"\\a\\b"}, {L"\\\\?\\D:", L"\\"},       {L"//server/share", L"//server/share"},
        {L"\\\\?\\C:\\a", L"\\\\?\\C:\\a"}, {L"C:/a", L"C:/a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.out), CeResolveDevicePath(CeToDevicePath(c.path))) << c.path;
}

// A short name is made long; a name that holds a "~" but is a long name keeps the letters given, so that a
// rename to other letters is one (the stored spelling came back, and the rename renamed nothing).
TEST(DevicePaths, ShortNamesAreMadeLongAndOtherNamesKeepTheirLetters)
{
    const std::wstring folder = L"\\Temp\\resolve~case";
    CreateDirectoryW(L"\\Temp", nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const wchar_t* name : {L"\\my~note.txt", L"\\a long file name.txt"}) {
        HANDLE f = CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, f);
        CloseHandle(f);
    }
    wchar_t shortName[MAX_PATH] = L"";
    ASSERT_GT(GetShortPathNameW((folder + L"\\a long file name.txt").c_str(), shortName, MAX_PATH), 0u);
    const std::wstring alias = shortName;
    const struct {
        std::wstring path, out;
    } cases[] = {
        {L"\\TEMP\\RESOLVE~CASE\\MY~NOTE.TXT", L"\\TEMP\\RESOLVE~CASE\\MY~NOTE.TXT"},
        {folder + L"\\My~Note.txt", folder + L"\\My~Note.txt"},
        {folder + alias.substr(alias.rfind(L'\\')), folder + L"\\a long file name.txt"},
        {folder + L"\\new~name.txt", folder + L"\\new~name.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, CeResolveDevicePath(c.path)) << testing::PrintToString(c.path);
    DeleteFileW((folder + L"\\my~note.txt").c_str());
    DeleteFileW((folder + L"\\a long file name.txt").c_str());
    RemoveDirectoryW(folder.c_str());
}

// Paths are one, or one lies in the other, exactly when the file system says so: it folds the case of every
// letter, so "Müll" and "MÜLL" are one folder.
TEST(DevicePaths, PathsCompareAsTheFileSystemFoldsCase)
{
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
        bool same, inside;
    } cases[] = {
        {L"\\M\u00fcll", L"\\M\u00dcLL", true, true},
        {L"\\M\u00fcll\\", L"\\M\u00dcLL", false, true},
        {L"\\M\u00fcll\\sub", L"\\M\u00dcLL", false, true},
        {L"\\M\u00dcLL\\sub\\deeper", L"\\M\u00fcll\\", false, true},
        {L"\\\u00c4rger\\a.txt", L"\\\u00e4rger", false, true},
        {L"\\M\u00fcller", L"\\M\u00dcLL", false, false},
        {L"\\Mull", L"\\M\u00fcll", false, false},
        {L"\\a", L"\\", false, true},
        {L"\\", L"\\", true, true},
        {L"\\ab\\c", L"\\a", false, false},
        {L"\\a", L"\\a\\b", false, false},
        {L"", L"", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.same, CeSameDevicePath(c.path, c.folder)) << c.path << " and " << c.folder;
        EXPECT_EQ(c.same, CeSameDevicePath(c.folder, c.path)) << c.folder << " and " << c.path;
        EXPECT_EQ(c.inside, CeIsSameOrInsideDevicePath(c.path, c.folder)) << c.path << " in " << c.folder;
    }
}

// The order a table of names is sorted by agrees with the comparison: equal exactly when the same, and
// letters beyond the basic plane that the file system keeps apart (Deseret, Osage, Adlam) stay apart.
TEST(DevicePaths, NamesAreOrderedByTheSameComparison)
{
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    } cases[] = {
        {L"M\u00fcll.txt", L"M\u00dcLL.TXT", true},
        {L"x\U00010400", L"x\U00010428", false},
        {L"\U00010400.txt", L"\U00010428.txt", false},
        {L"\U000104B0", L"\U000104D8", false},
        {L"\U0001E900", L"\U0001E922", false},
        {L"a", L"b", false},
        {L"", L"", true},
    };
    for (const auto& c : cases) {
        const int ab = CeCompareDevicePaths(c.a, c.b), ba = CeCompareDevicePaths(c.b, c.a);
        EXPECT_EQ(c.same, ab == 0) << c.a << " and " << c.b;
        EXPECT_EQ(c.same, CeSameDevicePath(c.a, c.b)) << c.a << " and " << c.b;
        EXPECT_EQ(ab < 0, ba > 0) << c.a << " and " << c.b << ": one order both ways";
    }
}
