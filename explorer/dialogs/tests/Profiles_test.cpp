// Profiles: names checked (empty, backslash, another profile's or the default's name in any letter case),
// a rename moves the settings key, a delete removes it and renumbers, the active profile's delete returns to
// Default, switching keeps each profile's settings apart; the dialogs' New and Edit and the list.
#include "DialogScript.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/Settings.h"
#include "explorer/dialogs/EditProfileDialog.h"
#include "explorer/dialogs/ProfileStore.h"
#include "explorer/dialogs/ProfilesDialog.h"
#include "explorer/resources/ProfileIds.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/wince/DeviceRegistry.h"

#include <commctrl.h>
#include <gtest/gtest.h>

using namespace dialog_script;

namespace {

DWORD StoredDword(const wchar_t* profile, const wchar_t* name)
{
    DWORD value = 0xDEAD;
    ReadRegDword(value, GetAppKeyPath() + L"\\" + profile, name, HKEY_LOCAL_MACHINE);
    return value;
}

bool KeyExists(const wchar_t* profile)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, GetAppKeyPath() + L"\\" + profile, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::wstring AppString(const wchar_t* name)
{
    CString value;
    return CfgReadAppString(value, name, L"<none>") ? value.str() : L"<none>";
}

class ProfilesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
    void TearDown() override
    {
        SetMessageBoxPresenter(nullptr);
        SetCurrentProfileName(L"");
    }
};

TEST_F(ProfilesTest, NamesAreChecked)
{
    ASSERT_EQ(0u, CProfileStore::Add(L"Work", L"office"));
    std::vector<ProfileEntry> profiles = CProfileStore::Load();
    // A registry key's name holds at most 255 characters.
    const std::wstring longest(255, L'n'), tooLong(256, L'n');
    const struct {
        const wchar_t* name;
        int self;
        UINT refusal;
    } cases[] = {{L"", -1, IDS_PROF_EMPTY_NAME},  {L"a\\b", -1, IDS_PROF_BAD_NAME}, {L"work", -1, IDS_PROF_EXISTS},
                 {L"WORK", -1, IDS_PROF_EXISTS}, {L"default", -1, IDS_PROF_EXISTS}, {L"DEFAULT", 0, IDS_PROF_EXISTS},
                 {L"work", 0, 0},                {L"Home", -1, 0},                  {longest.c_str(), -1, 0},
                 {tooLong.c_str(), -1, IDS_PROF_LONG_NAME}, {tooLong.c_str(), 0, IDS_PROF_LONG_NAME}};
    for (const auto& c : cases)
        EXPECT_EQ(c.refusal, CProfileStore::CheckName(profiles, c.name,
            c.self)) << testing::PrintToString(std::wstring(c.name));
    EXPECT_EQ((UINT)IDS_PROF_EXISTS, CProfileStore::Add(L"wORK", L""));
    EXPECT_EQ(1u, CProfileStore::Load().size());
}

// The dialog's name field takes no more than a key's name holds; a longer name set into it is refused with the
// dialog's message, and no profile is added.
TEST_F(ProfilesTest, ANameTooLongForItsKeyIsRefusedByTheDialog)
{
    RecordBoxes(IDOK);
    CDlg_Profiles dialog;
    Script script;
    LRESULT limit = 0;
    script.OnDialog(L"Profiles", [&](HWND) { PostMessageW(dialog.m_hWnd, WM_COMMAND, ID_PROF_NEW, 0); });
    script.OnDialog(L"Edit profile", [&](HWND d) {
        limit = SendDlgItemMessageW(d, IDC_PROF_NAME, EM_GETLIMITTEXT, 0, 0);
        SetDlgItemTextW(d, IDC_PROF_NAME, std::wstring(300, L'x').c_str());
        PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_PROF_OK, BN_CLICKED), 0);
    });
    // Once the edit dialog is gone: refused with a message, or (wrongly) added.
    script.Add([&]() {
        HWND d = FindOwnWindow(L"Profiles");
        if (!d || FindOwnWindow(L"Edit profile") || (Boxes().empty() && CProfileStore::Load().empty())) return false;
        PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_PROF_OK, BN_CLICKED), 0);
        return true;
    });
    dialog.DoModal();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(255, limit);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(L"Profile name too long", Boxes()[0].subtitle);
    EXPECT_TRUE(CProfileStore::Load().empty());
}

TEST_F(ProfilesTest, NewProfileStoresCountAndName)
{
    ASSERT_EQ(0u, CProfileStore::Add(L"Work", L"office"));
    DWORD count = 0;
    CfgReadAppDword(count, L"NumProfiles", 0);
    EXPECT_EQ(1u, count);
    EXPECT_EQ(L"Work", AppString(L"ProfName0"));
    EXPECT_EQ(L"office", AppString(L"ProfDtl0"));
}

TEST_F(ProfilesTest, ADamagedCountReadsAtMostAHundredProfiles)
{
    ASSERT_EQ(0u, CProfileStore::Add(L"Work", L"office"));
    CfgWriteAppDword(L"NumProfiles", 4000000000u);
    const DWORD start = GetTickCount();
    std::vector<ProfileEntry> profiles = CProfileStore::Load();
    EXPECT_LT(GetTickCount() - start, 1000u);
    ASSERT_EQ(100u, profiles.size());
    EXPECT_EQ(CString(L"Work"), profiles[0].name);
    EXPECT_EQ(CString(L"N/A"), profiles[1].name) << "indices that were never written";
}

TEST_F(ProfilesTest, SwitchingKeepsEachProfilesSettingsApart)
{
    ASSERT_EQ(0u, CProfileStore::Add(L"Work", L""));
    GetProfileSettings().m_bListShowHidden = 0;  // Default's, saved by the switch
    CProfileStore::SwitchTo(L"Work");
    LoadProfileSettings();
    EXPECT_EQ(CString(L"Work"), GetCurrentProfileName());
    EXPECT_EQ(1u, GetProfileSettings().m_bListShowHidden) << "a new profile starts from the defaults";
    GetProfileSettings().m_bListShowHidden = 1;
    GetProfileSettings().m_dwShredPasses = 3;
    CProfileStore::SwitchTo(L"Default");
    LoadProfileSettings();
    EXPECT_EQ(0u, GetProfileSettings().m_bListShowHidden);
    EXPECT_NE(3u, GetProfileSettings().m_dwShredPasses);
    CProfileStore::SwitchTo(L"Work");
    LoadProfileSettings();
    EXPECT_EQ(3u, GetProfileSettings().m_dwShredPasses);
}

// The values the profile reads with what is in memory as their default, set unlike the defaults.
const struct {
    const wchar_t* name;
    DWORD ProfileSettings::*field;
    DWORD value;
} kKeptInMemory[] = {{L"SDelNumPasses", &ProfileSettings::m_dwShredPasses, 5},
                     {L"SDelFileNames", &ProfileSettings::m_bShredFileNames, 1},
                     {L"SDelZeroFillOnly", &ProfileSettings::m_bShredZeroFillOnly, 1},
                     {L"UseRecycleBin", &ProfileSettings::m_bUseRecycleBin, 0},
                     {L"RecycleBinCompress", &ProfileSettings::m_bRecycleBinCompress, 0},
                     {L"MainViewConfig", &ProfileSettings::m_dwLayout, 3},
                     {L"MainViewActive", &ProfileSettings::m_dwActivePane, 2}};

void SetUnlikeTheDefaults()
{
    ProfileSettings& p = GetProfileSettings();
    for (const auto& v : kKeptInMemory) p.*v.field = v.value;
    p.m_strRecycleBinPath = L"\\Temp\\binD";
}

// Whether the settings in memory are the defaults in every value of kKeptInMemory and the bin folder.
::testing::AssertionResult HoldsTheDefaults(const wchar_t* when)
{
    const ProfileSettings defaults;
    const ProfileSettings& p = GetProfileSettings();
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for (const auto& v : kKeptInMemory)
        if (p.*v.field != defaults.*v.field) {
            result = ::testing::AssertionFailure();
            result << v.name << " is " << p.*v.field << ", not " << defaults.*v.field << "; ";
        }
    if (p.m_strRecycleBinPath != CString(L"\\RecycleBin")) {
        result = ::testing::AssertionFailure();
        result << "the bin folder is " << testing::PrintToString(std::wstring(p.m_strRecycleBinPath.str())) << "; ";
    }
    return result << " " << testing::PrintToString(std::wstring(when));
}

// A profile whose key lacks a value reads it as the default, never as the profile before had it: after a switch
// to a new profile, and after the delete of the current profile to Default (whose key holds nothing yet).
TEST_F(ProfilesTest, AProfileLoadedWithoutAValueTakesTheDefaultNotThePreviousProfiles)
{
    ASSERT_EQ(0u, CProfileStore::Add(L"Fresh", L""));
    ASSERT_EQ(0u, CProfileStore::Add(L"Gone", L""));
    SetUnlikeTheDefaults();
    CProfileStore::SwitchTo(L"Fresh");
    EXPECT_TRUE(HoldsTheDefaults(L"switched to a new profile"));
    CProfileStore::SwitchTo(L"Default");
    EXPECT_EQ(5u, GetProfileSettings().m_dwShredPasses) << "Default keeps its own";
    EXPECT_EQ(1u, StoredDword(L"Fresh", L"SDelNumPasses")) << "the switch away stored Fresh's defaults";

    CProfileStore::SwitchTo(L"Gone");
    DeleteRegKey(GetAppKeyPath(), L"Default", HKEY_LOCAL_MACHINE);
    SetUnlikeTheDefaults();
    BOOL wasCurrent = FALSE;
    ASSERT_TRUE(CProfileStore::Delete(1, wasCurrent));
    ASSERT_TRUE(wasCurrent);
    EXPECT_TRUE(HoldsTheDefaults(L"the current profile deleted"));
}

DWORD StoredPasses(const wchar_t* profile)
{
    DWORD passes = 0;
    ReadRegDword(passes, GetAppKeyPath() + L"\\" + profile, L"SDelNumPasses", HKEY_LOCAL_MACHINE);
    return passes;
}

// Profiles A, B and C with 3, 5 and 7 shred passes, A current and loaded.
void MakeThreeProfiles()
{
    const struct {
        const wchar_t* name;
        DWORD passes;
    } profiles[] = {{L"A", 3}, {L"B", 5}, {L"C", 7}};
    for (const auto& p : profiles) {
        ASSERT_EQ(0u, CProfileStore::Add(p.name, L""));
        ASSERT_TRUE(WriteRegDword(p.passes, GetAppKeyPath() + L"\\" + p.name, L"SDelNumPasses", HKEY_LOCAL_MACHINE));
    }
    SetCurrentProfile(L"A");
    LoadProfileSettings();
    ASSERT_EQ(3u, GetProfileSettings().m_dwShredPasses);
}

// Each switch leaves the settings of the profile it made current in memory, so the next switch saves those
// into it and nothing of another profile.
TEST_F(ProfilesTest, TwoSwitchesInARowKeepTheMiddleProfilesSettings)
{
    MakeThreeProfiles();
    CProfileStore::SwitchTo(L"B");
    EXPECT_EQ(5u, GetProfileSettings().m_dwShredPasses);
    CProfileStore::SwitchTo(L"C");
    EXPECT_EQ(7u, GetProfileSettings().m_dwShredPasses);
    EXPECT_EQ(3u, StoredPasses(L"A"));
    EXPECT_EQ(5u, StoredPasses(L"B")) << "B keeps its own passes";
    EXPECT_EQ(7u, StoredPasses(L"C"));
}

TEST_F(ProfilesTest, DeletingTheCurrentProfileLoadsDefaultsSettings)
{
    ASSERT_TRUE(WriteRegDword(2, GetAppKeyPath() + L"\\Default", L"SDelNumPasses", HKEY_LOCAL_MACHINE));
    MakeThreeProfiles();
    CProfileStore::SwitchTo(L"B");
    BOOL wasCurrent = FALSE;
    ASSERT_TRUE(CProfileStore::Delete(1, wasCurrent));
    ASSERT_TRUE(wasCurrent);
    EXPECT_EQ(2u, GetProfileSettings().m_dwShredPasses) << "Default's settings in memory";
    CProfileStore::SwitchTo(L"C");
    EXPECT_EQ(2u, StoredPasses(L"Default")) << "the deleted profile's settings are not saved over Default's";
    EXPECT_EQ(7u, GetProfileSettings().m_dwShredPasses);
}

// The list holds 100 profiles: the 101st is refused with a message, and the 100th stays.
TEST_F(ProfilesTest, TheHundredAndFirstProfileIsRefused)
{
    std::vector<ProfileEntry> full;
    for (int i = 0; i < 100; ++i) {
        CString name;
        name.Format(L"P%d", i);
        full.push_back({name, L""});
    }
    CProfileStore::Save(full);
    EXPECT_EQ((UINT)IDS_PROF_LIST_FULL, CProfileStore::Add(L"One more", L""));
    std::vector<ProfileEntry> profiles = CProfileStore::Load();
    ASSERT_EQ(100u, profiles.size());
    EXPECT_EQ(CString(L"P99"), profiles[99].name);
    EXPECT_EQ(L"<none>", AppString(L"ProfName100"));

    RecordBoxes(IDOK);
    CDlg_Profiles dialog;
    Script script;
    script.OnDialog(L"Profiles", [&](HWND) { PostMessageW(dialog.m_hWnd, WM_COMMAND, ID_PROF_NEW, 0); });
    script.OnDialog(L"Edit profile", [](HWND d) {
        SetDlgItemTextW(d, IDC_PROF_NAME, L"One more");
        PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_PROF_OK, BN_CLICKED), 0);
    });
    // Once the edit dialog is gone (the Profiles dialog is enabled again), OK.
    script.Add([&]() {
        HWND d = FindOwnWindow(L"Profiles");
        if (!d || FindOwnWindow(L"Edit profile")) return false;
        PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_PROF_OK, BN_CLICKED), 0);
        return true;
    });
    dialog.DoModal();
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(L"Too many profiles", Boxes()[0].title);
    EXPECT_EQ(100u, CProfileStore::Load().size());
}

TEST_F(ProfilesTest, RenameMovesTheSettingsKey)
{
    ASSERT_EQ(0u, CProfileStore::Add(L"Work", L""));
    ASSERT_EQ(0u, CProfileStore::Add(L"Home", L""));
    CProfileStore::SwitchTo(L"Work");
    GetProfileSettings().m_dwShredPasses = 5;
    SaveProfileSettings();
    ASSERT_TRUE(KeyExists(L"Work"));
    ASSERT_EQ(0u, CProfileStore::Edit(0, L"Office", L"moved"));
    EXPECT_FALSE(KeyExists(L"Work"));
    EXPECT_TRUE(KeyExists(L"Office"));
    EXPECT_EQ(CString(L"Office"), GetCurrentProfileName()) << "the profile in use follows its name";
    LoadProfileSettings();
    EXPECT_EQ(5u, GetProfileSettings().m_dwShredPasses);

    // Another profile's edit leaves the current one alone; a name in use is refused.
    EXPECT_EQ((UINT)IDS_PROF_EXISTS, CProfileStore::Edit(1, L"office", L""));
    ASSERT_EQ(0u, CProfileStore::Edit(1, L"House", L""));
    EXPECT_EQ(CString(L"Office"), GetCurrentProfileName());
    EXPECT_EQ(L"House", AppString(L"ProfName1"));
}

// A key left under the new name (of no profile in the list) gives the renamed profile none of its values, whether
// the profile had settings of its own or none yet.
TEST_F(ProfilesTest, RenameOntoALeftKeyTakesNoneOfItsValues)
{
    const struct Case {
        bool ownSettings;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        ResetSettings();
        ASSERT_EQ(0u, CProfileStore::Add(L"Work", L""));
        const CString work = GetAppKeyPath() + L"\\Work", office = GetAppKeyPath() + L"\\Office";
        const DWORD own = 5, left = 16;
        if (c.ownSettings) {
            ASSERT_TRUE(WriteRegDword(own, work, L"SDelNumPasses", HKEY_LOCAL_MACHINE));
        }
        ASSERT_TRUE(WriteRegDword(left, office, L"SDelNumPasses", HKEY_LOCAL_MACHINE));
        ASSERT_TRUE(WriteRegDword(left, office + L"\\Left", L"Other", HKEY_LOCAL_MACHINE));
        ASSERT_EQ(0u, CProfileStore::Edit(0, L"Office", L""));
        DWORD passes = 0;
        EXPECT_EQ(c.ownSettings, !!ReadRegDword(passes, office, L"SDelNumPasses", HKEY_LOCAL_MACHINE)) << c.ownSettings;
        if (c.ownSettings) {
            EXPECT_EQ(own, passes);
        }
        EXPECT_EQ(-1, CountRegSubKeys(office + L"\\Left", HKEY_LOCAL_MACHINE)) << c.ownSettings;
        EXPECT_FALSE(KeyExists(L"Work"));
    }
}

TEST_F(ProfilesTest, DeleteRemovesTheKeyAndRenumbers)
{
    for (const wchar_t* name : {L"A", L"B", L"C"}) ASSERT_EQ(0u, CProfileStore::Add(name, name));
    CProfileStore::SwitchTo(L"B");
    SaveProfileSettings();
    ASSERT_TRUE(KeyExists(L"B"));
    BOOL wasCurrent = FALSE;
    ASSERT_TRUE(CProfileStore::Delete(1, wasCurrent));
    EXPECT_TRUE(wasCurrent);
    EXPECT_EQ(CString(L"Default"), GetCurrentProfileName());
    EXPECT_FALSE(KeyExists(L"B")) << "no orphaned settings for a later profile of that name";
    EXPECT_EQ(L"A", AppString(L"ProfName0"));
    EXPECT_EQ(L"C", AppString(L"ProfName1"));
    EXPECT_EQ(L"<none>", AppString(L"ProfName2"));
    DWORD count = 0;
    CfgReadAppDword(count, L"NumProfiles", 0);
    EXPECT_EQ(2u, count);

    ASSERT_EQ(0u, CProfileStore::Add(L"B", L""));
    CProfileStore::SwitchTo(L"B");
    LoadProfileSettings();
    EXPECT_EQ(1u, GetProfileSettings().m_dwShredPasses) << "a new B starts from the defaults";
}

// An entry of a damaged list that names no key of its own (Default's name in any case, an empty name, a
// backslash, another entry's name) is renamed and deleted without touching a key: Default's settings, the
// keys below it and the other profile's stay, and the edit of the empty name returns at once (it copied the
// application key into its own sub-key).
TEST_F(ProfilesTest, ADamagedEntryNeitherMovesNorDeletesAnotherProfilesKey)
{
    const CString app = GetAppKeyPath();
    const wchar_t* damaged[] = {L"Default", L"dEFAULT", L"Default\\Sub", L"work", L""};
    for (const wchar_t* name : damaged) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        ResetSettings();
        ASSERT_TRUE(WriteRegDword(2, app + L"\\Default", L"SDelNumPasses", HKEY_LOCAL_MACHINE));
        ASSERT_TRUE(WriteRegDword(1, app + L"\\Default\\Sub", L"Kept", HKEY_LOCAL_MACHINE));
        ASSERT_TRUE(WriteRegDword(7, app + L"\\Work", L"SDelNumPasses", HKEY_LOCAL_MACHINE));
        const std::vector<ProfileEntry> list = {{name, L""}, {L"Work", L""}};
        auto untouched = [&](const char* after) {
            EXPECT_EQ(2u, StoredPasses(L"Default")) << after;
            EXPECT_TRUE(KeyExists(L"Default\\Sub")) << after;
            EXPECT_EQ(7u, StoredPasses(L"Work")) << after;
            EXPECT_EQ(L"Default", GetCurrentProfileName().str()) << after;
        };

        CProfileStore::Save(list);
        const DWORD start = GetTickCount();
        ASSERT_EQ(0u, CProfileStore::Edit(0, L"Home", L""));
        EXPECT_LT(GetTickCount() - start, 2000u);
        untouched("the edit");
        EXPECT_FALSE(KeyExists(L"Home")) << "nothing was moved under the new name";
        EXPECT_EQ(L"Home", AppString(L"ProfName0"));

        CProfileStore::Save(list);
        BOOL wasCurrent = TRUE;
        ASSERT_TRUE(CProfileStore::Delete(0, wasCurrent));
        EXPECT_FALSE(wasCurrent);
        untouched("the delete");
        ASSERT_EQ(1u, CProfileStore::Load().size());
        EXPECT_EQ(CString(L"Work"), CProfileStore::Load()[0].name);
    }
}

TEST_F(ProfilesTest, NewFromTheDialogTrimsTheNameAndRefusesTakenNames)
{
    RecordBoxes(IDOK);
    CDlg_Profiles dialog;
    Script script;
    int rows = 0;
    std::wstring firstRow;
    script.OnDialog(L"Profiles", [&](HWND) { PostMessageW(dialog.m_hWnd, WM_COMMAND, ID_PROF_NEW, 0); });
    script.OnDialog(L"Edit profile", [](HWND d) {
        SetDlgItemTextW(d, IDC_PROF_NAME, L"  Work  ");
        SetDlgItemTextW(d, IDC_PROF_DETAILS, L" office ");
        PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_PROF_OK, BN_CLICKED), 0);
    });
    script.Add([&]() {
        HWND d = FindOwnWindow(L"Profiles");
        if (!d || CProfileStore::Load().empty()) return false;
        PostMessageW(d, WM_COMMAND, ID_PROF_NEW, 0);
        return true;
    });
    script.OnDialog(L"Edit profile", [](HWND d) {
        SetDlgItemTextW(d, IDC_PROF_NAME, L"DEFAULT");
        PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_PROF_OK, BN_CLICKED), 0);
    });
    script.Add([&]() {
        HWND d = FindOwnWindow(L"Profiles");
        if (!d || Boxes().empty()) return false;
        HWND list = GetDlgItem(d, IDC_PROF_LIST);
        rows = ListView_GetItemCount(list);
        wchar_t text[64] = {};
        ListView_GetItemText(list, 1, 0, text, 64);
        firstRow = text;
        testing_support::CaptureWindowToPng(d, testing_support::ScreenshotPath(L"profiles-240x320"));
        PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_PROF_OK, BN_CLICKED), 0);
        return true;
    });
    dialog.DoModal();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(dialog.IsProfileChanged());
    std::vector<ProfileEntry> profiles = CProfileStore::Load();
    ASSERT_EQ(1u, profiles.size());
    EXPECT_EQ(CString(L"Work"), profiles[0].name);
    EXPECT_EQ(CString(L"office"), profiles[0].details);
    EXPECT_EQ(2, rows);
    EXPECT_EQ(L"Work", firstRow);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(L"The profile \"DEFAULT\" already exists. Please choose another name or delete the existing profile "
              L"first.",
              Boxes()[0].text);
    EXPECT_EQ(L"Profile already exists", Boxes()[0].title);
}

} // namespace
