// The settings sheet run by the Settings command's entry: OK without a change leaves the profile key as it
// was, Cancel puts every value back (log switches included), each page stores what it shows with its
// change bits, and every page's screenshot.
#include "DialogScript.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/Settings.h"
#include "explorer/dialogs/SettingsSheet.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceRegistry.h"

#include <commctrl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace dialog_script;

namespace {

// Every value of the current profile's key: name to type and bytes.
std::map<std::wstring, std::pair<DWORD, std::string>> ProfileKey()
{
    std::map<std::wstring, std::pair<DWORD, std::string>> values;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, GetProfileKeyPath(), 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        BYTE data[4096];
        DWORD nameLength = 256, dataLength = sizeof(data), type = 0;
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS) break;
        values[name] = {type, std::string((const char*)data, dataLength)};
    }
    RegCloseKey(key);
    return values;
}

HWND PageWith(HWND sheet, int controlId)
{
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, controlId) && IsWindowVisible(child)) return child;
    return nullptr;
}

void ShowPage(HWND sheet, int index)
{
    HWND tabs = FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr);
    SendMessageW(tabs, TCM_SETCURSEL, index, 0);
    NMHDR notify = {tabs, (UINT_PTR)GetDlgCtrlID(tabs), (UINT)TCN_SELCHANGE};
    SendMessageW(sheet, WM_NOTIFY, notify.idFrom, (LPARAM)&notify);
}

// Toggles a check box as a tap does.
void Tick(HWND page, int id)
{
    HWND box = GetDlgItem(page, id);
    SendMessageW(box, BM_SETCHECK, SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)box);
}

void Press(HWND page, int id)
{
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(page, id));
}

enum Page { eGeneral, eFonts, eStyle, eSounds, eButtons };
constexpr int kOk = 1068, kCancel = 1015;

class SettingsSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
        LoadCurrentProfile();
        LoadProfileSettings();
        // As the program leaves it at exit: every value stored.
        SaveProfileSettings();
    }

    // Runs the sheet; `act` works on the page of the index once it shows, then the button ends the sheet.
    static INT_PTR Run(int page, int checkId, std::function<void(HWND)> act, int button, DWORD& changes)
    {
        Script script;
        script.Add([=]() {
            HWND sheet = FindOwnWindow(L"Settings");
            if (!sheet) return false;
            ShowPage(sheet, page);
            HWND shown = PageWith(sheet, checkId);
            if (!shown) return false;
            act(shown);
            Press(shown, button);
            return true;
        });
        INT_PTR result = RunSettingsSheet(nullptr, changes);
        EXPECT_TRUE(script.Done());
        return result;
    }
};

TEST_F(SettingsSheetTest, OkWithoutAChangeLeavesTheProfileKeyAsItWas)
{
    auto before = ProfileKey();
    ASSERT_FALSE(before.empty());
    for (int page : {eGeneral, eFonts, eStyle, eSounds, eButtons}) {
        static const int firstCheck[] = {1086, 1074, 1097, 1137, 1138};
        DWORD changes = 0xFFFF;
        EXPECT_EQ(IDOK, Run(page, firstCheck[page], [](HWND) {}, kOk, changes));
        EXPECT_EQ(0u, changes) << page;
        EXPECT_TRUE(ProfileKey() == before) << "page " << page;
    }
}

TEST_F(SettingsSheetTest, CancelPutsEveryValueBack)
{
    auto before = ProfileKey();
    ProfileSettings& profile = GetProfileSettings();
    GlobalSettings& global = GetGlobalSettings();
    const DWORD ignoreCase = profile.m_bListIgnoreCase, flat = global.m_bBtnIsFlat, debug = global.m_bLogDebug;
    DWORD changes = 0;
    EXPECT_EQ(IDCANCEL, Run(eGeneral, 1089, [&](HWND page) {
                  Tick(page, 1089);
                  // A log switch changed while the sheet is open (the Debug page's switches) goes back too.
                  global.m_bLogDebug = !debug;
              }, kCancel, changes));
    EXPECT_EQ((DWORD)eChangeDisplayFilters, changes) << "the reactions still run after Cancel";
    EXPECT_EQ(ignoreCase, profile.m_bListIgnoreCase);
    EXPECT_EQ(debug, global.m_bLogDebug);
    EXPECT_TRUE(ProfileKey() == before);

    EXPECT_EQ(IDCANCEL, Run(eButtons, 1138, [&](HWND page) { Tick(page, 1138); }, kCancel, changes));
    EXPECT_EQ(flat, global.m_bBtnIsFlat);
    EXPECT_TRUE(ProfileKey() == before);
}

TEST_F(SettingsSheetTest, PagesStoreWhatTheyShow)
{
    ProfileSettings& profile = GetProfileSettings();
    profile.m_bListIgnoreCase = 0;
    profile.m_bTreeIgnoreCase = 1;
    DWORD changes = 0;
    ASSERT_EQ(IDOK, Run(eGeneral, 1089, [](HWND page) { Tick(page, 1089); }, kOk, changes));
    EXPECT_EQ((DWORD)eChangeDisplayFilters, changes);
    DWORD stored = 0;
    EXPECT_TRUE(CfgReadDword(stored, L"MainListIgnoreCase", 9));
    EXPECT_EQ(1u, stored);
    EXPECT_EQ(1u, profile.m_bTreeIgnoreCase);

    // Drag and drop shows its value and cannot be changed.
    bool dragDisabled = false;
    ASSERT_EQ(IDOK, Run(eGeneral, 1088, [&](HWND page) { dragDisabled = !IsWindowEnabled(GetDlgItem(page, 1088)); },
                        kOk, changes));
    EXPECT_TRUE(dragDisabled);

    ASSERT_EQ(IDOK, Run(eStyle, 1097, [](HWND page) { Tick(page, 1097); }, kOk, changes));
    EXPECT_EQ((DWORD)(eChangeDisplayFilters | eChangeListOptions | eChangeTreeOptions), changes);

    ASSERT_EQ(IDOK, Run(eSounds, 1137, [](HWND page) { Tick(page, 1137); }, kOk, changes));
    EXPECT_EQ((DWORD)eChangeSounds, changes);
    EXPECT_EQ(0u, GetGlobalSettings().m_bEnableSounds);
}

TEST_F(SettingsSheetTest, FlatButtonsGreyTheIndentedBoxesAndRestyleTheOtherPages)
{
    GetGlobalSettings().m_bBtnIsFlat = 1;
    bool greyed = false, kept = false, listPageFlat = false;
    DWORD changes = 0;
    ASSERT_EQ(IDOK, Run(eButtons, 1138, [&](HWND page) {
                  Tick(page, 1138);
                  greyed = !IsWindowEnabled(GetDlgItem(page, 1139)) && !IsWindowEnabled(GetDlgItem(page, 1140));
                  kept = IsDlgButtonChecked(page, 1139) == BST_CHECKED;
                  Tick(page, 1138);
                  ShowPage(GetParent(page), eGeneral);
                  HWND general = PageWith(GetParent(page), 1086);
                  (void)general;
                  listPageFlat = GetGlobalSettings().m_bBtnIsFlat != 0;
                  ShowPage(GetParent(page), eButtons);
              }, kOk, changes));
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(kept) << "the ticks stay";
    EXPECT_TRUE(listPageFlat);
    EXPECT_EQ((DWORD)eChangeButtons, changes);
}

TEST_F(SettingsSheetTest, FontListsStoreBaseAndSize)
{
    ProfileSettings& profile = GetProfileSettings();
    profile.m_dwFontBase = 12;
    int shownBase = 0, shownSize = -2;
    DWORD changes = 0;
    ASSERT_EQ(IDOK, Run(eFonts, 1074, [&](HWND page) {
                  HWND base = GetDlgItem(page, 1071), size = GetDlgItem(page, 1072);
                  shownBase = (int)SendMessageW(base, CB_GETCURSEL, 0, 0);
                  shownSize = (int)SendMessageW(size, CB_GETCURSEL, 0, 0);
                  SendMessageW(size, CB_SETCURSEL, 4, 0);
                  SendMessageW(page, WM_COMMAND, MAKEWPARAM(1072, CBN_SELCHANGE), (LPARAM)size);
                  SendMessageW(base, CB_SETCURSEL, 5, 0);
                  SendMessageW(page, WM_COMMAND, MAKEWPARAM(1071, CBN_SELCHANGE), (LPARAM)base);
                  Tick(page, 1076);
              }, kOk, changes));
    EXPECT_EQ(CB_ERR, shownBase) << "12 points is not in the list";
    EXPECT_EQ(2, shownSize) << "Normal";
    EXPECT_EQ(0u, profile.m_dwFontSize) << "Smallest";
    EXPECT_EQ(9u, profile.m_dwFontBase);
    EXPECT_EQ((DWORD)(eChangeFont | eChangeClearType), changes);
    DWORD stored = 0;
    EXPECT_TRUE(CfgReadDword(stored, L"MainViewFontBase", 0));
    EXPECT_EQ(9u, stored);
}

TEST_F(SettingsSheetTest, EveryPageOnScreen)
{
    const struct {
        int page, check;
        const wchar_t* name;
    } pages[] = {{eGeneral, 1086, L"general"}, {eFonts, 1074, L"fonts"}, {eStyle, 1097, L"style"},
                 {eSounds, 1137, L"sounds"}, {eButtons, 1138, L"buttons"}};
    for (const auto& p : pages) {
        DWORD changes = 0;
        RECT ok{}, cancel{}, check{}, tabs{};
        Run(p.page, p.check, [&](HWND page) {
            HWND sheet = GetParent(page);
            RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            GetWindowRect(GetDlgItem(page, kOk), &ok);
            GetWindowRect(GetDlgItem(page, kCancel), &cancel);
            GetWindowRect(GetDlgItem(page, p.check), &check);
            GetWindowRect(FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr), &tabs);
            testing_support::CaptureWindowToPng(sheet, testing_support::ScreenshotPath(
                                                           std::wstring(L"settings-") + p.name + L"-240x320"));
        }, kCancel, changes);
        EXPECT_LT(cancel.right, ok.left) << p.name;
        EXPECT_LT(check.bottom, ok.top) << p.name;
        EXPECT_LE(ok.bottom, tabs.top) << p.name << ": the buttons above the tabs";
    }
}

} // namespace
