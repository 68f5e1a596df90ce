// Settings blocks: load defaults on a fresh device, validation, round trip, profile switching, the
// storage-identity switches, display names and the device services of CCfg.
#include "explorer/core/AppLog.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/SysInfo.h"
#include "platform/wince/DeviceInfo.h"
#include "platform/wince/DeviceRegistry.h"

#include "platform/testing/Printers.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// Message boxes requested during a test, in order, so that a check can count them and read their
// texts.
std::vector<MessageBoxRequest> g_boxes;

// Takes the place of a real box: it answers OK at once and asks for the answer not to be
// remembered. A test that needs a remembered answer stores it itself.
int RecordBox(const MessageBoxRequest& request, BOOL& remember)
{
    g_boxes.push_back(request);
    remember = FALSE;
    return IDOK;
}

class Settings : public ::testing::Test {
protected:
    // The key is deleted before LoadCurrentProfile because that call reads the current profile's
    // name back from the registry. In the other order a profile chosen by an earlier test, such as
    // Travel, would stay current.
    void SetUp() override
    {
        CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
        g_boxes.clear();
        SetMessageBoxPresenter(RecordBox);
        LoadCurrentProfile();
    }
    // The presenter, the reported version and the profile name outlast the fixture, so each is put
    // back here.
    void TearDown() override
    {
        SetMessageBoxPresenter(nullptr);
        CeSetReportedVersion(0, 0, 0);
        CSysInfo::ResetOSVersionCache();
        SetCurrentProfileName(L"");
    }
    static DWORD Stored(const wchar_t* name)
    {
        // 0xFFFF stands for "not stored": it is the starting value and also the default passed to
        // the read. A setting tested through this helper must therefore not use 0xFFFF as a real
        // value.
        DWORD value = 0xFFFF;
        CfgReadDword(value, name, 0xFFFF);
        return value;
    }
};

// A number setting by name, the value a check expects of it and, where it is not plain, why.
template <class Block>
struct Field {
    const char* name;
    // A pointer to member is not tied to one block object, so the same list can first set the
    // values and later check them, as SaveAndLoadRoundTrip does.
    DWORD Block::*member;
    DWORD expected;
    const char* why = "";
};

// EXPECT_EQ lets the loop go on after a mismatch, so one run reports all the wrong fields. The
// reason is added after a colon only when it is not empty.
template <class Block>
void ExpectFields(const Block& block, std::initializer_list<Field<Block>> fields)
{
    for (const Field<Block>& f : fields)
        EXPECT_EQ(f.expected, block.*f.member) << f.name << (*f.why ? ": " : "") << f.why;
}

using P = ProfileSettings;
using G = GlobalSettings;

} // namespace

// Nothing is stored yet, so the values come from defaults. These are of two kinds: a fixed one
// used at loading, which replaces what the block holds, and the block's current value, which
// stays.
TEST_F(Settings, FreshDeviceLoadsTheLoadDefaults)
{
    LoadProfileSettings();
    const ProfileSettings& p = GetProfileSettings();
    EXPECT_EQ(CString(L"Default"), GetCurrentProfileName());
    ExpectFields(p, {
        {"ShowToolbar", &P::m_bShowToolbar, 0, "load default 0 wins over the in-memory default 1"},
        {"ShowAddressBar", &P::m_bShowAddressBar, 0},
        {"ShowHeaderBar", &P::m_bShowHeaderBar, 1},
        {"Layout", &P::m_dwLayout, 0},
        {"ActivePane", &P::m_dwActivePane, 1},
        {"FontBold", &P::m_bFontBold, 0},
        {"DragAndDrop", &P::m_bDragAndDrop, 0},
        {"ListMultiSelectA", &P::m_bListMultiSelectA, 0},
        {"ListShowHidden", &P::m_bListShowHidden, 1},
        {"ListShowSystem", &P::m_bListShowSystem, 1},
        {"TreeShowFiles", &P::m_bTreeShowFiles, 0},
        {"ShredZeroFillOnly", &P::m_bShredZeroFillOnly, 1, "current defaults stay"},
        {"FontBase", &P::m_dwFontBase, 7, "240x320 is not a high-resolution screen"},
    });
    EXPECT_EQ(CString(L"\\RecycleBin"), p.m_strRecycleBinPath);
    EXPECT_EQ(2, p.m_navTreeA.kind);
    EXPECT_EQ(CString(L"\\"), p.m_navTreeA.path);
    // Loading makes the recycle bin folder as well as setting its path.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"\\RecycleBin"));

    ExpectFields(GetGlobalSettings(), {
        {"CacheFAT", &G::m_bCacheFAT, 1},
        {"FATCacheInitialSize", &G::m_dwFATCacheInitialSize, 4096},
        {"ClusterCacheInitialSize", &G::m_dwClusterCacheInitialSize, 128},
        {"LFoEMaxFolderCount", &G::m_dwLFoEMaxFolderCount, 10},
        {"DisableGetStorageIDIOCTL", &G::m_bDisableGetStorageIDIOCTL, 0},
    });
}

TEST_F(Settings, OutOfRangeAndWronglyTypedValuesKeepDefaults)
{
    // The first five numbers lie outside what loading accepts: the layout 12 is refused, while 9
    // passes in SaveAndLoadRoundTrip. The last two have the wrong type, text for a number and a
    // number for a path.
    CfgWriteDword(L"MainViewConfig", 12);
    CfgWriteDword(L"MainViewActive", 0);
    CfgWriteDword(L"MainViewFontSize", 5);
    CfgWriteDword(L"MainListModeListViewA", 4);
    CfgWriteDword(L"MainTreeACacheType", 5);
    CfgWriteString(L"MainViewHeaderbar", L"not a number");
    CfgWriteDword(L"RecycleBinPath", 3);
    LoadProfileSettings();
    const ProfileSettings& p = GetProfileSettings();
    ExpectFields(p, {
        {"Layout", &P::m_dwLayout, 0},
        {"ActivePane", &P::m_dwActivePane, 1},
        {"FontSize", &P::m_dwFontSize, 2},
        {"ListViewModeA", &P::m_dwListViewModeA, 1},
        {"ShowHeaderBar", &P::m_bShowHeaderBar, 1},
    });
    // The stored cache type 5 is refused and the kind stays 2, although the round trip accepts the
    // larger kind 11. The check is therefore not a plain upper limit.
    EXPECT_EQ(2, p.m_navTreeA.kind);
    EXPECT_EQ(CString(L"\\RecycleBin"), p.m_strRecycleBinPath);
}

// Numbers that size a loop, an allocation or a font are read within what the program offers; a stored value
// outside is logged and read as the default, values inside as stored.
TEST_F(Settings, NumbersThatSizeWorkAreReadWithinTheirBounds)
{
    // 4000000000 does not fit a signed 32-bit number and would turn into -294967296, so it also
    // catches an upper limit compared as signed. Values such as 16 passes or 65536 for the FAT
    // cache must come through unchanged.
    struct Case {
        const wchar_t* name;
        DWORD stored;
        DWORD expected;
    } cases[] = {
        {L"SDelNumPasses", 1000000, 1},          {L"SDelNumPasses", 4000000000u, 1},
        {L"SDelNumPasses", 0, 1},                {L"SDelNumPasses", 16, 16},
        {L"MainViewFontBase", 4000000000u, 7},   {L"MainViewFontBase", 11, 11},
        {L"MainViewFontBase", 3, 7},             {L"FAT_Cache_Init_Size", 4000000000u, 4096},
        {L"FAT_Cache_Init_Size", 65536, 65536},  {L"Cluster_Cache_Init_Size", 1000000, 128},
        {L"Cluster_Cache_Init_Size", 1024, 1024}, {L"MainViewSplitterPercentX", 4000000000u, 50},
        {L"MainViewSplitterPercentY", 100, 100},
    };
    // The addresses are taken once and read after every reload, so the getters must keep returning
    // the same blocks. A new name in the cases needs an entry here too, since a value is checked
    // only where the names match.
    const struct {
        const wchar_t* name;
        const DWORD* field;
    } fields[] = {
        {L"SDelNumPasses", &GetProfileSettings().m_dwShredPasses},
        {L"MainViewFontBase", &GetProfileSettings().m_dwFontBase},
        {L"FAT_Cache_Init_Size", &GetGlobalSettings().m_dwFATCacheInitialSize},
        {L"Cluster_Cache_Init_Size", &GetGlobalSettings().m_dwClusterCacheInitialSize},
        {L"MainViewSplitterPercentX", &GetProfileSettings().m_dwSplitterPercentX},
        {L"MainViewSplitterPercentY", &GetProfileSettings().m_dwSplitterPercentY},
    };
    for (const Case& c : cases) {
        // Each case begins with an empty key, so a value stored by the case before it cannot
        // decide the result.
        CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
        LoadCurrentProfile();
        CfgWriteDword(c.name, c.stored);
        LoadProfileSettings();
        for (const auto& f : fields) {
            if (wcscmp(f.name, c.name) != 0) continue;
            EXPECT_EQ(c.expected, *f.field) << testing::PrintToString(std::wstring(c.name)) << " stored " << c.stored;
        }
    }
}

TEST_F(Settings, StringsOfAnyLengthAreRead)
{
    // With its prefix the log folder has 606 characters, far more than the 260 of MAX_PATH, so a
    // read into a path-sized buffer would fail or cut it. The bin path has 206 and stays below
    // that limit, as loading also makes the bin folder.
    const CString logFolder = L"\\Temp\\" + CString(L'l', 600);
    const CString bin = L"\\Temp\\" + CString(L'b', 200);
    CfgWriteString(L"AppLog_Folder", logFolder);
    CfgWriteString(L"RecycleBinPath", bin);
    LoadProfileSettings();
    ReadLogSettings();
    EXPECT_EQ(logFolder, GetGlobalSettings().m_strAppLogFolder) << "a 600-character log folder";
    EXPECT_EQ(bin, GetProfileSettings().m_strRecycleBinPath);
}

TEST_F(Settings, TheProfilesOwnRecycleBinFolderIsMade)
{
    const wchar_t* const own = L"\\Temp\\FvSettingsBin";
    // The folder is removed first so that finding it later proves that loading made it.
    RemoveDirectoryW(own);
    // The default bin can only be left out when it is empty and so can go for the check.
    const bool defaultGone = RemoveDirectoryW(L"\\RecycleBin") != FALSE;
    CfgWriteString(L"RecycleBinPath", own);
    // This resets the block in memory and leaves the registry alone, so the path written just
    // before is still there to be loaded.
    SetProfileDefaults();
    LoadProfileSettings();
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(own));
    if (defaultGone) {
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"\\RecycleBin")) << "not in use";
    }
    // The default bin is put back for other tests. If it was not removed above, the call fails
    // without changing anything.
    CreateDirectoryW(L"\\RecycleBin", nullptr);
    RemoveDirectoryW(own);
}

TEST_F(Settings, SaveAndLoadRoundTrip)
{
    LoadProfileSettings();
    ProfileSettings& p = GetProfileSettings();
    GlobalSettings& g = GetGlobalSettings();
    // Each value is set, saved, overwritten and must be loaded back.
    const std::initializer_list<Field<P>> profileValues = {
        {"ListShowRO", &P::m_bListShowRO, 0},
        {"ListShowInRom", &P::m_bListShowInRom, 1},
        {"Layout", &P::m_dwLayout, 9},
        {"ActivePane", &P::m_dwActivePane, 4},
        {"ShowToolbar", &P::m_bShowToolbar, 1},
        {"ListMultiSelectB", &P::m_bListMultiSelectB, 1},
        {"ShredPasses", &P::m_dwShredPasses, 7},
    };
    const std::initializer_list<Field<G>> globalValues = {
        {"UseClearType", &G::m_bUseClearType, 1},
        {"FATCacheInitialSize", &G::m_dwFATCacheInitialSize, 1234},
    };
    for (const Field<P>& f : profileValues)
        p.*f.member = f.expected;
    for (const Field<G>& f : globalValues)
        g.*f.member = f.expected;
    p.m_navTreeB.kind = 11;
    // The root key's handle is kept as a 32-bit number in the block. The registry gets a small
    // code instead, which is why MainTreeBHKey is expected to be 3 below.
    p.m_navTreeB.param = (int)(LONG_PTR)HKEY_CURRENT_USER;
    p.m_navTreeB.path = L"Software\\Wine";
    p.m_strRecycleBinPath = L"\\Storage Card\\Bin";
    p.m_dwSplitterPercentX = 30;
    g.m_bLogWarn = 1;
    g.m_strAppLogFolder = L"\\Temp";
    SaveProfileSettings();

    EXPECT_EQ(0xFFFFu, Stored(L"MainViewSplitterPercentX")) << "splitters are saved on their own";
    // Two of the fields are written under two names each, and both names must hold the same value.
    // TwoNamesForOneField shows which of them counts at loading.
    const std::pair<const wchar_t*, DWORD> kStored[] = {
        {L"UseClearType", 1}, {L"EnableClearTypeFonts", 1}, {L"MainListMultiSelectB", 1},
        {L"MainListMulitSelB", 1}, {L"MainTreeBHKey", 3},
    };
    for (const auto& v : kStored)
        EXPECT_EQ(v.second, Stored(v.first)) << v.first;

    // The blocks must lose the saved values before the reload, or fields that loading skipped
    // would still look right. The cache size goes from 1234 to 1 and has to come back as 1234.
    SetProfileDefaults();
    g.m_dwFATCacheInitialSize = 1;
    g.m_bUseClearType = 0;
    LoadProfileSettings();
    ExpectFields(p, profileValues);
    ExpectFields(g, globalValues);
    EXPECT_EQ(11, p.m_navTreeB.kind);
    EXPECT_EQ((int)(LONG_PTR)HKEY_CURRENT_USER, p.m_navTreeB.param);
    EXPECT_EQ(CString(L"Software\\Wine"), p.m_navTreeB.path);
    EXPECT_EQ(CString(L"\\Storage Card\\Bin"), p.m_strRecycleBinPath);
    // The 30 set above was not part of the save, so loading finds nothing stored and the default
    // 50 is back.
    EXPECT_EQ(50u, p.m_dwSplitterPercentX);
    CString folder;
    CfgReadString(folder, L"AppLog_Folder", L"");
    EXPECT_EQ(CString(L"\\Temp"), folder);
    EXPECT_EQ(1u, Stored(L"AppLog_LogWarn"));

    // The same 30 is now stored through the call that saves the splitters, which completes the
    // check made after the first save.
    p.m_dwSplitterPercentX = 30;
    SaveSplitterPosition();
    EXPECT_EQ(30u, Stored(L"MainViewSplitterPercentX"));
}

TEST_F(Settings, TwoNamesForOneField)
{
    // Saving writes both names, but loading goes by one. Here a 1 is stored just under the names
    // that do not decide, so both fields must stay 0 until the deciding names are written as well.
    CfgWriteDword(L"MainListMulitSelA", 1);
    CfgWriteDword(L"UseClearType", 1);
    LoadProfileSettings();
    EXPECT_EQ(0u, GetProfileSettings().m_bListMultiSelectA) << "the newer name decides, default 0";
    EXPECT_EQ(0u, GetGlobalSettings().m_bUseClearType) << "EnableClearTypeFonts decides";
    CfgWriteDword(L"MainListMultiSelectA", 1);
    CfgWriteDword(L"EnableClearTypeFonts", 1);
    LoadProfileSettings();
    EXPECT_EQ(1u, GetProfileSettings().m_bListMultiSelectA);
    EXPECT_EQ(1u, GetGlobalSettings().m_bUseClearType);
}

TEST_F(Settings, ProfileSwitchKeepsEachProfilesValues)
{
    LoadProfileSettings();
    ProfileSettings& p = GetProfileSettings();
    // These values are saved under the first profile before the switch, since switching does not
    // clear the block in memory.
    p.m_dwLayout = 3;
    p.m_navTreeA.kind = 11;
    p.m_navTreeA.param = (int)(LONG_PTR)HKEY_CURRENT_USER;
    p.m_navTreeA.path = L"Software";
    SaveProfileSettings();

    // Travel has no stored values yet, so this load shows which defaults come from the block and
    // which are fixed: the layout 3 is carried over, while the root key falls back to 0 and the
    // path to the root folder.
    SetCurrentProfile(L"Travel");
    LoadProfileSettings();
    EXPECT_EQ(3u, p.m_dwLayout) << "a value with a current default keeps the old profile's";
    EXPECT_EQ(11, p.m_navTreeA.kind);
    EXPECT_EQ(0, p.m_navTreeA.param) << "the remembered root key and path have fixed defaults";
    EXPECT_EQ(CString(L"\\"), p.m_navTreeA.path);
    // Resetting the block first removes the carried-over 3, so the new profile loads the layout 0.
    // A new profile that should start fresh needs this step before loading.
    SetProfileDefaults();
    LoadProfileSettings();
    EXPECT_EQ(0u, GetProfileSettings().m_dwLayout);
    // 8 differs from both the default 0 and the first profile's 3, so each later check tells which
    // profile was read.
    GetProfileSettings().m_dwLayout = 8;
    SaveProfileSettings();

    // This leads back to the profile the test began with. The block still holds 8 at this point,
    // so the 3 checked next must have come from the registry.
    SetCurrentProfile(L"");
    LoadProfileSettings();
    EXPECT_EQ(3u, GetProfileSettings().m_dwLayout);
    SetCurrentProfile(L"Travel");
    LoadProfileSettings();
    EXPECT_EQ(8u, GetProfileSettings().m_dwLayout);

    LoadCurrentProfile();
    EXPECT_EQ(CString(L"Travel"), GetCurrentProfileName()) << "the current profile is read back at start";
}

TEST_F(Settings, FailedStorageIdentityForcesTheDisableSwitch)
{
    // The two switches disagree on purpose: the request has failed before, yet it is not disabled.
    // LoadSettings lets the failure win and changes both the block and the stored value.
    CfgWriteAppDword(L"GetStorageIDIOCTLFailed", 1);
    CfgWriteAppDword(L"DisableGetStorageIDIOCTL", 0);
    CCfg::LoadSettings();
    EXPECT_EQ(1u, GetGlobalSettings().m_bGetStorageIDIOCTLFailed);
    EXPECT_EQ(1u, GetGlobalSettings().m_bDisableGetStorageIDIOCTL);
    DWORD stored = 0;
    ASSERT_TRUE(CfgReadAppDword(stored, L"DisableGetStorageIDIOCTL", 0));
    EXPECT_EQ(1u, stored);
    // The block now says 0 while the registry says 1. If saving the profile settings wrote this
    // switch too, the forced 1 would be lost.
    GetGlobalSettings().m_bDisableGetStorageIDIOCTL = 0;
    SaveProfileSettings();
    ASSERT_TRUE(CfgReadAppDword(stored, L"DisableGetStorageIDIOCTL", 0));
    EXPECT_EQ(1u, stored) << "saving the settings leaves the application-level switches alone";
}

TEST_F(Settings, DisplayNamesCutExtensions)
{
    // The last dot starts the extension, so a.b.txt shows as a.b, and a leading dot starts none,
    // so .profile stays whole. The list cuts .text but keeps the longer .backup, which the tree
    // cuts. Renaming notes.backup to x therefore gives x in the list, where the whole name was
    // shown, and x.backup in the tree, where the ending was hidden.
    struct Case {
        const wchar_t* name;
        const wchar_t* list;
        const wchar_t* tree;
        // The names the shown names edited to "x" give: what the display hid is kept.
        const wchar_t* listEdited;
        const wchar_t* treeEdited;
    } cases[] = {
        {L"notes.text", L"notes", L"notes", L"x.text", L"x.text"},
        {L"notes.backup", L"notes.backup", L"notes", L"x", L"x.backup"},
        {L"a.b.txt", L"a.b", L"a.b", L"x.txt", L"x.txt"},
        {L".profile", L".profile", L".profile", L"x", L"x"},
        {L"README", L"README", L"README", L"x", L"x"},
    };
    ProfileSettings& p = GetProfileSettings();
    p.m_bListShowExt = 0;
    p.m_bTreeShowExt = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(CString(c.list), GetListDisplayName(c.name)) << c.name;
        EXPECT_EQ(CString(c.tree), GetTreeDisplayName(c.name)) << c.name;
        EXPECT_EQ(CString(c.listEdited), GetListEditedName(c.name, L"x")) << c.name;
        EXPECT_EQ(CString(c.treeEdited), GetTreeEditedName(c.name, L"x")) << c.name;
    }
    // With extensions shown nothing is hidden, so the edited text is taken as the whole new name
    // and no ending is added.
    p.m_bListShowExt = 1;
    p.m_bTreeShowExt = 1;
    EXPECT_EQ(CString(L"notes.text"), GetListDisplayName(L"notes.text"));
    EXPECT_EQ(CString(L"notes.text"), GetTreeDisplayName(L"notes.text"));
    EXPECT_EQ(CString(L"x"), GetListEditedName(L"notes.text", L"x")) << "the whole name was shown";
}

TEST_F(Settings, BuildVersionWarningNamesThePlatformAndIsRemembered)
{
    // The version is passed as major times 100 plus minor, so 4.21 becomes 421 and 2.11 becomes
    // 211. Version 2.0 has no name and gives an empty string.
    struct Case {
        DWORD major, minor;
        const wchar_t* platform;
    } cases[] = {
        {5, 1, L"Windows Mobile 5"},
        {4, 21, L"Windows Mobile 2003 Second Edition"},
        {4, 20, L"Windows Mobile 2003 Second Edition"},
        {4, 0, L"Windows Mobile 2003"},
        {3, 0, L"Pocket PC 2002"},
        {2, 11, L"Windows CE 2.11"},
        {2, 0, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.platform), GetPlatformNameForVersion(c.major * 100 + c.minor, L"PocketPC"))
            << c.major << "." << c.minor;
    // The platform type matters as well: 300 gives Pocket PC 2002 for PocketPC, but this longer
    // name for another type.
    EXPECT_EQ(CString(L"PocketPC 2000 (Windows CE 3.0)"), GetPlatformNameForVersion(300, L"Other"));

    CCfg::VerifyBuildVersion();
    EXPECT_TRUE(g_boxes.empty()) << "5.1 needs no warning";

    CeSetReportedVersion(4, 21, 0);
    // VerifyBuildVersion has already run once in this test, so a version kept from that call must
    // be dropped before 4.21 can take effect.
    CSysInfo::ResetOSVersionCache();
    CCfg::VerifyBuildVersion();
    // ASSERT_EQ ends the test here if no box was recorded, as the lines below read g_boxes[0].
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(2, g_boxes[0].type);
    EXPECT_EQ(3u, g_boxes[0].rememberId);
    EXPECT_EQ(CString(L"Warning!"), g_boxes[0].title);
    EXPECT_EQ(CString(L"Incorrect product build/version"), g_boxes[0].subtitle);
    // The first platform named is the one the build was made for, and the second is the one found
    // for the reported 4.21, by the same naming as in the table above.
    EXPECT_EQ(CString(L"Warning, you are using a version of Ferrovane that has been designed for another OS version "
                      L"(Windows Mobile 5). Please visit http://www.kessrow.com/ and download the 'Windows Mobile "
                      L"2003 Second Edition' build of Ferrovane."),
              g_boxes[0].text);

    // The number 3 is the rememberId of the box above. With an answer stored under it the
    // presenter is not called again, so the count stays at 1 although the version still does not
    // match.
    StoreRememberedAnswer(3, IDOK);
    CCfg::VerifyBuildVersion();
    EXPECT_EQ(1u, g_boxes.size()) << "a remembered answer shows nothing";
}

TEST_F(Settings, DeviceNameOemInfoAndStartShortcut)
{
    EXPECT_EQ(CString(L"Pocket_PC"), CCfg::GetDeviceName());
    // An empty name makes GetDeviceName fall back to My Device. The former name is set again
    // afterwards because it is kept outside the fixture.
    CSysInfo::SetDeviceName(L"");
    EXPECT_EQ(CString(L"My Device"), CCfg::GetDeviceName());
    CSysInfo::SetDeviceName(L"Pocket_PC");
    EXPECT_FALSE(CCfg::GetOEMInfo().IsEmpty());

    const wchar_t* const programs = L"\\Windows\\Start Menu\\Programs\\Ferrovane.lnk";
    const wchar_t* const root = L"\\Windows\\Start Menu\\Ferrovane.lnk";
    // Both places are cleared first, so that HasStartShortcut starts out false and a link found
    // later was made by this test.
    DeleteFileW(programs);
    DeleteFileW(root);
    EXPECT_FALSE(CCfg::HasStartShortcut());
    ASSERT_TRUE(CCfg::CreateStartShortcut());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(programs)) << "made where the question says";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(root));
    EXPECT_TRUE(CCfg::HasStartShortcut());
    ASSERT_TRUE(CCfg::CreateStartShortcut()) << "an existing shortcut is replaced";
    // The link is a real file that the fixture does not remove, so the test deletes it itself.
    DeleteFileW(programs);
}
